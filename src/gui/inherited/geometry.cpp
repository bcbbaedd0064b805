/*
 * Implements the coordinate-table routines over grids read through CellText, which turns any cell
 * outside the grid into no value, so every scan and comparison skips it instead of failing. Both
 * angle routines share DirectionAngle, which places the arctangent of the slope in its quadrant.
 * The contour scans walk rows from startRow + 1 to the last row and compare cell texts. The table
 * walks reach grids through PresentTableGrids, which maps each tab of a table's section to its
 * instance and grid. They then fill or read the shared Geometry() state.
 */
#include "inherited/geometry.h"

#include "document/instance_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "controls/grid/flexgrid.h"
#include "startup/grid_helpers.h"
#include "startup/protocol.h"
#include "startup/text_routines.h"

#include <cmath>
#include <optional>

namespace inherited {

namespace {

// The text of a cell, or no value for a cell outside the grid.
std::optional<QString> CellText(const platform::FlexGrid& grid, int row, int col) {
    // Negative indexes are refused here too, so callers may pass startRow - 1 or i - 1 without
    // checking them first.
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return std::nullopt;
    return grid.TextMatrix(row, col);
}

bool EmptyOrDash(const QString& text) {
    return text.isEmpty() || text == QLatin1String("-");
}

// A readable cell that is empty or a dash.
bool CellEmptyOrDash(const platform::FlexGrid& grid, int row, int col) {
    const auto text = CellText(grid, row, col);
    return text && EmptyOrDash(*text);
}

// Two readable cells with equal texts.
bool CellsEqual(const platform::FlexGrid& grid, int row1, int col1, int row2, int col2) {
    const auto a = CellText(grid, row1, col1);
    const auto b = CellText(grid, row2, col2);
    return a && b && *a == *b;
}

// Steps 1 to 4 of the direction angle.
double DirectionAngle(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // A vertical step is caught before dy / dx could divide by zero. fabs gives the reference
    // angle 0 to π/2, and the branches move it into its quadrant. Example: (0,0) to (-1,-1) gives
    // atan(1) = π/4, and the second branch makes it 5π/4. Equal X with falling Y gives π + π/2 =
    // 3π/2.
    double a = x1 == x2 ? kPi / 2 : std::fabs(std::atan(dy / dx));
    if (dx < 0 && dy >= 0)
        a = kPi - a;
    else if (dx <= 0 && dy < 0)
        a = kPi + a;
    else if (dx > 0 && dy < 0)
        a = 2 * kPi - a;
    return a;
}

// The grid of a table field in a section instance, or null.
platform::FlexGrid* TableGrid(editor::Form1& form, const QString& tableKey, int instance) {
    const int row = editor::НомерЗакладки(tableKey);
    // A key that names no field gives a negative row, so no element is looked up.
    if (row < 0) return nullptr;
    return dynamic_cast<platform::FlexGrid*>(form.Элемент(editor::ElementIdOf(instance, row), 0));
}

// The grids of a coordinate table, one for each tab of its section whose instance is present, in tab
// order. A tab whose grid cannot be found gives a null entry.
std::vector<platform::FlexGrid*> PresentTableGrids(editor::Form1& form, const CoordinateTable& table) {
    std::vector<platform::FlexGrid*> grids;
    for (int t = 1; t <= form.TS1.Count(); ++t) {
        const platform::Tab* tab = form.TS1.Item(t);
        if (!tab || tab->Tag != table.SectionKey) continue;
        const int section = editor::НомерРаздела(tab->Tag);
        // The instance number is read from the digits of the tab caption; a caption without digits
        // counts as instance 1.
        int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
        if (instance == 0) instance = 1;
        if (!document::Instances().Present(instance, section)) continue;
        grids.push_back(TableGrid(form, table.TableKey, instance));
    }
    return grids;
}

// The highest point number that still leaves room for the next one in a Long.
constexpr double kLargestPointNumber = 2147483646.0;

// The numeric value of a coordinate text: its leading number, "," read as ".".
double CoordinateValue(QString text) {
    // Replacing the comma lets "12,5" read as 12.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return startup::LeadingNumber(text);
}

} // namespace

const std::vector<CoordinateTable>& CoordinateTableList() {
    // Built once, empty, and returned by reference for the life of the program.
    static const std::vector<CoordinateTable> tables;
    return tables;
}

double ТангенсУгла(double x0, double y0, double x2, double y2) {
    return DirectionAngle(x0, y0, x2, y2);
}

double SegmentLineAngle(const LineRecord& line) {
    double a = DirectionAngle(line.X1, line.Y1, line.X2, line.Y2);
    a -= kPi / 2;
    // After the shift the angle lies in -π/2 to 3π/2, and the middle half is folded down by π.
    // Growing X: 0 → -π/2 → -90. The reverse: π → π/2, which is not above π/2, so it stays 90.
    // Falling Y: 3π/2 → π → 0.
    if (a > kPi / 2 && a < 1.5 * kPi) a -= kPi;
    return a / kPi * 180;
}

bool ContourIsClosed(const platform::FlexGrid& grid, int lastColumn) {
    const int rows = grid.Rows();
    // Row 0 holds captions, so one row means no data.
    if (rows <= 1) return false;
    for (int c = 1; c <= lastColumn; ++c) {
        const auto first = CellText(grid, 1, c);
        const auto last = CellText(grid, rows - 1, c);
        if (first && last && *first != *last) return false;
    }
    return true;
}

void СерединаУчастка(const PointsArray& a, int kt, double& sx, double& sy) {
    // Each bound starts beyond any coordinate, so the first point replaces it. With no point, maxX
    // + minX = -1e15 + 1e15 = 0, which gives the centre (0, 0).
    double maxX = -1e15, maxY = -1e15, minX = 1e15, minY = 1e15;
    // This is the highest index that both vectors hold; kt is capped to it.
    const int readable = static_cast<int>(std::min(a[0].size(), a[1].size())) - 1;
    for (int i = 1; i <= std::min(kt, readable); ++i) {
        const double x = a[0][i];
        const double y = a[1][i];
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    sx = (maxX + minX) / 2;
    sy = (maxY + minY) / 2;
}

QString NextContourBreak(const platform::FlexGrid& grid, int colX, int colY, int startRow) {
    const int rows = grid.Rows();
    // Rows means no break was found. The label defaults to the last row.
    int result = rows;
    int labelRow = rows - 1;
    if (colX == 2) labelRow = startRow == 1 ? 1 : startRow - 1;
    if (rows > 1) {
        for (int i = startRow + 1; i <= rows - 1; ++i) {
            if (CellEmptyOrDash(grid, i, colX) && CellEmptyOrDash(grid, i, colY)) {
                result = i;
                // The i - 1 > 0 test keeps the label off caption row 0 when startRow is 0.
                if (colX != 2 && i - 1 > 0) labelRow = i - 1;
                break;
            }
        }
    }
    QString text = QString::number(result);
    const auto label = CellText(grid, labelRow, 1);
    if (label && !EmptyOrDash(*label)) text += QLatin1Char('|') + *label;
    return text;
}

int ContourEndRow(const platform::FlexGrid& grid, int colX, int colY, int startRow, bool byKey) {
    const int rows = grid.Rows();
    int result = byKey ? startRow : rows - 1;
    if (rows <= 1) return result;
    for (int i = startRow + 1; i <= rows - 1; ++i) {
        if (byKey) {
            // The key test comes before the repeat test. A changed key or a blank row therefore
            // stops the scan with result still on the previous row.
            if (!CellsEqual(grid, i, 1, startRow, 1) || startup::GridRowIsBlank(&grid, i, false, false, 90)) break;
            result = i;
        }
        // A repeated X and Y ends the scan in both modes.
        if (CellsEqual(grid, i, colX, startRow, colX) && CellsEqual(grid, i, colY, startRow, colY)) {
            result = i;
            break;
        }
    }
    return result;
}

void ТочкиВТаблицахПрограммы(editor::Form1& form, const std::vector<CoordinateTable>& tables) {
    auto& points = Geometry().TablePoints;
    // The list is reset to one empty record. The first point found fills that record in place
    // (filled is still false), and each later point appends a new one.
    points.assign(1, PointRecord{});
    bool filled = false;
    const QString messageSection = startup::Protocol().MessageSection;
    for (const CoordinateTable& table : tables) {
        for (platform::FlexGrid* grid : PresentTableGrids(form, table)) {
            if (!grid || startup::GridIsEmpty(*grid)) continue;
            for (int r = 1; r < grid->Rows(); ++r) {
                QString x = CellText(*grid, r, table.ColumnX).value_or(QString());
                QString y = CellText(*grid, r, table.ColumnY).value_or(QString());
                QString name = CellText(*grid, r, table.ColumnName).value_or(QString());
                startup::CleanText(x, false);
                startup::CleanText(y, false);
                startup::CleanText(name, false);
                if (EmptyOrDash(x) || EmptyOrDash(y) || EmptyOrDash(name)) continue;
                if (startup::NumericFilter(name, 1).isEmpty() && table.SectionKey != messageSection) continue;
                if (filled) points.emplace_back();
                filled = true;
                PointRecord& point = points.back();
                point.X = CoordinateValue(x);
                point.Y = CoordinateValue(y);
                point.Name = name;
            }
        }
    }
}

int НомерТочкиБольш(editor::Form1& form, const std::vector<CoordinateTable>& tables) {
    double m = 0;
    for (const CoordinateTable& table : tables) {
        const auto grids = PresentTableGrids(form, table);
        // Only the first present instance is read; a null first grid skips the table.
        if (grids.empty() || !grids.front()) continue;
        const platform::FlexGrid& grid = *grids.front();
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString t = CellText(grid, r, table.ColumnName).value_or(QString());
            if (t.isEmpty()) continue;
            double number = startup::LeadingNumber(t);
            // A name such as "н12" has no leading number, so LeadingNumber gives 0, and the text
            // after its first letter is read instead, giving 12.
            if (t.left(1).toUpper() == QStringLiteral("Н") && number == 0) number = startup::LeadingNumber(t.mid(1));
            // The number is rounded to the nearest whole before it is compared, so "7.6" counts as
            // 8.
            number = std::nearbyint(number);
            if (number > kLargestPointNumber) continue; // no Long holds it
            if (m < number) m = number;
        }
    }
    // m never exceeds 2147483646, so m + 1 fits an int. With names "н12" and "7" the result is 13;
    // with no numbers it is 1.
    return static_cast<int>(m) + 1;
}

} // namespace inherited
