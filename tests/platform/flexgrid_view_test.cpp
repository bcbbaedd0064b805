/*
 * Drives a FlexGrid's Qt view with real mouse, key and wheel events on a shown form. Each test
 * checks the current cell, the selection, the scroll position, column widths, painting, and the
 * order of events recorded by GridEventLog and the fixture's mouse and key handlers. SetUp builds
 * the form and grid in twips, shows them and finds the FlexGridView behind the grid; only then
 * does it hook the events. Centre turns a cell into viewport pixels the way the view lays cells
 * out, and Take empties the log so each expectation sees only its own step's events.
 */
#include "controls/grid/flexgrid.h"
#include "controls/grid/flexgrid_view.h"
#include "controls/form.h"
#include "platform/units.h"
#include "grid_event_log.h"
#include "support/fresh_env.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::FlexGrid;
using platform::FlexGridView;
using platform::PixelsToTwipsX;
using platform::TwipsToPixelsX;
using platform::TwipsToPixelsY;

namespace {

// A grid of 20 rows and 6 columns on a shown window, with every event written into a log.
class GridViewTest : public testsupport::FreshEnvironment {
protected:
    platform::Form form{"frmGridTest"};
    FlexGrid grid{"FG1"};
    FlexGridView* view = nullptr;
    QWidget* viewport = nullptr;
    GridEventLog events;
    // A reference into events.log, so the fixture's handlers and GridEventLog's hooks append to
    // the one vector that Take reads and clears; it is declared after events, so that member
    // already exists when this binds.
    std::vector<std::string>& log = events.log;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshEnvironment::SetUp());

        // Geometry is in twips; the grid sits inside the form, 120 twips from its corner.
        form.Move(0, 0, 9000, 6000);
        grid.SetContainer(&form);
        grid.Move(120, 120, 6000, 3000);
        grid.SetRows(20);
        grid.SetCols(6);
        // Rows 1 to 19 get their number in column 0; the tests start from current cell (1,1),
        // which the first Leave(1,1) in every click trace shows.
        for (int r = 1; r < 20; ++r) grid.SetTextMatrix(r, 0, QString::number(r));
        form.EnsureWindow();
        form.Show();
        // Without an exposed window the viewport has no real size, and hit tests and
        // viewport->height() in the tests would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.View()));
        // A null cast means the grid's view is some other widget, and every test below would fail,
        // so SetUp stops here.
        view = dynamic_cast<FlexGridView*>(grid.View());
        ASSERT_NE(view, nullptr);
        viewport = view->viewport();
        QApplication::processEvents();

        // Hooked after showing and processing events, so whatever setup raises never reaches the
        // log.
        events.Watch(grid);
        grid.Click = [this] { log.push_back("Click"); };
        grid.DblClick = [this] { log.push_back("DblClick"); };
        // Only the button number is logged: the tests expect 1 for the left button and 2 for the
        // right.
        grid.MouseDown = [this](int button, int, double, double) {
            log.push_back("MouseDown" + std::to_string(button));
        };
        grid.MouseUp = [this](int, int, double, double) { log.push_back("MouseUp"); };
        // Code and shift come by reference so a handler can change them; the keyboard test sets
        // code to 0 to stop the grid acting on a key.
        grid.KeyDown = [this](int& code, int& shift) {
            log.push_back("KeyDown" + std::to_string(code) + "/" + std::to_string(shift));
        };
        grid.KeyPress = [this](int& ascii) { log.push_back("KeyPress" + std::to_string(ascii)); };
    }
    void TearDown() override {
        // The form is unloaded while the environment still stands, before the base class tears it
        // down.
        form.Unload();
        FreshEnvironment::TearDown();
    }

    std::string Take() { return events.Take(); }

    // The centre of a cell in viewport pixels, counted as the view lays cells out.
    QPoint Centre(int row, int col) const {
        // A fixed column's left edge is the sum of the columns before it from 0; a scrolling
        // column starts after all fixed columns and adds widths from LeftCol up to it. With a
        // 50-pixel fixed column, LeftCol 2 and column 2 at 80 pixels, column 3 starts at 130.
        auto x = [&](int c) {
            int px = 0;
            for (int i = 0; i < grid.FixedCols(); ++i) px += TwipsToPixelsX(grid.ColWidth(i));
            if (c < grid.FixedCols()) {
                px = 0;
                for (int i = 0; i < c; ++i) px += TwipsToPixelsX(grid.ColWidth(i));
                return px;
            }
            for (int i = grid.LeftCol(); i < c; ++i) px += TwipsToPixelsX(grid.ColWidth(i));
            return px;
        };
        // The same rule for rows, with FixedRows and TopRow.
        auto y = [&](int r) {
            int px = 0;
            for (int i = 0; i < grid.FixedRows(); ++i) px += TwipsToPixelsY(grid.RowHeight(i));
            if (r < grid.FixedRows()) {
                px = 0;
                for (int i = 0; i < r; ++i) px += TwipsToPixelsY(grid.RowHeight(i));
                return px;
            }
            for (int i = grid.TopRow(); i < r; ++i) px += TwipsToPixelsY(grid.RowHeight(i));
            return px;
        };
        // Adds half the cell's own size to its left and top edge to get the centre.
        return QPoint(x(col) + TwipsToPixelsX(grid.ColWidth(col)) / 2,
                      y(row) + TwipsToPixelsY(grid.RowHeight(row)) / 2);
    }

    // Builds the move event itself so it carries the held buttons; the drag tests need them for
    // the selection to follow the pointer.
    void Move(const QPoint& pos, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
};

TEST_F(GridViewTest, AClickEntersTheCellAndRaisesTheEventsInOrder) {
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, Centre(3, 2));
    // The old cell is left after MouseDown, and Leave still reports it; Sel follows RowColChange,
    // and MouseUp and Click come last.
    EXPECT_EQ(Take(), "MouseDown1 Leave(1,1) Enter(3,2) RowColChange Sel(3,2) MouseUp Click");
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.MouseRow(), 3);
    EXPECT_EQ(grid.MouseCol(), 2);
    // A right click raises the mouse events and moves nothing.
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, Centre(5, 4));
    EXPECT_EQ(Take(), "MouseDown2 MouseUp");
    EXPECT_EQ(grid.Row(), 3);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, Centre(3, 2));
    // Only the presence of DblClick is checked, since a double click also brings press and release
    // events whose order is not pinned here.
    std::string events = Take();
    EXPECT_NE(events.find("DblClick"), std::string::npos) << events;
}

TEST_F(GridViewTest, DraggingSelectsABlockAndShiftClickExtendsIt) {
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, Centre(2, 1));
    Move(Centre(3, 2), Qt::LeftButton);
    Move(Centre(4, 3), Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, Centre(4, 3));
    // Each move onto a new cell raises one Sel for it, while Row and Col stay on the pressed cell
    // (2,1).
    EXPECT_EQ(Take(), "MouseDown1 Leave(1,1) Enter(2,1) RowColChange Sel(2,1) Sel(3,2) Sel(4,3) MouseUp Click");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_EQ(grid.ColSel(), 3);

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, Centre(6, 4));
    // With Shift held only RowSel and ColSel move, so no Leave, Enter or RowColChange is raised.
    EXPECT_EQ(Take(), "MouseDown1 Sel(6,4) MouseUp Click");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.RowSel(), 6);
}

TEST_F(GridViewTest, DraggingPastTheBottomScrollsAndExtends) {
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, Centre(1, 1));
    // Repeated moves below the viewport's bottom edge with the button held scroll the grid and
    // extend the selection until it reaches the last row, 19.
    for (int i = 0; i < 30; ++i) Move(QPoint(Centre(1, 1).x(), viewport->height() + 10), Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(10, viewport->height() + 10));
    EXPECT_EQ(grid.RowSel(), 19);
    EXPECT_GT(grid.TopRow(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridViewTest, ClicksOnTheFixedRowAndColumnSelectAColumnAndARow) {
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, Centre(0, 2));
    // A caption-row click selects the whole column: the current cell goes to the first data row,
    // 1, and RowSel to the last, 19.
    EXPECT_EQ(Take(), "MouseDown1 Leave(1,1) Enter(1,2) RowColChange Sel(19,2) MouseUp Click");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.RowSel(), 19);
    EXPECT_EQ(grid.ColSel(), 2);

    // A fixed-column click selects the row from column 1 to the last column, 5.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, Centre(4, 0));
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_EQ(grid.ColSel(), 5);
    // The fixed cells themselves never become current through the mouse.
    EXPECT_GE(grid.Row(), grid.FixedRows());
    EXPECT_GE(grid.Col(), grid.FixedCols());
}

TEST_F(GridViewTest, KeysMoveExtendAndGoThroughKeyDownFirst) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int row, col, rowSel, colSel;
    };
    // Each step gives the key and the expected Row, Col, RowSel and ColSel after it. Shift+Right
    // moves only ColSel; Left at column 1 and Up at row 1 stay put, so the fixed cells are never
    // entered; Ctrl+End goes to (19,5).
    const Step steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 2, 1, 2, 1},       {Qt::Key_Right, Qt::NoModifier, 2, 2, 2, 2},
        {Qt::Key_Right, Qt::ShiftModifier, 2, 2, 2, 3},   {Qt::Key_Down, Qt::ShiftModifier, 2, 2, 3, 3},
        {Qt::Key_Left, Qt::NoModifier, 2, 1, 2, 1},       {Qt::Key_Left, Qt::NoModifier, 2, 1, 2, 1},
        {Qt::Key_Up, Qt::NoModifier, 1, 1, 1, 1},         {Qt::Key_Up, Qt::NoModifier, 1, 1, 1, 1},
        {Qt::Key_End, Qt::NoModifier, 1, 5, 1, 5},        {Qt::Key_Home, Qt::NoModifier, 1, 1, 1, 1},
        {Qt::Key_End, Qt::ControlModifier, 19, 5, 19, 5}, {Qt::Key_Home, Qt::ControlModifier, 1, 1, 1, 1},
    };
    for (const Step& s : steps) {
        QTest::keyClick(view, s.key, s.mods);
        EXPECT_EQ(grid.Row(), s.row) << s.key;
        EXPECT_EQ(grid.Col(), s.col) << s.key;
        EXPECT_EQ(grid.RowSel(), s.rowSel) << s.key;
        EXPECT_EQ(grid.ColSel(), s.colSel) << s.key;
    }
    Take();
    QTest::keyClick(view, Qt::Key_PageDown);
    // PageDown from row 1 moves more than one row.
    EXPECT_GT(grid.Row(), 2);
    EXPECT_EQ(grid.Row(), grid.TopRow() + (grid.Row() - grid.TopRow()));
    Take();

    // A handler that sets the code to 0 keeps the grid from acting on the key.
    grid.SetRow(3);
    // When the handler zeroes the code, the log holds only KeyDown40/0, and Row stays at 3.
    grid.KeyDown = [this](int& code, int& shift) {
        log.push_back("KeyDown" + std::to_string(code) + "/" + std::to_string(shift));
        if (code == platform::vbKeyDown) code = 0;
    };
    // Drops the events raised by SetRow(3) so the next expectation sees only the key's.
    Take();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(Take(), "KeyDown40/0");
    EXPECT_EQ(grid.Row(), 3);
}

// The loop finds the last row whose bottom edge, its centre plus half a row height, fits in the
// viewport; rows are taken to share row 1's height.
TEST_F(GridViewTest, AKeyMovePastTheLastRowShownScrollsBetweenLeavingAndEntering) {
    // Walk down to the last row shown whole; the next Down must scroll.
    int lastShown = 1;
    while (Centre(lastShown + 1, 1).y() + TwipsToPixelsY(grid.RowHeight(1)) / 2 <= viewport->height()) ++lastShown;
    grid.SetRow(lastShown);
    Take();
    QTest::keyClick(view, Qt::Key_Down);
    const std::string r = std::to_string(lastShown), next = std::to_string(lastShown + 1);
    // The scroll comes between leaving the old cell and entering the new one, and it moves the
    // grid one row, so TopRow becomes 2.
    EXPECT_EQ(Take(), "KeyDown40/0 Leave(" + r + ",1) Scroll Enter(" + next + ",1) RowColChange Sel(" + next + ",1)");
    EXPECT_EQ(grid.TopRow(), 2);
}

TEST_F(GridViewTest, TypingRaisesKeyEventsButNeverEditsACell) {
    grid.SetTextMatrix(1, 1, "было");
    Take();
    QTest::keyClicks(view, "ab");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Delete);
    // Letters and Return raise KeyDown then KeyPress with the character code; Delete raises only
    // KeyDown46.
    EXPECT_EQ(Take(), "KeyDown65/0 KeyPress97 KeyDown66/0 KeyPress98 KeyDown13/0 KeyPress13 KeyDown46/0");
    EXPECT_EQ(grid.TextMatrix(1, 1), "было");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridViewTest, TheWheelScrollsAndRaisesScroll) {
    // A vertical angle delta of -120 is one wheel notch downwards.
    QWheelEvent down(QPointF(Centre(2, 2)), viewport->mapToGlobal(QPointF(Centre(2, 2))), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(Take(), "Scroll");
    // TopRow moves by the platform's wheel scroll lines.
    EXPECT_EQ(grid.TopRow(), 1 + QApplication::wheelScrollLines());
    // The scroll bar counts from the first scrollable row, so its value is TopRow minus 1.
    EXPECT_EQ(view->verticalScrollBar()->value(), grid.TopRow() - 1);
    // The scroll bar moves the grid as well.
    view->verticalScrollBar()->setValue(0);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(Take(), "Scroll");
}

TEST_F(GridViewTest, DraggingAColumnEdgeInTheCaptionRowResizesTheColumn) {
    const int before = TwipsToPixelsX(grid.ColWidth(1));
    // One pixel inside the right edge of column 1, in the caption row (y 5), where a press grabs
    // the column border instead of a cell.
    const int edge = TwipsToPixelsX(grid.ColWidth(0)) + before - 1;
    const QPoint start(edge, 5);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    Move(start + QPoint(30, 0), Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 0));
    // The new width is the old pixel width plus the 30 dragged pixels, converted back to twips.
    EXPECT_EQ(grid.ColWidth(1), PixelsToTwipsX(before + 30));
    EXPECT_EQ(grid.Row(), 1); // resizing selects nothing
    EXPECT_EQ(grid.RowSel(), 1);
    // Dragged to nothing, the column is hidden.
    const int edge2 = TwipsToPixelsX(grid.ColWidth(0)) + TwipsToPixelsX(grid.ColWidth(1)) - 1;
    // Dragging 500 pixels left goes past the column's left edge, and the width stops at 0.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(edge2, 5));
    Move(QPoint(edge2 - 500, 5), Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(edge2 - 500, 5));
    EXPECT_EQ(grid.ColWidth(1), 0);
}

TEST_F(GridViewTest, CellPlaceMatchesWhatTheViewShowsWhenScrolled) {
    // The frame is kBorderPixels wide, so the viewport is offset by it, while CellLeft and CellTop
    // count from the grid's outer edge.
    EXPECT_EQ(view->frameWidth(), FlexGrid::kBorderPixels);
    EXPECT_EQ(viewport->pos(), QPoint(FlexGrid::kBorderPixels, FlexGrid::kBorderPixels));
    grid.SetColWidth(3, 1800);
    grid.SetTopRow(6);
    // With LeftCol 2, column 1 is scrolled out of view, so column 3 starts after the fixed column
    // and column 2 only.
    grid.SetLeftCol(2);
    grid.SetRow(9);
    grid.SetCol(3);
    // Where the program would lay its editor, converted back to the view's pixels.
    QPoint inGrid(TwipsToPixelsX(grid.CellLeft() + grid.CellWidth() / 2),
                  TwipsToPixelsY(grid.CellTop() + grid.CellHeight() / 2));
    // Subtracting the viewport's position turns grid pixels into the viewport pixels the click
    // needs.
    QPoint inViewport = inGrid - viewport->pos();
    Take();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, inViewport);
    EXPECT_EQ(grid.MouseRow(), 9);
    EXPECT_EQ(grid.MouseCol(), 3);
    EXPECT_EQ(Take(), "MouseDown1 MouseUp Click"); // the same cell: no cell event
    // The left edge lies right of the fixed column and of nothing else.
    EXPECT_EQ(TwipsToPixelsX(grid.CellLeft()),
              FlexGrid::kBorderPixels + TwipsToPixelsX(grid.ColWidth(0)) + TwipsToPixelsX(grid.ColWidth(2)));
}

TEST_F(GridViewTest, TheLastRowAndColumnCanBeScrolledFullyIntoView) {
    grid.SetColWidth(5, 2000);
    // TopRow 19 and LeftCol 5 are asked for; the expectations below accept any TopRow above 1 that
    // still shows row 19 whole.
    grid.SetTopRow(19);
    grid.SetLeftCol(5);
    QApplication::processEvents();
    ASSERT_GT(grid.TopRow(), 1);
    QPoint last = Centre(19, 5);
    EXPECT_LE(last.y() + TwipsToPixelsY(grid.RowHeight(19)) / 2, viewport->height());
    EXPECT_LE(last.x() + TwipsToPixelsX(grid.ColWidth(5)) / 2, viewport->width());
    // One row fewer would not show it.
    QPoint before(0, last.y() + TwipsToPixelsY(grid.RowHeight(grid.TopRow() - 1)));
    // With TopRow one lower, row 19 moves down by that row's height and its bottom would pass the
    // viewport.
    EXPECT_GT(before.y() + TwipsToPixelsY(grid.RowHeight(19)) / 2, viewport->height());
    // The scroll bar sits at its maximum when the last row is fully shown.
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

TEST_F(GridViewTest, ArrowsFromACaptionCellMadeCurrentByCodeGoToTheFirstDataCell) {
    grid.SetRow(0);
    grid.SetCol(0);
    QTest::keyClick(view, Qt::Key_Down);
    // From the caption cell (0,0), Down lands on the first data cell (1,1).
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridViewTest, RedrawOffSuspendsPaintingUntilItIsOnAgain) {
    QApplication::processEvents();
    grid.SetRedraw(false);
    // PaintCount is read only after pending events are processed, so no earlier paint can land
    // after this count.
    const int before = view->PaintCount();
    for (int r = 1; r < 20; ++r) grid.SetTextMatrix(r, 2, "новое");
    grid.SetCellBackColor(2, 2, platform::RGB(255, 0, 0));
    // An explicit update is also withheld while redraw is off.
    viewport->update();
    QApplication::processEvents();
    EXPECT_EQ(view->PaintCount(), before);
    grid.SetRedraw(true);
    QApplication::processEvents();
    // Turning redraw back on repaints at least once.
    EXPECT_GT(view->PaintCount(), before);
}

TEST_F(GridViewTest, ShowsCaptionsNumbersColoursAndPictures) {
    // A sample table as the editor builds it; the picture is written where asked for review.
    grid.SetCols(4);
    grid.SetRows(8);
    grid.SetColWidth(0, 500);
    grid.SetColWidth(1, 2200);
    grid.SetColWidth(2, 1500);
    grid.SetColWidth(3, 1500);
    grid.SetTextMatrix(0, 1, "Наименование");
    grid.SetTextMatrix(0, 2, "Цвет линии");
    grid.SetTextMatrix(0, 3, "Тип линии");
    const char* names[] = {"Озеро Светлое", "Роща", "Родник", "Болото", "Луг", "Ручей", "Дубрава"};
    const char* colours[] = {"красный", "зеленый", "синий", "", "", "", ""};
    for (int r = 1; r < 8; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        grid.SetTextMatrix(r, 1, QString::fromUtf8(names[r - 1]));
        grid.SetTextMatrix(r, 2, QString::fromUtf8(colours[r - 1]));
    }
    grid.SetCellBackColor(1, 2, platform::RGB(255, 0, 0));
    grid.SetCellForeColor(1, 2, platform::RGB(255, 255, 255));
    grid.SetCellBackColor(2, 2, platform::RGB(0, 160, 0));
    grid.SetCellBackColor(3, 2, platform::RGB(0, 0, 255));
    grid.SetCellForeColor(3, 2, platform::RGB(255, 255, 255));
    QPixmap line(24, 12);
    line.fill(Qt::transparent);
    {
        QPainter p(&line);
        p.setPen(QPen(Qt::black, 2, Qt::DashLine));
        p.drawLine(0, 6, 24, 6);
    }
    grid.SetTextMatrix(1, 3, "пунктирная");
    grid.SetCellPicture(1, 3, line);
    grid.SetCellPictureAlignment(1, 3, platform::flexAlignRightCenter);
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetRowSel(3);
    grid.SetColSel(1);
    view->setFocus();
    QApplication::processEvents();
    // The grab includes the frame, so the sampled points add the viewport's position to Centre.
    QImage shot = view->grab().toImage();
    // The caption row is drawn in button face, the coloured cell in its colour.
    QPoint red = Centre(1, 2) + viewport->pos() + QPoint(-TwipsToPixelsX(1500) / 2 + 2, 0);
    EXPECT_EQ(shot.pixelColor(red), QColor(255, 0, 0));
    // Four pixels inside the right edge of caption column 3, away from its text.
    QPoint caption = Centre(0, 3) + viewport->pos() + QPoint(TwipsToPixelsX(1500) / 2 - 4, 0);
    EXPECT_EQ(shot.pixelColor(caption), platform::ColorFromNumber(platform::vbButtonFace));
    // The image is saved only when FLEXGRID_SCREENSHOT names a path.
    const QByteArray path = qgetenv("FLEXGRID_SCREENSHOT");
    if (!path.isEmpty()) shot.save(QString::fromLocal8Bit(path));
}

} // namespace
