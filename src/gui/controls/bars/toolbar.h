// A toolbar: buttons (1-based, with keys) of the styles button, check, drop-down and separator;
// a drop-down button opens its ButtonMenus. A click raises ButtonClick with the button, a choice of
// a menu entry ButtonMenuClick with the entry. Other controls may be placed on the toolbar.
#pragma once

#include "controls/control.h"

#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QToolButton;

namespace platform {

class ImageList;
class Toolbar;
class ToolbarButton;
class Buttons;

enum ButtonStyles : int {
    tbrDefault = 0,
    tbrCheck = 1,
    tbrButtonGroup = 2,
    tbrSeparator = 3,
    tbrPlaceholder = 4,
    tbrDropdown = 5
};

class ButtonMenu {
public:
    QString Key() const { return key_; }
    QString Text() const { return text_; }
    bool SetText(const QString& text);
    bool Visible() const { return visible_; }
    bool SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    bool SetEnabled(bool enabled);
    QString Tag;
    int Index() const { return index_; } // 1-based position in its button's menu
    ToolbarButton* Parent() const { return parent_; }

private:
    friend class ButtonMenus;
    friend class Toolbar;
    ToolbarButton* parent_ = nullptr;
    QString key_, text_;
    bool visible_ = true, enabled_ = true;
    int index_ = 0;
};

// The entries of a button's menu (1-based).
class ButtonMenus {
public:
    // Adds an entry at a 1-based position (0 or -1: at the end); null when the position is out of
    // range or the key is taken.
    ButtonMenu* Add(int index = -1, const QString& key = {}, const QString& text = {});
    bool Remove(int index);
    bool Remove(const QString& key);
    void Clear();
    int Count() const { return static_cast<int>(menus_.size()); }
    ButtonMenu* Item(int index) const;
    ButtonMenu* Item(const QString& key) const;
    ButtonMenu* operator()(int index) const { return Item(index); }
    ButtonMenu* operator()(const QString& key) const { return Item(key); }

private:
    friend class ToolbarButton;
    friend class Toolbar;
    void Renumber();
    ToolbarButton* owner_ = nullptr;
    std::vector<std::unique_ptr<ButtonMenu>> menus_;
};

class ToolbarButton {
public:
    ToolbarButton();
    QString Key() const { return key_; }
    QString Caption() const { return caption_; }
    bool SetCaption(const QString& caption);
    QString ToolTipText() const { return toolTip_; }
    bool SetToolTipText(const QString& text);
    int Style() const { return style_; }
    bool SetStyle(int style);
    // 0 not pressed, 1 pressed (check buttons).
    int Value() const { return value_; }
    bool SetValue(int value);
    bool Visible() const { return visible_; }
    bool SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    bool SetEnabled(bool enabled);
    // 1-based position of the picture in the toolbar's ImageList; 0 none.
    int Image() const { return image_; }
    bool SetImage(int image);
    QString Tag;
    int Index() const { return index_; } // 1-based position
    // Position and size in twips within the toolbar.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    bool SetWidth(int twips); // placeholders only
    ::platform::ButtonMenus& ButtonMenus() { return menus_; }
    const ::platform::ButtonMenus& ButtonMenus() const { return menus_; }
    Toolbar* Owner() const { return owner_; }

private:
    friend class Toolbar;
    friend class ::platform::ButtonMenus;
    friend class ::platform::Buttons;
    friend class ButtonMenu;
    Toolbar* owner_ = nullptr;
    QString key_, caption_, toolTip_;
    int style_ = 0, value_ = 0, image_ = 0, index_ = 0, placeholderWidth_ = 0;
    bool visible_ = true, enabled_ = true;
    ::platform::ButtonMenus menus_;
    QPointer<QToolButton> widget_;
    QPointer<QAction> action_;
};

// The buttons of a toolbar (1-based).
class Buttons {
public:
    ToolbarButton* Add(int index = -1, const QString& key = {}, const QString& caption = {}, int style = 0,
                       int image = 0);
    bool Remove(int index);
    bool Remove(const QString& key);
    void Clear();
    int Count() const { return static_cast<int>(buttons_.size()); }
    ToolbarButton* Item(int index) const;
    ToolbarButton* Item(const QString& key) const;
    ToolbarButton* operator()(int index) const { return Item(index); }
    ToolbarButton* operator()(const QString& key) const { return Item(key); }

private:
    friend class Toolbar;
    void Renumber();
    Toolbar* owner_ = nullptr;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

class Toolbar : public Control {
public:
    explicit Toolbar(QString name = {});
    ~Toolbar() override;
    QString TypeName() const override { return QStringLiteral("Toolbar"); }

    ::platform::Buttons& Buttons() { return buttons_; }
    const ::platform::Buttons& Buttons() const { return buttons_; }
    ImageList* GetImageList() const { return imageList_; }
    bool SetImageList(ImageList* list);
    // Size of a button in twips.
    int ButtonWidth() const { return buttonWidth_; }
    bool SetButtonWidth(int twips);
    int ButtonHeight() const { return buttonHeight_; }
    bool SetButtonHeight(int twips);

    // A click on a button as the user makes it: a check button changes its Value, then ButtonClick.
    bool ClickButton(ToolbarButton* button);
    // A choice of a menu entry as the user makes it: ButtonMenuClick.
    bool ClickButtonMenu(ButtonMenu* menu);

    std::function<void(ToolbarButton& Button)> ButtonClick;
    std::function<void(ButtonMenu& ButtonMenu)> ButtonMenuClick;
    std::function<void(ToolbarButton& Button)> ButtonDropDown;

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    friend class ToolbarButton;
    friend class ::platform::Buttons;
    friend class ::platform::ButtonMenus;
    friend class ButtonMenu;
    void Rebuild();
    void StructureChanged();
    void ButtonChanged(ToolbarButton* button);
    void FillMenu(ToolbarButton* button);
    int ModelLeft(const ToolbarButton* button) const;
    int ModelWidth(const ToolbarButton* button) const;
    ::platform::Buttons buttons_;
    ImageList* imageList_ = nullptr;
    int buttonWidth_ = 360, buttonHeight_ = 330;
    int handlerDepth_ = 0;
    bool rebuildPending_ = false;
};

} // namespace platform
