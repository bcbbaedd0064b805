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
#include "settings/list_cell_choices.h"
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
    engine::EditHooks hooks = CoreEditHooks();
    hooks.snapshot = [this] {
        if (!ExportParametersHeld) запомнитьПараметрыXML();
    };
    hooks.sortContours = [this](platform::FlexGrid* grid, const QString& key) { SortContours(grid, key); };
    hooks.chooseFromClassifier = [](platform::ComboBox& combo, const QString& caption, const QString& list) {
        return dialogs::ChooseFromClassifier(combo, caption, list);
    };
    hooks.listCellChoice = [this](int columnRow) {
        // The browse routines choose files, a folder or an address into the cell entered last.
        auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndex(), 0));
        platform::ComboBox* combo = CmT.at(columnRow);
        if (!Routines.ChooseInListCell || !grid || !combo || columnRow >= Defs().ColumnCount()) return;
        Routines.ChooseInListCell(FGIndex(), grid->Row(), grid->Col(), Defs().idCST[columnRow], combo->Text(),
                                  settings::ValueBeforeChoice(grid->Text(), combo->Text(), EnteredCellText()));
    };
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
    editing_ = std::make_unique<engine::EditEngine>(context, std::move(hooks));
    engine::EditEngine& e = *editing_;

    // The field sets' events go to the engine; the main window's text boxes and combos also hand it their
    // right-button releases and the combos their focus.
    WireFieldEvents(e);
    // The name box is told under its caption.
    TextTooLong = [this, &e](platform::Control& field, int length, int room) {
        e.TellTextTooLong(field, length, room, &field == &TextFile ? QStringLiteral("Файл") : QString());
    };
    for (int k = 1; k <= 10; ++k) {
        const int base = (k - 1) * 30000;
        Text[k].MouseUp = [&e, base](int i, int button, int, double, double) { e.Text_MouseUp(base + i, button); };
        TextM[k].MouseUp = [&e, base](int i, int button, int, double, double) { e.TextM_MouseUp(base + i, button); };
        Cm[k].GotFocus = [&e, base](int i) { e.Cm_GotFocus(base + i); };
    }

    // The toolbar's and keys' row commands and the clipboard blocks.
    Routines.InsertRows = [this] { InsertRows(); };
    Routines.DeleteRows = [this](bool block) { return DeleteRows(block); };
    Routines.CopyClipboard = [this](platform::FlexGrid& grid) { CopyClipboard(grid); };
    Routines.PasteClipboard = [this](platform::FlexGrid& grid, const QString& text) {
        return PasteClipboard(grid, text);
    };
}

void Form1::FieldValueChanged(int elementId) {
    KeepSetting(*this, elementId);
}

void Form1::LayoutCurrentTab() {
    QString key = Layout().CurrentTabKey;
    int instance = Layout().CurrentTabInstance;
    LayoutTab(key, instance);
}

int Form1::FieldRowOf(const QString& key) {
    return НомерЗакладки(key);
}

int Form1::FirstColumnRowOf(const QString& tableKey) {
    return НомерНачальныйТаблицы(tableKey).value_or(-1);
}

int& Form1::FGIndex() {
    return editing_->FGIndex;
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
void Form1::InsertRows() {
    editing_->InsertRows();
}
bool Form1::DeleteRows(bool block) {
    return editing_->DeleteRows(block);
}
bool Form1::PasteClipboard(platform::FlexGrid& grid, const QString& text) {
    return editing_->PasteClipboard(grid, text);
}

} // namespace editor
