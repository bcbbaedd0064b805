// A text box: one line or several (chosen when it is made and fixed from then on). The text keeps
// CR LF line breaks; its view shows LF. Writing Text raises Change inside the write when the text
// differs; MaxLength limits what is typed or pasted (and SelText), not an assignment of Text.
//
// A multi-line view hands back every character as it stands (a no-break space stays one), and shows a
// line longer than kMemoViewPiece characters in pieces of that length: the view lays out a whole line at
// once, so a file of one line of megabytes would take as many seconds. The pieces are the view's own; the
// text keeps the line whole, and typing, deleting, the caret and copying work on the text.
#pragma once

#include "controls/control.h"
#include "controls/fields/text_limit.h"
#include "controls/fields/text_undo.h"

#include <optional>
#include <vector>

class QDropEvent;
class QPlainTextEdit;

namespace platform {

// The longest piece of a line that a multi-line view shows on one line of its own.
constexpr int kMemoViewPiece = 4096;

class TextBox : public Control {
public:
    explicit TextBox(QString name = {}, bool multiLine = false);
    QString TypeName() const override { return QStringLiteral("TextBox"); }

    bool MultiLine() const { return multiLine_; }
    // 0 none, 1 horizontal, 2 vertical, 3 both (a multi-line box with a horizontal bar does not wrap).
    int ScrollBars() const { return scrollBars_; }
    bool SetScrollBars(int bars);
    // 0 left, 1 right, 2 centred.
    int Alignment() const { return alignment_; }
    bool SetAlignment(int alignment);

    QString Text() const override { return standIn_ ? *standIn_ : text_; }
    bool SetText(const QString& text) override;
    // While the document is read for output: the text that leaving the box would give it, which Text gives
    // in place of the typed one. The view, the caret, the selection and what can be undone keep the typed
    // text; no event is raised. Any change of the text ends it; nullopt ends it too.
    void StandInForOutput(std::optional<QString> text) { standIn_ = std::move(text); }

    // The selection, in characters of Text (a CR LF counts two).
    int SelStart() const;
    bool SetSelStart(int start);
    int SelLength() const;
    bool SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection as typing would (MaxLength applies) and leaves the caret after it.
    bool SetSelText(const QString& text);
    // Puts a text in place of the selection as a paste of the program's own, its line breaks as the box takes them
    // (AsTaken): not limited (the caller has measured it), the caret after it; Undo takes it back.
    bool InsertText(const QString& text);
    // Inserts text at the selection as the user pastes it, as the box takes a text in (AsTaken). A text that would take
    // the box past MaxLength is refused whole and told (below). An empty text (nothing to paste) changes nothing, and a
    // locked or disabled box (or one in a disabled container) takes nothing: all three give false. The view's own paste
    // keys do nothing when the clipboard holds no text.
    //
    // Every way the user puts a text in at once meets the same rule: the view's paste keys and its menu,
    // the middle button's paste of the selection, a text dropped with the mouse (refused before the drop
    // takes place, so the source of a move keeps its text). A one-line box takes a text of several lines
    // that comes this way as one line (OneLine), and the limit counts that line.
    // A refusal is told through the window's TextTooLong, after the view's own handling of the edit; typing
    // a key past MaxLength is only not taken. A text that went in by the menu, the middle button or a drop
    // is told through TextPasted.
    bool Paste(const QString& text);
    // A text as the box takes it in, whichever way it comes: every line break of a multi-line box as CR LF
    // (LinesAsCrLf); a one-line box's text as OneLine makes it.
    QString AsTaken(const QString& text) const;

    // Most characters the user may type or paste; 0 means no limit.
    int MaxLength() const { return limit_.Max(); }
    bool SetMaxLength(int length) { return limit_.SetMax(length); }
    bool Locked() const override { return locked_; }
    bool SetLocked(bool locked) override;
    // A one-line box shows this character for every character of its text; empty: the text itself.
    QString PasswordChar() const { return passwordChar_; }
    bool SetPasswordChar(const QString& ch);

    // Undo takes back the last change by the user (typing, pasting, SelText); a second Undo brings it
    // back, and so does Redo, which changes nothing when no change was taken back (see TextUndo). An
    // assignment of Text clears what can be undone.
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    bool Undo();
    bool Redo();
    // Writes the text as the field's cleaning on leaving makes it (Change is raised as for Text), keeping what
    // can be undone: Undo takes back the user's last change and the cleaning with it.
    bool SetCleanedText(const QString& text);

    Event<> Change;

    bool WantsReturn() const override { return multiLine_; }
    void AfterMouseUp(int button, bool popupShown) override;
    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    QString ViewKind() const override {
        return multiLine_ ? QStringLiteral("TextBoxMulti") : QStringLiteral("TextBox");
    }
    void LetGoOfView(QWidget* view, bool pooled) override;

private:
    friend class LineEditView;
    friend class MemoView;
    void ViewEdited();
    // Watches a way of putting a text in at once that the view handles (see PasteWatch).
    static PasteWatch WatchPaste(QWidget* view);
    // A drop of text on the view fits (a move inside the view gives up its selection); else the drop is refused, so
    // that the source of a move keeps its text, it is told, and false.
    bool TakesDrop(QDropEvent* e, const QWidget* view);
    void ViewSelectionChanged();
    void ReplaceRange(int start, int length, const QString& inserted, bool limit);
    void Commit(const QString& text, int selStart, int selLength);
    // Notes an edit (at a position: characters removed, then inserted) for Undo; a whole edit (a paste,
    // text put in place of the selection, anything but a typed key) is never joined to a run of typing.
    void RecordEdit(int at, int removed, int inserted, bool whole = false);
    // Puts back the text Undo or Redo gives; false when none.
    bool TakeStep(const std::optional<QString>& restored);
    QString ToView(const QString& text) const;
    int ToViewPos(int pos) const;
    int FromViewPos(int pos) const;
    void PushSelection();
    // Puts the text into a multi-line view, long lines in pieces.
    void ShowInMemo(QPlainTextEdit* memo);
    // The edit the user made in a multi-line view, taken into the text.
    void MemoEdited(QPlainTextEdit* memo);
    // True when a view position is the break the view put between two pieces of one line.
    bool IsPieceBreak(int viewPos) const;
    // Takes out of the view each break between pieces that an edit left without a piece on either side (beside
    // a line break, or at an end of the text): it would show an empty line that is not in the text. The edit put
    // the view positions from `from` to `to`; a caret after a line break it typed stays after it.
    void DropEmptyPieces(QPlainTextEdit* memo, int from, int to);

    bool multiLine_;
    int scrollBars_ = 0, alignment_ = 0;
    QString text_;
    int selStart_ = 0, selLength_ = 0;
    TextLimit limit_;
    bool locked_ = false;
    QString passwordChar_;
    TextUndo undo_;
    bool syncing_ = false;
    int memoScroll_ = 0; // the first line a multi-line box showed when its view was given up
    // What a multi-line view shows: the text it was filled with or took from the user, its characters as the
    // view holds them (a block separator U+2029 at every line break), and the view positions of the breaks
    // between pieces of one line, in order.
    QString memoFor_;
    QString memoRaw_;
    std::vector<int> pieceBreaks_;
    bool memoResplit_ = true; // the view is to be filled afresh
    std::optional<QString> standIn_;
};

} // namespace platform
