// The second editor's field and table editing: the shared editing engine made over the window's in-cell
// editors, definitions and flags with the second editor's policy, the window's own routines as its
// hooks, and the events of the ten field sets, the grids and the in-cell editors handed to it.
#include "dialogs/classifier_filler.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "settings/choosers.h"
#include "startup/colours.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_editing.h"
#include "subdoc/subdoc_editing_choices.h"

namespace subdoc {

namespace {

// The window as the file and folder choosers see it.
class ChooserOf : public settings::ChooserWindow {
public:
    explicit ChooserOf(frmMDMulti& w) : w_(w) {}
    void ShowStatus(const QString& text) override { w_.Status(text); }
    QString FieldText(int id) override {
        platform::Control* c = w_.Элемент(id, 0);
        return c ? c->Text() : QString();
    }
    QString FieldKey(int id) override {
        const int row = id % 1000;
        return id >= 0 && row < w_.DefsM.FieldCount() ? w_.sIM[row] : QString();
    }

private:
    frmMDMulti& w_;
};

} // namespace

void frmMDMulti::WireEditing() {
    // The picture combos offer the items of the main editor's combos.
    if (auto* c = ICm1.at(1); c && c->Count() == 0) startup::FillPointMarkCombo(*c);
    if (auto* c = ICm1.at(2); c && c->Count() == 0) startup::FillLineTypeCombo(*c);
    if (auto* c = ICm1.at(3); c && c->Count() == 0) startup::FillColorCombo(*c);

    editor::engine::EditContext context{
        *this, Frame1, txtEdit, CmU2, CmT, ICm1, ImageToch, DefsM, editor::engine::EditFlags(LoadingM, BusyM, NoSaveM)};
    editor::engine::EditHooks hooks;
    hooks.element = [this](int id, int part) { return Элемент(id, part); };
    hooks.elementId = [this](const platform::Control* c) { return ЭлементНомер(c); };
    hooks.caption = [this] { ЗаголовокОкна(); };
    hooks.focusNextField = [this](int id) { FocusNextField(id); };
    hooks.paintCell = [this](platform::FlexGrid* grid, int row, int col) { ПокраситьЯчейку(grid, row, col); };
    hooks.hideEditors = [this] { УбратьКомбо(); };
    hooks.eachGrid = [this](const std::function<void(platform::FlexGrid&)>& visit) {
        for (int k = 1; k <= 10; ++k)
            for (platform::FlexGrid& grid : FG[k]) visit(grid);
    };
    hooks.status = [this](const QString& text) { Status(text); };
    // "Найти..." searches the window's own classifier lists.
    hooks.chooseFromClassifier = [this](platform::ComboBox& combo, const QString& caption, const QString& list) {
        dialogs::ChooseFromClassifier(combo, caption, list, QString(), &DefsM);
    };
    hooks.listCellChoice = [this](int columnRow) {
        auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndexM, 0));
        platform::ComboBox* combo = CmT.at(columnRow);
        if (!grid || !combo || columnRow >= DefsM.ColumnCount()) return;
        ChooserOf chooser(*this);
        const auto codeOf = [this](const QString& text, const QString& list) {
            for (int i = 0; i < DefsM.ClassifierCount(); ++i)
                if (sIdSprM[i] == list && sTSprM[i] == text) return sKodXMLM[i];
            return QString();
        };
        if (ChooseInSubdocListCell(chooser, *grid, grid->Row(), grid->Col(), idCSTM[columnRow], combo->Text(),
                                   EnteredCellText(), codeOf)) {
            int id = -1;
            ПронумероватьСтроки(*grid, id);
            УбратьКомбо();
        } else {
            grid->SetText(combo->Text());
        }
    };
    hooks.editCommand = [this] { RunButtonCommand(QStringLiteral("keyRed")); };
    hooks.checkBoxRule = [this](int id) {
        const int row = id % 1000;
        if (id >= 0 && row < DefsM.FieldCount() && sIM[row] == kKindPersonalKey) ApplyKindPersonal();
    };
    hooks.marksSubDocumentColumns = [this](int row) {
        return row >= 0 && row < static_cast<int>(iorM.size()) && iorM[row] == QStringLiteral("1");
    };
    hooks.layoutCurrentTab = [this] {
        QString key = CurrentTabKey;
        int instance = CurrentTabInstance;
        LayoutTab(key, instance);
    };
    hooks.fieldRow = [this](const QString& key) { return НомерЗакладки(key); };
    hooks.firstColumnRow = [this](const QString& table) { return НомерНачальныйТаблицы(table).value_or(-1); };
    editingM_ = std::make_unique<editor::engine::EditEngine>(context, std::move(hooks), SubdocEditPolicy());
    editor::engine::EditEngine& e = *editingM_;

    // The field's own paste of a Ctrl+V that the paste command carried out already.
    const auto dropPaste = [this](int, int& ascii) {
        if (ascii == 22 && swallowPasteM_) ascii = 0;
        swallowPasteM_ = false;
    };
    // The ten sets pass the ElementId index + (set - 1) * 30000.
    for (int k = 1; k <= 10; ++k) {
        Text[k].KeyPress = dropPaste;
        TextM[k].KeyPress = dropPaste;
        Cm[k].KeyPress = dropPaste;
        const int base = (k - 1) * 30000;
        Text[k].Change = [&e, base](int i) { e.Text_Change(base + i); };
        Text[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.Text_KeyDown(base + i, code, shift); };
        Text[k].LostFocus = [&e, base](int i) { e.Text_LostFocus(base + i); };
        TextM[k].Change = [&e, base](int i) { e.TextM_Change(base + i); };
        TextM[k].LostFocus = [&e, base](int i) { e.TextM_LostFocus(base + i); };
        Cm[k].Change = [&e, base](int i) { e.Cm_Change(base + i); };
        Cm[k].Click = [&e, base](int i) { e.Cm_Click(base + i); };
        Cm[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        Cm[k].LostFocus = [&e, base](int i) { e.Cm_LostFocus(base + i); };
        Ch[k].Click = [&e, base](int i) { e.Ch_Click(base + i); };
        Ch[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        DT[k].Change = [this, &e, base](int i) {
            if (!LoadingM) userDatesM_.insert(base + i);
            e.DT_Change(base + i);
        };
        DT[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.OneLine_KeyDown(base + i, code, shift); };
        FG[k].Click = [this, base](int i) { FG_Click(base + i); };
        FG[k].KeyDown = [&e, base](int i, int& code, int& shift) { e.FG_KeyDown(base + i, code, shift); };
        FG[k].RowColChange = [&e, base](int i) { e.FG_RowColChange(base + i); };
        FG[k].SelChange = [&e, base](int i) { e.FG_SelChange(base + i); };
        FG[k].Scroll = [&e, base](int i) { e.FG_Scroll(base + i); };
        FG[k].EnterCell = [this, base](int i) { FG_EnterCell(base + i); };
        FG[k].LeaveCell = [&e, base](int i) { e.FG_LeaveCell(base + i); };
    }
    txtEdit.Change = [&e] { e.txtEdit_Change(); };
    txtEdit.KeyDown = [&e](int& code, int& shift) { e.txtEdit_KeyDown(code, shift); };
    txtEdit.KeyPress = [&e](int& ascii) { e.EditorKeyPress(ascii); };
    txtEdit.DblClick = [&e] { e.txtEdit_DblClick(); };
    CmT.Change = [&e](int k) { e.CmT_Change(k); };
    CmT.Click = [&e](int k) { e.CmT_Click(k); };
    CmT.KeyDown = [&e](int k, int& code, int& shift) { e.CmT_KeyDown(k, code, shift); };
    CmT.KeyPress = [&e](int, int& ascii) { e.EditorKeyPress(ascii); };
    CmU2.KeyDown = [&e](int& code, int&) { e.ComboCell_KeyDown(code); };
    ICm1.Click = [&e](int index) { e.ICm1_Click(index); };
    ICm1.KeyDown = [&e](int index, int& code, int&) { e.ICm1_KeyDown(index, code); };
    VSFg.Change = [this, &e] { e.VSFg_Change(VSFg.Value()); };
}

editor::engine::EditEngine& frmMDMulti::Editing() {
    return *editingM_;
}
QString& frmMDMulti::EnteredCellText() {
    return editingM_->EnteredCellText;
}
void frmMDMulti::FG_EnterCell(int elementId) {
    editingM_->FG_EnterCell(elementId);
    FGIndexM = editingM_->FGIndex;
}
void frmMDMulti::FG_LeaveCell(int elementId) {
    editingM_->FGIndex = FGIndexM;
    editingM_->FG_LeaveCell(elementId);
}
void frmMDMulti::FG_Click(int elementId) {
    FG_EnterCell(elementId);
    rwetM = false;
}
void frmMDMulti::AppendRow() {
    editingM_->AppendRow();
}
void frmMDMulti::InsertRows() {
    editingM_->FGIndex = FGIndexM;
    editingM_->InsertRows();
}
bool frmMDMulti::DeleteRows(bool block) {
    editingM_->FGIndex = FGIndexM;
    return editingM_->DeleteRows(block);
}
void frmMDMulti::RenumberAllGrids() {
    editingM_->RenumberAllGrids();
}
void frmMDMulti::округлениеТаблиц(int elementId) {
    editingM_->округлениеТаблиц(elementId);
}
void frmMDMulti::CopyClipboard(platform::FlexGrid& grid) {
    editingM_->CopyClipboard(grid);
}
void frmMDMulti::PasteClipboard(platform::FlexGrid& grid, const QString& text, platform::Control* active, bool insert) {
    const bool block = text.contains(QStringLiteral("\r\n")) || text.contains(QLatin1Char('\t'));
    if (block)
        editingM_->PasteClipboard(grid, text);
    else
        editingM_->PasteValue(grid, active, text, insert);
    grid.SetRedraw(true);
}
void frmMDMulti::ПронумероватьСтроки(platform::FlexGrid& grid, int& elementId) {
    elementId = editingM_->ПронумероватьСтроки(grid);
}
void frmMDMulti::ОчиститьТаблицу(platform::Control* control) {
    if (auto* grid = dynamic_cast<platform::FlexGrid*>(control)) editingM_->ОчиститьТаблицу(*grid);
}
void frmMDMulti::ПокраситьЯчейку(platform::FlexGrid* grid, int row, int col) {
    if (grid) PaintStyleCell(*grid, row, col);
}
void frmMDMulti::ApplyKindPersonal() {
    subdoc::ApplyKindPersonal([this](const QString& key) { return НомерЗакладки(key); },
                              [this](int id, int part) { return Элемент(id, part); });
}

void frmMDMulti::Cells(platform::FlexGrid& grid, int row, int col) {
    const int rows = grid.Rows(), cols = grid.Cols();
    grid.SetRow(row > 0 ? std::min(row, rows - 1) : 1);
    grid.SetCol(col > 0 ? std::min(col, cols - 1) : 1);
}

int frmMDMulti::НайтиИдентификаторСправочника(const QString& columnKey) const {
    for (int r = 0; r < DefsM.ColumnCount(); ++r)
        if (sItM[r].toUpper() == columnKey.toUpper() && !idCSTM[r].isEmpty()) return r;
    return -1;
}

double frmMDMulti::CurrentGridWidth() {
    for (int i = 0; i < DefsM.FieldCount(); ++i) {
        if (sEM[i] != QStringLiteral("Таблица")) continue;
        for (int t = 1; t <= TS1.Count(); ++t) {
            platform::Tab* tab = TS1.Item(t);
            if (!tab || tab->Tag != sRM[i]) continue;
            const int section = НомерРаздела(tab->Tag);
            int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
            if (instance == 0) instance = 1;
            if (section < 0 || !InstancesM.Present(instance, section)) continue;
            platform::Control* grid = Элемент((instance - 1) * 1000 + i, 0);
            return grid ? grid->Width() : -1;
        }
    }
    return -1;
}

void frmMDMulti::FitColumnWidths(double width, bool reset, bool keep) {
    if (WindowState() == 1) return;
    bool keepWidths = false;
    if (editor::Form1* main = editor::MainForm()) {
        const int boxRow = editor::НомерЗакладки(QStringLiteral("МПШиринаГраф"));
        const platform::Control* box = boxRow >= 0 ? main->Элемент(boxRow, 0) : nullptr;
        keepWidths = box && box->Value() != 0;
    }
    if (!keepWidths) reset = true;
    const double current = CurrentGridWidth();
    if (!reset) {
        if (width == -1) {
            if (!(WidthBeforeResize > 0 && current > 0 && current / WidthBeforeResize != 1)) return;
        } else if (width == 0) {
            return;
        }
    } else if (!keep) {
        iWtM = iWtStartM;
    }
    auto twips = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    for (int k = 1; k <= 10; ++k) {
        for (platform::FlexGrid& grid : FG[k]) {
            if (width != -1 && !reset) {
                grid.SetWidth(twips(width));
                continue;
            }
            const int id = ЭлементНомер(&grid);
            if (id < 0 || id % 1000 >= DefsM.FieldCount()) continue;
            const int first = НомерНачальныйТаблицы(sIM[id % 1000]).value_or(-1);
            if (first < 0) continue;
            const double gridWidth = grid.Width();
            for (int c = 1; c < grid.Cols(); ++c) {
                const int r = first + c - 1;
                if (r >= DefsM.ColumnCount()) break;
                const double percent = platform::Val(iWtM[r]);
                if (percent <= -1) continue;
                if (!reset && WidthBeforeResize > 0 && grid.ColWidth(c) > 0) {
                    const int p = twips(grid.ColWidth(c) * 100.0 / WidthBeforeResize);
                    if (p > 0) {
                        iWtM[r] = QString::number(p);
                        grid.SetColWidth(c, twips(gridWidth * p / 100.0));
                    }
                } else if (reset) {
                    grid.SetColWidth(c, twips(gridWidth * percent / 100.0));
                }
            }
            grid.SetColWidth(0, twips(gridWidth / 10.0));
        }
    }
}

} // namespace subdoc
