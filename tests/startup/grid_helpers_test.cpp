/*
 * Tests the grid helpers: whether a FlexGrid, or part of one row, holds any value; setting the
 * current cell and the selection; and reaching the edit box of a combo. MakeGrid fills the caption
 * row and the number column the way the program's grids do, so the helpers must skip them. Each
 * helper takes a control and must give a fixed answer when that control is not a FlexGrid or is
 * null. The answer is false for the emptiness checks and true for GridRowIsBlank.
 */
#include <QWidget> // before the controls, whose views are widgets

#include "startup/grid_helpers.h"

#include "controls/fields/combobox.h"
#include "controls/grid/flexgrid.h"
#include "controls/form.h"

#include <gtest/gtest.h>
#include <vector>

using namespace startup;

namespace {

// A grid of the given size whose cells are set from (row, col, text) triples; row 0 and column 0
// carry captions and numbers, which never count as values.
std::unique_ptr<platform::FlexGrid> MakeGrid(int rows, int cols,
                                             const std::vector<std::tuple<int, int, QString>>& cells) {
    // The size is set before any text, because cells outside the grid's rows and columns cannot be
    // written.
    auto grid = std::make_unique<platform::FlexGrid>(QStringLiteral("FG1"));
    grid->SetRows(rows);
    grid->SetCols(cols);
    // The caption is written in every column, column 0 included.
    for (int c = 0; c < cols; ++c) grid->SetTextMatrix(0, c, QStringLiteral("Графа"));
    for (int r = 1; r < rows; ++r) grid->SetTextMatrix(r, 0, QString::number(r));
    for (const auto& [r, c, text] : cells) grid->SetTextMatrix(r, c, text);
    return grid;
}

// One grid and the results expected from GridIsEmpty, GridIsEmptyOrDash and GridRowIsEmpty(row 1).
struct EmptyCase {
    const char* what;
    int rows, cols;
    std::vector<std::tuple<int, int, QString>> cells;
    bool empty, emptyOrDash, row1Empty;
};

TEST(GridEmptiness, TellsWhetherATableHoldsAnyValue) {
    // A dash counts as empty only for GridIsEmptyOrDash, while a single blank counts as a value
    // for all three checks. In a grid with only the caption row, row 1 does not exist, so
    // GridRowIsEmpty gives false.
    const std::vector<EmptyCase> cases = {
        {"only the caption row", 1, 3, {}, true, true, false},
        {"only the number column", 3, 1, {}, true, true, true},
        {"empty cells", 3, 3, {}, true, true, true},
        {"a dash", 3, 3, {{2, 2, "-"}}, false, true, true},
        {"a dash in row 1", 3, 3, {{1, 1, "-"}}, false, true, false},
        {"a value", 3, 3, {{2, 1, "x"}}, false, false, true},
        {"a blank", 3, 3, {{1, 2, " "}}, false, false, false},
    };
    for (const auto& c : cases) {
        const auto grid = MakeGrid(c.rows, c.cols, c.cells);
        EXPECT_EQ(GridIsEmpty(*grid), c.empty) << c.what;
        EXPECT_EQ(GridIsEmptyOrDash(*grid), c.emptyOrDash) << c.what;
        EXPECT_EQ(GridRowIsEmpty(*grid, 1), c.row1Empty) << c.what;
    }
    platform::ComboBox notAGrid;
    // A control that is not a grid, or null, is reported as not empty.
    EXPECT_FALSE(GridIsEmpty(&notAGrid));
    EXPECT_FALSE(GridIsEmptyOrDash(static_cast<const platform::Control*>(nullptr)));
    EXPECT_FALSE(GridRowIsEmpty(&notAGrid, 1));
}

// lastColumn is the highest column tested; firstFour and strict change which cells and which
// values count.
struct BlankCase {
    const char* what;
    int cols;
    std::vector<std::tuple<int, int, QString>> cells;
    int row;
    bool strict, firstFour;
    int lastColumn;
    bool blank;
};

TEST(GridRowIsBlank, TestsPartOfARow) {
    // Without firstFour, only columns 1 to lastColumn are read, and lastColumn 0 leaves nothing to
    // read, so the row is blank. firstFour reads columns 1 to 4 whatever lastColumn says, and a
    // grid without column 4 gives false. With strict, a dash counts as a value. A row past the
    // grid's end gives false.
    const std::vector<BlankCase> cases = {
        {"a value beyond the last column", 5, {{1, 3, "x"}}, 1, false, false, 2, true},
        {"a value within it", 5, {{1, 2, "x"}}, 1, false, false, 2, false},
        {"a dash, not strict", 5, {{1, 1, "-"}}, 1, false, false, 90, true},
        {"a dash, strict", 5, {{1, 1, "-"}}, 1, true, false, 90, false},
        {"first four of five columns", 5, {{1, 4, "x"}}, 1, false, true, 1, false},
        {"first four, value in the fifth", 6, {{1, 5, "x"}}, 1, false, true, 1, true},
        {"first four of a narrower grid", 4, {}, 1, false, true, 90, false},
        {"a row the grid lacks", 5, {}, 9, false, false, 90, false},
        {"no column to test", 5, {{1, 1, "x"}}, 1, false, false, 0, true},
    };
    for (const auto& c : cases) {
        const auto grid = MakeGrid(3, c.cols, c.cells);
        EXPECT_EQ(GridRowIsBlank(grid.get(), c.row, c.strict, c.firstFour, c.lastColumn), c.blank) << c.what;
    }
    // A null grid counts as blank here, unlike in the emptiness checks.
    EXPECT_TRUE(GridRowIsBlank(nullptr, 1, true, true, 4));
}

TEST(SetGridSelection, SetsTheCurrentCellAndTheSelection) {
    const auto grid = MakeGrid(6, 5, {});
    std::vector<QString> events;
    // The handlers record events, to show that setting the selection raises them.
    grid->EnterCell = [&] { events.push_back(QStringLiteral("EnterCell")); };
    grid->SelChange = [&] { events.push_back(QStringLiteral("SelChange")); };
    SetGridSelection(grid.get(), 2, 1, 4, 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->RowSel(), 4);
    EXPECT_EQ(grid->ColSel(), 3);
    EXPECT_FALSE(events.empty());

    // A value out of range is skipped; the others are still set.
    SetGridSelection(grid.get(), 99, 2, 5, 4);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->RowSel(), 5);
    EXPECT_EQ(grid->ColSel(), 4);

    platform::ComboBox notAGrid;
    // A control that is not a grid is left untouched, with no error.
    SetGridSelection(&notAGrid, 1, 1, 1, 1); // nothing happens
}

TEST(ComboEditHandle, IsTheEditBoxOfAnEditableComboOnceItIsShown) {
    platform::Form form(QStringLiteral("frmTest"));
    platform::ComboBox editable(QStringLiteral("Combo1"), 0), list(QStringLiteral("Combo2"), 2);
    editable.SetContainer(&form);
    list.SetContainer(&form);
    // Before its view exists, an editable combo has no edit box to give.
    EXPECT_EQ(ComboEditHandle(editable), nullptr); // no view yet
    EXPECT_FALSE(SendUndo(nullptr));
    // The form's window is made first, so the combos' views have a parent when they are made.
    form.EnsureWindow();
    editable.EnsureView();
    list.EnsureView();
    ASSERT_NE(editable.View(), nullptr);
    QWidget* edit = ComboEditHandle(editable);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->inherits("QLineEdit"));
    EXPECT_TRUE(SendUndo(edit));
    // A combo made with style 2 is a drop-down list and has no edit box, even once it is shown.
    EXPECT_EQ(ComboEditHandle(list), nullptr); // a drop-down list has no edit box
}

} // namespace
