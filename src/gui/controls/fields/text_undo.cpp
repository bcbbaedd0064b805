/*
 * Keeps one undo step as the whole text before it, and merges single-character edits into the
 * running step by tracking where the run starts and ends. Record must be called before each edit,
 * with the text as it was. Undo swaps the stored text with the current one, so a second Undo
 * brings the edit back; Redo is the same swap, allowed only after an Undo. The key tests and
 * RouteUndoEntries send undo and redo keys and menu entries to the field's own Undo and Redo.
 */
#include "controls/fields/text_undo.h"

#include "controls/fields/text_limit.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace platform {

void TextUndo::Record(const QString& before, int at, int removed, int inserted, bool whole) {
    // A run of typing goes on where it stopped; a run of deleting goes on at its place, towards the start
    // (Backspace) or the end (Delete); typing where the deleting stopped goes on with it too. Anything else
    // begins a new step.
    undone_ = false;
    if (whole || inserted > 1) {
        text_ = before;
        can_ = true;
        // A run start of -1 closes the run, so the next one-character edit cannot join this step.
        runStart_ = runEnd_ = -1;
        return;
    }
    const bool open = can_ && runStart_ >= 0;
    const bool typing = open && removed == 0 && at == runEnd_;
    // With a run standing at 3, Backspace (at 2, removed 1) joins because at+removed reaches 3,
    // and Delete (at 3) joins because at equals it; after typing, where start and end differ, a
    // delete begins a new step.
    const bool deleting =
        open && inserted == 0 && runStart_ == runEnd_ && (at == runStart_ || at + removed == runStart_);
    if (!typing && !deleting) {
        text_ = before;
        can_ = true;
        runStart_ = runEnd_ = at;
    }
    if (removed > 0 && deleting) runStart_ = runEnd_ = at;
    runEnd_ += inserted;
}

std::optional<QString> TextUndo::Undo(const QString& current) {
    if (!can_) return std::nullopt;
    QString restored = text_;
    text_ = current;
    undone_ = !undone_;
    // The run is closed so an edit after Undo or Redo starts a fresh step.
    runStart_ = runEnd_ = -1;
    return restored;
}

std::optional<QString> TextUndo::Redo(const QString& current) {
    if (!CanRedo()) return std::nullopt;
    return Undo(current);
}

void TextUndo::Cleaned() {
    // After an Undo, cleaning drops the step entirely, because a later swap would bring back text
    // from before the cleaning.
    if (undone_) {
        Clear();
        return;
    }
    runStart_ = runEnd_ = -1;
}

void TextUndo::Clear() {
    text_.clear();
    can_ = undone_ = false;
    runStart_ = runEnd_ = -1;
}

int TextUndo::CaretAfter(const QString& restored, const QString& before) {
    qsizetype s = 0;
    while (s < restored.size() && s < before.size() &&
           restored[restored.size() - 1 - s] == before[before.size() - 1 - s])
        ++s;
    // This is the end of the changed part in restored: restoring "abXc" over "abc" shares only "c"
    // at the end, so the caret goes to 3.
    return static_cast<int>(restored.size() - s);
}

namespace {
bool IsCtrl(const QKeyEvent* e, Qt::Key key, Qt::KeyboardModifiers more = {}) {
    // The keypad flag is ignored, but any other extra modifier, such as Alt, makes the key fail to
    // match.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return e->key() == key && mods == (Qt::ControlModifier | more);
}
} // namespace

bool IsUndoKey(const QKeyEvent* e) {
    // Redo keys are excluded first, so a key that matches both is never taken as undo.
    return e && !IsRedoKey(e) && (e->matches(QKeySequence::Undo) || IsCtrl(e, Qt::Key_Z));
}

bool IsRedoKey(const QKeyEvent* e) {
    return e && (e->matches(QKeySequence::Redo) || IsCtrl(e, Qt::Key_Z, Qt::ShiftModifier) || IsCtrl(e, Qt::Key_Y));
}

void RouteUndoEntries(QMenu& menu, bool canUndo, bool canRedo, const std::function<void(bool undo)>& step) {
    const auto actions = menu.actions();
    for (QAction* entry : actions) {
        const bool isUndo = IsEditEntry(entry, QKeySequence::Undo, "edit-undo");
        if (!isUndo && !IsEditEntry(entry, QKeySequence::Redo, "edit-redo")) continue;
        // The view's own undo and redo handlers are cut off, and the entry is enabled as the field
        // allows.
        QObject::disconnect(entry, &QAction::triggered, nullptr, nullptr);
        entry->setEnabled(isUndo ? canUndo : canRedo);
        QObject::connect(entry, &QAction::triggered, &menu, [step, isUndo] { step(isUndo); });
    }
}

} // namespace platform
