// A combo box: style 0 with an edit field the user may type into, style 2 a drop-down list whose
// text is always one of its items. Writing ListIndex raises Click inside the write (only when the
// index changes); writing Text of style 0 raises Change when the text differs and selects no item
// (an item it no longer shows is deselected); a choice from the list by the user raises Click.
// MaxLength holds what the user puts into the edit field as a text box's holds what is put into the box
// (keys, the paste keys, the edit field's menu, the middle button, a drop): a text put in at once that does
// not fit is refused whole and told through the window's TextTooLong; a key past it is not taken. A choice
// from the list and a text written by code are not limited. A text of several lines put in goes in as one
// line (OneLine), as in a one-line text box; the limit counts that line. What the user did in the edit field is
// undone by the combo, as in a text box (TextUndo), never by the edit box's own history.
#pragma once

#include "controls/control.h"
#include "controls/fields/item_list.h"
#include "controls/fields/text_limit.h"
#include "controls/fields/text_undo.h"

#include <QStringList>
#include <optional>
#include <vector>

class QComboBox;
class QDropEvent;
class QLineEdit;

namespace platform {

class ComboBox : public Control {
public:
    explicit ComboBox(QString name = {}, int style = 0);
    QString TypeName() const override { return QStringLiteral("ComboBox"); }

    // 0 editable (1 is taken as 0), 2 drop-down list. Fixed once the view exists.
    int Style() const { return style_; }
    bool SetStyle(int style);

    // Style 0: the edit field's text; writing it leaves the selection to ListIndex. Style 2: the
    // selected item's text; writing selects the first item of that text (compared without regard to
    // case) or fails quietly.
    QString Text() const override;
    bool SetText(const QString& text) override;
    // While the document is read for output: the text that leaving the field would give it, which Text gives
    // in place of the typed one. The view, the caret and the selection keep the typed text, and the selection
    // members read and write it, as a text box's do; no event is raised. A write of Text or ListIndex ends
    // it, and so do a choice from the list and typing; nullopt ends it too.
    void StandInForOutput(std::optional<QString> text) { standIn_ = std::move(text); }
    // -1 when no item is selected.
    int ListIndex() const override { return list_.current; }
    bool SetListIndex(int index) override;

    int ListCount() const { return list_.Count(); }
    QString List(int index) const;
    bool SetList(int index, const QString& text);
    long ItemData(int index) const;
    bool SetItemData(int index, long data);
    // Adds an item at the end, at a position (0-based), or in order when Sorted; false when the
    // position is out of range.
    bool AddItem(const QString& text, int index = -1);
    // Adds the items in turn as AddItem(text) does, the view filled once.
    void AddItems(const QStringList& texts);
    // Combos filled from one list share its items; the last lists filled from are remembered for that.
    // Forgets them (their memory goes when no combo holds them any more).
    static void ForgetSharedItems();

    // An item: its text and ItemData.
    struct Item {
        QString text;
        long data = 0;
    };
    bool RemoveItem(int index);
    // Removes every item and empties the text.
    void Clear();
    // The position of the item added last.
    int NewIndex() const { return list_.newIndex; }
    bool Sorted() const { return list_.sorted; }
    bool SetSorted(bool sorted);

    bool Locked() const override { return locked_; }
    bool SetLocked(bool locked) override;
    // Most characters the user may type or paste into the edit field (and SelText); 0 means no limit.
    int MaxLength() const { return limit_.Max(); }
    bool SetMaxLength(int length) { return limit_.SetMax(length); }

    // The selection in the edit field (style 0), in the text typed. A selection the user made leftwards keeps
    // its caret at its start, so that the next Shift+Left widens it; one written here has the caret at its end.
    int SelStart() const;
    bool SetSelStart(int start);
    int SelLength() const;
    bool SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection as typing would (MaxLength applies) and leaves the caret after it; Undo takes it back.
    bool SetSelText(const QString& text);
    // Puts a text in place of the selection as a paste of the program's own, as one line (OneLine): not limited (the
    // caller has measured it), the caret after it; Undo takes it back.
    bool InsertText(const QString& text);

    // What the user did in the edit field, as a text box's (see TextUndo): Undo takes back the last change, a
    // second Undo or Redo brings it back. A write of Text or ListIndex and a choice from the list clear it.
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    bool Undo();
    bool Redo();
    // Style 0: writes the text as the field's cleaning on leaving makes it (Change is raised as for Text), keeping
    // what can be undone: Undo takes back the user's last change and the cleaning with it.
    bool SetCleanedText(const QString& text);

    // A choice from the list as the user makes it: selects the item and raises Click (also when it
    // was already selected).
    bool ChooseItem(int index);
    // Calls off the last choice: the text and the item from before it come back (the item selected again
    // through ListIndex, which raises Click; a text that was no item through Text, which raises Change; a
    // drop-down list without that item selects none), and with them the caret and the selection the user
    // left in that text, the selection keeping its direction: the next key goes where it went before.
    void CallOffChoice();
    // Opens the list as the user does: raises DropDown (whose handler may fill the list).
    void RaiseDropDown();

    Event<> Change, DropDown;

    void CopyFrom(const Control& source) override;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    QString ViewKind() const override { return style_ == 2 ? QStringLiteral("ComboList") : QStringLiteral("Combo"); }
    void LetGoOfView(QWidget* view, bool pooled) override;

private:
    friend class ComboEditView;
    // The view holds the items of this combo's list, in order.
    bool SameItems(const QComboBox& combo) const;
    void ViewTyped(const QString& text);
    // The edit field shows the combo's text again after an edit the combo did not take.
    void TakeBackViewEdit();
    bool ReplaceSelection(const QString& text, bool limit);
    // The text becomes `text`, the caret at `caret`, the item its text no longer is deselected; raises Change.
    void Write(const QString& text, int caret);
    // Puts back the text Undo or Redo gives; false when none.
    bool TakeStep(const std::optional<QString>& restored);
    // A drop of text on the edit field fits; else it is refused before it takes place, it is told, and false.
    bool TakesDrop(QDropEvent* e, const QWidget* edit);
    void RememberBeforeChoice();
    void ViewSelectionChanged();
    int MatchingItem(const QString& text, bool anyCase) const;

    int style_;
    ItemList<Item> list_;
    QString text_;
    std::optional<QString> standIn_;
    QString textBeforeChoice_;
    int indexBeforeChoice_ = -1;
    int selStartBeforeChoice_ = 0, selLengthBeforeChoice_ = 0;
    bool caretAtStartBeforeChoice_ = false;
    bool locked_ = false;
    TextLimit limit_;
    TextUndo undo_;
    int selStart_ = 0, selLength_ = 0;
    // The caret stands at the start of the selection: the user selected leftwards.
    bool caretAtStart_ = false;
    bool syncing_ = false;
};

} // namespace platform
