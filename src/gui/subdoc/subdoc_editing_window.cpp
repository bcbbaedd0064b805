// The second editor's field and table editing: the shared editing engine made over the window's in-cell
// editors, definitions and flags with the second editor's policy, the window's own routines as its
// hooks, and the events of the ten field sets, the grids and the in-cell editors handed to it.
#include "dialogs/classifier_filler.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "settings/choosers.h"
#include "settings/list_cell_choices.h"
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
    // Holds a reference to the window. It is made on the stack inside the list-cell hook and lives
    // only for that call.
    explicit ChooserOf(frmMDMulti& w) : w_(w) {}
    void ShowStatus(const QString& text) override { w_.Status(text); }
    QString FieldText(int id) override {
        platform::Control* c = w_.Элемент(id, 0);
        return c ? c->Text() : QString();
    }
    QString FieldKey(int id) override {
        // Element ids carry the instance in the thousands, (instance - 1) * 1000 + row, so 2003 is
        // definition row 3 of the third instance; a negative id or a row past the field
        // definitions gives an empty key.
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
    // Starts from the core hooks and replaces four of them with this window's versions, which
    // search its own lists and definitions.
    editor::engine::EditHooks hooks = CoreEditHooks();
    // "Найти..." searches the window's own classifier lists.
    hooks.chooseFromClassifier = [this](platform::ComboBox& combo, const QString& caption, const QString& list) {
        return dialogs::ChooseFromClassifier(combo, caption, list, QString(), &DefsM);
    };
    hooks.listCellChoice = [this](int columnRow) {
        auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(FGIndexM, 0));
        platform::ComboBox* combo = CmT.at(columnRow);
        // Does nothing when no grid is current, when no in-cell combo exists for that column row,
        // or when the row lies past the column definitions.
        if (!grid || !combo || columnRow >= DefsM.ColumnCount()) return;
        ChooserOf chooser(*this);
        // Scans the classifier rows in order for one whose list id and item text both match, and
        // returns its XML code; with no match the code is empty.
        const auto codeOf = [this](const QString& text, const QString& list) {
            for (int i = 0; i < DefsM.ClassifierCount(); ++i)
                if (sIdSprM[i] == list && sTSprM[i] == text) return sKodXMLM[i];
            return QString();
        };
        // After a choice is made, the grid's rows are renumbered and the combo is taken away.
        // Otherwise the combo's text is written straight into the current cell.
        if (ChooseInSubdocListCell(chooser, *grid, grid->Row(), grid->Col(), idCSTM[columnRow], combo->Text(),
                                   settings::ValueBeforeChoice(grid->Text(), combo->Text(), EnteredCellText()),
                                   codeOf)) {
            // Only an out parameter for the renumbering; its value is not used here.
            int id = -1;
            ПронумероватьСтроки(*grid, id);
            УбратьКомбо();
        } else {
            grid->SetText(combo->Text());
        }
    };
    hooks.checkBoxRule = [this](int id) {
        const int row = id % 1000;
        // Only the field whose key equals kKindPersonalKey triggers the rule; any other id, or a
        // row outside the field definitions, is ignored.
        if (id >= 0 && row < DefsM.FieldCount() && sIM[row] == kKindPersonalKey) ApplyKindPersonal();
    };
    hooks.marksSubDocumentColumns = [this](int row) {
        // A row marks sub-document columns only when its iorM entry is exactly "1"; rows past the
        // end of iorM count as not marked.
        return row >= 0 && row < static_cast<int>(iorM.size()) && iorM[row] == QStringLiteral("1");
    };
    editing_ = std::make_unique<editor::engine::EditEngine>(context, std::move(hooks), SubdocEditPolicy());
    // The lambdas below capture this reference to the engine owned by editing_. It stays valid
    // until editing_ is replaced, and a later wiring replaces both the engine and the handlers
    // together.
    editor::engine::EditEngine& e = *editing_;

    // The field's own paste of a Ctrl+V that the paste command carried out already.
    const auto dropPaste = [this](int, int& ascii) {
        // Code 22 is Ctrl+V. The flag is cleared on every key press, so it can drop at most the
        // one key press that follows it.
        if (ascii == 22 && swallowPasteM_) ascii = 0;
        swallowPasteM_ = false;
    };
    // The field sets' events go to the engine; this window also notes the dates the user set, keeps its
    // grid entered last, drops a paste the paste command made already and opens a cell's text on a double
    // click.
    WireFieldEvents(e);
    for (int k = 1; k <= 10; ++k) {
        Text[k].KeyPress = dropPaste;
        TextM[k].KeyPress = dropPaste;
        Cm[k].KeyPress = dropPaste;
        // The handlers get an index within their own set, and the set's base turns it into a
        // window-wide id. For example, index 5 of set 3 becomes 60005.
        const int base = (k - 1) * 30000;
        DT[k].Change = [this, &e, base](int i) {
            // Changes made while the window is loading are not recorded as dates the user set.
            if (!LoadingM) userDatesM_.insert(base + i);
            e.DT_Change(base + i);
        };
        // These go through the window's own routines rather than straight to the engine, so that
        // the window's copy of the current grid index stays in step.
        FG[k].Click = [this, base](int i) { FG_Click(base + i); };
        FG[k].EnterCell = [this, base](int i) { FG_EnterCell(base + i); };
    }
    txtEdit.DblClick = [&e] { e.txtEdit_DblClick(); };
}

void frmMDMulti::LayoutCurrentTab() {
    QString key = CurrentTabKey;
    int instance = CurrentTabInstance;
    LayoutTab(key, instance);
}

int frmMDMulti::FieldRowOf(const QString& key) {
    return НомерЗакладки(key);
}

int frmMDMulti::FirstColumnRowOf(const QString& tableKey) {
    // Gives -1 when no column row belongs to the table.
    return НомерНачальныйТаблицы(tableKey).value_or(-1);
}

void frmMDMulti::FG_EnterCell(int elementId) {
    editing_->FG_EnterCell(elementId);
    // The engine and the window each keep a current-grid index. Entering a cell copies the
    // engine's value back to the window; leaving, inserting and deleting first push the window's
    // value to the engine.
    FGIndexM = editing_->FGIndex;
}
void frmMDMulti::FG_LeaveCell(int elementId) {
    editing_->FGIndex = FGIndexM;
    editing_->FG_LeaveCell(elementId);
}
void frmMDMulti::FG_Click(int elementId) {
    FG_EnterCell(elementId);
    rwetM = false;
}
void frmMDMulti::InsertRows() {
    editing_->FGIndex = FGIndexM;
    editing_->InsertRows();
}
bool frmMDMulti::DeleteRows(bool block) {
    editing_->FGIndex = FGIndexM;
    return editing_->DeleteRows(block);
}
bool frmMDMulti::PasteClipboard(platform::FlexGrid& grid, const QString& text, platform::Control* active, bool insert) {
    // Text containing a CRLF or a tab, such as "a\tb", is pasted as a block across the grid.
    // Anything else is pasted as a single value into the cell or the active control.
    const bool block = text.contains(QStringLiteral("\r\n")) || text.contains(QLatin1Char('\t'));
    bool written = false;
    if (block)
        written = editing_->PasteClipboard(grid, text);
    else
        editing_->PasteValue(grid, active, text, insert);
    // Redraw is switched back on whichever kind of paste ran.
    grid.SetRedraw(true);
    return written;
}
void frmMDMulti::ПронумероватьСтроки(platform::FlexGrid& grid, int& elementId) {
    elementId = editing_->ПронумероватьСтроки(grid);
}
void frmMDMulti::ОчиститьТаблицу(platform::Control* control) {
    // A control that is not a grid is ignored.
    if (auto* grid = dynamic_cast<platform::FlexGrid*>(control)) editing_->ОчиститьТаблицу(*grid);
}
void frmMDMulti::ПокраситьЯчейку(platform::FlexGrid* grid, int row, int col) {
    if (grid) PaintStyleCell(*grid, row, col);
}
void frmMDMulti::ApplyKindPersonal() {
    subdoc::ApplyKindPersonal([this](const QString& key) { return НомерЗакладки(key); },
                              [this](int id, int part) { return Элемент(id, part); });
}

int frmMDMulti::НайтиИдентификаторСправочника(const QString& columnKey) const {
    for (int r = 0; r < DefsM.ColumnCount(); ++r)
        if (sItM[r].toUpper() == columnKey.toUpper() && !idCSTM[r].isEmpty()) return r;
    return -1;
}

double frmMDMulti::CurrentGridWidth() {
    // Finds the first table field whose section has a tab with that instance present, and returns
    // the width of that instance's grid. It returns -1 if that grid is missing or nothing matches.
    for (int i = 0; i < DefsM.FieldCount(); ++i) {
        if (sEM[i] != QStringLiteral("Таблица")) continue;
        for (int t = 1; t <= TS1.Count(); ++t) {
            platform::Tab* tab = TS1.Item(t);
            if (!tab || tab->Tag != sRM[i]) continue;
            const int section = НомерРаздела(tab->Tag);
            int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
            // A caption without digits is taken as instance 1.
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
    // If the main form's "МПШиринаГраф" box is absent or unchecked, every call becomes a reset to
    // the stored percentages.
    if (!keepWidths) reset = true;
    const double current = CurrentGridWidth();
    if (!reset) {
        if (width == -1) {
            // When no width is given and there is no reset, the method goes on only if the current
            // grid width differs from WidthBeforeResize. A width of 0 does nothing at all.
            if (!(WidthBeforeResize > 0 && current > 0 && current / WidthBeforeResize != 1)) return;
        } else if (width == 0) {
            return;
        }
    } else if (!keep) {
        // A reset without keep first restores the starting percentages.
        iWtM = iWtStartM;
    }
    auto twips = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    for (int k = 1; k <= 10; ++k) {
        for (platform::FlexGrid& grid : FG[k]) {
            // An explicit width only resizes each grid and leaves its columns untouched.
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
                // Grid column c maps to column definition first + c - 1. Column 0 is the
                // row-number column, and it is set to a tenth of the grid width below.
                const int r = first + c - 1;
                if (r >= DefsM.ColumnCount()) break;
                const double percent = platform::Val(iWtM[r]);
                // A percentage of -1 or less keeps the column at its current width.
                if (percent <= -1) continue;
                if (!reset && WidthBeforeResize > 0 && grid.ColWidth(c) > 0) {
                    // Scales each column by its share of the old width. For example, 1500 of 6000
                    // gives p = 25, and in an 8000-wide grid that becomes 2000. The new share is
                    // also stored in iWtM.
                    const int p = twips(grid.ColWidth(c) * 100.0 / WidthBeforeResize);
                    if (p > 0) {
                        iWtM[r] = QString::number(p);
                        grid.SetColWidth(c, twips(gridWidth * p / 100.0));
                    }
                } else if (reset) {
                    // On a reset, for example, 20 percent of a 9000-wide grid gives 1800.
                    grid.SetColWidth(c, twips(gridWidth * percent / 100.0));
                }
            }
            grid.SetColWidth(0, twips(gridWidth / 10.0));
        }
    }
}

} // namespace subdoc
