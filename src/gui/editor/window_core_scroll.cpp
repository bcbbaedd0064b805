// The page of an editor window moving under the field the user is in: the wheel, the scroll bar and every
// other move of the field area leave the focus where the user put it. A field (or a cell's editor) whose row
// leaves the view keeps the keys out of sight; a key typed meanwhile brings its row back into view before
// it goes into the field, as in any desktop program. The field is left only when another control of the
// window takes the focus, so its leaving routine runs then and never because the page moved.
#include "editor/definitions.h"
#include "editor/engine/edit_engine.h"
#include "editor/engine/field_set_controls.h"
#include "editor/window_core.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace editor {

namespace {

// How far above the field area a control out of view with the focus is kept: beyond any window's height,
// so that no part of it shows, whether it lies in the field frame or, as a cell's editor, in the window.
constexpr int kOutOfSight = 60000;

// A key that works on the focused field: what it types, its caret keys, Enter, Tab, its deletes and its
// paste, cut and undo. Modifier keys alone, the function keys, Esc and the window's other commands (Ctrl or
// Alt with another key) leave the page where it is.
bool KeyWorksOnField(int keyCode, int shift) {
    if (keyCode == 0 || (shift & platform::vbAltMask)) return false;
    if (keyCode == platform::vbKeyShift || keyCode == platform::vbKeyControl || keyCode == platform::vbKeyMenu ||
        keyCode == platform::vbKeyEscape)
        return false;
    if (keyCode >= platform::vbKeyF1 && keyCode < platform::vbKeyF1 + 24) return false;
    if (!(shift & platform::vbCtrlMask)) return true;
    switch (keyCode) {
    case 'V':
    case 'X':
    case 'Z':
    case 'Y':
    case platform::vbKeyBack:
    case platform::vbKeyDelete:
    case platform::vbKeyLeft:
    case platform::vbKeyRight:
    case platform::vbKeyUp:
    case platform::vbKeyDown:
    case platform::vbKeyHome:
    case platform::vbKeyEnd:
        return true;
    default:
        return false;
    }
}

// A character that goes into the field: a printable one, Backspace, Enter and the paste, cut and undo
// characters.
bool CharacterWorksOnField(int ascii) {
    return ascii >= 32 || ascii == 8 || ascii == 13 || ascii == 22 || ascii == 24 || ascii == 26;
}

} // namespace

void WindowCore::WireFieldAreaScroll() {
    VS1.Change = [this] { ScrollFieldArea(); };
    VS1.Scroll = [this] { ScrollFieldArea(); };
    // The wheel over the field area scrolls it as the scroll bar's arrows do.
    Frame1.MouseWheel = [this](int steps) { VS1.UserSmallStep(steps > 0 ? -1 : 1); };
    // A character typed while the focused field is out of view (a key without a key code raises no KeyDown).
    KeyPress = [this](int& ascii) {
        if (CharacterWorksOnField(ascii)) ScrollKeptFieldIntoView();
    };
}

void WindowCore::ScrollFieldArea() {
    // A cell's editor that holds the keys stays over its cell, wherever the page takes the cell.
    platform::Control* editor = FocusedCellEditor();
    {
        const QScopedValueRollback scrolling(scrolling_, true);
        VS1_Change();
    }
    if (!editor || editor != FocusedCellEditor()) return;
    keptEditor_ = editor;
    if (editing_->KeepEditorOverCell(*editor)) {
        if (outOfView_ == editor) outOfView_ = nullptr;
    } else {
        KeepOutOfView(editor);
    }
}

platform::Control* WindowCore::FocusedCellEditor() {
    if (!editing_ || !editing_->IsEditorFocused()) return nullptr;
    platform::Control* editor = ActiveControl();
    return editor && editor->Visible() && editor->HoldsWindowFocus() ? editor : nullptr;
}

void WindowCore::ShowRowControl(platform::Control* control, bool shown, bool pageOfSelectedTab) {
    if (!control) return;
    if (!shown && pageOfSelectedTab && control == ActiveControl() && control->Visible() &&
        control->HoldsWindowFocus()) {
        KeepOutOfView(control);
        return;
    }
    // Placed into its row by the layout, or hidden with it.
    if (control == outOfView_) outOfView_ = nullptr;
    control->SetVisible(shown);
}

void WindowCore::KeepOutOfView(platform::Control* control) {
    control->SetTop(-(control->Height() + kOutOfSight));
    outOfView_ = control;
}

void WindowCore::ActiveControlChanged(platform::Control* previous) {
    // Another control of the window took the focus: the field kept out of view, or the cell's editor kept
    // over its cell, has been left and goes as the page's move would have taken it. A control that has
    // gone from the window meanwhile (no longer the active one) is only forgotten. A cell left so is
    // committed first, as a move to another cell commits it.
    LeaveCellForControl(previous);
    platform::Control* kept[] = {outOfView_, keptEditor_};
    outOfView_ = nullptr;
    keptEditor_ = nullptr;
    for (platform::Control* c : kept) {
        if (c && c == previous) c->SetVisible(false);
    }
}

void WindowCore::ControlGone(const platform::Control* control) {
    if (dying_) return;
    if (outOfView_ == control) outOfView_ = nullptr;
    if (keptEditor_ == control) keptEditor_ = nullptr;
    if (editing_) editing_->ForgetControl(control);
}

void WindowCore::BringFieldIntoViewForKey(int keyCode, int shift) {
    if (KeyWorksOnField(keyCode, shift)) ScrollKeptFieldIntoView();
}

void WindowCore::ScrollKeptFieldIntoView() {
    platform::Control* held = outOfView_;
    if (!held || held != ActiveControl() || !held->Visible() || !held->HoldsWindowFocus()) return;
    const int id = held == keptEditor_ ? editing_->FGIndex : ЭлементНомер(held);
    if (id < 0) return;
    const Definitions& d = editing_->Context().defs;
    const platform::Tab* tab = TS1.SelectedItem();
    const int section = tab ? SectionIndexOf(tab->Tag) : -1;
    if (section < 0 || section + 1 >= static_cast<int>(d.FirstFieldRow.size())) return;
    const int first = d.FirstFieldRow[section];
    const int row = id % 1000;
    if (row < first || row >= d.FirstFieldRow[section + 1]) return;
    if (row < first + VS1.Value()) {
        // Above the view: its row comes to the top.
        VS1.SetValue(std::clamp(row - first, 0, VS1.Max()));
    } else {
        // Below: the page moves the least that shows the row whole at the bottom, as the layout places rows.
        int top = row;
        if (rowHeights_ && rowTwips_ && row < static_cast<int>(rowHeights_->size())) {
            int y = kFirstRowTop;
            for (int r = row; r >= first + VS1.Value(); --r) {
                y += rowTwips_((*rowHeights_)[r]) + kRowGap;
                if (y > Frame1.Height()) break;
                top = r;
            }
        }
        const int value = std::clamp(top - first, std::min(VS1.Value() + 1, VS1.Max()), VS1.Max());
        if (value != VS1.Value()) VS1.SetValue(value);
    }
    // Rows the reckoning missed: one at a time, as Enter brings a field.
    while (outOfView_ == held && VS1.Value() < VS1.Max()) VS1.SetValue(VS1.Value() + 1);
}

void WindowCore::УбратьКомбо() {
    // While the page moves, or an output reads the document, the editor that holds the keys stays.
    platform::Control* kept = scrolling_ || outputDepth_ > 0 ? FocusedCellEditor() : nullptr;
    if (!kept) {
        if (outOfView_ && outOfView_ == keptEditor_) outOfView_ = nullptr;
        keptEditor_ = nullptr;
        if (editing_) editing_->FocusGridOfEditor();
    }
    engine::HideCellEditors(*this, kept);
}

} // namespace editor
