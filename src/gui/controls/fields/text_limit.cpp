/*
 * Holds the text a user puts into a field to its character limit, and sends the one-line paste,
 * drop and input-method paths through that limit. TypedKey sets a file-wide marker naming the
 * control whose view is handling a typed key. Holds reads that marker to choose between cutting a
 * typed text and refusing any other text whole. Refusals and successful pastes reach the control's
 * Form through TellWindowLater or TellTooLong, deferred with Control::AfterViewEvent, and the
 * control is looked up again from its view when the deferred call runs. DragVisit saves a line
 * edit's caret and selection when a drag arrives and restores them if nothing is dropped.
 */
#include "controls/fields/text_limit.h"

#include "controls/form.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace platform {

QString LeftWhole(const QString& text, int room) {
    if (text.size() <= room) return text;
    QString kept = text.left(std::max(0, room));
    // Dropping a trailing high surrogate or CR keeps a surrogate pair or a CR LF break from being
    // split: with room 3, "ab\r\n" gives "ab", not "ab\r".
    if (!kept.isEmpty() && (kept.back().isHighSurrogate() || kept.back() == QLatin1Char('\r'))) kept.chop(1);
    return kept;
}

namespace {
// The control whose view handles a key the user typed; null when none does.
const Control* typingInto = nullptr;
} // namespace

TypedKey::TypedKey(const QWidget* view, const QKeyEvent* key) : before_(typingInto) {
    // A paste key clears the marker, so Holds treats its text as put in at once and refuses it
    // whole instead of cutting it.
    typingInto = key && key->matches(QKeySequence::Paste) ? nullptr : Control::OwnerOfView(view);
}

TypedKey::~TypedKey() {
    // Restoring the saved value, not clearing it, lets a TypedKey made inside another's scope
    // leave the outer marker in force when it ends.
    typingInto = before_;
}

bool TypedKey::Into(const Control& control) {
    return typingInto == &control;
}

bool IsEditEntry(const QAction* entry, QKeySequence::StandardKey command, const char* name) {
    // A null entry, such as the result of a menu closed without a choice, matches no command.
    if (!entry) return false;
    // The entry shows the keys of its command after a tab, whatever the language of its text.
    return entry->objectName() == QLatin1String(name) ||
           entry->text().section(QLatin1Char('\t'), 1) == QKeySequence(command).toString(QKeySequence::NativeText);
}

bool IsPasteEntry(const QAction* entry) {
    return IsEditEntry(entry, QKeySequence::Paste, "edit-paste");
}

TextEdit EditBetween(const QString& before, const QString& after) {
    const qsizetype n = before.size(), m = after.size();
    qsizetype p = 0;
    while (p < n && p < m && before[p] == after[p]) ++p;
    qsizetype s = 0;
    while (s < n - p && s < m - p && before[n - 1 - s] == after[m - 1 - s]) ++s;
    return {static_cast<int>(p), static_cast<int>(n - s - p), after.mid(p, m - s - p)};
}

bool TextLimit::SetMax(int length) {
    if (length < 0) return false;
    max_ = length;
    return true;
}

int TextLimit::Room(qsizetype size, qsizetype removed) const {
    if (max_ <= 0) return INT_MAX;
    // The room is the limit minus what stays of the text, never below zero: limit 10, size 8,
    // removed 3 gives 5.
    return static_cast<int>(std::max<qsizetype>(0, max_ - (size - removed)));
}

bool TextLimit::Fits(qsizetype size, qsizetype inserted, qsizetype removed) const {
    // With limit 10, size 8 and removed 3, five inserted characters fit (10) and six do not.
    return max_ <= 0 || size - removed + inserted <= max_;
}

QString TextLimit::Cut(qsizetype size, qsizetype removed, const QString& inserted) const {
    return max_ <= 0 ? inserted : LeftWhole(inserted, Room(size, removed));
}

bool TextLimit::Holds(Control& control, qsizetype size, qsizetype removed, QString& inserted) const {
    if (inserted.isEmpty() || Fits(size, inserted.size(), removed)) return true;
    const int room = Room(size, removed);
    // Only a typed key is cut to what fits; a paste or other text put in at once that is too long
    // is refused whole, and the window is told after the event.
    if (!TypedKey::Into(control)) {
        TellTooLong(control, inserted.size(), room, true);
        return false;
    }
    inserted = LeftWhole(inserted, room);
    return true;
}

namespace {
// Tells the window of the control a view belongs to, once the view has done with the event at hand.
void TellWindowLater(QWidget* view, std::function<void(Form&, Control&)> tell) {
    QPointer<QWidget> shown = view;
    // The control is looked up again from the guarded view when the deferred call runs, so the
    // form told is that of whichever control owns the view at that time.
    Control::AfterViewEvent([shown, tell] {
        Control* field = Control::OwnerOfView(shown.data());
        if (Form* form = field ? field->ParentForm() : nullptr) tell(*form, *field);
    });
}

void TellNothingPasted(QWidget* view) {
    TellWindowLater(view, [](Form& form, Control& field) {
        if (form.NothingPasted) form.NothingPasted(field);
    });
}
} // namespace

bool TextLimit::TakesDrop(Control* control, qsizetype size, qsizetype removed, qsizetype length, QDropEvent* e) const {
    if (length > 0 && Fits(size, length, removed)) return true;
    // Setting IgnoreAction as well as ignoring the event tells the drag source that nothing was
    // taken, so the source of a move keeps its text.
    e->setDropAction(Qt::IgnoreAction);
    e->ignore();
    if (!control) return false;
    // A zero length means the control would take nothing of the text, such as line breaks only in
    // a one-line box, which is reported as nothing pasted, not as too long.
    if (length == 0)
        TellNothingPasted(control->View());
    else
        TellTooLong(*control, length, Room(size, removed), true);
    return false;
}

void AnswerOtherProgram(QDropEvent* e) {
    // A null source marks a drag from another program; an answer that was already refused stays
    // refused.
    if (e->source() || !e->isAccepted()) return;
    if (e->possibleActions() & Qt::CopyAction)
        e->setDropAction(Qt::CopyAction);
    else
        e->ignore();
}

void PasteAsOneLine(QLineEdit& edit, QWidget* view, const TextLimit& limit, const QString& offered) {
    Control* owner = Control::OwnerOfView(view);
    // A view given back by its control takes nothing.
    if ((view && !owner) || edit.isReadOnly() || offered.isEmpty()) return;
    const QString line = OneLine(offered);
    if (line.isEmpty()) {
        if (owner) TellNothingPasted(view);
        return;
    }
    // The insert replaces the selection, so the selected length is what the new line takes the
    // place of.
    const qsizetype size = edit.text().size(), removed = edit.selectedText().size();
    if (!limit.Fits(size, line.size(), removed)) {
        if (owner) TextLimit::TellTooLong(*owner, line.size(), limit.Room(size, removed), true);
        return;
    }
    edit.insert(line);
    // Checked again after the insert: if the view no longer belongs to the same control, no window
    // is told.
    if (!owner || Control::OwnerOfView(view) != owner) return;
    // It went in, even when it is the very text it replaced.
    TellWindowLater(view, [](Form& form, Control& field) {
        if (form.TextPasted) form.TextPasted(field);
    });
}

void PasteSelectionAsOneLine(QLineEdit& edit, QWidget* view, const TextLimit& limit) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection() || edit.isReadOnly()) return;
    // Deselecting makes the insert go in at the caret instead of replacing the selected text.
    edit.deselect();
    PasteAsOneLine(edit, view, limit, clipboard->text(QClipboard::Selection));
}

void RoutePasteEntry(QMenu& menu, const std::function<void()>& paste) {
    const auto entries = menu.actions();
    for (QAction* entry : entries) {
        if (!IsPasteEntry(entry)) continue;
        // Every existing handler is cut off so the view's own paste does not run as well; the menu
        // as context removes the new connection with the menu.
        QObject::disconnect(entry, &QAction::triggered, nullptr, nullptr);
        QObject::connect(entry, &QAction::triggered, &menu, paste);
    }
}

void DropAsOneLine(QDropEvent* e, const std::function<void(QDropEvent*)>& drop) {
    // The mime data lives on the stack for the whole synchronous call to drop, which is all the
    // joined event needs.
    QMimeData data;
    data.setText(OneLine(e->mimeData() ? e->mimeData()->text() : QString()));
    // The same drop, with the same proposed answer, of the joined text.
    QDropEvent joined(e->position(), e->possibleActions(), &data, e->buttons(), e->modifiers(), e->type());
    joined.setDropAction(e->dropAction());
    drop(&joined);
    // The answer drop gave the joined copy is copied back to the real event, then narrowed to a
    // copy if the drag comes from another program.
    e->setDropAction(joined.dropAction());
    e->setAccepted(joined.isAccepted());
    AnswerOtherProgram(e);
}

void InputMethodAsOneLine(QInputMethodEvent* e, const std::function<void(QInputMethodEvent*)>& take) {
    const QString commit = e->commitString(), line = OneLine(commit);
    // A commit string that joining leaves unchanged goes through as the original event.
    if (line == commit) {
        take(e);
        return;
    }
    // The same event, with the same text being composed, of the joined text.
    QInputMethodEvent joined(e->preeditString(), e->attributes());
    // An empty line is committed without the replacement range, so the text the method would have
    // replaced stays.
    if (line.isEmpty())
        joined.setCommitString(line);
    else
        joined.setCommitString(line, e->replacementStart(), e->replacementLength());
    take(&joined);
    e->setAccepted(joined.isAccepted());
}

void TextLimit::TellTooLong(Control& control, qsizetype length, int room, bool later) {
    const int n = static_cast<int>(length);
    auto tell = [n, room](Control& field) {
        Form* form = field.ParentForm();
        if (form && form->TextTooLong) {
            form->TextTooLong(field, n, room);
            return;
        }
        MsgBox(QStringLiteral("Вставляемый текст не помещается в поле: символов в нем %1, места для них %2. "
                              "Вставка не выполнена, ничего не изменено.")
                   .arg(n)
                   .arg(room),
               vbExclamation);
    };
    // Inside an event of the view the control is told once the view has done with it.
    QPointer<QWidget> view = control.View();
    // Without a view, or when the caller is not inside a view event, the window is told at once.
    if (!later || !view) {
        tell(control);
        return;
    }
    Control::AfterViewEvent([view, tell] {
        if (Control* field = Control::OwnerOfView(view.data())) tell(*field);
    });
}

PasteWatch::PasteWatch(QWidget* view, std::function<QString()> text)
    : view_(view), owner_(Control::OwnerOfView(view)), text_(std::move(text)), before_(owner_ ? text_() : QString()) {}

void PasteWatch::Done(bool pasted) {
    // Nothing is told unless the view still belongs to the same control and its text actually
    // changed.
    if (!pasted || !view_ || !owner_ || Control::OwnerOfView(view_.data()) != owner_ || text_() == before_) return;
    TellWindowLater(view_.data(), [](Form& form, Control& field) {
        if (form.TextPasted) form.TextPasted(field);
    });
}

void DragVisit::Enter(const QLineEdit& view) {
    // A drag that comes back over the view before it left counts from where it first came.
    if (held_) return;
    held_ = true;
    caret_ = view.cursorPosition();
    // The anchor is the selection end the caret is not at: with characters 1 to 4 selected and the
    // caret at 1, the anchor is 4.
    anchor_ = !view.hasSelectedText()           ? caret_
              : caret_ == view.selectionStart() ? view.selectionEnd()
                                                : view.selectionStart();
}

void DragVisit::GiveBack(QLineEdit& view) {
    if (!held_) return;
    held_ = false;
    const int size = static_cast<int>(view.text().size());
    // The positions are clamped because the text may have changed length during the drag.
    const int caret = std::clamp(caret_, 0, size), anchor = std::clamp(anchor_, 0, size);
    if (caret == anchor)
        view.setCursorPosition(caret);
    else
        view.setSelection(anchor, caret - anchor);
}

} // namespace platform
