/*
 * Column routines of Form1 with fixed answers: the grid width is -1, there is no column row, and
 * every row counts as empty. Fitting widths, address shifts and contour sorting leave the grid
 * unchanged.
 */
#include "editor/form1.h"

namespace editor {

double Form1::CurrentGridWidth() {
    return -1;
}

void Form1::FitColumnWidths(double width, bool reset, bool keep) {
    (void)width;
    (void)reset;
    (void)keep;
}

int Form1::ColumnRowByIndex(int fieldRow, int n) {
    (void)fieldRow;
    (void)n;
    return -1;
}

bool Form1::Пустая(platform::Control* grid, int row) {
    (void)grid;
    (void)row;
    return true;
}

void Form1::СдвигВправоАдрес(platform::Control* grid, int fieldRow) {
    (void)grid;
    (void)fieldRow;
}

void Form1::СдвигВлевоАдрес(platform::Control* grid, int fieldRow) {
    (void)grid;
    (void)fieldRow;
}

void Form1::SortContours(platform::Control* grid, const QString& fieldKey) {
    (void)grid;
    (void)fieldKey;
}

} // namespace editor
