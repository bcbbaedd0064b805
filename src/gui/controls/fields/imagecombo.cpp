/*
 * Keeps an owned, 1-based list of ComboItems, a selected item and an edit text, and mirrors them
 * into an editable ComboView. Every item change, whether made on the combo or on an item through
 * its owner_, goes through ItemsChanged, which marks the list dirty so that SyncView rebuilds the
 * entries. Other changes only resync the selection and edit text. User actions come back through
 * the view's signals: typing goes into SetText, which raises Change, and picking an entry goes
 * into ChooseItem, which raises Click.
 */
#include "controls/fields/imagecombo.h"

#include "controls/fields/combo_view.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/one_line_edit.h"
#include "platform/clipboard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform {

bool ComboItem::SetText(const QString& text) {
    text_ = text;
    if (owner_) {
        // A selected item's new text also becomes the combo's text, without raising Change.
        if (owner_->selected_ == this) owner_->text_ = text;
        owner_->ItemsChanged();
    }
    return true;
}

bool ComboItem::SetImage(int image) {
    image_ = image;
    if (owner_) owner_->ItemsChanged();
    return true;
}

bool ComboItem::SetIndentation(int level) {
    if (level < 0) return false;
    indentation_ = level;
    if (owner_) owner_->ItemsChanged();
    return true;
}

bool ComboItem::Selected() const {
    return owner_ && owner_->selected_ == this;
}

ImageCombo::ImageCombo(QString name) : Control(std::move(name)) {}

ImageCombo::~ImageCombo() = default;

bool ImageCombo::SetImageList(ImageList* list) {
    imageList_ = list;
    ItemsChanged();
    return true;
}

ComboItem* ImageCombo::Add(int index, const QString& key, const QString& text, int image, int indentation) {
    // Positions run from 1 to Count()+1, with 0 and -1 meaning the end. With three items, index 2
    // inserts before the old second item, and Renumber then numbers them 1 to 4.
    if (index < -1 || index > Count() + 1) return nullptr;
    // Only non-empty keys must be unique; any number of items may have no key.
    if (!key.isEmpty() && Item(key)) return nullptr;
    if (index <= 0) index = Count() + 1;
    auto item = std::make_unique<ComboItem>();
    item->owner_ = this;
    item->key_ = key;
    item->text_ = text;
    item->image_ = image;
    item->indentation_ = std::max(0, indentation);
    ComboItem* raw = item.get();
    items_.insert(items_.begin() + (index - 1), std::move(item));
    Renumber();
    ItemsChanged();
    return raw;
}

bool ImageCombo::Remove(int index) {
    if (index < 1 || index > Count()) return false;
    // Removing the selected item leaves nothing selected, while the edit text stays as it was.
    if (selected_ == items_[index - 1].get()) selected_ = nullptr;
    items_.erase(items_.begin() + (index - 1));
    Renumber();
    ItemsChanged();
    return true;
}

void ImageCombo::Clear() {
    items_.clear();
    selected_ = nullptr;
    text_.clear();
    ItemsChanged();
}

ComboItem* ImageCombo::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return items_[index - 1].get();
}

ComboItem* ImageCombo::Item(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const auto& item : items_) {
        if (item->key_ == key) return item.get();
    }
    return nullptr;
}

bool ImageCombo::SetSelectedItem(ComboItem* item) {
    // An item belonging to another combo is refused. No Click or Change is raised here.
    if (item && item->owner_ != this) return false;
    if (item == selected_) return true;
    selected_ = item;
    text_ = item ? item->text_ : QString();
    SyncView();
    return true;
}

bool ImageCombo::SetListIndex(int index) {
    if (index < -1 || index >= Count()) return false;
    return SetSelectedItem(index < 0 ? nullptr : items_[index].get());
}

bool ImageCombo::SetText(const QString& text) {
    if (text == text_) return true;
    text_ = text;
    // A text that no longer matches the selected item drops the selection.
    if (selected_ && selected_->text_ != text_) selected_ = nullptr;
    SyncView();
    if (Change) Change();
    return true;
}

bool ImageCombo::SetLocked(bool locked) {
    locked_ = locked;
    SyncView();
    return true;
}

bool ImageCombo::ChooseItem(int index) {
    // The index is 0-based here, matching the view's entries, which SyncView builds in items_
    // order.
    if (index < 0 || index >= Count() || locked_) return false;
    ComboItem* item = items_[index].get();
    if (item != selected_) {
        selected_ = item;
        text_ = item->text_;
        SyncView();
    }
    // Click is raised even when the chosen item was already selected. The text is set directly, so
    // no Change is raised.
    RaiseClick();
    return true;
}

bool ImageCombo::InsertText(const QString& text) {
    if (locked_) return false;
    const QString line = OneLine(text);
    auto* combo = qobject_cast<QComboBox*>(View());
    if (QLineEdit* edit = combo ? combo->lineEdit() : nullptr) {
        // The edit field tells the combo what it took, as it tells a typed text.
        edit->insert(line);
        return true;
    }
    return SetText(line + text_);
}

void ImageCombo::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* c = dynamic_cast<const ImageCombo*>(&source)) {
        imageList_ = c->imageList_;
        locked_ = c->locked_;
        items_.clear();
        selected_ = nullptr;
        for (const auto& item : c->items_) {
            auto copy = std::make_unique<ComboItem>(*item);
            copy->owner_ = this;
            // The selection is mapped to the copy of the same item, since the source's pointers
            // belong to its own list.
            if (c->selected_ == item.get()) selected_ = copy.get();
            items_.push_back(std::move(copy));
        }
        text_ = c->text_;
    }
    ItemsChanged();
}

void ImageCombo::Renumber() {
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i) + 1;
}

void ImageCombo::ItemsChanged() {
    itemsDirty_ = true;
    SyncView();
}

QWidget* ImageCombo::CreateView(QWidget* parent) {
    auto* combo = new ComboView(
        parent, [this] { return locked_; },
        [this] {
            if (DropDown) DropDown();
            // Calling SyncView after the DropDown handler puts any change the handler made into
            // the view.
            SyncView();
        });
    combo->setEditable(true);
    // NoInsert keeps a typed text from becoming a new entry when Enter is pressed. Without a
    // completer, typing is not filled in from the entries.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    TakeTextsAsOneLine(*combo->lineEdit(), combo);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this](const QString& t) {
        if (syncing_ || locked_) return;
        SetText(t);
    });
    QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
        if (!syncing_) ChooseItem(index);
    });
    // A new view has no entries yet, so the first SyncView must fill it.
    itemsDirty_ = true;
    return combo;
}

void ImageCombo::SyncView() {
    auto* combo = qobject_cast<QComboBox*>(View());
    if (!combo) return;
    syncing_ = true;
    QSignalBlocker block(combo);
    // Entries are rebuilt only after an item change, not on each selection or text change.
    if (itemsDirty_) {
        combo->clear();
        if (imageList_ && imageList_->ImageWidth() > 0)
            combo->setIconSize(QSize(imageList_->ImageWidth(), imageList_->ImageHeight()));
        for (const auto& item : items_) {
            // Each indentation level adds two leading spaces, so level 2 prefixes four.
            QString text = QString(item->indentation_ * 2, QLatin1Char(' ')) + item->text_;
            if (imageList_ && item->image_ > 0)
                combo->addItem(imageList_->Icon(item->image_), text);
            else
                combo->addItem(text);
        }
        itemsDirty_ = false;
    }
    // On an editable combo, setCurrentIndex overwrites the edit text with the entry's text. The
    // edit text is therefore restored below, for example a typed text that matches no entry.
    combo->setCurrentIndex(ListIndex());
    if (QLineEdit* le = combo->lineEdit()) {
        QSignalBlocker blockEdit(le);
        // Comparing first keeps the caret and selection where they are while the user types.
        if (le->text() != text_) le->setText(text_);
        le->setReadOnly(locked_);
    }
    syncing_ = false;
}

} // namespace platform
