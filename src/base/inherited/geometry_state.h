// The point and segment records that the drawing styles of the coordinate grids are kept in, and the
// program-wide lists of them.
#pragma once

#include <QString>
#include <vector>

namespace inherited {

// One point of a coordinate table with its drawing style.
struct PointRecord {
    QString FieldKey;   // key of the table field whose grid holds the point
    int Row = 0;        // grid row of the point
    bool Apply = false; // the style is painted only when set
    double X = 0;
    double Y = 0;
    QString Name;
    QString PointMark;
    QString MarkColour;
    QString LineType;
    QString LineColour;
    bool PlusFlag = false;  // "+" in column 10 of the point's row
    bool PlusFlag2 = false; // "+" in column 9 of the point's row
};

// One segment of a coordinate table with its drawing style.
struct LineRecord {
    QString FieldKey;
    int Row = 0;
    bool Apply = false;
    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0;
    QString LineType;
    QString LineColour;
    bool PlusFlag = false; // "+" in column 5 of the segment's row
};

// Program-wide lists of the coordinate routines and of the style painting. Nothing in the program fills
// the style lists or sets StyleInstance; they are kept for what hands them styles.
struct GeometryState {
    std::vector<PointRecord> TablePoints; // the points the last collection found; written by ТочкиВТаблицахПрограммы
    std::vector<PointRecord> PointStyles; // point styles to paint, from index 0
    std::vector<LineRecord> LineStyles;   // segment styles to paint, from index 0
    int StyleInstance = 0;                // section instance (from 1) whose grids receive the styles
};
GeometryState& Geometry();

} // namespace inherited
