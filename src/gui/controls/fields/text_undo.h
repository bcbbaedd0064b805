// What the user can undo in a field's text (a text box's, a combo's edit field's): one step, which a second
// Undo brings back. A run of characters typed one after another is one step, and so is a run of Backspace or
// Delete presses at one place; a text put in at once (a paste, a drop, a text put in place of the selection)
// is a step of its own; an edit elsewhere begins a new step. Redo brings back a step taken back by Undo and
// changes nothing otherwise. An assignment of the text by code clears what can be undone; a cleaning of the
// text when the field is left keeps it, so that Undo takes back the user's last edit and the cleaning with it.
//
// The field's views keep no history of their own: the undo and redo keys and the undo and redo entries of the
// view's edit menu reach the field's Undo and Redo, so that no step taken back or brought again escapes the
// field's rules (its limit, its one line).
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QMenu;

namespace platform {

class TextUndo {
public:
    bool CanUndo() const { return can_; }
    bool CanRedo() const { return can_ && undone_; }

    // Notes an edit about to be made to `before`: at a position, `removed` characters taken out and `inserted`
    // put in their place. `whole`: a text put in at once, never joined to a run of typing.
    void Record(const QString& before, int at, int removed, int inserted, bool whole);
    // The text Undo (or Redo) gives back in place of `current`; nullopt when there is nothing to take back.
    std::optional<QString> Undo(const QString& current);
    std::optional<QString> Redo(const QString& current);
    // Nothing to undo any more.
    void Clear();
    // The text was cleaned: the user's step stays, and the next edit begins a step of its own. A step taken back is
    // gone: the cleaning ends what can be redone (a second Undo would bring it again over the cleaned text).
    void Cleaned();

    // Where the caret goes after a step is taken back or brought again: the end of the part that changed.
    static int CaretAfter(const QString& restored, const QString& before);

private:
    QString text_;
    bool can_ = false;
    bool undone_ = false;             // the step was taken back: Redo brings it again
    int runStart_ = -1, runEnd_ = -1; // the run of typing or deleting that the step is
};

// The key undoes (Ctrl+Z) or redoes (Ctrl+Shift+Z, Ctrl+Y) a field's last step.
bool IsUndoKey(const QKeyEvent* e);
bool IsRedoKey(const QKeyEvent* e);

// The Undo (or the Redo) of a field the user asks for in its view; a locked field takes none.
template <class Field> void UndoStep(Field* field, bool undo) {
    if (!field || field->Locked()) return;
    if (undo)
        field->Undo();
    else
        field->Redo();
}

// Makes the undo and redo entries of a view's edit menu the field's: enabled as the field can undo or redo, and
// calling `step` (true: undo) in place of the view's own history.
void RouteUndoEntries(QMenu& menu, bool canUndo, bool canRedo, const std::function<void(bool undo)>& step);

} // namespace platform
