// The in-cell editors while they are open: the text editor and the list editors write every change into
// the current cell and move to a neighbouring cell on Enter and the arrow keys; a list choice fills the
// cell, a row, or runs the classifier search or a chooser; the picture combos ask for a value of the
// user's own and move on with Tab and Enter.
#include "editor/engine/edit_engine.h"

#include "controls/focused_control.h"
#include "platform/prompter.h"
#include "platform/runtime.h"

namespace editor::engine {

namespace {
// The list item that, when chosen in a list editor, runs the classifier search instead of going
// into the cell as text.
const QString kFind = QStringLiteral("Найти...");
constexpr int kCapsLock = 20;
// The function-key codes run one after another, so F12 is F1 plus 11; txtEdit_KeyDown passes over
// the whole F1..F12 range.
constexpr int kF12 = platform::vbKeyF1 + 11;

// The most characters the text editor takes for a column's length rule; 32767 where it sets none.
int MaxLengthOf(const QString& value) {
    // A rule giving 50 yields 50; a rule giving 0, a negative number or 40000 yields 32767, so the
    // text editor always gets a limit from 1 to 32767.
    const int n = LengthLimit(value);
    return n >= 1 && n <= 32767 ? n : 32767;
}
} // namespace

// The limit is set again from the current column's rule on every change, so the shared text editor
// keeps the rule of whichever column it is open in; the text then goes into the cell through
// WriteEditorText.
void EditEngine::txtEdit_Change() {
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid) return;
    const int k = ColumnRow(FGIndex, grid->Col());
    if (k >= 0) ctx_.textEditor.SetMaxLength(MaxLengthOf(ctx_.defs.kolSimvT[k]));
    WriteEditorText(ctx_.textEditor, ctx_.textEditor.Text());
}

// Returns false only for a None move, which tells callers there is no neighbouring cell. An
// AppendRow move adds a row instead of setting the row and column. Focus goes to the grid when
// asked, or when the grid is shown on screen.
bool EditEngine::ApplyMove(platform::FlexGrid& grid, const CellMove& move, bool focusGrid) {
    if (move.kind == CellMove::None) return false;
    if (focusGrid || grid.ShownOnScreen()) grid.SetFocus();
    if (move.kind == CellMove::AppendRow) {
        AppendRowTo(grid);
        return true;
    }
    grid.SetRow(move.row);
    grid.SetCol(move.col);
    return true;
}

void EditEngine::TableTab(platform::FlexGrid& grid, bool backward) {
    const int rows = grid.Rows(), cols = grid.Cols();
    int row = grid.Row(), col = grid.Col();
    CellMove move;
    // A column the grid does not show is passed over.
    do {
        // The loop keeps stepping while the step is an ordinary move onto a column of zero width.
        // Example: columns 1..4 with column 3 at width 0: a Tab from column 2 lands on column 4.
        move = backward ? LeftMove(row, col, rows, cols, grid.FixedRows()) : RightMove(row, col, rows, cols);
        row = move.row;
        col = move.col;
    } while (move.kind == CellMove::MoveTo && grid.ColWidth(col) == 0);
    // With no cell to go to, the table itself is left. FGIndex is set, the leave-cell handling
    // runs, and the hook moves focus to the neighbouring field.
    if (ApplyMove(grid, move, true)) return;
    const int id = GridIdOf(grid);
    if (id < 0) return;
    FGIndex = id;
    FG_LeaveCell(id);
    if (hooks_.tabToField) hooks_.tabToField(id, backward, false);
}

// Returns false only when the element is not a grid or will not take focus. A grid with no data
// rows, or with fewer than two columns, gets focus but no current cell.
bool EditEngine::EnterTableByTab(int id, bool backward) {
    auto* grid = dynamic_cast<platform::FlexGrid*>(Element(id, 0));
    if (!grid || !grid->SetFocus()) return false;
    const int first = grid->FixedRows();
    if (grid->Rows() <= first || grid->Cols() < 2) return true;
    const int row = backward ? grid->Rows() - 1 : first;
    int col = backward ? grid->Cols() - 1 : 1;
    while (col > 1 && col < grid->Cols() && grid->ColWidth(col) == 0) col += backward ? -1 : 1;
    // A forward scan that runs past the last column falls back to column 1.
    if (col >= grid->Cols()) col = 1;
    // Reaching the table is no edit: the cell is made current quietly, then entered as a click enters it.
    const bool wasBusy = ctx_.flags.Busy;
    // The earlier Busy value is put back rather than cleared, so a caller that was already busy
    // stays busy.
    ctx_.flags.Busy = true;
    grid->SetRow(row);
    grid->SetCol(col);
    ctx_.flags.Busy = wasBusy;
    // The grid's own EnterCell handler is used when one is bound; otherwise the engine's handler
    // runs.
    if (grid->EnterCell)
        grid->EnterCell();
    else
        FG_EnterCell(id);
    return true;
}

// Returns true and sets key to 0 when it used the key, so the editor does not handle it again.
// Right leaves the cell only with the caret at the end of the text. Left leaves only with the
// caret at the start and no selection. Other arrow presses inside the text still move the caret.
bool EditEngine::EditorMove(int& key, int shift, int caret, int selLength, int textLength, bool listEditor) {
    (void)listEditor;
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid) return false;
    if (IsTabKey(key, shift)) {
        key = 0;
        TableTab(*grid, (shift & platform::vbShiftMask) != 0);
        return true;
    }
    const int row = grid->Row(), col = grid->Col(), rows = grid->Rows(), cols = grid->Cols();
    CellMove move;
    switch (key) {
    case platform::vbKeyReturn:
        move = EnterMove(row, col, rows, cols);
        break;
    case platform::vbKeyRight:
        if (caret == textLength) move = RightMove(row, col, rows, cols);
        break;
    case platform::vbKeyLeft:
        if (caret == 0 && selLength == 0) move = LeftMove(row, col, rows, cols, grid->FixedRows());
        break;
    case platform::vbKeyUp:
        move = UpMove(row, col, grid->FixedRows());
        break;
    case platform::vbKeyDown:
        move = DownMove(row, col, rows);
        break;
    default:
        return false;
    }
    // For Enter, the grid takes focus only if it is shown on screen.
    if (!ApplyMove(*grid, move, key != platform::vbKeyReturn)) return false;
    key = 0;
    return true;
}

// The table's columns are the consecutive definition rows from firstColumnRow whose sRt names the
// table. The keys of the columns whose ICm reads 20 are joined with spaces. A column counts when
// its own ICm reads 20, or when its idCST equals that joined list. The "0" prefix makes an empty
// ICm read as 0.
bool EditEngine::IsPrintColumn(int columnRow, int gridId) const {
    const int row = FieldRowOf(gridId);
    if (row < 0 || !hooks_.firstColumnRow) return false;
    const QString& table = ctx_.defs.sI[row];
    const int first = hooks_.firstColumnRow(table);
    if (first < 0) return false;
    QStringList keys;
    for (int k = first; k < ctx_.defs.ColumnCount() && ctx_.defs.sRt[k] == table; ++k)
        if (platform::Val(QStringLiteral("0") + ctx_.defs.ICm[k]) == 20) keys << ctx_.defs.sIt[k];
    const QString list = keys.join(QLatin1Char(' '));
    if (list.isEmpty() || columnRow < 0 || columnRow >= ctx_.defs.ColumnCount()) return false;
    return platform::Val(QStringLiteral("0") + ctx_.defs.ICm[columnRow]) == 20 || ctx_.defs.idCST[columnRow] == list;
}

// Definition row k maps to grid column k - first + 1, so the table's first definition row is
// column 1. Only the current row's sub-document cells are emptied.
void EditEngine::ClearPrintColumns(platform::FlexGrid& grid, int gridId) {
    const int row = FieldRowOf(gridId);
    const int first = hooks_.firstColumnRow ? hooks_.firstColumnRow(ctx_.defs.sI[row]) : -1;
    if (first < 0) return;
    for (int k = first; k < ctx_.defs.ColumnCount() && ctx_.defs.sRt[k] == ctx_.defs.sI[row]; ++k)
        if (IsSubDocumentColumn(gridId, k - first + 1)) grid.SetTextMatrix(grid.Row(), k - first + 1, QString());
    HideEditors();
    // The emptied row is a change of the document.
    MarkModified(false);
}

void EditEngine::txtEdit_KeyDown(int& key, int shift) {
    platform::TextBox& editor = ctx_.textEditor;
    if (EditorMove(key, shift, editor.SelStart(), editor.SelLength(), static_cast<int>(editor.Text().size()), false))
        return;
    platform::FlexGrid* grid = CurrentGrid();
    // Everything after this applies only in a sub-document column; in other columns the key stays
    // plain editing.
    if (!grid || !IsSubDocumentColumn(FGIndex, grid->Col())) return;
    if (key == platform::vbKeyDelete || key == platform::vbKeyBack) {
        if (platform::MsgBox(
                QStringLiteral("Очистить сведения для печатного и электронного документа в данной строке?"),
                platform::vbYesNo | platform::vbQuestion) == platform::vbYes)
            ClearPrintColumns(*grid, FGIndex);
        return;
    }
    // Keys that open no command: Escape, caps lock, modifier keys, F1..F12, Ctrl alone, and a key
    // already used (0). Any other key runs the edit command.
    if (key == platform::vbKeyEscape || key == kCapsLock || IsModifierKey(key) ||
        (key >= platform::vbKeyF1 && key <= kF12) || shift == platform::vbCtrlMask || key == 0)
        return;
    if (hooks_.editCommand) hooks_.editCommand();
}

void EditEngine::txtEdit_DblClick() {
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid || grid->Row() < 1) return;
    // A double-click opens the command only on a cell painted in the sub-document colour.
    if (grid->CellBackColor(grid->Row(), grid->Col()) == policy_.subDocumentColour && hooks_.editCommand)
        hooks_.editCommand();
}

// Enter is dropped because EditorMove already acted on it in KeyDown. Ctrl+V is dropped when a
// paste command has already written the value. The flag is cleared after every key press, so it
// holds back at most one key.
void EditEngine::EditorKeyPress(int& ascii) {
    constexpr int kCtrlV = 22;
    if (ascii == platform::vbKeyReturn || (ascii == kCtrlV && holdBackPaste_)) ascii = 0;
    holdBackPaste_ = false;
}

// A dAddress list is handled as a click. With a length rule set, a longer text is cut by LeftWhole
// at the maximum. The cut text is written to the cell and the caret goes to its end. An empty rule
// cuts nothing.
void EditEngine::CmT_Change(int k) {
    platform::ComboBox* combo = ctx_.listEditors.at(k);
    platform::FlexGrid* grid = CurrentGrid();
    if (!combo || k >= ctx_.defs.ColumnCount()) return;
    if (ctx_.defs.idCST[k] == QStringLiteral("dAddress")) {
        CmT_Click(k);
        return;
    }
    if (!grid) return;
    const QString& limit = ctx_.defs.kolSimvT[k];
    const int maximum = static_cast<int>(platform::Val(limit));
    if (!limit.isEmpty() && maximum >= 0 && combo->Text().size() > maximum) {
        const QString cut = platform::LeftWhole(combo->Text(), maximum);
        WriteEditorText(*combo, cut);
        combo->SetText(cut);
        combo->SetSelStart(static_cast<int>(combo->Text().size()));
        return;
    }
    WriteEditorText(*combo, combo->Text());
}

// Checked in this order: chooser lists, then row-filling tables, then the Find item, then ordinary
// text.
void EditEngine::CmT_Click(int k) {
    platform::ComboBox* combo = ctx_.listEditors.at(k);
    if (!combo || k >= ctx_.defs.ColumnCount()) return;
    const QString& list = ctx_.defs.idCST[k];
    platform::FlexGrid* grid = CurrentGrid();
    // A choice that fills cells or rows is an edit.
    const GridWatch watch(*this, grid);
    if (policy_.chooserLists.contains(list)) {
        if (hooks_.listCellChoice) hooks_.listCellChoice(k);
        return;
    }
    // A list item that fills the whole row: its pieces between "|" go into the columns in turn.
    for (const char* table : {"ИДСредстваИзмерений", "ИДГеоОснова"}) {
        // This applies only when k is the first definition row of one of these two tables.
        if (!hooks_.firstColumnRow || hooks_.firstColumnRow(QString::fromUtf8(table)) != k) continue;
        if (combo->ListIndex() < 0) return;
        const QString item = combo->List(combo->ListIndex()).trimmed();
        if (item.contains(QLatin1Char('|'))) {
            const QStringList pieces = item.split(QLatin1Char('|'));
            // Piece i goes into column i, stopping when either the pieces or the grid's columns
            // run out. Example: "a | b | c" on a grid with columns 1..4 fills columns 1 to 3 and
            // leaves column 4.
            for (int c = 1; grid && c < grid->Cols() && c <= pieces.size(); ++c)
                grid->SetTextMatrix(grid->Row(), c, pieces[c - 1].trimmed());
            // The filled row is left as a move to another cell leaves it.
            LeaveCellInUse();
            HideEditors();
        } else {
            WriteEditorText(*combo, combo->Text());
        }
        return;
    }
    if (combo->Text() == kFind && !list.isEmpty()) {
        // Loading stays raised only while the classifier search runs.
        ctx_.flags.Loading = true;
        if (hooks_.chooseFromClassifier) hooks_.chooseFromClassifier(*combo, ctx_.defs.sCt[k], list);
        ctx_.flags.Loading = false;
        return;
    }
    // The list index is moved to an item that matches the typed text exactly; with no match, the
    // index stays as it was.
    for (int i = 0; i < combo->ListCount(); ++i) {
        if (combo->List(i) == combo->Text()) {
            if (combo->ListIndex() != i) combo->SetListIndex(i);
            break;
        }
    }
    WriteEditorText(*combo, combo->Text());
}

void EditEngine::CmT_KeyDown(int k, int& key, int shift) {
    platform::ComboBox* combo = ctx_.listEditors.at(k);
    if (!combo) return;
    EditorMove(key, shift, combo->SelStart(), combo->SelLength(), static_cast<int>(combo->Text().size()), true);
}

void EditEngine::CmT_LostFocus(int k) {
    platform::ComboBox* combo = ctx_.listEditors.at(k);
    if (!combo || !combo->Visible()) return;
    const platform::Control* next = platform::FocusedControl();
    // The list editor stays open when focus goes nowhere, stays on it, leaves this window, or
    // moves to the grid or to another in-cell editor. It is hidden only when focus moves to some
    // other control of this window.
    if (!next || next == combo || next->ParentForm() != &ctx_.window || next == CurrentGrid()) return;
    const QString& name = next->Name;
    if (next == &ctx_.textEditor || next == &ctx_.relatedRows || name == ctx_.listEditors.Name() ||
        name == ctx_.pictureCombos.Name())
        return;
    combo->SetVisible(false);
}

void EditEngine::ICm1_Click(int index) {
    platform::ImageCombo* combo = ctx_.pictureCombos.at(index);
    // Only the item whose Index equals the combo's Count asks the user for a value; other choices
    // do nothing here.
    if (!combo || !combo->SelectedItem() || combo->SelectedItem()->Index() != combo->Count()) return;
    int tab = platform::vbKeyTab;
    if (index == 3) {
        // The colour dialog opens at the colour chosen last. If it is cancelled, the cell is
        // entered again and nothing is written.
        const std::optional<long> colour = platform::ShowColor(lastColour_);
        if (!colour) {
            FG_EnterCell(FGIndex);
            return;
        }
        lastColour_ = *colour;
        combo->SetText(QString::number(*colour));
        ComboCell_KeyDown(tab);
        return;
    }
    QString answer;
    if (index == 2) {
        answer =
            platform::InputBox(QStringLiteral("Введите толщину линии в миллиметрах:"), QString(), User().sTxtLineW);
        User().sTxtLineW = answer;
    } else {
        answer = platform::InputBox(QStringLiteral("Введите радиус окружности в метрах:"));
    }
    // A blank answer writes nothing and enters the cell again. Any other answer goes into the
    // combo, then the grid moves on as after a Tab.
    if (answer.trimmed().isEmpty()) {
        FG_EnterCell(FGIndex);
        return;
    }
    combo->SetText(answer);
    ComboCell_KeyDown(tab);
}

void EditEngine::ICm1_KeyDown(int index, int& key) {
    (void)index;
    if (key != platform::vbKeyTab && key != platform::vbKeyReturn) return;
    key = 0;
    int tab = platform::vbKeyTab;
    ComboCell_KeyDown(tab);
}

void EditEngine::ComboCell_KeyDown(int& key) {
    if (key != platform::vbKeyTab && key != platform::vbKeyReturn) return;
    platform::FlexGrid* grid = CurrentGrid();
    if (!grid) return;
    // Tab and Enter both move one column right. From the last column, they go to column 1 of the
    // next row.
    if (grid->Col() < grid->Cols() - 1) {
        grid->SetCol(grid->Col() + 1);
    } else {
        grid->SetCol(1);
        grid->SetRow(grid->Row() + 1);
    }
    key = 0;
    grid->SetFocus();
}

} // namespace editor::engine
