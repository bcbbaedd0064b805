/*
 * Tests grid values for emptiness through the GridCells interface alone, skipping row 0 and column
 * 0, which hold captions and row numbers.
 */
#include "platform/field_values.h"

#include <algorithm>

namespace platform {

bool ValueCellsEmpty(const GridCells& grid, bool dashIsEmpty) {
    for (int r = 1; r < grid.Rows(); ++r) {
        for (int c = 1; c < grid.Cols(); ++c) {
            const QString text = grid.TextMatrix(r, c);
            if (text.isEmpty() || (dashIsEmpty && text == QLatin1String("-"))) continue;
            return false;
        }
    }
    return true;
}

bool RowCellsBlank(const GridCells& grid, int row, bool strict, bool firstFour, int lastColumn) {
    // firstFour ignores both lastColumn and the grid's width, so in a grid of 3 columns the test
    // fails at column 3 as a column the grid lacks.
    const int last = firstFour ? 4 : std::min(lastColumn, grid.Cols() - 1);
    for (int c = 1; c <= last; ++c) {
        if (row < 0 || row >= grid.Rows() || c >= grid.Cols()) return false;
        const QString text = grid.TextMatrix(row, c);
        if (text.isEmpty() || (!strict && text == QLatin1String("-"))) continue;
        return false;
    }
    return true;
}

} // namespace platform
