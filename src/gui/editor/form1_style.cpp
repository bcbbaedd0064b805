/*
 * Maps style names to picture numbers and paints grid cells by what their column holds. ЛинияЧисло
 * lowercases a name and returns the picture of the matching entry in the line-type or point-mark
 * table. ПокраситьЯчейку moves to a cell, clears its picture and reads the caption in row 0 of its
 * column. A colour column gets back and contrasting fore colours; a line-type or point-type column
 * gets the picture of the named style.
 */
#include "editor/form1.h"

#include "editor/editor_state.h"
#include "controls/grid/flexgrid.h"
#include "startup/colours.h"

namespace editor {

namespace {

// A style name as written in a cell, lowercase, and the picture number it stands for.
struct StyleName {
    const char* name;
    int picture;
};

// Line types, pictures 1 to 10 in this order.
constexpr StyleName kLineTypes[] = {
    {"сплошная", 1},    {"пунктирная", 2},   {"двойная", 3},      {"дв.пунктир", 4},    {"длин.пунктир", 5},
    {"шир.пунктир", 6}, {"пунктир 1 т.", 7}, {"пунктир 2 т.", 8}, {"стрелка влево", 9}, {"стрелка вправо", 10},
};

// Point marks, searched in this order (a name stands before the longer names it begins).
constexpr StyleName kPointMarks[] = {
    {"окружн. зал. 1 мм", 15},
    {"окружн.", 1},
    {"окружн. зал.", 2},
    {"окружн. зал. 3 мм", 12},
    {"квадрат 2 мм", 3},
    {"кв.зал. 2 мм", 4},
    {"квадрат 3 мм", 5},
    {"кв.зал. 3 мм", 6},
    {"точка", 7},
    {"станция", 8},
    {"квадрат пол.", 9},
    {"треуг. вверх", 10},
    {"треуг. вниз", 11},
    {"треуг. 3 мм с точкой", 13},
    {"квадр. 2 мм с точкой", 14},
    {"окруж. 1 мм с точкой", 16},
};

} // namespace

// Only the input is lowercased, and the comparison is exact. For example, "Точка" becomes "точка"
// and matches picture 7.
int Form1::ЛинияЧисло(const QString& name, bool lineType) {
    const QString wanted = name.toLower();
    if (lineType) {
        for (const auto& entry : kLineTypes)
            if (QString::fromUtf8(entry.name) == wanted) return entry.picture;
    } else {
        for (const auto& entry : kPointMarks)
            if (QString::fromUtf8(entry.name) == wanted) return entry.picture;
    }
    // -1 means no entry matched; both callers in ПокраситьЯчейку then leave the cell without a
    // picture.
    return -1;
}

void Form1::ПокраситьЯчейку(platform::FlexGrid* grid, int row, int col) {
    // The flag holder on Flags().Busy spans the whole painting.
    const ScopedFlag busy(Flags().Busy, true, false);
    if (grid) {
        grid->SetRow(row);
        grid->SetCol(col);
        // The cell just made current (the moves may have been refused: style the current cell then).
        const int r = grid->Row();
        const int c = grid->Col();
        // The old picture is cleared first, so a cell whose text no longer names a style shows
        // none.
        grid->SetCellPicture(r, c, QPixmap());
        // Row 0 holds the column captions, and the caption decides how the cell is styled.
        const QString caption = grid->TextMatrix(0, c);
        if (caption == QStringLiteral("Цвет точки") || caption == QStringLiteral("Цвет линии")) {
            QString text = grid->TextMatrix(r, c);
            long back = startup::ColorFromName(text);
            grid->SetCellBackColor(r, c, back);
            // When the grid reads back a back colour of 0, it is set to 1, and the fore colour is
            // then derived from that value.
            if (grid->CellBackColor(r, c) == 0) {
                back = 1;
                grid->SetCellBackColor(r, c, back);
            }
            grid->SetCellForeColor(r, c, startup::ContrastColor(back));
        } else if (caption == QStringLiteral("Тип линии")) {
            // The picture is shown at the right of the cell, vertically centred.
            const int n = ЛинияЧисло(grid->TextMatrix(r, c), true);
            if (n != -1) {
                grid->SetCellPicture(r, c, startup::LineTypePicture(n));
                grid->SetCellPictureAlignment(r, c, platform::flexAlignRightCenter);
            }
        } else if (caption == QStringLiteral("Тип точки")) {
            const int n = ЛинияЧисло(grid->TextMatrix(r, c), false);
            if (n != -1) {
                grid->SetCellPicture(r, c, startup::PointMarkPicture(n));
                grid->SetCellPictureAlignment(r, c, platform::flexAlignRightCenter);
            }
        }
    }
}

} // namespace editor
