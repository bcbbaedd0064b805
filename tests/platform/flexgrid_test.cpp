/*
 * Tests for FlexGrid, a table model with fixed caption rows and columns, a current cell, a
 * selection corner, texts, per-cell styles, sizes in twips and a scroll position. Most tests size
 * a grid with MakeGrid, attach a GridEventLog and compare the text its Take returns with the
 * events a call should raise, where an empty string means none. Setters return a bool, and a
 * refused call is checked to leave size, cell, selection and texts untouched. Geometry checks redo
 * the view's arithmetic in whole pixels through the platform twip conversions.
 */
#include "controls/grid/flexgrid.h"
#include "platform/units.h"
#include "grid_event_log.h"
#include "support/fresh_env.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::FlexGrid;
using platform::PixelsToTwipsX;
using platform::PixelsToTwipsY;
using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {

// Every test gets its own program folder and settings store.
using GridTest = testsupport::FreshEnvironment;

// Counts include the fixed rows and columns, so MakeGrid(grid, 8, 5) gives rows 0..7 and columns
// 0..4, with row 0 and column 0 fixed by default.
void MakeGrid(FlexGrid& grid, int rows, int cols) {
    grid.SetRows(rows);
    grid.SetCols(cols);
}

// Two rows and two columns with the first of each fixed leave (1,1) as the only scrollable cell,
// so it is current and also the scroll origin.
TEST_F(GridTest, StartsWithOneCaptionRowOneNumberColumnAndCurrentCellOneOne) {
    FlexGrid grid;
    EXPECT_EQ(grid.TypeName(), "FlexGrid");
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.LeftCol(), 1);
    EXPECT_TRUE(grid.Redraw());
}

// Steps run in sequence on one grid, and each compares only the events raised since the previous
// Take.
TEST_F(GridTest, CodeChangesRaiseCellEventsInOrder) {
    struct Step {
        const char* what;
        std::function<bool(FlexGrid&)> act;
        const char* events;
    };
    // A move raises Leave at the old cell, Enter at the new one, then RowColChange and Sel, where
    // Sel shows the selection corner (RowSel, ColSel). Writing a value again raises nothing,
    // except that SetRow(3) on row 3 still collapses a stretched block back to the current cell
    // and raises Sel alone. Code may also move onto a fixed row.
    const Step steps[] = {
        {"new row", [](FlexGrid& g) { return g.SetRow(3); }, "Leave(1,1) Enter(3,1) RowColChange Sel(3,1)"},
        {"same row", [](FlexGrid& g) { return g.SetRow(3); }, ""},
        {"new col", [](FlexGrid& g) { return g.SetCol(2); }, "Leave(3,1) Enter(3,2) RowColChange Sel(3,2)"},
        {"selection corner row", [](FlexGrid& g) { return g.SetRowSel(5); }, "Sel(5,2)"},
        {"selection corner col", [](FlexGrid& g) { return g.SetColSel(4); }, "Sel(5,4)"},
        {"same corner", [](FlexGrid& g) { return g.SetColSel(4); }, ""},
        {"same row collapses the block", [](FlexGrid& g) { return g.SetRow(3); }, "Sel(3,2)"},
        {"fixed row by code", [](FlexGrid& g) { return g.SetRow(0); }, "Leave(3,2) Enter(0,2) RowColChange Sel(0,2)"},
    };
    FlexGrid grid;
    MakeGrid(grid, 8, 5);
    // The log is attached after sizing, so the first step starts from the default cell (1,1) with
    // nothing pending.
    GridEventLog rec(grid);
    for (const Step& s : steps) {
        // Writes that change nothing still return true; only out-of-range values return false.
        EXPECT_TRUE(s.act(grid)) << s.what;
        EXPECT_EQ(rec.Take(), s.events) << s.what;
    }
}

// SetCol pulls the corner back to the current cell: after the corner was stretched to (6,4),
// SetCol(3) leaves RowSel at the current row 1 and ColSel at 3.
TEST_F(GridTest, SettingRowOrColCollapsesTheSelection) {
    FlexGrid grid;
    MakeGrid(grid, 8, 5);
    grid.SetRowSel(6);
    grid.SetColSel(4);
    ASSERT_EQ(grid.RowSel(), 6);
    grid.SetCol(3);
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.ColSel(), 3);
    grid.SetRowSel(7);
    grid.SetRow(2);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 3);
}

// Each case gets a fresh 6x4 grid with current cell (2,1) and corner (2,3), so any side effect of
// a refused call shows in the checks below.
TEST_F(GridTest, OutOfRangeValuesAreRefusedQuietly) {
    struct Case {
        const char* what;
        std::function<bool(FlexGrid&)> act;
    };
    // Limits here are rows 0..5, columns 0..3 and 24 cells for TextArray (6 x 4). Rows may not
    // drop below FixedRows (1), FixedRows may not exceed Rows, and an AddItem index of 7 lies
    // beyond Rows.
    const Case cases[] = {
        {"Row -1", [](FlexGrid& g) { return g.SetRow(-1); }},
        {"Row = Rows", [](FlexGrid& g) { return g.SetRow(6); }},
        {"Col -1", [](FlexGrid& g) { return g.SetCol(-1); }},
        {"Col = Cols", [](FlexGrid& g) { return g.SetCol(4); }},
        {"RowSel = Rows", [](FlexGrid& g) { return g.SetRowSel(6); }},
        {"ColSel -2", [](FlexGrid& g) { return g.SetColSel(-2); }},
        {"TextMatrix past the last row", [](FlexGrid& g) { return g.SetTextMatrix(6, 1, "x"); }},
        {"TextMatrix past the last column", [](FlexGrid& g) { return g.SetTextMatrix(1, 4, "x"); }},
        {"TextArray past the end", [](FlexGrid& g) { return g.SetTextArray(24, "x"); }},
        {"Rows below FixedRows", [](FlexGrid& g) { return g.SetRows(0); }},
        {"Cols 0", [](FlexGrid& g) { return g.SetCols(0); }},
        {"FixedRows above Rows", [](FlexGrid& g) { return g.SetFixedRows(7); }},
        {"ColWidth of no column", [](FlexGrid& g) { return g.SetColWidth(4, 100); }},
        {"cell colour of no cell", [](FlexGrid& g) { return g.SetCellBackColor(6, 0, 255); }},
        {"RemoveItem of no row", [](FlexGrid& g) { return g.RemoveItem(6); }},
        {"AddItem past the end", [](FlexGrid& g) { return g.AddItem("x", 7); }},
        {"TopRow past the end", [](FlexGrid& g) { return g.SetTopRow(6); }},
    };
    for (const Case& c : cases) {
        FlexGrid grid;
        MakeGrid(grid, 6, 4);
        grid.SetRow(2);
        // SetRow(2) keeps column 1; SetColSel(3) then stretches the corner to (2,3) without moving
        // the current cell.
        grid.SetColSel(3);
        GridEventLog rec(grid);
        EXPECT_FALSE(c.act(grid)) << c.what;
        EXPECT_EQ(rec.Take(), "") << c.what;
        EXPECT_EQ(grid.Rows(), 6) << c.what;
        EXPECT_EQ(grid.Cols(), 4) << c.what;
        EXPECT_EQ(grid.Row(), 2) << c.what;
        EXPECT_EQ(grid.Col(), 1) << c.what;
        EXPECT_EQ(grid.RowSel(), 2) << c.what;
        EXPECT_EQ(grid.ColSel(), 3) << c.what;
        // An out-of-range read returns an empty string, so this also shows that no seventh row was
        // appended.
        EXPECT_EQ(grid.TextMatrix(6, 1), "") << c.what;
    }
}

// Fixed cells take texts like any other cell.
TEST_F(GridTest, TextsOfAnyCellIncludingCaptionsAndRowNumbers) {
    FlexGrid grid;
    MakeGrid(grid, 4, 3);
    EXPECT_TRUE(grid.SetTextMatrix(0, 1, "Наименование"));
    EXPECT_TRUE(grid.SetTextMatrix(2, 0, "2"));
    EXPECT_TRUE(grid.SetTextMatrix(3, 2, "конец"));
    EXPECT_EQ(grid.TextMatrix(0, 1), "Наименование");
    // TextArray numbers the cells row by row: row * Cols + col.
    EXPECT_EQ(grid.TextArray(1), "Наименование");
    // Row 2, column 0 with 3 columns: 2 * 3 + 0 = 6. Likewise (3,2) gives 3 * 3 + 2 = 11, and
    // index 4 is (1,1).
    EXPECT_EQ(grid.TextArray(6), "2");
    EXPECT_EQ(grid.TextArray(11), "конец");
    EXPECT_TRUE(grid.SetTextArray(4, "центр"));
    EXPECT_EQ(grid.TextMatrix(1, 1), "центр");
    // Text is the current cell's.
    EXPECT_EQ(grid.Text(), "центр");
    grid.SetRow(0);
    grid.SetCol(1);
    EXPECT_TRUE(grid.SetText("Графа"));
    EXPECT_EQ(grid.TextMatrix(0, 1), "Графа");
    // Clear empties every text but keeps the grid's size.
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(3, 2), "");
    EXPECT_EQ(grid.Rows(), 4);
}

// Dropping rows 5..9 removes current row 8, so the current cell moves to the last remaining row 4
// and keeps column 2. LeaveCell fires before the rows go, which is why it can still read the old
// text.
TEST_F(GridTest, ShrinkingRowsBelowTheCurrentRowMovesItToTheLastRow) {
    FlexGrid grid;
    MakeGrid(grid, 10, 4);
    grid.SetTextMatrix(8, 2, "старое");
    grid.SetRow(8);
    grid.SetCol(2);
    QString seenOnLeave;
    GridEventLog rec(grid);
    // The log's handler is kept and chained, so the log still records Leave after the test reads
    // the text.
    auto record = grid.LeaveCell;
    grid.LeaveCell = [&] {
        seenOnLeave = grid.Text(); // the old cell is still there and current
        record();
    };
    EXPECT_TRUE(grid.SetRows(5));
    EXPECT_EQ(seenOnLeave, "старое");
    EXPECT_EQ(rec.Take(), "Leave(8,2) Enter(4,2) RowColChange Sel(4,2)");
    EXPECT_EQ(grid.Row(), 4);
    // Growing again appends empty rows and raises nothing.
    EXPECT_TRUE(grid.SetRows(10));
    EXPECT_EQ(rec.Take(), "");
    EXPECT_EQ(grid.TextMatrix(8, 2), "");
    EXPECT_EQ(grid.Row(), 4);
}

// The current cell (2,1) survives each shrink; only the corner (9,5) falls outside, so it is
// clamped to the last row, then the last column, and only Sel is raised.
TEST_F(GridTest, ShrinkingBelowTheSelectionCornerOnlyRaisesSelChange) {
    FlexGrid grid;
    MakeGrid(grid, 10, 6);
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetRowSel(9);
    grid.SetColSel(5);
    GridEventLog rec(grid);
    EXPECT_TRUE(grid.SetRows(6));
    EXPECT_EQ(rec.Take(), "Sel(5,5)");
    EXPECT_TRUE(grid.SetCols(4));
    EXPECT_EQ(rec.Take(), "Sel(5,3)");
    EXPECT_TRUE(grid.SetRows(8));
    EXPECT_EQ(rec.Take(), "");
}

TEST_F(GridTest, ShrinkingColsDropsTextsAndStylesOfTheDroppedColumns) {
    FlexGrid grid;
    MakeGrid(grid, 3, 5);
    grid.SetTextMatrix(1, 4, "x");
    grid.SetCellBackColor(1, 4, platform::RGB(255, 0, 0));
    grid.SetCol(4);
    GridEventLog rec(grid);
    // Column 4 goes, so the current cell moves to the last remaining column 2.
    EXPECT_TRUE(grid.SetCols(3));
    EXPECT_EQ(rec.Take(), "Leave(1,4) Enter(1,2) RowColChange Sel(1,2)");
    grid.SetCols(5);
    // Regrowing shows the dropped column's text and colour are gone; 0 reads as the default
    // colour.
    EXPECT_EQ(grid.TextMatrix(1, 4), "");
    EXPECT_EQ(grid.CellBackColor(1, 4), 0);
}

TEST_F(GridTest, OnlyTheCaptionRowIsAllowed) {
    FlexGrid grid;
    MakeGrid(grid, 5, 3);
    grid.SetRow(3);
    // Rows may equal FixedRows; with no scrollable row left, the current row falls to the fixed
    // row 0.
    EXPECT_TRUE(grid.SetRows(1));
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_TRUE(grid.SetRows(2));
    EXPECT_TRUE(grid.SetRow(1));
}

TEST_F(GridTest, RemoveItemAndAddItemMoveTextsAndStylesWithTheirRows) {
    FlexGrid grid;
    MakeGrid(grid, 5, 3);
    for (int r = 1; r < 5; ++r) grid.SetTextMatrix(r, 1, QString("r%1").arg(r));
    grid.SetCellForeColor(3, 1, 255);
    grid.SetRow(2);
    GridEventLog rec(grid);
    // Rows below shift up but the current row number 2 is kept, so it now holds the old "r3" and
    // no event fires. The colour set on (3,1) moves with its row to (2,1).
    EXPECT_TRUE(grid.RemoveItem(1));
    EXPECT_EQ(rec.Take(), ""); // the current row keeps its number
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), "r2");
    EXPECT_EQ(grid.TextMatrix(2, 1), "r3");
    EXPECT_EQ(grid.CellForeColor(2, 1), 255);
    EXPECT_EQ(grid.CellForeColor(3, 1), 0);

    // Tab-separated fields fill columns from 0, and the fourth field has no column among 3, so it
    // is dropped. Inserting at 2 shifts later rows and their styles down by one.
    EXPECT_TRUE(grid.AddItem("9\tновая\tстрока\tлишнее", 2));
    EXPECT_EQ(rec.Take(), "");
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.TextMatrix(2, 0), "9");
    EXPECT_EQ(grid.TextMatrix(2, 2), "строка");
    EXPECT_EQ(grid.TextMatrix(3, 1), "r3");
    EXPECT_EQ(grid.CellForeColor(3, 1), 255);
    // Without an index the row is appended at the end.
    EXPECT_TRUE(grid.AddItem(""));
    EXPECT_EQ(grid.Rows(), 6);

    // Removing below the current row when it is the last one moves it up, with the events.
    grid.SetRow(5);
    // Discards the events of SetRow(5) so only the removal's events are compared.
    rec.Take();
    EXPECT_TRUE(grid.RemoveItem(5));
    EXPECT_EQ(rec.Take(), "Leave(5,1) Enter(4,1) RowColChange Sel(4,1)");
}

// The text revision tells a change of the grid's texts or size from a write that changes nothing: moves,
// styles and a text written again as it stands leave it.
TEST_F(GridTest, TheTextRevisionMovesWithTextsAndSizesOnly) {
    struct Step {
        const char* what;
        std::function<void(FlexGrid&)> act;
        bool changes;
    };
    const std::vector<Step> steps = {
        {"a new text", [](FlexGrid& g) { g.SetTextMatrix(1, 1, QStringLiteral("a")); }, true},
        {"the same text again", [](FlexGrid& g) { g.SetTextMatrix(1, 1, QStringLiteral("a")); }, false},
        {"an empty text into an empty cell", [](FlexGrid& g) { g.SetTextMatrix(2, 2, QString()); }, false},
        {"a text through the current cell", [](FlexGrid& g) { g.SetText(QStringLiteral("b")); }, true},
        {"a move of the current cell", [](FlexGrid& g) { g.SetCol(2); }, false},
        {"a cell style", [](FlexGrid& g) { g.SetCellBackColor(1, 1, 255); }, false},
        {"a column width", [](FlexGrid& g) { g.SetColWidth(1, 900); }, false},
        {"more rows", [](FlexGrid& g) { g.SetRows(5); }, true},
        {"the same number of rows", [](FlexGrid& g) { g.SetRows(5); }, false},
        {"fewer columns", [](FlexGrid& g) { g.SetCols(2); }, true},
        {"a row added", [](FlexGrid& g) { g.AddItem(QStringLiteral("\tx")); }, true},
        {"a row removed", [](FlexGrid& g) { g.RemoveItem(1); }, true},
        {"a refused removal", [](FlexGrid& g) { g.RemoveItem(99); }, false},
        {"every cell emptied", [](FlexGrid& g) { g.Clear(); }, true},
    };
    // A 3x3 grid, so RemoveItem(99) in the steps is out of range.
    FlexGrid grid;
    MakeGrid(grid, 3, 3);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const quint64 before = grid.TextRevision();
        step.act(grid);
        // Only whether the revision moved is checked, not by how much.
        EXPECT_EQ(grid.TextRevision() != before, step.changes);
    }
}

TEST_F(GridTest, TheLastRowThatIsNotFixedCannotBeRemoved) {
    FlexGrid grid;
    MakeGrid(grid, 3, 2);
    EXPECT_TRUE(grid.RemoveItem(2));
    // With one fixed row, row 1 is the only scrollable row left and RemoveItem keeps it, whereas
    // SetRows(1) does drop it.
    EXPECT_FALSE(grid.RemoveItem(1));
    EXPECT_EQ(grid.Rows(), 2);
}

// Setters taking a row and column style any cell without moving or announcing; those taking only a
// value act on the current cell.
TEST_F(GridTest, CellStyleThroughTheCurrentCellAndOnAnyCell) {
    FlexGrid grid;
    MakeGrid(grid, 6, 4);
    grid.SetRow(2);
    grid.SetCol(3);
    GridEventLog rec(grid);
    QPixmap mark(12, 12);
    mark.fill(Qt::blue);
    EXPECT_TRUE(grid.SetCellBackColor(4, 1, platform::RGB(255, 0, 0)));
    EXPECT_TRUE(grid.SetCellPicture(5, 2, mark));
    EXPECT_TRUE(grid.SetCellPictureAlignment(5, 2, platform::flexAlignRightCenter));
    EXPECT_EQ(rec.Take(), ""); // styling another cell neither moves nor announces anything
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);

    // The current cell is (2,3), as SetRow and SetCol left it.
    EXPECT_TRUE(grid.SetCellBackColor(1));
    EXPECT_TRUE(grid.SetCellForeColor(platform::RGB(255, 255, 255)));
    EXPECT_EQ(grid.CellBackColor(), 1);
    EXPECT_EQ(grid.CellBackColor(2, 3), 1);
    EXPECT_EQ(grid.CellForeColor(2, 3), platform::RGB(255, 255, 255));
    EXPECT_EQ(grid.CellBackColor(4, 1), platform::RGB(255, 0, 0));
    EXPECT_EQ(grid.CellBackColor(4, 2), 0); // unstyled neighbours keep the default
    EXPECT_FALSE(grid.CellPicture(5, 2).isNull());
    EXPECT_EQ(grid.CellPictureAlignment(5, 2), platform::flexAlignRightCenter);
    // The current cell (2,3) has no picture, so its picture reads as null.
    EXPECT_TRUE(grid.CellPicture().isNull());

    grid.SetRow(5);
    grid.SetCol(2);
    EXPECT_FALSE(grid.CellPicture().isNull());
    // An empty pixmap clears the picture of the current cell (5,2).
    EXPECT_TRUE(grid.SetCellPicture(QPixmap()));
    EXPECT_TRUE(grid.CellPicture(5, 2).isNull());
    EXPECT_TRUE(grid.SetCellPicture(QIcon(mark)));
    EXPECT_FALSE(grid.CellPicture().isNull());
    // 0 gives the default colour back.
    EXPECT_TRUE(grid.SetCellBackColor(4, 1, 0));
    EXPECT_EQ(grid.CellBackColor(4, 1), 0);
    EXPECT_FALSE(grid.SetCellPictureAlignment(5, 2, 11));
}

// Sizes are stored in twips. A width of 0 is kept, -1 restores the default, and column index -1
// sets more than one column: here columns 0 and 3 both read 700.
TEST_F(GridTest, ColumnWidthsAndRowHeightsInTwips) {
    FlexGrid grid;
    MakeGrid(grid, 4, 4);
    EXPECT_EQ(grid.ColWidth(1), FlexGrid::kDefaultColWidth);
    EXPECT_EQ(grid.RowHeight(1), FlexGrid::kDefaultRowHeight);
    EXPECT_TRUE(grid.SetColWidth(2, 1500));
    EXPECT_TRUE(grid.SetColWidth(3, 0));
    EXPECT_EQ(grid.ColWidth(2), 1500);
    EXPECT_EQ(grid.ColWidth(3), 0);
    EXPECT_TRUE(grid.SetColWidth(2, -1));
    EXPECT_EQ(grid.ColWidth(2), FlexGrid::kDefaultColWidth);
    EXPECT_TRUE(grid.SetColWidth(-1, 700));
    EXPECT_EQ(grid.ColWidth(0), 700);
    EXPECT_EQ(grid.ColWidth(3), 700);
    // Widths computed with fractions are rounded by the grid, halves to even.
    EXPECT_TRUE(grid.SetColWidth(1, 1102.5));
    EXPECT_EQ(grid.ColWidth(1), 1102);
    EXPECT_TRUE(grid.SetColWidth(1, 3858.75));
    EXPECT_EQ(grid.ColWidth(1), 3859);
    EXPECT_TRUE(grid.SetRowHeight(2, 450));
    EXPECT_EQ(grid.RowHeight(2), 450);
    // A row beyond Rows reads a height of 0.
    EXPECT_EQ(grid.RowHeight(9), 0);
}

// The cell rectangle the view draws, in twips: border, then whole-pixel column widths.
int LeftOf(const FlexGrid& grid, std::initializer_list<int> cols) {
    // Each column is rounded to whole pixels before summing, then the sum is turned back into
    // twips, so the result can differ from adding the twip widths.
    int px = FlexGrid::kBorderPixels;
    for (int c : cols) px += TwipsToPixelsX(grid.ColWidth(c));
    return PixelsToTwipsX(px);
}
int TopOf(const FlexGrid& grid, std::initializer_list<int> rows) {
    int px = FlexGrid::kBorderPixels;
    for (int r : rows) px += TwipsToPixelsY(grid.RowHeight(r));
    return PixelsToTwipsY(px);
}

TEST_F(GridTest, CellGeometryFollowsWidthsAndScrolling) {
    FlexGrid grid;
    MakeGrid(grid, 30, 8);
    grid.SetWidth(6000);
    grid.SetHeight(2400);
    grid.SetColWidth(0, 500);
    grid.SetColWidth(1, 1003);
    grid.SetColWidth(2, 0);
    grid.SetColWidth(3, 1500);
    grid.SetRowHeight(1, 400);
    grid.SetRow(2);
    grid.SetCol(3);
    GridEventLog rec(grid);
    // Column 3 follows columns 0, 1 and 2; column 2's width of 0 adds nothing.
    EXPECT_EQ(grid.CellLeft(), LeftOf(grid, {0, 1, 2}));
    EXPECT_EQ(grid.CellTop(), TopOf(grid, {0, 1}));
    // The reported width has been through pixels and back, not the stored 1500.
    EXPECT_EQ(grid.CellWidth(), PixelsToTwipsX(TwipsToPixelsX(1500)));
    EXPECT_EQ(grid.CellHeight(), PixelsToTwipsY(TwipsToPixelsY(FlexGrid::kDefaultRowHeight)));
    EXPECT_EQ(rec.Take(), "");

    // Scrolled by code: the fixed column stays, the scrolled columns move left.
    EXPECT_TRUE(grid.SetLeftCol(2));
    EXPECT_TRUE(grid.SetTopRow(2));
    EXPECT_EQ(rec.Take(), "Scroll Scroll");
    EXPECT_EQ(grid.CellLeft(), LeftOf(grid, {0, 2}));
    EXPECT_EQ(grid.CellTop(), TopOf(grid, {0}));

    // A current cell scrolled out is brought into view when its place is read.
    grid.SetRow(25);
    grid.SetCol(1);
    rec.Take();
    int top = grid.CellTop();
    EXPECT_EQ(rec.Take(), "Scroll");
    EXPECT_EQ(grid.LeftCol(), 1);
    EXPECT_GT(grid.TopRow(), 2);
    EXPECT_EQ(grid.CellLeft(), LeftOf(grid, {0}));
    // Pixel height inside the two borders; the current cell's bottom must not pass the viewport's
    // lower edge.
    int viewportPx = TwipsToPixelsY(2400) - 2 * FlexGrid::kBorderPixels;
    EXPECT_LE(TwipsToPixelsY(top + grid.CellHeight()), viewportPx + FlexGrid::kBorderPixels);
    // Rebuilds the top from the border, the fixed row 0 and the rows from TopRow up to 24.
    int px = FlexGrid::kBorderPixels + TwipsToPixelsY(grid.RowHeight(0));
    for (int r = grid.TopRow(); r < 25; ++r) px += TwipsToPixelsY(grid.RowHeight(r));
    EXPECT_EQ(top, PixelsToTwipsY(px));
    // A second read of a visible cell does not scroll again.
    EXPECT_EQ(rec.Take(), "");

    // A fixed cell made current by code lies at the grid's edge.
    grid.SetRow(0);
    grid.SetCol(0);
    EXPECT_EQ(grid.CellLeft(), LeftOf(grid, {}));
    EXPECT_EQ(grid.CellTop(), TopOf(grid, {}));
}

// Setting the position it already has raises nothing. Past the end it clamps to the highest TopRow
// that still fills the view, asserted only within loose bounds.
TEST_F(GridTest, ScrollPositionIsClampedAndAnnouncedOnlyWhenItMoves) {
    FlexGrid grid;
    MakeGrid(grid, 50, 3);
    grid.SetHeight(2400);
    GridEventLog rec(grid);
    EXPECT_TRUE(grid.SetTopRow(1));
    EXPECT_EQ(rec.Take(), "");
    EXPECT_TRUE(grid.SetTopRow(49)); // as far as the last row lets it
    EXPECT_EQ(rec.Take(), "Scroll");
    int last = grid.TopRow();
    EXPECT_LT(last, 49);
    EXPECT_GT(last, 30);
    EXPECT_TRUE(grid.SetTopRow(0)); // a fixed row gives the first scrollable one
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(rec.Take(), "Scroll");
    grid.SetTopRow(last);
    rec.Take();
    // Fewer rows pull the scroll position back.
    grid.SetRows(5);
    EXPECT_EQ(rec.Take(), "Scroll");
    EXPECT_EQ(grid.TopRow(), 1);
}

// Without fixed rows or columns, row 0 and column 0 are the first scrollable ones. Making a row
// fixed again pushes TopRow to 1.
TEST_F(GridTest, WithoutFixedRowsRowZeroScrollsLikeTheOthers) {
    FlexGrid grid;
    MakeGrid(grid, 5, 3);
    EXPECT_TRUE(grid.SetFixedRows(0));
    EXPECT_TRUE(grid.SetFixedCols(0));
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(grid.LeftCol(), 0);
    grid.SetRow(0);
    grid.SetCol(0);
    EXPECT_EQ(grid.CellTop(), TopOf(grid, {}));
    EXPECT_TRUE(grid.SetFixedRows(1));
    EXPECT_EQ(grid.TopRow(), 1);
}

// No view exists; the flag is only stored, and writes are still accepted while it is off.
TEST_F(GridTest, RedrawSwitchIsKeptWithoutAView) {
    FlexGrid grid;
    grid.SetRedraw(false);
    EXPECT_FALSE(grid.Redraw());
    EXPECT_TRUE(grid.SetTextMatrix(1, 1, "x"));
    grid.SetRedraw(true);
    EXPECT_TRUE(grid.Redraw());
}

TEST_F(GridTest, ColoursOfTheGrid) {
    FlexGrid grid;
    EXPECT_EQ(grid.ForeColorFixed(), platform::vbButtonText);
    EXPECT_TRUE(grid.SetForeColorFixed(platform::vbButtonShadow));
    EXPECT_EQ(grid.ForeColorFixed(), platform::vbButtonShadow);
    EXPECT_TRUE(grid.SetBackColor(0xC0FFFF));
    EXPECT_EQ(grid.BackColor(), 0xC0FFFF);
}

TEST_F(GridTest, ANewArrayElementCopiesTheTemplatesShapeNotItsContent) {
    // CopyFrom takes the template's row and column counts, fixed counts, widths and grid colours
    // but not its texts, whatever the element held before.
    FlexGrid tmpl("FG1"), element("FG1");
    tmpl.SetRows(2);
    tmpl.SetCols(1);
    tmpl.SetColWidth(0, 777);
    tmpl.SetForeColorFixed(platform::vbButtonShadow);
    tmpl.SetTextMatrix(1, 0, "1");
    element.SetRows(7);
    element.SetCols(5);
    element.CopyFrom(tmpl);
    EXPECT_EQ(element.Rows(), 2);
    EXPECT_EQ(element.Cols(), 1);
    EXPECT_EQ(element.FixedCols(), 1);
    EXPECT_EQ(element.ColWidth(0), 777);
    EXPECT_EQ(element.ForeColorFixed(), platform::vbButtonShadow);
    EXPECT_EQ(element.TextMatrix(1, 0), "");
}

// SetCol is called again from inside EnterCell. The nested move raises its own Enter, so both
// columns are recorded and the outer move ends on column 2.
TEST_F(GridTest, AHandlerMayMoveTheCellAgainInsideAnEvent) {
    // As the editor does when a hidden column is entered: it moves one column to the left.
    FlexGrid grid;
    MakeGrid(grid, 4, 4);
    grid.SetColWidth(3, 0);
    std::vector<int> entered;
    grid.EnterCell = [&] {
        entered.push_back(grid.Col());
        if (grid.ColWidth(grid.Col()) == 0) grid.SetCol(grid.Col() - 1);
    };
    grid.SetCol(3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(entered, (std::vector<int>{3, 2}));
}

} // namespace

// A table of n lines of a field (n × 315 twips) shows n whole rows, its caption row among them, and
// scrolls only when more rows than that are added; scrolled to its last row it leaves no empty space
// below that another row would fill.
TEST_F(GridTest, ATableShowsTheWholeRowsItsHeightHoldsAndScrollsOnlyWhenTheyDoNotFit) {
    // With lines rows, one caption and lines - 1 scrollable, the height holds every row, so any
    // TopRow clamps to 1. One added row lets TopRow reach only 2.
    for (int lines : {2, 3, 5, 10}) {
        SCOPED_TRACE(lines);
        FlexGrid grid;
        grid.SetWidth(6000);
        grid.SetHeight(lines * 315);
        MakeGrid(grid, lines, 3);
        grid.SetTopRow(lines - 1);
        EXPECT_EQ(grid.TopRow(), 1) << "every row fits, nothing scrolls";
        // Enter adds a row below the last: now one row too many.
        grid.SetRows(lines + 1);
        grid.SetTopRow(lines);
        EXPECT_EQ(grid.TopRow(), 2) << "one row scrolls out, the rest stay";
    }
}
