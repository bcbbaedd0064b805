#include "controls/fields/combobox.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "controls/fields/combo_view.h"
#include "platform/clipboard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVariant>

#include <array>

namespace platform {

ComboBox::ComboBox(QString name, int style) : Control(std::move(name)), style_(style == 2 ? 2 : 0) {}

bool ComboBox::SetStyle(int style) {
    if (View() || style < 0 || style > 2) return false;
    style_ = style == 2 ? 2 : 0;
    return true;
}

QString ComboBox::Text() const {
    if (standIn_) return *standIn_;
    if (style_ == 2) return list_.current >= 0 ? list_.items[list_.current].text : QString();
    return text_;
}

int ComboBox::MatchingItem(const QString& text, bool anyCase) const {
    for (qsizetype i = 0; i < list_.items.size(); ++i) {
        if (list_.items[i].text.compare(text, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool ComboBox::SetText(const QString& text) {
    standIn_.reset();
    undo_.Clear();
    if (style_ == 2) {
        int found = MatchingItem(text, true);
        if (found < 0) return false;
        return SetListIndex(found);
    }
    if (text == text_) return true;
    Write(text, static_cast<int>(text.size()));
    return true;
}

void ComboBox::Write(const QString& text, int caret) {
    text_ = text;
    // The text write selects no item: an item whose text the field no longer shows is no longer
    // selected, and selecting one is left to ListIndex (which raises Click).
    if (list_.current >= 0 && std::as_const(list_.items)[list_.current].text != text_) list_.current = -1;
    selStart_ = std::clamp(caret, 0, static_cast<int>(text_.size()));
    selLength_ = 0;
    caretAtStart_ = false;
    SyncView();
    if (Change) Change();
}

bool ComboBox::Undo() {
    return TakeStep(undo_.Undo(text_));
}

bool ComboBox::Redo() {
    return TakeStep(undo_.Redo(text_));
}

bool ComboBox::TakeStep(const std::optional<QString>& restored) {
    if (!restored) return false;
    standIn_.reset();
    Write(*restored, TextUndo::CaretAfter(*restored, text_));
    return true;
}

bool ComboBox::SetCleanedText(const QString& text) {
    if (style_ == 2) return SetText(text);
    standIn_.reset();
    undo_.Cleaned();
    if (text != text_) Write(text, static_cast<int>(text.size()));
    return true;
}

void ComboBox::RememberBeforeChoice() {
    textBeforeChoice_ = text_;
    indexBeforeChoice_ = list_.current;
    selStartBeforeChoice_ = selStart_;
    selLengthBeforeChoice_ = selLength_;
    caretAtStartBeforeChoice_ = caretAtStart_;
}

void ComboBox::CallOffChoice() {
    const QString before = textBeforeChoice_;
    const int index = indexBeforeChoice_;
    const int start = selStartBeforeChoice_, length = selLengthBeforeChoice_;
    const bool caretAtStart = caretAtStartBeforeChoice_;
    if (index >= 0 && index < ListCount() && List(index) == before) {
        SetListIndex(index);
    } else if (style_ == 2) {
        SetListIndex(-1);
        return;
    } else {
        SetText(before);
    }
    if (style_ == 2 || text_ != before) return;
    // Selecting the item selected its whole text, as a choice does: the caret goes back where the user left it.
    const int size = static_cast<int>(text_.size());
    selStart_ = std::clamp(start, 0, size);
    selLength_ = std::clamp(length, 0, size - selStart_);
    caretAtStart_ = caretAtStart && selLength_ > 0;
    SyncView();
}

bool ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    standIn_.reset();
    if (index == list_.current) return true;
    RememberBeforeChoice();
    undo_.Clear();
    list_.current = index;
    text_ = index >= 0 ? std::as_const(list_.items)[index].text : QString();
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
    caretAtStart_ = false;
    SyncView();
    RaiseClick();
    return true;
}

bool ComboBox::ChooseItem(int index) {
    if (index < 0 || index >= ListCount() || locked_) return false;
    // The user's choice ends a stand-in held for output, as typing does.
    standIn_.reset();
    if (index != list_.current) {
        RememberBeforeChoice();
        undo_.Clear();
        list_.current = index;
        text_ = std::as_const(list_.items)[index].text;
        selStart_ = 0;
        selLength_ = static_cast<int>(text_.size());
        caretAtStart_ = false;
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
    return list_.Text(index);
}

bool ComboBox::SetList(int index, const QString& text) {
    if (!list_.SetText(index, text)) return false;
    if (index == list_.current && style_ == 2) text_ = text;
    SyncView();
    return true;
}

long ComboBox::ItemData(int index) const {
    return list_.Data(index);
}

bool ComboBox::SetItemData(int index, long data) {
    return list_.SetData(index, data);
}

bool ComboBox::AddItem(const QString& text, int index) {
    if (!list_.Add(text, index)) return false;
    SyncView();
    return true;
}

namespace {
// The items made last from lists of texts, shared by every combo filled from that very list (each
// instance's field of one classifier): the texts are kept with them, so the same list is the same texts.
struct SharedItems {
    QStringList texts;
    QList<ComboBox::Item> items;
};
std::array<SharedItems, 16>& MadeItems() {
    static std::array<SharedItems, 16> made;
    return made;
}
} // namespace

void ComboBox::ForgetSharedItems() {
    for (SharedItems& m : MadeItems()) m = SharedItems();
}

void ComboBox::AddItems(const QStringList& texts) {
    if (texts.isEmpty()) return;
    if (list_.items.isEmpty() && !list_.sorted) {
        auto& made = MadeItems();
        static size_t next = 0;
        auto found = std::find_if(made.begin(), made.end(), [&](const SharedItems& m) {
            return m.texts.constData() == texts.constData() && m.texts.size() == texts.size();
        });
        if (found == made.end()) {
            found = made.begin() + static_cast<std::ptrdiff_t>(next);
            next = (next + 1) % made.size();
            found->texts = texts;
            found->items.clear();
            found->items.reserve(texts.size());
            for (const QString& text : texts) found->items.append(Item{text, 0});
        }
        list_.items = found->items;
        list_.newIndex = static_cast<int>(texts.size()) - 1;
        list_.dirty = true;
        SyncView();
        return;
    }
    list_.items.reserve(list_.items.size() + texts.size());
    for (const QString& text : texts) list_.Add(text, -1);
    SyncView();
}

bool ComboBox::RemoveItem(int index) {
    bool wasCurrent = index == list_.current;
    if (!list_.Remove(index)) return false;
    if (wasCurrent && style_ == 2) text_.clear();
    SyncView();
    return true;
}

void ComboBox::Clear() {
    list_.Clear();
    undo_.Clear();
    text_.clear();
    selStart_ = selLength_ = 0;
    caretAtStart_ = false;
    SyncView();
}

bool ComboBox::SetSorted(bool sorted) {
    list_.sorted = sorted;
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
// The selection lies in the text typed, also while a stand-in is held for output, as a text box's does.
QString ComboBox::SelText() const {
    return text_.mid(selStart_, selLength_);
}

bool ComboBox::SetSelStart(int start) {
    if (start < 0) return false;
    selStart_ = std::min(start, static_cast<int>(text_.size()));
    selLength_ = 0;
    caretAtStart_ = false;
    SyncView();
    return true;
}

bool ComboBox::SetSelLength(int length) {
    if (length < 0) return false;
    selLength_ = std::min(length, static_cast<int>(text_.size()) - selStart_);
    caretAtStart_ = false;
    SyncView();
    return true;
}

bool ComboBox::SetSelText(const QString& text) {
    return ReplaceSelection(text, true);
}

bool ComboBox::InsertText(const QString& text) {
    return ReplaceSelection(OneLine(text), false);
}

bool ComboBox::ReplaceSelection(const QString& text, bool limit) {
    if (style_ == 2) return false;
    standIn_.reset();
    const QString piece = limit ? limit_.Cut(text_.size(), selLength_, text) : text;
    const QString next = text_.left(selStart_) + piece + text_.mid(selStart_ + selLength_);
    const int caret = selStart_ + static_cast<int>(piece.size());
    if (next == text_) {
        SetSelStart(caret);
        return true;
    }
    undo_.Record(text_, selStart_, selLength_, static_cast<int>(piece.size()), true);
    Write(next, caret);
    return true;
}

void ComboBox::ViewTyped(const QString& text) {
    if (syncing_ || locked_) return;
    auto* combo = qobject_cast<QComboBox*>(View());
    QLineEdit* le = combo ? combo->lineEdit() : nullptr;
    int caret = le ? le->cursorPosition() : static_cast<int>(text.size());
    if (text == text_) return;
    // Every edit of the view comes here: a text typed (by keys or an input method), put in at once (pasted, dropped)
    // or taken out. Each text put in comes joined into one line already (PasteAsOneLine, DropAsOneLine,
    // InputMethodAsOneLine), and one put in at once was held to the limit before it went in: what the limit still
    // cuts here is typed.
    const TextEdit edit = EditBetween(text_, text);
    QString inserted = edit.inserted;
    if (!limit_.Holds(*this, text_.size(), edit.removed, inserted)) {
        TakeBackViewEdit();
        return;
    }
    QString next = text;
    if (inserted != edit.inserted) {
        // A typed text past the limit (an input method's: a key past it is not taken): what of it fits.
        next = text_.left(edit.at) + inserted + text_.mid(edit.at + edit.removed);
        caret = edit.at + static_cast<int>(inserted.size());
        if (next == text_) {
            TakeBackViewEdit();
            return;
        }
    }
    standIn_.reset();
    undo_.Record(text_, edit.at, edit.removed, static_cast<int>(inserted.size()), !TypedKey::Into(*this));
    text_ = next;
    if (list_.current < 0 || std::as_const(list_.items)[list_.current].text != text_)
        list_.current = MatchingItem(text_, false);
    selStart_ = std::min(caret, static_cast<int>(text_.size()));
    selLength_ = 0;
    caretAtStart_ = false;
    SyncView();
    if (Change) Change();
}

void ComboBox::TakeBackViewEdit() {
    // The edit box shows the combo's text again; what can be undone is the combo's, which the edit never reached.
    SyncView();
}

bool ComboBox::TakesDrop(QDropEvent* e, const QWidget* edit) {
    if (locked_ || !e->mimeData() || e->mimeData()->text().isEmpty()) return true;
    const bool moveHere = e->source() == edit && e->dropAction() == Qt::MoveAction;
    return limit_.TakesDrop(this, text_.size(), moveHere ? selLength_ : 0, OneLine(e->mimeData()->text()).size(), e);
}

void ComboBox::ViewSelectionChanged() {
    if (syncing_) return;
    auto* combo = qobject_cast<QComboBox*>(View());
    QLineEdit* le = combo ? combo->lineEdit() : nullptr;
    if (!le) return;
    // The view puts the text of an entry chosen in its list into the edit box before the choice reaches
    // the combo: a caret in a text the combo does not hold is not the user's, and the caret in the
    // combo's own text stays what the choice remembers and what a choice called off gives back.
    if (le->text() != text_) return;
    // A selection the box drops while the focus is elsewhere (in the open list, in another window) is not the
    // user's: the caret and the selection stay where the next keys go when the focus comes back.
    if (!combo->hasFocus()) return;
    if (le->hasSelectedText()) {
        selStart_ = le->selectionStart();
        selLength_ = le->selectionLength();
        caretAtStart_ = le->cursorPosition() == selStart_;
    } else {
        selStart_ = le->cursorPosition();
        selLength_ = 0;
        caretAtStart_ = false;
    }
}

void ComboBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* c = dynamic_cast<const ComboBox*>(&source)) {
        if (!View()) style_ = c->style_;
        list_.CopyFrom(c->list_);
        text_ = c->text_;
        locked_ = c->locked_;
        limit_ = c->limit_;
    }
    SyncView();
}

void ComboView::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (e->reason() == Qt::PopupFocusReason && focusBack_) focusBack_();
}

void ComboView::FitPopup() {
    QAbstractItemView* list = view();
    QWidget* popup = list ? list->window() : nullptr;
    if (!popup || !popup->isVisible()) return;
    const QFontMetrics fm(list->font());
    // The entry's text stands off the list's edges by the item margins; the scroll bar takes its own room.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    const QScreen* screen = popup->screen() ? popup->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    const int chrome = popup->width() - list->viewport()->width();
    const int wanted = std::min(widest + margins + chrome, room.width());
    if (wanted > popup->width()) {
        QRect g = popup->geometry();
        g.setWidth(wanted);
        if (g.right() > room.right()) g.moveRight(room.right());
        if (g.left() < room.left()) g.moveLeft(room.left());
        popup->setGeometry(g);
    }
    const int shown = list->viewport()->width() - margins;
    for (int i = 0; i < count(); ++i) {
        const QString text = itemText(i);
        const bool cut = fm.horizontalAdvance(text) > shown;
        if (cut != !itemData(i, Qt::ToolTipRole).toString().isEmpty())
            setItemData(i, cut ? QVariant(text) : QVariant(), Qt::ToolTipRole);
    }
}

// The edit field of a combo's view: what the user puts into it meets the combo's limit, and a text that went in
// by the field's menu, the middle button or a drop is told to the window.
class ComboEditView : public QLineEdit {
public:
    explicit ComboEditView(QWidget* combo) : QLineEdit(combo) {}

protected:
    ComboBox* Owner() const { return Control::ViewOwner<ComboBox>(parentWidget()); }
    PasteWatch Watch() {
        return PasteWatch(parentWidget(), [this] {
            ComboBox* owner = Owner();
            return owner ? owner->text_ : QString();
        });
    }
    // A character key past the limit is not taken. The undo and redo keys reach the combo's Undo and Redo.
    void keyPressEvent(QKeyEvent* e) override {
        if (const bool undo = IsUndoKey(e); undo || IsRedoKey(e)) {
            UndoStep(Owner(), undo);
            e->accept();
            return;
        }
        const QString typed = e->text();
        const bool character = !typed.isEmpty() && (typed[0].isPrint() || typed[0].isSurrogate()) &&
                               !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        ComboBox* owner = Owner();
        if (e->matches(QKeySequence::Paste)) {
            if (owner && !owner->locked_) PasteAsOneLine(*this, parentWidget(), owner->limit_, ClipboardGetText());
            e->accept();
            return;
        }
        if (character && owner && !isReadOnly() &&
            !owner->limit_.Fits(text().size(), typed.size(), selectedText().size())) {
            e->accept();
            return;
        }
        const TypedKey typing(parentWidget(), e);
        QLineEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        const TypedKey typing(parentWidget());
        InputMethodAsOneLine(e, [this](QInputMethodEvent* joined) { QLineEdit::inputMethodEvent(joined); });
    }
    // The edit menu follows the release of the right button, as a text box's does; the menu key shows it at once.
    void contextMenuEvent(QContextMenuEvent* e) override {
        e->accept();
        if (e->reason() == QContextMenuEvent::Keyboard) ShowEditMenu(e->globalPos());
    }
    // The middle button pastes the selection when it is let go.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) return ShowEditMenu(e->globalPosition().toPoint());
        ComboBox* owner = Owner();
        if (e->button() != Qt::MiddleButton || !owner) return QLineEdit::mouseReleaseEvent(e);
        if (!owner->locked_) PasteSelectionAsOneLine(*this, parentWidget(), owner->limit_);
    }
    void ShowEditMenu(QPoint at) {
        QPointer<QMenu> menu = createStandardContextMenu();
        // Its undo and redo are the combo's, which keep its rules.
        const ComboBox* owner = Owner();
        const bool open = owner && !owner->locked_;
        RouteUndoEntries(*menu, open && owner->CanUndo(), open && owner->CanRedo(),
                         [this](bool undo) { UndoStep(Owner(), undo); });
        RoutePasteEntry(*menu, [this] {
            if (ComboBox* combo = Owner(); combo && !combo->locked_)
                PasteAsOneLine(*this, parentWidget(), combo->limit_, ClipboardGetText());
        });
        menu->exec(at);
        delete menu.data();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        visit_.Enter(*this);
        QLineEdit::dragEnterEvent(e);
        AnswerOtherProgram(e);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        QLineEdit::dragMoveEvent(e);
        AnswerOtherProgram(e);
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override { EndVisit(e); }
    // A text dropped that does not fit is refused whole: the source of a move keeps it. The drag's visit ends as
    // for a drag gone on elsewhere.
    void dropEvent(QDropEvent* e) override {
        if (ComboBox* owner = Owner(); owner && !owner->TakesDrop(e, this)) {
            QDragLeaveEvent leave;
            EndVisit(&leave);
            return;
        }
        visit_.Forget();
        PasteWatch watch = Watch();
        DropAsOneLine(e, [this](QDropEvent* joined) { QLineEdit::dropEvent(joined); });
        watch.Done(e->isAccepted());
    }

private:
    // A drag's visit that put nothing in leaves the edit box as the drag found it: no caret where the drop would have
    // gone, the caret and the selection where they were. (The caret of the visit is the edit box's own caret, moved
    // there: in the combo the user is in it is the caret where the keys go, and stays shown.)
    void EndVisit(QDragLeaveEvent* e) {
        if (!hasFocus()) QLineEdit::dragLeaveEvent(e);
        visit_.GiveBack(*this);
    }

    DragVisit visit_;
};

QWidget* ComboBox::CreateView(QWidget* parent) {
    // The view reaches its combo through ViewOwner: a view given back to the pool serves another combo.
    auto* combo = new ComboView(parent, {}, {});
    combo->SetHandlers(
        [combo] {
            auto* owner = ViewOwner<ComboBox>(combo);
            return !owner || owner->locked_;
        },
        [combo] {
            if (auto* owner = ViewOwner<ComboBox>(combo)) owner->RaiseDropDown();
        });
    combo->setEditable(style_ != 2);
    if (style_ != 2) combo->setLineEdit(new ComboEditView(combo));
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    if (QLineEdit* le = combo->lineEdit()) {
        combo->setCompleter(nullptr);
        QObject::connect(le, &QLineEdit::textEdited, combo, [combo](const QString& t) {
            if (auto* owner = ViewOwner<ComboBox>(combo)) owner->ViewTyped(t);
        });
        auto selected = [combo] {
            if (auto* owner = ViewOwner<ComboBox>(combo)) owner->ViewSelectionChanged();
        };
        QObject::connect(le, &QLineEdit::cursorPositionChanged, combo, selected);
        QObject::connect(le, &QLineEdit::selectionChanged, combo, selected);
        combo->SetFocusBack([combo] {
            if (auto* owner = ViewOwner<ComboBox>(combo)) owner->SyncView();
        });
    }
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int index) {
        if (auto* owner = ViewOwner<ComboBox>(combo); owner && !owner->syncing_) owner->ChooseItem(index);
    });
    return combo;
}

void ComboBox::SyncView() {
    auto* combo = qobject_cast<QComboBox*>(View());
    if (!combo) return;
    // A view this combo has not filled (a new one, or one from the pool) takes the whole list.
    if (combo->property("platformListOf").value<quintptr>() != reinterpret_cast<quintptr>(this)) {
        list_.dirty = true;
        combo->setProperty("platformListOf", QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    }
    syncing_ = true;
    QSignalBlocker block(combo);
    if (list_.dirty && SameItems(*combo)) {
        // A view from the pool that still holds this very list (another instance's field of the same
        // row) keeps it.
        list_.dirty = false;
        if (combo->currentIndex() != -1) combo->setCurrentIndex(-1);
    }
    if (list_.dirty) {
        combo->clear();
        QStringList texts;
        texts.reserve(static_cast<int>(list_.items.size()));
        for (const Item& item : std::as_const(list_.items)) texts << item.text;
        combo->addItems(texts);
        list_.dirty = false;
    }
    QLineEdit* edit = combo->lineEdit();
    // The view marks as current the item its text names, so that leaving the edit box (which selects
    // such an item on its own) finds nothing to choose; a choice is the user's only from the list. An
    // edit box that already shows a text no item has keeps its index: unsetting the index would empty the
    // box and move its caret.
    const int shown = list_.current >= 0 || !edit ? list_.current : MatchingItem(text_, false);
    if (combo->currentIndex() != shown && (shown >= 0 || !edit || edit->text() != text_)) combo->setCurrentIndex(shown);
    if (QLineEdit* le = edit) {
        QSignalBlocker blockEdit(le);
        if (le->text() != text_) le->setText(text_);
        le->setReadOnly(locked_);
        // The selection shows only while the combo has the focus, as on the platform. The combo the user is
        // in keeps it while another window has the keys (its window's focus stays there): the caret and the
        // selection are where the next keys go when the window comes back.
        const QWidget* focused = combo->window()->focusWidget();
        const bool userIsIn = combo->hasFocus() || focused == combo || focused == le;
        if (selLength_ > 0 && userIsIn)
            le->setSelection(caretAtStart_ ? selStart_ + selLength_ : selStart_,
                             caretAtStart_ ? -selLength_ : selLength_);
        else
            le->setCursorPosition(userIsIn ? selStart_ : 0);
    }
    syncing_ = false;
}

bool ComboBox::SameItems(const QComboBox& combo) const {
    if (combo.count() != static_cast<int>(list_.items.size())) return false;
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) != list_.items[i].text) return false;
    return true;
}

void ComboBox::LetGoOfView(QWidget* view, bool pooled) {
    auto* combo = qobject_cast<QComboBox*>(view);
    if (!combo || !pooled) return;
    QSignalBlocker block(combo);
    combo->hidePopup();
    // The items stay in the hidden view: its next owner keeps them when its list is the same, and
    // makes its own otherwise. Nothing is chosen.
    combo->setCurrentIndex(-1);
    combo->setProperty("platformListOf", QVariant());
    if (QLineEdit* le = combo->lineEdit()) {
        QSignalBlocker blockEdit(le);
        le->clear();
        le->setReadOnly(false);
    }
}

} // namespace platform
