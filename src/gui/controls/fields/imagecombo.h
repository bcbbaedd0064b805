// A combo box whose items carry a picture from an ImageList. The edit field may be typed into
// (unless Locked). Click comes from the user's choice of an item only (also of the item already
// selected); selecting an item by code raises nothing. A text typed or written that differs raises
// Change. The edit field takes a text put in at once as a one-line text box does (TakeTextsAsOneLine):
// joined into one line, another program's drag answered as a copy, the window told through TextPasted
// and NothingPasted.
#pragma once

#include "controls/control.h"

#include <memory>
#include <vector>

namespace platform {

class ImageList;
class ImageCombo;

class ComboItem {
public:
    QString Key() const { return key_; }
    QString Text() const { return text_; }
    bool SetText(const QString& text);
    // 1-based position of the picture in the combo's ImageList; 0 none.
    int Image() const { return image_; }
    bool SetImage(int image);
    int Indentation() const { return indentation_; }
    bool SetIndentation(int level);
    QString Tag;
    int Index() const { return index_; } // 1-based position
    bool Selected() const;

private:
    friend class ImageCombo;
    ImageCombo* owner_ = nullptr;
    QString key_, text_;
    int image_ = 0, indentation_ = 0, index_ = 0;
};

class ImageCombo : public Control {
public:
    explicit ImageCombo(QString name = {});
    ~ImageCombo() override;
    QString TypeName() const override { return QStringLiteral("ImageCombo"); }

    ImageList* GetImageList() const { return imageList_; }
    bool SetImageList(ImageList* list);

    // Items (1-based). Add at a position (0 or -1: at the end); null when the position is out of
    // range or the key is taken.
    ComboItem* Add(int index, const QString& key, const QString& text, int image = 0, int indentation = 0);
    bool Remove(int index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    ComboItem* Item(int index) const;
    ComboItem* Item(const QString& key) const;

    ComboItem* SelectedItem() const { return selected_; }
    // Selects an item (null: none) without raising Click; the text becomes the item's text.
    bool SetSelectedItem(ComboItem* item);
    // 0-based position of the selected item, -1 when none.
    int ListIndex() const override { return selected_ ? selected_->index_ - 1 : -1; }
    bool SetListIndex(int index) override;

    QString Text() const override { return text_; }
    bool SetText(const QString& text) override;
    bool Locked() const override { return locked_; }
    bool SetLocked(bool locked) override;

    // A choice from the list as the user makes it (raises Click even for the selected item).
    bool ChooseItem(int index);
    // Puts a text in place of the edit field's selection as a paste of the program's own, as one line (OneLine), the
    // caret after it; without a view, in front of the text. Raises Change when the text differs; false when the combo
    // is locked.
    bool InsertText(const QString& text);

    Event<> Change, DropDown;

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    friend class ComboItem;
    void Renumber();
    void ItemsChanged();
    ImageList* imageList_ = nullptr;
    std::vector<std::unique_ptr<ComboItem>> items_;
    ComboItem* selected_ = nullptr;
    QString text_;
    bool locked_ = false;
    bool itemsDirty_ = true, syncing_ = false;
};

} // namespace platform
