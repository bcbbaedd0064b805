/*
 * A combo box model kept apart from its Qt widget. ComboBox holds the items, selected index, text
 * and selection, and ComboView is the QComboBox it creates. The setters change the fields and then
 * call SyncView, which pushes them into the widget with signals blocked and syncing_ set. Typing,
 * caret moves and choices in the widget come back through ViewTyped, ViewSelectionChanged and
 * ChooseItem, which ignore whatever is raised while syncing. Style 2 is list-only, and its text is
 * the selected item's; any other style is kept as 0, an editable field.
 */
#include "platform/combobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform {

// The view: opening the list raises DropDown first; a locked combo does not change.
class ComboView : public QComboBox {
public:
    ComboView(ComboBox* model, QWidget* parent) : QComboBox(parent), model_(model) {}
    // DropDown is raised before the list opens, so its handler can fill the items, which
    // RaiseDropDown then shows.
    void showPopup() override {
        if (model_->locked_) return;
        model_->RaiseDropDown();
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // While locked, the keys that would move the selection are swallowed; typing is blocked by
        // the read-only edit field that SyncView sets.
        if (model_->locked_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
            switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                return;
            default:
                break;
            }
        }
        QComboBox::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (!model_->locked_) QComboBox::wheelEvent(e);
    }

private:
    ComboBox* model_;
};

ComboBox::ComboBox(QString name, int style) : Control(std::move(name)), style_(style == 2 ? 2 : 0) {}

bool ComboBox::SetStyle(int style) {
    // The style can change only before the view exists; 1 is accepted but kept as 0.
    if (View() || style < 0 || style > 2) return false;
    style_ = style == 2 ? 2 : 0;
    return true;
}

QString ComboBox::Text() const {
    // A list-only combo with no selection has an empty text.
    if (style_ == 2) return listIndex_ >= 0 ? items_[listIndex_].text : QString();
    return text_;
}

int ComboBox::MatchingItem(const QString& text, bool anyCase) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].text.compare(text, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool ComboBox::SetText(const QString& text) {
    if (style_ == 2) {
        // A list-only combo accepts only an item's text, matched case aside; false when no item
        // matches.
        int found = MatchingItem(text, true);
        if (found < 0) return false;
        return SetListIndex(found);
    }
    // An unchanged text raises no Change.
    if (text == text_) return true;
    text_ = text;
    // The selected item is the one the edit field shows.
    if (listIndex_ < 0 || items_[listIndex_].text != text_) listIndex_ = MatchingItem(text_, false);
    selStart_ = static_cast<int>(text_.size());
    selLength_ = 0;
    SyncView();
    if (Change) Change();
    return true;
}

// -1 clears the selection. Unlike ChooseItem, this works while locked and raises no Click when the
// index is unchanged.
bool ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    if (index == listIndex_) return true;
    listIndex_ = index;
    text_ = index >= 0 ? items_[index].text : QString();
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
    SyncView();
    RaiseClick();
    return true;
}

// Reached from the widget's activated signal; refused while locked, and Click is raised even when
// the same item is chosen again.
bool ComboBox::ChooseItem(int index) {
    if (index < 0 || index >= ListCount() || locked_) return false;
    if (index != listIndex_) {
        listIndex_ = index;
        text_ = items_[index].text;
        selStart_ = 0;
        selLength_ = static_cast<int>(text_.size());
        SyncView();
    }
    RaiseClick();
    return true;
}

void ComboBox::RaiseDropDown() {
    if (DropDown) DropDown();
    SyncView();
}

QString ComboBox::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return items_[index].text;
}

bool ComboBox::SetList(int index, const QString& text) {
    if (index < 0 || index >= ListCount()) return false;
    items_[index].text = text;
    // In a list-only combo the shown text follows the renamed selected item.
    if (index == listIndex_ && style_ == 2) text_ = text;
    itemsDirty_ = true;
    SyncView();
    return true;
}

long ComboBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) return 0;
    return items_[index].data;
}

bool ComboBox::SetItemData(int index, long data) {
    if (index < 0 || index >= ListCount()) return false;
    items_[index].data = data;
    return true;
}

bool ComboBox::AddItem(const QString& text, int index) {
    if (index < -1 || index > ListCount()) return false;
    // -1 appends, or when sorted goes after the last item not greater case aside: adding "B" to
    // "a", "c" inserts at 1, and equal texts go after those already there.
    if (index == -1) {
        index = ListCount();
        if (sorted_) {
            index = 0;
            while (index < ListCount() && items_[index].text.compare(text, Qt::CaseInsensitive) <= 0) ++index;
        }
    }
    items_.insert(items_.begin() + index, Item{text, 0});
    // A selected item at or after the insertion point moves down one place.
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
    itemsDirty_ = true;
    SyncView();
    return true;
}

bool ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves no selection; only a list-only combo loses its text with
    // it.
    if (index == listIndex_) {
        listIndex_ = -1;
        if (style_ == 2) text_.clear();
    } else if (index < listIndex_) {
        --listIndex_;
    }
    itemsDirty_ = true;
    SyncView();
    return true;
}

void ComboBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    text_.clear();
    newIndex_ = -1;
    selStart_ = selLength_ = 0;
    itemsDirty_ = true;
    SyncView();
}

// Only later appends are sorted; the items already there keep their order.
bool ComboBox::SetSorted(bool sorted) {
    sorted_ = sorted;
    return true;
}

bool ComboBox::SetLocked(bool locked) {
    locked_ = locked;
    SyncView();
    return true;
}

int ComboBox::SelStart() const {
    return selStart_;
}
int ComboBox::SelLength() const {
    return selLength_;
}
QString ComboBox::SelText() const {
    return Text().mid(selStart_, selLength_);
}

bool ComboBox::SetSelStart(int start) {
    if (start < 0) return false;
    selStart_ = std::min(start, static_cast<int>(Text().size()));
    selLength_ = 0;
    SyncView();
    return true;
}

bool ComboBox::SetSelLength(int length) {
    if (length < 0) return false;
    // The length is cut at the end of the text: with 5 characters and a start of 3, a length of 10
    // gives 2.
    selLength_ = std::min(length, static_cast<int>(Text().size()) - selStart_);
    SyncView();
    return true;
}

// Replaces the selection and puts the caret after the inserted text: "abcdef" with "bc" selected
// and "X" typed gives "aXdef" with the caret at 2. SetText moves the caret to the end, so it is
// set again afterwards.
bool ComboBox::SetSelText(const QString& text) {
    if (style_ == 2) return false;
    QString next = text_.left(selStart_) + text + text_.mid(selStart_ + selLength_);
    int caret = selStart_ + static_cast<int>(text.size());
    SetText(next);
    selStart_ = std::min(caret, static_cast<int>(text_.size()));
    selLength_ = 0;
    SyncView();
    return true;
}

// Reached from textEdited, which fires only for the user's edits. The caret is read from the edit
// field before the model changes.
void ComboBox::ViewTyped(const QString& text) {
    if (syncing_ || locked_) return;
    auto* combo = qobject_cast<QComboBox*>(View());
    QLineEdit* le = combo ? combo->lineEdit() : nullptr;
    int caret = le ? le->cursorPosition() : static_cast<int>(text.size());
    if (text == text_) return;
    text_ = text;
    if (listIndex_ < 0 || items_[listIndex_].text != text_) listIndex_ = MatchingItem(text_, false);
    selStart_ = std::min(caret, static_cast<int>(text_.size()));
    selLength_ = 0;
    SyncView();
    if (Change) Change();
}

void ComboBox::ViewSelectionChanged() {
    if (syncing_) return;
    auto* combo = qobject_cast<QComboBox*>(View());
    QLineEdit* le = combo ? combo->lineEdit() : nullptr;
    if (!le) return;
    if (le->hasSelectedText()) {
        selStart_ = le->selectionStart();
        selLength_ = le->selectionLength();
    } else {
        selStart_ = le->cursorPosition();
        selLength_ = 0;
    }
}

// The style is copied only while there is no view; the selection is not copied, and the list is
// marked for refilling.
void ComboBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* c = dynamic_cast<const ComboBox*>(&source)) {
        if (!View()) style_ = c->style_;
        items_ = c->items_;
        listIndex_ = c->listIndex_;
        text_ = c->text_;
        sorted_ = c->sorted_;
        locked_ = c->locked_;
        itemsDirty_ = true;
    }
    SyncView();
}

QWidget* ComboBox::CreateView(QWidget* parent) {
    auto* combo = new ComboView(this, parent);
    // NoInsert keeps typed text out of the list, and the completer is removed.
    combo->setEditable(style_ != 2);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    if (QLineEdit* le = combo->lineEdit()) {
        combo->setCompleter(nullptr);
        // The connections use the combo as context, so they end when the widget is destroyed.
        QObject::connect(le, &QLineEdit::textEdited, combo, [this](const QString& t) { ViewTyped(t); });
        QObject::connect(le, &QLineEdit::cursorPositionChanged, combo, [this] { ViewSelectionChanged(); });
        QObject::connect(le, &QLineEdit::selectionChanged, combo, [this] { ViewSelectionChanged(); });
    }
    QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
        if (!syncing_) ChooseItem(index);
    });
    // Makes the first SyncView fill the new widget's list.
    itemsDirty_ = true;
    return combo;
}

void ComboBox::SyncView() {
    auto* combo = qobject_cast<QComboBox*>(View());
    // Without a view the model alone changes.
    if (!combo) return;
    syncing_ = true;
    QSignalBlocker block(combo);
    if (itemsDirty_) {
        combo->clear();
        QStringList texts;
        texts.reserve(static_cast<int>(items_.size()));
        for (const Item& item : items_) texts << item.text;
        combo->addItems(texts);
        itemsDirty_ = false;
    }
    // An index of -1 leaves the widget with no current item.
    combo->setCurrentIndex(listIndex_);
    if (QLineEdit* le = combo->lineEdit()) {
        QSignalBlocker blockEdit(le);
        // The text is set only when it differs, so the edit field's cursor is not reset
        // needlessly.
        if (le->text() != text_) le->setText(text_);
        le->setReadOnly(locked_);
        // The selection shows only while the combo has the focus, as on the platform.
        if (selLength_ > 0 && combo->hasFocus())
            le->setSelection(selStart_, selLength_);
        else
            le->setCursorPosition(combo->hasFocus() ? selStart_ : 0);
    }
    syncing_ = false;
}

} // namespace platform
