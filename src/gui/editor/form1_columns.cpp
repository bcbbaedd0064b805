// Column widths of the main editor's grids in percent of the grid width, and the small column routines.
#include "editor/form1.h"

#include "document/instance_state.h"
#include "editor/size_file_read.h"
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "startup/text_routines.h"

#include <algorithm>
#include <cstdint>

namespace editor {

namespace {
int WholeTwips(double value) {
    // Rounds, then clamps to the int range before the cast, so a huge width cannot overflow it.
    return static_cast<int>(std::clamp<std::int64_t>(platform::CIntRound(value), -2147483647, 2147483647));
}
} // namespace

// Goes through the grid field rows in order and, for each one, through the tabs (from 1) whose Tag
// is that row's section key. The instance number is read from the digits of the tab's caption. The
// first present instance found gives the answer, which is -1 when its grid is missing or no such
// grid exists.
double Form1::CurrentGridWidth() {
    const auto& d = Defs();
    const auto& state = document::Instances();
    for (int row = 0; row < d.FieldCount(); ++row) {
        if (d.Kind[row] != FieldKind::Таблица) continue;
        for (int i = 1; i <= TS1.Count(); ++i) {
            const platform::Tab* tab = TS1.Item(i);
            if (!tab || tab->Tag != d.sR[row]) continue;
            const int s = НомерРаздела(tab->Tag);
            int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
            // A caption without a positive number counts as instance 1.
            if (instance <= 0) instance = 1;
            if (!state.Present(instance, s)) continue;
            const platform::Control* grid = Элемент(ElementIdOf(instance, row), 0);
            return grid ? grid->Width() : -1;
        }
    }
    return -1;
}

// width picks the mode: -1 rescales from GridWidthBeforeResize, 0 does nothing, and any other
// value sets that width on the grids. reset applies the percentages in iWt instead; keep leaves
// iWt as it is on a reset.
void Form1::FitColumnWidths(double width, bool reset, bool keep) {
    if (WindowState() == 1) return;
    auto& d = Defs();

    const platform::Control* box = Элемент(НомерЗакладки(QStringLiteral("МПШиринаГраф")), 0);
    // Without the МПШиринаГраф box, or with it at zero, every call becomes a reset.
    if (!box || box->Value() == 0) reset = true;

    if (!reset) {
        if (width == -1) {
            if (GridWidthBeforeResize <= 0) return;
            const double now = CurrentGridWidth();
            // There is nothing to rescale when no earlier width is known or the grid width has not
            // changed.
            if (now <= 0 || now / GridWidthBeforeResize == 1) return;
        } else if (width == 0) {
            return;
        }
    }
    if (reset && !keep) d.iWt = d.iWtStart;

    // Every grid whose width or columns changed since the last full fit is noted (new grids, grids
    // placed on the screen); the others still have what that fit gave them. A fit that asks for the
    // same again sets the noted grids only, so its cost follows the screen, not the number of tabs.
    ColumnFitMemo& memo = ColumnFit;
    const bool setsWidth = width != -1 && !reset;
    const bool rescale = !reset && !setsWidth;
    const bool repeat =
        setsWidth ? memo.widthValid && memo.widthSet == width : reset && memo.resetValid && memo.resetWidths == d.iWt;
    bool widthsChanged = false;
    auto fit = [&](platform::FlexGrid& grid) {
        if (setsWidth) {
            const int twips = WholeTwips(width);
            widthsChanged = widthsChanged || grid.Width() != twips;
            grid.SetWidth(twips);
            return;
        }
        const int id = ЭлементНомер(&grid);
        if (id < 0) return;
        // The field row is the element id modulo 1000; for example, id 3012 gives row 12.
        const int fieldRow = id % 1000;
        if (fieldRow >= d.FieldCount()) return;
        // Grid column c (counted from 1) maps to column definition firstColumn + c - 1, because
        // column 0 is the fixed one.
        const int firstColumn = НомерНачальныйТаблицы(d.sI[fieldRow]).value_or(0);
        const double gridWidth = grid.Width();
        grid.HoldLayout(true);
        for (int c = 1; c < grid.Cols(); ++c) {
            const int k = firstColumn + c - 1;
            if (k < 0 || k >= d.ColumnCount() || !platform::IsNumeric(d.iWt[k])) continue;
            const double percent = ColumnShare(d.iWt[k]);
            if (percent <= -1) continue;
            if (!reset && GridWidthBeforeResize > 0 && grid.ColWidth(c) > 0) {
                // The column's old share becomes its new percentage: 1200 twips of an earlier 6000
                // gives 20, which is written back to iWt and applied to the current grid width. A
                // share that rounds to 0 leaves the column alone.
                const auto share = platform::CIntRound(grid.ColWidth(c) * 100.0 / GridWidthBeforeResize);
                if (share > 0) {
                    d.iWt[k] = QString::number(share);
                    grid.SetColWidth(c, WholeTwips(gridWidth * share / 100));
                }
            } else if (reset) {
                grid.SetColWidth(c, WholeTwips(gridWidth * percent / 100));
            }
        }
        // Column 0 is always a tenth of the grid width.
        grid.SetColWidth(0, WholeTwips(gridWidth / 10));
        grid.HoldLayout(false);
    };

    if (repeat) {
        for (int id : memo.grids) {
            if (auto* grid = dynamic_cast<platform::FlexGrid*>(Элемент(id, 0))) fit(*grid);
        }
    } else {
        // A full pass visits every grid of sets 1 to 10 and remembers what it applied, so a later
        // repeat can be told apart.
        for (int k = 1; k <= 10; ++k) {
            for (platform::FlexGrid& grid : FG[k]) fit(grid);
        }
        if (setsWidth) {
            memo.widthValid = true;
            memo.widthSet = width;
        } else if (reset) {
            memo.resetValid = true;
            memo.resetWidths = d.iWt;
        }
    }
    // New widths put the columns out of step with their percentages; a rescale changes both.
    if (widthsChanged || rescale) memo.resetValid = false;
    // Grids still on the screen may change under the user's hand: they stay noted.
    std::erase_if(memo.grids, [this](int id) {
        const platform::Control* grid = Элемент(id, 0);
        return !grid || !grid->ShownOnScreen();
    });
}

// Gives the n-th column definition, counted from 1, that belongs to the field's grid. Returns -1
// when the row or n is out of range or the grid has fewer columns.
int Form1::ColumnRowByIndex(int fieldRow, int n) {
    const auto& d = Defs();
    if (fieldRow < 0 || fieldRow >= d.FieldCount() || n <= 0) return -1;
    int count = 0;
    for (int k = 0; k < d.ColumnCount(); ++k) {
        if (d.sRt[k] == d.sI[fieldRow] && ++count == n) return k;
    }
    return -1;
}

bool Form1::Пустая(const platform::FlexGrid* grid, int row) {
    if (!grid) return true;
    // Columns 0 and 1 are not looked at; a null grid counts as empty.
    for (int c = 2; c < grid->Cols(); ++c)
        if (!grid->TextMatrix(row, c).isEmpty()) return false;
    return true;
}

void Form1::СдвигВправоАдрес(platform::FlexGrid* grid, int fieldRow) {
    if (!grid) return;
    // The grid's current column also serves as the column number counted from 1, because column 0
    // is the fixed one.
    const int k = ColumnRowByIndex(fieldRow, grid->Col());
    const bool address = k >= 0 && Defs().sIt[k].contains(QStringLiteral("АдресОН"));
    // A column marked АдресОН is stepped over by two; any other column by one.
    grid->SetCol(grid->Col() + (address ? 2 : 1));
}

void Form1::СдвигВлевоАдрес(platform::FlexGrid* grid, int fieldRow) {
    if (!grid) return;
    const int k = ColumnRowByIndex(fieldRow, grid->Col());
    // Only an АдресXML column moves left, by one; from any other column the cursor stays.
    if (k >= 0 && Defs().sIt[k].contains(QStringLiteral("АдресXML"))) grid->SetCol(grid->Col() - 1);
}

void Form1::SortContours(platform::FlexGrid* grid, const QString& fieldKey) {
    (void)grid;
    (void)fieldKey;
}

} // namespace editor
