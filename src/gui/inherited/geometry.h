// Routines of the main editor for tables of point coordinates: the direction angle between two points,
// the angle of a segment's line, the centre of a set of points, the tests and scans that find where a
// contour of points ends inside a grid, and the walks over the document's coordinate tables that
// collect their named points and find the next free point number. Also the point and segment records
// that the drawing styles of the coordinate grids are kept in, and the program-wide lists of them.
//
// A point has a first coordinate X and a second coordinate Y; differences are always the second point
// less the first. π is 3.14159265358979 throughout. Grid cells are compared as texts, character for
// character; a cell is "empty or a dash" when it is "" or exactly "-". Row 0 of a grid holds the
// captions and column 0 the row numbers; a cell outside the grid cannot be read, and a step that needs
// one is left undone (a scan finds nothing there, a label row outside the grid adds no label).
#pragma once

#include "inherited/geometry_state.h"
#include <QString>
#include <array>
#include <vector>

namespace platform {
class FlexGrid;
}
namespace editor {
class Form1;
}

namespace inherited {

constexpr double kPi = 3.14159265358979;

// A table of point coordinates in the document: the section key (the Tag of its tabs), the key of its
// table field and the grid columns of X, Y and the point name.
struct CoordinateTable {
    QString SectionKey;
    QString TableKey;
    int ColumnX = 0;
    int ColumnY = 0;
    int ColumnName = 0;
};
// The coordinate tables of the program's documents: none. Kept as data so that tables can be named
// without changing the routines, which take the list as an argument.
const std::vector<CoordinateTable>& CoordinateTableList();

// Direction angle from (x0, y0) to (x2, y2) in radians, 0 <= angle < 2π, measured from growing X towards
// growing Y: straight ahead in X gives 0, in Y π / 2; two equal points give π / 2.
double ТангенсУгла(double x0, double y0, double x2, double y2);

// Angle of a segment's line in degrees, -90 to 90, the same for both directions but on the boundary: a
// segment in the direction of growing X gives -90, the other way 90; a segment along Y gives 0.
double SegmentLineAngle(const LineRecord& line);

// True when cells (1, c) and (Rows - 1, c) are equal for every c from 1 to lastColumn; false for a grid
// without data rows (one data row, or lastColumn < 1, gives true).
bool ContourIsClosed(const platform::FlexGrid& grid, int lastColumn);

// Points numbered from 1: point i is (a[0][i], a[1][i]); element 0 of each vector is not used.
using PointsArray = std::array<std::vector<double>, 2>;
// Centre of the bounding box of points 1 to kt, written into sx and sy; no point gives (0, 0). A point
// number beyond the array is skipped, so it adds nothing to the box.
void СерединаУчастка(const PointsArray& a, int kt, double& sx, double& sy);

// The first row after startRow whose X and Y cells are both empty or a dash ("Rows" when there is none),
// followed by "|" and the text in column 1 of the label row when that is neither empty nor a dash. The
// label row is the row before the break (the last row without one); with colX 2 it is startRow - 1, or
// row 1 when startRow is 1, whatever the scan finds.
QString NextContourBreak(const platform::FlexGrid& grid, int colX, int colY, int startRow);

// The row that closes the contour starting at startRow: the first later row that repeats its X and Y
// cells; without one the last row. With byKey the result starts at startRow and the contour also ends
// before the first row whose column 1 differs from the start row's or which is blank (every cell of
// columns 1 to 90 empty or a dash): the result is then the last row that kept the start key.
int ContourEndRow(const platform::FlexGrid& grid, int colX, int colY, int startRow, bool byKey);

// Collects the named points of the coordinate tables into Geometry().TablePoints, which keeps at least
// one record (with empty fields when nothing is found). Tables are read in every present section
// instance, in tab order; a row gives a point when its X, Y and name are neither empty nor a dash and its
// name holds more than a number (a purely numeric name counts only in the protocol's message section).
void ТочкиВТаблицахПрограммы(editor::Form1& form, const std::vector<CoordinateTable>& tables = CoordinateTableList());

// One more than the highest point number in the name columns of the coordinate tables (first present
// instance of each table only); a name "н" + number counts as that number; 1 when there are none.
int НомерТочкиБольш(editor::Form1& form, const std::vector<CoordinateTable>& tables = CoordinateTableList());

} // namespace inherited
