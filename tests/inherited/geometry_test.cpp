// The coordinate routines: angles, the centre of a set of points and the contour scans over grids.
#include "inherited/geometry.h"
#include "controls/grid/flexgrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace inherited;

namespace {

// A grid whose rows are given from row 0 (the captions) on; every row has as many cells as the widest.
std::unique_ptr<platform::FlexGrid> Grid(const std::vector<QStringList>& rows) {
    auto grid = std::make_unique<platform::FlexGrid>(QStringLiteral("FG"));
    qsizetype cols = 1;
    for (const auto& row : rows) cols = std::max(cols, row.size());
    grid->SetCols(static_cast<int>(cols));
    grid->SetRows(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid->SetTextMatrix(r, c, rows[r][c]);
    return grid;
}

const double kAtan1 = std::atan(1.0);

struct AngleCase {
    double x2, y2;
    double expected;
};

TEST(DirectionAngle, MeasuresFromGrowingXTowardsGrowingYInEveryQuadrant) {
    const AngleCase cases[] = {
        {1, 0, 0},
        {0, 1, kPi / 2},
        {-1, 0, kPi},
        {0, -1, 1.5 * kPi},
        {1, 1, kAtan1},
        {-1, 1, kPi - kAtan1},
        {-1, -1, kPi + kAtan1},
        {1, -1, 2 * kPi - kAtan1},
        {0, 0, kPi / 2}, // two equal points
        {3, -4, 2 * kPi - std::atan(4.0 / 3.0)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ТангенсУгла(0, 0, c.x2, c.y2), c.expected, 1e-12) << "to (" << c.x2 << ", " << c.y2 << ")";
    // The angle depends on the difference only.
    EXPECT_NEAR(ТангенсУгла(10, 20, 9, 19), kPi + kAtan1, 1e-12);
}

TEST(SegmentLineAngle, GivesTheSameAngleForBothDirectionsButOnTheXAxis) {
    const AngleCase cases[] = {
        {1, 0, -90}, {-1, 0, 90}, {0, 1, 0}, {0, -1, 0}, {1, 1, -45}, {-1, -1, -45}, {1, -1, 45}, {-1, 1, 45},
    };
    for (const auto& c : cases) {
        LineRecord line;
        line.X2 = c.x2;
        line.Y2 = c.y2;
        EXPECT_NEAR(SegmentLineAngle(line), c.expected, 1e-9) << "to (" << c.x2 << ", " << c.y2 << ")";
    }
}

TEST(CentreOfPoints, IsTheCentreOfTheBoundingBoxNotTheMean) {
    const PointsArray a = {std::vector<double>{0, 0, 10, 4}, std::vector<double>{0, 0, 2, 8}};
    double sx = 0, sy = 0;
    СерединаУчастка(a, 3, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 5);
    EXPECT_DOUBLE_EQ(sy, 4);
    СерединаУчастка(a, 0, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 0);
    EXPECT_DOUBLE_EQ(sy, 0);
}

TEST(CentreOfPoints, PointNumbersBeyondTheArrayAddNothing) {
    // The caller's values must not count as a point.
    const PointsArray a = {std::vector<double>{0, 2, 6}, std::vector<double>{0, 2, 4}};
    double sx = 100, sy = -100;
    СерединаУчастка(a, 5, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 4);
    EXPECT_DOUBLE_EQ(sy, 3);
    const PointsArray none = {std::vector<double>{}, std::vector<double>{}};
    sx = 50;
    sy = 50;
    СерединаУчастка(none, 2, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 0);
    EXPECT_DOUBLE_EQ(sy, 0);
    // A point whose second coordinate is missing is not read either.
    const PointsArray ragged = {std::vector<double>{0, 2, 6}, std::vector<double>{0, 2}};
    СерединаУчастка(ragged, 2, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 2);
    EXPECT_DOUBLE_EQ(sy, 2);
}

TEST(ContourIsClosed, ComparesTheFirstAndLastDataRows) {
    const QStringList caption{"№", "X", "Y"};
    struct Case {
        std::vector<QStringList> rows;
        int lastColumn;
        bool closed;
    };
    const Case cases[] = {
        {{caption}, 2, false},
        {{caption, {"1", "1", "2"}}, 2, true},
        {{caption, {"1", "1", "2"}, {"2", "3", "4"}, {"3", "1", "2"}}, 2, true},
        {{caption, {"1", "1", "2"}, {"2", "3", "4"}, {"3", "1", "2 "}}, 2, false},
        {{caption, {"1", "1", "2"}, {"2", "3", "4"}, {"3", "1", ""}}, 2, false},
        {{caption, {"1", "1", "2"}, {"2", "3", "4"}, {"3", "1", "5"}}, 1, true},
        {{caption, {"1", "1", "2"}, {"2", "3", "4"}}, 0, true},
        {{caption, {"1", "1", "2"}, {"2", "1", "2"}}, 9, true}, // columns beyond the grid are not compared
    };
    int i = 0;
    for (const auto& c : cases) EXPECT_EQ(ContourIsClosed(*Grid(c.rows), c.lastColumn), c.closed) << "case " << i++;
}

// Rows 1 to 8: a key in column 1, X and Y in columns 3 and 4.
std::vector<QStringList> ContourRows(const QString& labelOfRow5) {
    return {
        {"№", "Ключ", "Имя", "X", "Y"}, {"1", "1", "a", "10", "20"}, {"2", "2", "b", "11", "21"},
        {"3", "3", "c", "12", "22"},    {"4", "4", "d", "13", "23"}, {"5", labelOfRow5, "e", "14", "24"},
        {"6", "6", "", "-", ""},        {"7", "7", "g", "16", "26"}, {"8", "8", "h", "17", "27"},
    };
}

TEST(NextContourBreak, NamesTheBreakRowAndTheLabelOfTheRowBefore) {
    EXPECT_EQ(NextContourBreak(*Grid(ContourRows("12")), 3, 4, 1), QStringLiteral("6|12"));
    EXPECT_EQ(NextContourBreak(*Grid(ContourRows("-")), 3, 4, 1), QStringLiteral("6"));
    EXPECT_EQ(NextContourBreak(*Grid(ContourRows("")), 3, 4, 1), QStringLiteral("6"));
    // No break after the start: one past the last row, labelled by the last row.
    EXPECT_EQ(NextContourBreak(*Grid(ContourRows("12")), 3, 4, 6), QStringLiteral("9|8"));
    // A row where only one of X and Y is empty is no break.
    auto grid = Grid(ContourRows("12"));
    grid->SetTextMatrix(6, 3, QStringLiteral("15"));
    EXPECT_EQ(NextContourBreak(*grid, 3, 4, 1), QStringLiteral("9|8"));
}

TEST(NextContourBreak, WithXInColumnTwoTheLabelComesFromTheRowBeforeTheStart) {
    // Columns 2 and 3 hold X and Y here.
    const std::vector<QStringList> rows{
        {"№", "Метка", "X", "Y"}, {"1", "A", "1", "2"}, {"2", "B", "3", "4"},
        {"3", "C", "5", "6"},     {"4", "D", "", "-"},  {"5", "E", "7", "8"},
    };
    auto grid = Grid(rows);
    EXPECT_EQ(NextContourBreak(*grid, 2, 3, 3), QStringLiteral("4|B"));
    EXPECT_EQ(NextContourBreak(*grid, 2, 3, 1), QStringLiteral("4|A"));
    EXPECT_EQ(NextContourBreak(*grid, 2, 3, 4), QStringLiteral("6|C"));
}

TEST(NextContourBreak, AGridWithoutDataRowsIsLabelledByItsCaption) {
    EXPECT_EQ(NextContourBreak(*Grid({{"№", "Ключ", "X", "Y"}}), 3, 4, 1), QStringLiteral("1|Ключ"));
    EXPECT_EQ(NextContourBreak(*Grid({{"№", "-", "X", "Y"}}), 3, 4, 1), QStringLiteral("1"));
    // With X in column 2 the label row is row 1, which such a grid does not have.
    EXPECT_EQ(NextContourBreak(*Grid({{"№", "Ключ", "X", "Y"}}), 2, 3, 1), QStringLiteral("1"));
}

TEST(ContourEndRow, FindsTheRowThatRepeatsTheStartPoint) {
    auto grid = Grid(ContourRows("5"));
    EXPECT_EQ(ContourEndRow(*grid, 3, 4, 2, false), 8); // never closes: the last row
    grid->SetTextMatrix(5, 3, QStringLiteral("11"));
    grid->SetTextMatrix(5, 4, QStringLiteral("21"));
    EXPECT_EQ(ContourEndRow(*grid, 3, 4, 2, false), 5);
    // Only X repeated is not enough.
    grid->SetTextMatrix(5, 4, QStringLiteral("21.0"));
    EXPECT_EQ(ContourEndRow(*grid, 3, 4, 2, false), 8);
    EXPECT_EQ(ContourEndRow(*Grid({{"№", "K", "X", "Y"}}), 2, 3, 1, false), 0);
}

TEST(ContourEndRow, ByKeyStopsAtAnotherKeyOrABlankRow) {
    // Rows 2 to 5 of one contour key "K"; row 5 would close the contour started at row 2.
    std::vector<QStringList> rows{
        {"№", "Ключ", "X", "Y"}, {"1", "J", "0", "0"}, {"2", "K", "1", "2"},
        {"3", "K", "3", "4"},    {"4", "K", "5", "6"}, {"5", "K", "1", "2"},
    };
    EXPECT_EQ(ContourEndRow(*Grid(rows), 2, 3, 2, true), 5);
    rows[4][1] = QStringLiteral("L");
    EXPECT_EQ(ContourEndRow(*Grid(rows), 2, 3, 2, true), 3);
    // A blank row ends the contour even when its key cell equals the start row's.
    rows[4] = QStringList{"4", "-", "", "-"};
    rows[2][1] = QStringLiteral("-");
    rows[3][1] = QStringLiteral("-");
    EXPECT_EQ(ContourEndRow(*Grid(rows), 2, 3, 2, true), 3);
    // A contour of one row.
    EXPECT_EQ(ContourEndRow(*Grid(rows), 2, 3, 5, true), 5);
}

} // namespace
