// The limit of the characters a user may put into a control's text: a text box's, a combo's edit field's.
// One rule for every way in. A text put in at once (pasted by keys or the edit menu, taken from the selection
// with the middle button, dropped with the mouse) that does not fit is refused whole and the window is told
// through its TextTooLong, once the view has done with the event at hand, however short it is; a drop is refused
// before it takes place, so that the source of a move keeps its text, and the control keeps its caret and its
// selection (DragVisit); a text from another program is only ever copied (AnswerOtherProgram). Only a key the user
// types past the limit is merely not taken. A text the user put in at once by one of the view's own ways (its edit
// menu, the middle button, a drop) that went in is told through the window's TextPasted. An assignment of the text by
// code is not limited.
#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QWidget;

namespace platform {

class Control;

// The first `room` UTF-16 units of a text that a limit takes, never ending in half of a character of two
// UTF-16 units or in the CR of a line break whose LF does not fit.
QString LeftWhole(const QString& text, int room);

// Marks a view's handling of a key the user types, or of a text an input method gives as typed: what the view
// puts into its control's text meanwhile is typed. A paste key is no typed key: its text comes in at once, as the
// edit menu's does.
class TypedKey {
public:
    // `key` null: the text of an input method.
    explicit TypedKey(const QWidget* view, const QKeyEvent* key = nullptr);
    ~TypedKey();
    TypedKey(const TypedKey&) = delete;
    TypedKey& operator=(const TypedKey&) = delete;
    // True while the view of the control handles a typed key.
    static bool Into(const Control& control);

private:
    const Control* before_;
};

// The entry of a view's edit menu for a command: named `name`, or showing the command's keys.
bool IsEditEntry(const QAction* entry, QKeySequence::StandardKey command, const char* name);
// The entry of a view's edit menu that pastes.
bool IsPasteEntry(const QAction* entry);

// An edit of a text: at a position, `removed` characters taken out and `inserted` put in their place.
struct TextEdit {
    int at = 0;
    int removed = 0;
    QString inserted;
};
// The edit that made one text of another: the part between their common beginning and their common end.
TextEdit EditBetween(const QString& before, const QString& after);

class TextLimit {
public:
    // Most characters; 0 means no limit.
    int Max() const { return max_; }
    // False for a negative length.
    bool SetMax(int length);

    // The room in a text of `size` characters for a text put in place of `removed` of them.
    int Room(qsizetype size, qsizetype removed) const;
    // True when `inserted` characters in place of `removed` keep a text of `size` within the limit.
    bool Fits(qsizetype size, qsizetype inserted, qsizetype removed) const;
    // A text put in by code (SelText) is cut to the room, a whole character at a time.
    QString Cut(qsizetype size, qsizetype removed, const QString& inserted) const;
    // What the user put into a control's view in place of `removed` of the `size` characters of its text: true
    // when it may go in, `inserted` left as it is or, for a key typed past the limit (TypedKey), cut to what fits
    // (nothing, as a rule); false when any other text does not fit, however short: it is refused whole and the
    // window is told.
    bool Holds(Control& control, qsizetype size, qsizetype removed, QString& inserted) const;
    // A text of `length` characters, as the control takes it, dropped onto a control's view in place of `removed` of
    // its `size`: true when it fits; else the drop is refused before it takes place, the window is told, and false. A
    // text of which the control takes nothing (nothing but line breaks, into a one-line control) is refused too, and
    // the window is told that nothing was pasted (NothingPasted). The caller takes an empty text as it comes. A box
    // of no control (`control` null) has no window to tell.
    bool TakesDrop(Control* control, qsizetype size, qsizetype removed, qsizetype length, QDropEvent* e) const;

    // Tells the window of a control that a text of `length` characters the user put in is refused, where the
    // control had room for `room`: through its TextTooLong, else in a message of the control's own. Later:
    // once the view has done with the event at hand.
    static void TellTooLong(Control& control, qsizetype length, int room, bool later);

private:
    int max_ = 0;
};

// The answer of a control's view to a drag or a drop from another program: only ever a copy, or no answer at all when
// the other program offers no copy, whatever the text and wherever it goes. The other program takes the last answer it
// has for what became of its text, and sends its drop without waiting for the answer to the last place the pointer
// went: told of a move over one field, it would give its text up whatever a drop on the next one came to. A drag of
// this program's own keeps its answer (a move, a copy with Ctrl).
void AnswerOtherProgram(QDropEvent* e);

// Puts a text the user pastes at once into a one-line edit box by one of the box's own ways (its paste keys, its edit
// menu, the middle button), in place of the box's selection: the whole text is joined into one line (OneLine) before
// it goes in. A text of which nothing is left changes nothing and tells the window that nothing was pasted; one that
// does not fit under `limit` is refused whole and told (TextTooLong); one that goes in is told through TextPasted. The
// window is that of the control whose view is `view` (the box itself, or the combo it belongs to); `view` null: the box
// is no control's (the input box of an input dialog), and no window is told. An empty text (nothing to paste) does
// nothing.
void PasteAsOneLine(QLineEdit& edit, QWidget* view, const TextLimit& limit, const QString& offered);
// The selection's paste by the middle button of a one-line edit box (PasteAsOneLine), at the caret its press put.
void PasteSelectionAsOneLine(QLineEdit& edit, QWidget* view, const TextLimit& limit);
// The entry of an edit menu that pastes runs `paste` in place of the view's own paste.
void RoutePasteEntry(QMenu& menu, const std::function<void()>& paste);
// A drop onto a one-line edit box, its text joined into one line as a whole before `drop` (the box's own handling of a
// drop) puts it in; the drop's answer is the one `drop` gives, a copy to another program.
void DropAsOneLine(QDropEvent* e, const std::function<void(QDropEvent*)>& drop);
// The text an input method gives a one-line edit box (a word it made, or a text it offers from a list of its own, as
// a clipboard history does), joined into one line as a whole before `take` (the box's own handling) puts it in, as a
// paste is; of a text of nothing but line breaks nothing goes in, and nothing it would replace goes either.
void InputMethodAsOneLine(QInputMethodEvent* e, const std::function<void(QInputMethodEvent*)>& take);

// Watches one of the view's own ways of putting a text in at once (its edit menu, the middle button, a drop)
// while the view handles it: made before, Done after. The control's text is read through `text`.
class PasteWatch {
public:
    PasteWatch(QWidget* view, std::function<QString()> text);
    // Tells the window of the control (TextPasted), once the view has done with the event at hand, that a
    // text went in: when `pasted` and the control's text changed since the watch was made.
    void Done(bool pasted = true);

private:
    QPointer<QWidget> view_;
    Control* owner_;
    std::function<QString()> text_;
    QString before_;
};

// The caret and the selection of a one-line view as a drag found them when it came over the view. While the drag is
// over it, the view moves its caret to where a drop would go and gives up its selection; a visit that puts nothing in
// (a drop refused, a drag gone on elsewhere) gives them back to the view, and so to a control that takes its view's
// caret as the user's.
class DragVisit {
public:
    void Enter(const QLineEdit& view);
    // The caret and the selection back as the drag found them.
    void GiveBack(QLineEdit& view);
    // A drop went in: its caret stays.
    void Forget() { held_ = false; }

private:
    bool held_ = false;
    int caret_ = 0, anchor_ = 0;
};

} // namespace platform
