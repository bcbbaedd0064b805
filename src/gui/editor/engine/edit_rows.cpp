// Row commands of the tables (append, insert, delete and clear rows or cells), the row numbers, the
// small column routines and the number of visible rows of a table.
#include "editor/engine/edit_engine.h"

#include "platform/prompter.h"
#include "platform/runtime.h"
#include "startup/grid_helpers.h"

namespace editor::engine {

// Returns the grid a row command acts on. If the active control's name starts with "FG" in any
// case, it is cast to a grid, and the cast gives null when that control is not a FlexGrid.
// Otherwise the current grid is used while an in-cell editor has focus. Any other active control
// gives null, and the commands then do nothing.
platform::FlexGrid* EditEngine::WorkingGrid() {
    platform::Control* active = ctx_.window.ActiveControl();
    if (!active) return nullptr;
    if (active->Name.left(2).toUpper() == QStringLiteral("FG")) return dynamic_cast<platform::FlexGrid*>(active);
    if (IsEditorFocused()) return CurrentGrid();
    return nullptr;
}

// Empties the text and picture of one cell. With colours set, foreground and background are both
// reset to 0.
void EditEngine::ClearCell(platform::FlexGrid& grid, int row, int col, bool colours) {
    grid.SetTextMatrix(row, col, QString());
    grid.SetCellPicture(row, col, QPixmap());
    if (colours) {
        grid.SetCellForeColor(row, col, 0);
        grid.SetCellBackColor(row, col, 0);
    }
}

void EditEngine::AppendRow() {
    if (platform::FlexGrid* grid = WorkingGrid()) AppendRowTo(*grid);
}

void EditEngine::AppendRowTo(platform::FlexGrid& grid) {
    // The open editor's value goes into its cell before the row count changes.
    LeaveCellInUse();
    const GridWatch watch(*this, &grid);
    grid.SetRows(grid.Rows() + 1);
    const int last = grid.Rows() - 1;
    // Data columns start at 1, because column 0 holds the row numbers written by
    // ПронумероватьСтроки.
    for (int c = 1; c < grid.Cols(); ++c) grid.SetCellPicture(last, c, QPixmap());
    grid.SetCol(0);
    ПронумероватьСтроки(grid);
    startup::SetGridSelection(&grid, last, 1, last, 1);
}

namespace {
// Asks the questions of an insert or delete command in their order; the last answer decides.
RowMode AskRowMode(const Block& block, int cols, bool insert) {
    // RowQuestionsFor always gives at least one question, so this start value only matters if that
    // list were empty.
    int answer = platform::vbCancel;
    // Every question is shown in turn. A single cell that also spans the full width is asked
    // twice, and only the second answer counts.
    for (RowQuestion q : RowQuestionsFor(block, cols))
        answer = platform::MsgBox(RowQuestionText(q, insert, block.r1 == block.r2),
                                  RowQuestionButtons(q) | platform::vbQuestion);
    return ModeOfAnswer(answer);
}
} // namespace

void EditEngine::InsertRows() {
    platform::FlexGrid* grid = WorkingGrid();
    if (!grid) return;
    const GridWatch watch(*this, grid);
    const Block b = OrderedBlock(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel());
    const int n = b.RowCount();
    const RowMode mode = AskRowMode(b, grid->Cols(), true);
    // The questions come before LeaveCellInUse, so cancelling leaves the open editor untouched.
    if (mode == RowMode::Cancel) return;
    LeaveCellInUse();
    if (mode == RowMode::Rows) {
        // Each AddItem at b.r1 pushes the block and everything below it down by one row.
        for (int i = 0; i < n; ++i) grid->AddItem(QString(), b.r1);
        HideEditors();
    } else {
        grid->SetRows(grid->Rows() + n);
        const std::vector<int> columns = ColumnsWithPartners(GridIdOf(*grid), b.c1, b.c2, grid->Cols());
        // Cells mode moves only the block's columns and their partners. Going bottom-up copies
        // each source before it is overwritten. Example: rows 3..4 (n=2) in a 6-row grid: Rows
        // becomes 8, rows 7..5 take rows 5..3, then rows 3 and 4 are cleared.
        for (int r = grid->Rows() - 1; r >= b.r2 + 1; --r) {
            for (int c : columns) {
                // Busy is raised around each single write and paint, then set back to false.
                ctx_.flags.Busy = true;
                grid->SetTextMatrix(r, c, grid->TextMatrix(r - n, c));
                if (hooks_.paintCell) hooks_.paintCell(grid, r, c);
                ctx_.flags.Busy = false;
            }
        }
        for (int r = b.r1; r <= b.r2; ++r) {
            for (int c : columns) {
                ctx_.flags.Busy = true;
                ClearCell(*grid, r, c, false);
                ctx_.flags.Busy = false;
            }
        }
        grid->SetCol(0);
    }
    ПронумероватьСтроки(*grid);
    startup::SetGridSelection(grid, b.r1, b.c1, b.r2, b.c2);
    EnterCellAfterCommand();
}

bool EditEngine::DeleteRows(bool block) {
    // Both flags are reset on every call. deleteTookBlock_ records whether block mode had more
    // than one cell selected. blockDeleteDeclined_ is set when block mode was asked for but
    // nothing was done.
    blockDeleteDeclined_ = false;
    deleteTookBlock_ = false;
    if (block) {
        if (platform::FlexGrid* grid = WorkingGrid())
            deleteTookBlock_ = !OrderedBlock(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel()).SingleCell();
    }
    const bool done = DeleteRowsOf(block);
    blockDeleteDeclined_ = block && !done;
    if (done) EnterCellAfterCommand();
    return done;
}

bool EditEngine::DeleteRowsOf(bool block) {
    platform::FlexGrid* grid = WorkingGrid();
    if (!grid) return false;
    const GridWatch watch(*this, grid);
    const Block b = OrderedBlock(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel());
    const int n = b.RowCount();
    if (block) {
        // In block mode a single cell returns false at once, with no question.
        if (b.SingleCell()) return false;
        // A block counts as filled only if one of its cells passes CellCountsAsFilled. An unfilled
        // block falls through to the row/cell question.
        bool filled = false;
        for (int r = b.r1; r <= b.r2 && !filled; ++r)
            for (int c = b.c1; c <= b.c2 && !filled; ++c) filled = CellCountsAsFilled(grid->TextMatrix(r, c));
        if (filled) {
            if (platform::MsgBox(kClearQuestion, platform::vbYesNo | platform::vbExclamation) != platform::vbYes)
                return false;
            LeaveCellInUse();
            {
                // The previous Busy is saved and restored rather than cleared, so a Busy set by a
                // caller survives.
                const bool wasBusy = ctx_.flags.Busy;
                ctx_.flags.Busy = true;
                for (int c : ColumnsWithPartners(GridIdOf(*grid), b.c1, b.c2, grid->Cols()))
                    for (int r = b.r1; r <= b.r2; ++r) ClearCell(*grid, r, c, true);
                // The editors go; an editor over a cell of another grid keeps that cell as it is.
                HideEditors();
                grid->SetRow(b.r1);
                grid->SetCol(b.c1);
                ctx_.flags.Busy = wasBusy;
            }
            // The cleared cells are a change of the document.
            MarkModified(false);
            return true;
        }
    }
    const RowMode mode = AskRowMode(b, grid->Cols(), false);
    if (mode == RowMode::Cancel) return false;
    LeaveCellInUse();
    HideEditors();
    if (mode == RowMode::Rows) {
        if (grid->Rows() >= 2) {
            bool refused = false;
            // Each removal at b.r1 pulls the next row up, so n calls remove rows b.r1 to b.r1+n-1.
            for (int i = 0; i < n; ++i) refused = !grid->RemoveItem(b.r1);
            // The grid keeps its last data row: it is emptied instead.
            if (refused) {
                for (int c = 1; c < grid->Cols(); ++c) ClearCell(*grid, 1, c, true);
                HideEditors();
            }
        }
    } else {
        const int rows = grid->Rows();
        const std::vector<int> columns = ColumnsWithPartners(GridIdOf(*grid), b.c1, b.c2, grid->Cols());
        // Row r takes the text and picture of row r+n, then the bottom n rows are cleared.
        // Example: rows=8, block rows 2..3 (n=2): rows 2..5 take rows 4..7, then rows 6 and 7 are
        // cleared. The max stops clearing above b.r1 when the block reaches the bottom.
        for (int r = b.r1; r <= rows - n - 1; ++r) {
            for (int c : columns) {
                ctx_.flags.Busy = true;
                grid->SetTextMatrix(r, c, grid->TextMatrix(r + n, c));
                grid->SetCellPicture(r, c, grid->CellPicture(r + n, c));
                grid->SetCellPictureAlignment(r, c, platform::flexAlignRightCenter);
                ctx_.flags.Busy = false;
            }
        }
        for (int r = std::max(b.r1, rows - n); r <= rows - 1; ++r) {
            for (int c : columns) {
                ctx_.flags.Busy = true;
                ClearCell(*grid, r, c, true);
                ctx_.flags.Busy = false;
            }
        }
    }
    // At least one data row stays below the header row.
    if (grid->Rows() < 2) grid->SetRows(grid->Rows() + 1);
    grid->SetCol(b.c1);
    // The row is set only if b.r1 still exists after the deletion.
    if (grid->Rows() > b.r1) grid->SetRow(b.r1);
    const int id = hooks_.elementId ? hooks_.elementId(grid) : -1;
    // The leave-cell handling runs only when the elementId hook gives an id.
    if (id >= 0) FG_LeaveCell(id);
    ПронумероватьСтроки(*grid);
    return true;
}

int EditEngine::GridIdOf(const platform::FlexGrid& grid) const {
    // Gives -1 when no elementId hook is set.
    return hooks_.elementId ? hooks_.elementId(&grid) : -1;
}

int EditEngine::ПронумероватьСтроки(platform::FlexGrid& grid) {
    const int rows = grid.Rows();
    // Writes 1..Rows-1 into column 0. The grid id is returned whether or not any marking follows.
    for (int r = 1; r < rows; ++r) grid.SetTextMatrix(r, 0, QString::number(r));
    const int id = GridIdOf(grid);
    const int row = FieldRowOf(id);
    if (row < 0 || !hooks_.marksSubDocumentColumns || !hooks_.marksSubDocumentColumns(row)) return id;
    // The cells of the sub-document print columns get the marking colour; the current cell and the
    // selection stay where they are, so no grid event runs.
    const int first = ctx_.defs.iIt[row];
    // Definition rows from iIt[row] onward map to grid columns 1, 2, … for as long as sRt[k]
    // equals sI[row].
    for (int k = first, c = 1; first >= 0 && k < ctx_.defs.ColumnCount() && ctx_.defs.sRt[k] == ctx_.defs.sI[row];
         ++k, ++c) {
        // The "0" prefix makes an empty ICm read as 0.
        if (c >= grid.Cols() || platform::Val(QStringLiteral("0") + ctx_.defs.ICm[k]) != 20) continue;
        for (int r = 1; r < rows; ++r) grid.SetCellBackColor(r, c, policy_.subDocumentColour);
    }
    return id;
}

void EditEngine::ОчиститьТаблицу(platform::FlexGrid& grid) {
    const int rows = grid.Rows();
    if (rows < 1) return;
    const bool wasBusy = ctx_.flags.Busy;
    ctx_.flags.Busy = true;
    // Rows are removed bottom-up down to row 2, so each index stays valid. The header and row 1
    // are kept, and row 1 is then emptied of text and pictures while its colours stay.
    for (int r = rows - 1; r >= 2; --r) grid.RemoveItem(r);
    for (int c = 1; c < grid.Cols(); ++c) {
        grid.SetTextMatrix(1, c, QString());
        grid.SetCellPicture(1, c, QPixmap());
    }
    ctx_.flags.Busy = wasBusy;
    ПронумероватьСтроки(grid);
}

bool EditEngine::IsSubDocumentColumn(int gridId, int col) const {
    const int k = ColumnRow(gridId, col);
    if (k < 0) return false;
    // An ICm value of 20 decides at once. Otherwise, with subDocumentPairs set, the "NotXML_"
    // marker in idCST decides; without it, IsPrintColumn decides.
    if (platform::Val(QStringLiteral("0") + ctx_.defs.ICm[k]) == 20) return true;
    if (policy_.subDocumentPairs) return ctx_.defs.idCST[k].contains(QStringLiteral("NotXML_"));
    return IsPrintColumn(k, gridId);
}

bool EditEngine::IsFragmentColumn(int gridId, int col) const {
    const int k = ColumnRow(gridId, col);
    // A fragment column is a sub-document column whose ICm is not 20.
    return k >= 0 && IsSubDocumentColumn(gridId, col) && platform::Val(QStringLiteral("0") + ctx_.defs.ICm[k]) != 20;
}

std::vector<int> EditEngine::ColumnsWithPartners(int gridId, int c1, int c2, int cols) const {
    std::vector<int> out;
    // The result starts with c1..c2 in order. Partners are appended after them, and the add helper
    // keeps each column only once.
    for (int c = c1; c <= c2; ++c) out.push_back(c);
    auto add = [&out](int c) {
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    for (int c = c1; c <= c2; ++c) {
        if (!IsSubDocumentColumn(gridId, c)) continue;
        const int k = ColumnRow(gridId, c);
        // The partner names the other's key: the fragment column lists the print column's key.
        for (int j = 1; j < cols; ++j) {
            const int m = ColumnRow(gridId, j);
            if (j == c || m < 0 || !IsSubDocumentColumn(gridId, j)) continue;
            // Example: for c1=c2=3 with a partner in column 5, the result is {3,5}, so shifts and
            // clears move both columns together.
            if (ctx_.defs.idCST[m] == ctx_.defs.sIt[k] || ctx_.defs.idCST[k] == ctx_.defs.sIt[m]) add(j);
        }
    }
    return out;
}

void EditEngine::RenumberAllGrids() {
    if (!hooks_.eachGrid) return;
    hooks_.eachGrid([this](platform::FlexGrid& grid) {
        const int last = grid.Rows() - 1;
        // Only the last row's number is checked. A grid is renumbered only when that number
        // differs from the row's index.
        if (grid.TextMatrix(last, 0) != QString::number(last)) ПронумероватьСтроки(grid);
    });
}

bool EditEngine::ПустойСтолбец(const platform::FlexGrid& grid, int col) {
    // Row 0 is skipped. A grid with no data rows gives true.
    for (int r = 1; r < grid.Rows(); ++r)
        if (!grid.TextMatrix(r, col).isEmpty()) return false;
    return true;
}

int EditEngine::НайтиВСтолбце(const platform::FlexGrid& grid, int col, const QString& text) {
    // Takes the first exact match. A result of 0 is the header row and means nothing was found.
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, col) == text) return r;
    return 0;
}

void EditEngine::ВставитьВСтолбец(platform::FlexGrid& grid, int col, int row, int count) {
    if (count <= 0 || col < 0 || col >= grid.Cols()) return;
    int lastUsed = grid.Rows() - 1;
    while (lastUsed > 0 && grid.TextMatrix(lastUsed, col).isEmpty()) --lastUsed;
    const int free = grid.Rows() - 1 - lastUsed;
    // The grid grows only by the rows that free cannot cover.
    if (free < count) grid.SetRows(grid.Rows() + count - free);
    // Only column col moves. Example: Rows=5, filled rows 1..3, row=2, count=2: free=1, so the
    // grid grows to 6. Rows 5 and 4 take rows 3 and 2, then rows 2 and 3 are emptied.
    for (int r = grid.Rows() - 1; r >= row; --r)
        if (r - count >= 0) grid.SetTextMatrix(r, col, grid.TextMatrix(r - count, col));
    for (int r = row; r < row + count; ++r) grid.SetTextMatrix(r, col, QString());
}

void EditEngine::VSFg_Change(int value) {
    // A zero previous value is compared as 16384.
    const int previous = vsfgPrevious_ == 0 ? 16384 : vsfgPrevious_;
    platform::FlexGrid* grid = FGIndex > 0 ? CurrentGrid() : nullptr;
    const int row = FieldRowOf(FGIndex);
    if (grid && grid->Visible() && row >= 0) {
        int lines = static_cast<int>(platform::Val(ctx_.defs.iH[row]));
        // Each change moves the visible row count by one step. A value below the previous one
        // lowers it; any other value raises it. Example: iH 6, previous 5, value 4 gives 5 before
        // clamping.
        lines += value < previous ? -1 : 1;
        lines = std::clamp(lines, policy_.minVisibleRows, policy_.maxVisibleRows);
        ctx_.defs.iH[row] = QString::number(lines);
        if (row < static_cast<int>(ctx_.defs.Lines.size())) ctx_.defs.Lines[row] = lines;
        if (hooks_.layoutCurrentTab) hooks_.layoutCurrentTab();
    }
    // The value is stored even when no grid was adjusted, so the next change compares against it.
    vsfgPrevious_ = value;
}

} // namespace editor::engine
