// The field and table editing every editor window hands to its editing engine: the hooks the two windows
// give alike and the events of the ten field sets, the grids and the in-cell editors.
#include "editor/engine/edit_engine.h"
#include "editor/window_core.h"

namespace editor {

// Returns the engine that editing_ points to, with no null check, so editing_ must be set before
// this or any of the forwarders below is called.
engine::EditEngine& WindowCore::Editing() {
    return *editing_;
}

// The reference points into the engine, so writing through it changes the engine's own entered
// cell text.
QString& WindowCore::EnteredCellText() {
    return editing_->EnteredCellText;
}
void WindowCore::AppendRow() {
    editing_->AppendRow();
}
void WindowCore::RenumberAllGrids() {
    editing_->RenumberAllGrids();
}
void WindowCore::округлениеТаблиц(int elementId) {
    editing_->округлениеТаблиц(elementId);
}
void WindowCore::CopyClipboard(platform::FlexGrid& grid) {
    editing_->CopyClipboard(grid);
}

// Each hook captures this, so the returned set must not be called after the window is gone.
engine::EditHooks WindowCore::CoreEditHooks() {
    engine::EditHooks hooks;
    hooks.element = [this](int id, int part) { return Элемент(id, part); };
    hooks.elementId = [this](const platform::Control* c) { return ЭлементНомер(c); };
    hooks.caption = [this] { ЗаголовокОкна(); };
    hooks.focusNextField = [this](int id) { FocusNextField(id); };
    hooks.tabToField = [this](int id, bool backward, bool fromButton) { TabToField(id, backward, fromButton); };
    hooks.paintCell = [this](platform::FlexGrid* grid, int row, int col) { ПокраситьЯчейку(grid, row, col); };
    hooks.hideEditors = [this] { УбратьКомбо(); };
    // Visits every grid of sets 1 to 10 in turn, and within a set in FG[k]'s own order; index 0 of
    // FG is never visited.
    hooks.eachGrid = [this](const std::function<void(platform::FlexGrid&)>& visit) {
        for (int k = 1; k <= 10; ++k)
            for (platform::FlexGrid& grid : FG[k]) visit(grid);
    };
    hooks.status = [this](const QString& text) { Status(text); };
    // The engine's edit command takes the same path as the button command keyRed.
    hooks.editCommand = [this] { RunButtonCommand(QStringLiteral("keyRed")); };
    hooks.layoutCurrentTab = [this] { LayoutCurrentTab(); };
    hooks.fieldRow = [this](const QString& key) { return FieldRowOf(key); };
    hooks.firstColumnRow = [this](const QString& table) { return FirstColumnRowOf(table); };
    return hooks;
}

// Every handler captures e by reference, so the engine must outlive the controls' handlers.
void WindowCore::WireFieldEvents(engine::EditEngine& e) {
    // The ten sets pass the ElementId index + (set - 1) * 30000.
    for (int k = 1; k <= 10; ++k) {
        // Set 3's control 5, for example, gets base 60000 and reaches the engine as 60005.
        const int base = (k - 1) * 30000;
        // The engine handles the change first, so FieldValueChanged sees the state after the
        // engine has handled it. Only Change and Click handlers call FieldValueChanged; KeyDown
        // and LostFocus do not.
        Text[k].Change = [this, &e, base](int i) {
            e.Text_Change(base + i);
            FieldValueChanged(base + i);
        };
        Text[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.Text_KeyDown(base + i, code, shift); };
        Text[k].LostFocus = [&e, base](int i) { e.Text_LostFocus(base + i); };
        TextM[k].Change = [this, &e, base](int i) {
            e.TextM_Change(base + i);
            FieldValueChanged(base + i);
        };
        TextM[k].LostFocus = [&e, base](int i) { e.TextM_LostFocus(base + i); };
        TextM[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.TextM_KeyDown(base + i, code, shift); };
        Cmd[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.Cmd_KeyDown(base + i, code, shift); };
        Cm[k].Change = [this, &e, base](int i) {
            e.Cm_Change(base + i);
            FieldValueChanged(base + i);
        };
        Cm[k].Click = [this, &e, base](int i) {
            e.Cm_Click(base + i);
            FieldValueChanged(base + i);
        };
        // Lists, check boxes and date fields all go to the same one-line key handler.
        Cm[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        Cm[k].LostFocus = [&e, base](int i) { e.Cm_LostFocus(base + i); };
        Ch[k].Click = [this, &e, base](int i) {
            e.Ch_Click(base + i);
            FieldValueChanged(base + i);
        };
        Ch[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        DT[k].Change = [this, &e, base](int i) {
            e.DT_Change(base + i);
            FieldValueChanged(base + i);
        };
        DT[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        // Grid events pass the offset index like the fields do, but none of them calls
        // FieldValueChanged.
        FG[k].Click = [&e, base](int i) { e.FG_Click(base + i); };
        FG[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.FG_KeyDown(base + i, code, shift); };
        FG[k].RowColChange = [&e, base](int i) { e.FG_RowColChange(base + i); };
        FG[k].SelChange = [&e, base](int i) { e.FG_SelChange(base + i); };
        FG[k].Scroll = [&e, base](int i) { e.FG_Scroll(base + i); };
        FG[k].EnterCell = [&e, base](int i) { e.FG_EnterCell(base + i); };
        FG[k].LeaveCell = [&e, base](int i) { e.FG_LeaveCell(base + i); };
    }
    // A text the user put into a field's or a cell's text box at once that does not fit it.
    TextTooLong = [&e](platform::Control& field, int length, int room) { e.TellTextTooLong(field, length, room); };
    // A text the user put into one of them at once with its menu, the middle button or a drop that went in.
    TextPasted = [&e](platform::Control&) { e.TellTextPasted(); };
    // The control is ignored, as it is for TextPasted.
    NothingPasted = [&e](platform::Control&) { e.TellNothingPasted(); };
    // The in-cell editors.
    txtEdit.Change = [&e] { e.txtEdit_Change(); };
    txtEdit.KeyDown = [&e](int& code, int& shift) { e.txtEdit_KeyDown(code, shift); };
    // txtEdit, CmT and ICm1 share one key-press handler, so any index is dropped here and at the
    // two lines like it below.
    txtEdit.KeyPress = [&e](int& ascii) { e.EditorKeyPress(ascii); };
    CmT.Change = [&e](int k) { e.CmT_Change(k); };
    CmT.Click = [&e](int k) { e.CmT_Click(k); };
    CmT.KeyDown = [&e](int k, int& code, int& shift) { e.CmT_KeyDown(k, code, shift); };
    CmT.KeyPress = [&e](int, int& ascii) { e.EditorKeyPress(ascii); };
    CmT.LostFocus = [&e](int k) { e.CmT_LostFocus(k); };
    // Only the key code reaches the engine; the shift state is not passed on.
    CmU2.KeyDown = [&e](int& code, int&) { e.ComboCell_KeyDown(code); };
    ICm1.Click = [&e](int index) { e.ICm1_Click(index); };
    ICm1.KeyDown = [&e](int index, int& code, int&) { e.ICm1_KeyDown(index, code); };
    ICm1.KeyPress = [&e](int, int& ascii) { e.EditorKeyPress(ascii); };
    // The scroll bar's value is read when the change event fires and is passed to the engine.
    VSFg.Change = [this, &e] { e.VSFg_Change(VSFg.Value()); };
}

} // namespace editor
