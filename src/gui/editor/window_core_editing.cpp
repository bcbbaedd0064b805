// The field and table editing every editor window hands to its editing engine: the hooks the two windows
// give alike and the events of the ten field sets, the grids and the in-cell editors.
#include "editor/engine/edit_engine.h"
#include "editor/window_core.h"

namespace editor {

engine::EditEngine& WindowCore::Editing() {
    return *editing_;
}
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

void WindowCore::TabToField(int elementId, bool backward) {
    const Definitions& d = editing_->Context().defs;
    const int row = elementId % 1000;
    const int base = elementId - row;
    int first = -1, end = -1;
    for (size_t s = 0; s + 1 < d.FirstFieldRow.size(); ++s) {
        if (row >= d.FirstFieldRow[s] && row < d.FirstFieldRow[s + 1]) {
            first = d.FirstFieldRow[s];
            end = d.FirstFieldRow[s + 1];
            break;
        }
    }
    if (first < 0 || end > d.FieldCount() || end > static_cast<int>(d.Kind.size())) return;
    const int count = end - first;
    bool wrapped = false;
    for (int step = 1; step <= count; ++step) {
        const int r = first + (backward ? (row - first - step + count) % count : (row - first + step) % count);
        // Round past either end: the area is scrolled to the other end once.
        if (!wrapped && (backward ? r > row : r < row)) {
            wrapped = true;
            const int other = backward ? VS1.Max() : 0;
            if (VS1.Value() != other) VS1.SetValue(other);
        }
        const FieldKind kind = d.Kind[r];
        if (kind == FieldKind::Разделитель || kind == FieldKind::Надпись || kind == FieldKind::Расчет ||
            kind == FieldKind::ТекстН)
            continue;
        const int id = base + r;
        platform::Control* field = Элемент(id, 0);
        if (!field || !field->TabStop()) continue;
        // A field out of view comes into it as Enter brings it: one row at a time.
        if (backward) {
            while (!field->Visible() && r < first + VS1.Value() && VS1.Value() > 0) VS1.SetValue(VS1.Value() - 1);
        } else {
            while (!field->Visible() && id > LastShownField() && VS1.Value() < VS1.Max()) VS1.SetValue(VS1.Value() + 1);
        }
        // A field of no height shows nothing to type into.
        if (!field->ShownOnScreen() || !field->Enabled() || field->Height() <= 0) continue;
        if (dynamic_cast<platform::FlexGrid*>(field)) {
            editing_->EnterTableByTab(id, backward);
            return;
        }
        if (!field->SetFocus()) continue;
        if (auto* box = dynamic_cast<platform::TextBox*>(field); box && !box->MultiLine()) {
            box->SetSelStart(0);
            box->SetSelLength(static_cast<int>(box->Text().size()));
        } else if (auto* combo = dynamic_cast<platform::ComboBox*>(field)) {
            combo->SetSelStart(0);
            combo->SetSelLength(static_cast<int>(combo->Text().size()));
        }
        return;
    }
}

engine::EditHooks WindowCore::CoreEditHooks() {
    engine::EditHooks hooks;
    hooks.element = [this](int id, int part) { return Элемент(id, part); };
    hooks.elementId = [this](const platform::Control* c) { return ЭлементНомер(c); };
    hooks.caption = [this] { ЗаголовокОкна(); };
    hooks.focusNextField = [this](int id) { FocusNextField(id); };
    hooks.tabToField = [this](int id, bool backward) { TabToField(id, backward); };
    hooks.paintCell = [this](platform::FlexGrid* grid, int row, int col) { ПокраситьЯчейку(grid, row, col); };
    hooks.hideEditors = [this] { УбратьКомбо(); };
    hooks.eachGrid = [this](const std::function<void(platform::FlexGrid&)>& visit) {
        for (int k = 1; k <= 10; ++k)
            for (platform::FlexGrid& grid : FG[k]) visit(grid);
    };
    hooks.status = [this](const QString& text) { Status(text); };
    hooks.editCommand = [this] { RunButtonCommand(QStringLiteral("keyRed")); };
    hooks.layoutCurrentTab = [this] { LayoutCurrentTab(); };
    hooks.fieldRow = [this](const QString& key) { return FieldRowOf(key); };
    hooks.firstColumnRow = [this](const QString& table) { return FirstColumnRowOf(table); };
    return hooks;
}

void WindowCore::WireFieldEvents(engine::EditEngine& e) {
    // The ten sets pass the ElementId index + (set - 1) * 30000.
    for (int k = 1; k <= 10; ++k) {
        const int base = (k - 1) * 30000;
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
        FG[k].Click = [&e, base](int i) { e.FG_Click(base + i); };
        FG[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.FG_KeyDown(base + i, code, shift); };
        FG[k].RowColChange = [&e, base](int i) { e.FG_RowColChange(base + i); };
        FG[k].SelChange = [&e, base](int i) { e.FG_SelChange(base + i); };
        FG[k].Scroll = [&e, base](int i) { e.FG_Scroll(base + i); };
        FG[k].EnterCell = [&e, base](int i) { e.FG_EnterCell(base + i); };
        FG[k].LeaveCell = [&e, base](int i) { e.FG_LeaveCell(base + i); };
    }
    // The in-cell editors.
    txtEdit.Change = [&e] { e.txtEdit_Change(); };
    txtEdit.KeyDown = [&e](int& code, int& shift) { e.txtEdit_KeyDown(code, shift); };
    txtEdit.KeyPress = [&e](int& ascii) { e.EditorKeyPress(ascii); };
    CmT.Change = [&e](int k) { e.CmT_Change(k); };
    CmT.Click = [&e](int k) { e.CmT_Click(k); };
    CmT.KeyDown = [&e](int k, int& code, int& shift) { e.CmT_KeyDown(k, code, shift); };
    CmT.KeyPress = [&e](int, int& ascii) { e.EditorKeyPress(ascii); };
    CmT.LostFocus = [&e](int k) { e.CmT_LostFocus(k); };
    CmU2.KeyDown = [&e](int& code, int&) { e.ComboCell_KeyDown(code); };
    ICm1.Click = [&e](int index) { e.ICm1_Click(index); };
    ICm1.KeyDown = [&e](int index, int& code, int&) { e.ICm1_KeyDown(index, code); };
    VSFg.Change = [this, &e] { e.VSFg_Change(VSFg.Value()); };
}

} // namespace editor
