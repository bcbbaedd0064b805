// Routines of the main editor over the style columns and the shape of table grids, and the coordinate
// limits of a table of a desktop mapping program.
//
// ApplyStyleTables paints the program-wide point and segment styles (Geometry().PointStyles and
// LineStyles) into the style columns of the grids of section instance Geometry().StyleInstance:
//   point:   5 point mark, 6 mark colour, 7 line type, 8 line colour, 9 "+" for PlusFlag2, 10 "+" for PlusFlag
//   segment: 3 line type, 4 line colour, 5 "+" for PlusFlag
// A name cell shows the name and, right-aligned, the picture that the picture combo of its kind gives the
// name (point marks, line types, colours); a colour cell is painted in its colour (black as 1) with a text
// colour that stays readable on it. Only records whose Apply is set are painted; a record whose field key
// names no field, or whose grid or row cannot be found, paints nothing.
//
// TrimTableColumns drops the last column of the tables "ИДДокументы" (22 columns), "ИДГеоОснова" (7) and
// "ИДСистемыКоординат" (3) when a table has exactly that many columns.
//
// GetCoordLimit asks a mapping program for one coordinate limit of one of its tables. There is no such
// program on this platform: the stand-in answers "not available", which the caller sees as no value.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace editor {
class Form1;
}

namespace inherited {

void ApplyStyleTables(editor::Form1& form);
void TrimTableColumns(editor::Form1& form, bool skip);

// A desktop mapping program that can tell the attributes of its tables.
class MapApplication {
public:
    virtual ~MapApplication() = default;
    // The value of a numeric attribute of a table (25 minX, 26 minY, 27 maxX, 28 maxY), or no value when
    // the program cannot answer. The table name is passed as a value, never built into a command text.
    virtual std::optional<double> TableInfo(const QString& tableName, qint16 attribute) = 0;
};

// The stand-in of this platform: it never answers.
class NoMapApplication : public MapApplication {
public:
    std::optional<double> TableInfo(const QString&, qint16) override { return std::nullopt; }
};

// The limit "minX", "maxX", "minY" or "maxY" (case counts) of a map table: the program's answer, or no
// value when there is no program or it cannot answer. Any other limit name gives 0.99999 without asking.
std::optional<double> GetCoordLimit(MapApplication* mapinfo, const QString& tbName, const QString& CoordLimits);

// Routines of the window that do nothing.
inline void EmptyRoutineWithText(const QString&, const QVariant&, const QVariant&, const QVariant&) {}
inline void EmptyRoutine() {}

} // namespace inherited
