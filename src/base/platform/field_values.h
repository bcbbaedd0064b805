// What the document formats read and write of a field's control without knowing the control: the text,
// value and lock that every control answers (a property the control does not have fails quietly), the
// date of a date picker and the cells of a grid. The window's controls implement these; code that
// needs no window (the sub-document's builder, reader and checks) works through them alone.
//
// Row 0 of a grid holds the column captions and column 0 the row numbers: the values of a table are the
// cells of rows 1 to Rows - 1 and columns 1 to Cols - 1.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

class FieldValue {
public:
    virtual ~FieldValue() = default;
    virtual QString Text() const = 0;
    virtual bool SetText(const QString& text) = 0;
    virtual bool Locked() const = 0;
    virtual int Value() const = 0;
    virtual bool SetValue(int value) = 0;
};

// A date picker's value: a date and time, or null when its check box allows none.
class DateField {
public:
    virtual ~DateField() = default;
    virtual QDateTime DateValue() const = 0;
    virtual bool SetDateValue(const QDateTime& value) = 0;
    virtual bool IsNull() const = 0;
    virtual bool SetCheckBox(bool on) = 0;
};

// A grid's cells.
class GridCells {
public:
    virtual ~GridCells() = default;
    virtual int Rows() const = 0;
    virtual bool SetRows(int rows) = 0;
    virtual int Cols() const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual bool SetTextMatrix(int row, int col, const QString& text) = 0;
};

// True when every value cell is the empty text; with dashIsEmpty a cell of exactly "-" counts as empty too.
bool ValueCellsEmpty(const GridCells& grid, bool dashIsEmpty);
// Tests part of a row: columns 1 to 4 with firstFour, else 1 to the smaller of lastColumn and Cols - 1. A
// cell must be "" (strict) or "" or "-" (not strict); a row or column the grid lacks counts as holding a
// value.
bool RowCellsBlank(const GridCells& grid, int row, bool strict, bool firstFour, int lastColumn);

} // namespace platform
