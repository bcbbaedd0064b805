// The main window's field and table editing: the editing engine made over the window's in-cell editors,
// definitions and flags, with the window's own routines as its hooks, and the events of the ten field
// sets, the grids and the in-cell editors handed to it with their ElementIds.
#include "dialogs/classifier_filler.h"
#include "editor/definitions.h"
#include "editor/edit_commands.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "editor/size_file_read.h"
#include "settings/setting_keys.h"
#include "settings/settings_fields.h"

namespace editor {

namespace {

// A value of "Настройки" that the user changes on its shown tab is kept in the settings store at once,
// under its field key, for the documents made after it. What the builder puts into hidden controls, what a
// document file brings in (while Busy) and what a new document takes over (while Loading) is not.
void KeepSetting(Form1& form, int id) {
    const EditorFlags& flags = Flags();
    if (flags.Loading || flags.Busy || id < 0 || id % 30000 >= 1000) return; // instance 1 only
    const Definitions& d = Defs();
    const int row = id % 1000;
    if (row >= d.FieldCount() || d.sR[row] != QStringLiteral("Настройки")) return;
    const QString& key = d.sI[row];
    if (key.isEmpty() || key == settings::UnstoredFieldKey()) return;
    const platform::Control* control = form.Элемент(id, 0);
    if (!control || !control->Visible()) return;
    bool stored = false;
    const QString value = settings::StoredFieldText(control, d.sE[row], &stored);
    if (stored) settings::keys::FieldValue().Suffixed(key).Write(value);
}

} // namespace

void Form1::WireEditing() {
    engine::EditContext context{*this, Frame1, txtEdit, CmU2, CmT, ICm1, ImageToch, Defs(), Flags()};
    engine::EditHooks hooks;
    hooks.element = [this](int id, int part) { return Элемент(id, part); };
    hooks.elementId = [this](const platform::Control* c) { return ЭлементНомер(c); };
    hooks.caption = [this] { ЗаголовокОкна(); };
    hooks.snapshot = [this] {
        if (!ExportParametersHeld) запомнитьПараметрыXML();
    };
    hooks.focusNextField = [this](int id) { FocusNextField(id); };
    hooks.paintCell = [this](platform::FlexGrid* grid, int row, int col) { ПокраситьЯчейку(grid, row, col); };
    hooks.hideEditors = [this] { УбратьКомбо(); };
    hooks.sortContours = [this](platform::FlexGrid* grid, const QString& key) { SortContours(grid, key); };
    hooks.eachGrid = [this](const std::function<void(platform::FlexGrid&)>& visit) {
        for (int k = 1; k <= 10; ++k)
            for (platform::FlexGrid& grid : FG[k]) visit(grid);
    };
    hooks.status = [this](const QString& text) {
        if (platform::Panel* panel = SB1.Panels(1)) panel->SetText(text);
    };
    hooks.chooseFromClassifier = [](platform::ComboBox& combo, const QString& caption, const QString& list) {
        dialogs::ChooseFromClassifier(combo, caption, list);
    };
    hooks.listCellChoice = [this](int columnRow) {
        // The browse routines choose files, a folder or an address into the cell entered last.
        auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndex(), 0));
        platform::ComboBox* combo = CmT.at(columnRow);
        if (!Routines.ChooseInListCell || !grid || !combo || columnRow >= Defs().ColumnCount()) return;
        Routines.ChooseInListCell(FGIndex(), grid->Row(), grid->Col(), Defs().idCST[columnRow], combo->Text(),
                                  EnteredCellText());
    };
    hooks.editCommand = [this] { RunButtonCommand(QStringLiteral("keyRed")); };
    // The popup menu of the field the right button was released on.
    hooks.popupMenu = [this](const QString&) { ShowFieldPopup(*this, PopupTarget()); };
    hooks.settingsBox = [this](const QString& key, int value, bool loading) {
        if (key == QStringLiteral("МПВсеФайлыОдинПуть")) ApplyOnePathSetting(!loading);
        if (loading || key != QStringLiteral("МПШиринаГраф")) return;
        if (value == 1) {
            ЗагрузитьНастройкиТаблиц();
            FitColumnWidths(-1, true, true);
        } else {
            Defs().iWt = Defs().iWtStart;
            FitColumnWidths(-1, true, false);
        }
    };
    hooks.layoutCurrentTab = [this] {
        QString key = Layout().CurrentTabKey;
        int instance = Layout().CurrentTabInstance;
        LayoutTab(key, instance);
    };
    hooks.fieldRow = [](const QString& key) { return НомерЗакладки(key); };
    hooks.firstColumnRow = [](const QString& table) { return НомерНачальныйТаблицы(table).value_or(-1); };
    editing_ = std::make_unique<engine::EditEngine>(context, std::move(hooks));
    engine::EditEngine& e = *editing_;

    // The ten sets pass the ElementId index + (set - 1) * 30000.
    for (int k = 1; k <= 10; ++k) {
        const int base = (k - 1) * 30000;
        Text[k].Change = [this, &e, base](int i) {
            e.Text_Change(base + i);
            KeepSetting(*this, base + i);
        };
        Text[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.Text_KeyDown(base + i, code, shift); };
        Text[k].LostFocus = [&e, base](int i) { e.Text_LostFocus(base + i); };
        Text[k].MouseUp = [&e, base](int i, int button, int, double, double) { e.Text_MouseUp(base + i, button); };
        TextM[k].Change = [this, &e, base](int i) {
            e.TextM_Change(base + i);
            KeepSetting(*this, base + i);
        };
        TextM[k].LostFocus = [&e, base](int i) { e.TextM_LostFocus(base + i); };
        TextM[k].MouseUp = [&e, base](int i, int button, int, double, double) { e.TextM_MouseUp(base + i, button); };
        Cm[k].Change = [this, &e, base](int i) {
            e.Cm_Change(base + i);
            KeepSetting(*this, base + i);
        };
        Cm[k].Click = [this, &e, base](int i) {
            e.Cm_Click(base + i);
            KeepSetting(*this, base + i);
        };
        Cm[k].GotFocus = [&e, base](int i) { e.Cm_GotFocus(base + i); };
        Cm[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        Cm[k].LostFocus = [&e, base](int i) { e.Cm_LostFocus(base + i); };
        Ch[k].Click = [this, &e, base](int i) {
            e.Ch_Click(base + i);
            KeepSetting(*this, base + i);
        };
        Ch[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        DT[k].Change = [this, &e, base](int i) {
            e.DT_Change(base + i);
            KeepSetting(*this, base + i);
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
    CmU2.KeyDown = [&e](int& code, int&) { e.ComboCell_KeyDown(code); };
    ICm1.Click = [&e](int index) { e.ICm1_Click(index); };
    ICm1.KeyDown = [&e](int index, int& code, int&) { e.ICm1_KeyDown(index, code); };
    VSFg.Change = [this, &e] { e.VSFg_Change(VSFg.Value()); };

    // The toolbar's and keys' row commands and the clipboard blocks.
    Routines.InsertRows = [this] { InsertRows(); };
    Routines.DeleteRows = [this](bool block) { return DeleteRows(block); };
    Routines.CopyClipboard = [this](platform::FlexGrid& grid) { CopyClipboard(grid); };
    Routines.PasteClipboard = [this](platform::FlexGrid& grid, const QString& text) {
        return PasteClipboard(grid, text);
    };
}

engine::EditEngine& Form1::Editing() {
    return *editing_;
}
int& Form1::FGIndex() {
    return editing_->FGIndex;
}
QString& Form1::EnteredCellText() {
    return editing_->EnteredCellText;
}
int& Form1::PopupTarget() {
    return editing_->PopupTarget;
}
void Form1::FG_EnterCell(int elementId) {
    editing_->FG_EnterCell(elementId);
}
void Form1::FG_LeaveCell(int elementId) {
    editing_->FG_LeaveCell(elementId);
}
void Form1::FG_Click(int elementId) {
    editing_->FG_Click(elementId);
}
void Form1::AppendRow() {
    editing_->AppendRow();
}
void Form1::InsertRows() {
    editing_->InsertRows();
}
bool Form1::DeleteRows(bool block) {
    return editing_->DeleteRows(block);
}
void Form1::RenumberAllGrids() {
    editing_->RenumberAllGrids();
}
void Form1::округлениеТаблиц(int elementId) {
    editing_->округлениеТаблиц(elementId);
}
void Form1::CopyClipboard(platform::FlexGrid& grid) {
    editing_->CopyClipboard(grid);
}
bool Form1::PasteClipboard(platform::FlexGrid& grid, const QString& text) {
    return editing_->PasteClipboard(grid, text);
}

} // namespace editor
