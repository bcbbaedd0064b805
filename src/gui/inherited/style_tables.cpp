#include "inherited/style_tables.h"

#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "inherited/geometry.h"
#include "controls/grid/flexgrid.h"
#include "startup/colours.h"
#include "startup/grid_helpers.h"

namespace inherited {

namespace {

// The picture lists of the style cells.
enum PictureList : int { kPointMarks = 1, kLineTypes = 2, kColours = 3 };

// Paints the record's painting steps with Busy set, so that the grid handlers leave the moves of the
// current cell alone; Busy is cleared afterwards.
class BusyWhilePainting {
public:
    BusyWhilePainting() { editor::Flags().Busy = true; }
    ~BusyWhilePainting() { editor::Flags().Busy = false; }
    BusyWhilePainting(const BusyWhilePainting&) = delete;
    BusyWhilePainting& operator=(const BusyWhilePainting&) = delete;
};

// Makes (row, col) the current cell; false when the grid has no such cell, so that nothing is painted
// into whatever cell happened to be current.
bool MakeCurrent(platform::FlexGrid& grid, int row, int col) {
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return false;
    return grid.SetRow(row) && grid.SetCol(col);
}

// A name cell: the text, and the picture the combo of its list shows for it, right-aligned.
bool PaintTextCell(editor::Form1& form, platform::FlexGrid& grid, int row, const QString& text, int col, int list) {
    QPixmap picture;
    if (const auto* images = form.ImageToch.at(list))
        if (const auto* combo = form.ICm1.at(list)) picture = startup::ComboItemPicture(*images, *combo, text);
    if (!MakeCurrent(grid, row, col)) return false;
    grid.SetText(text);
    grid.SetCellPicture(picture);
    grid.SetCellPictureAlignment(platform::flexAlignRightCenter);
    return true;
}

// The current cell in the colour of a colour name, black given as 1, with a readable text colour.
void PaintColourCell(platform::FlexGrid& grid, const QString& colourName) {
    QString name = colourName; // the colour routine trims its argument
    grid.SetCellBackColor(startup::ColorFromName(name));
    if (grid.CellBackColor() == 0) grid.SetCellBackColor(1);
    grid.SetCellForeColor(startup::ContrastColor(grid.CellBackColor()));
}

QString FlagText(bool flag) {
    return flag ? QStringLiteral("+") : QString();
}

// The grid of a style record's table in the style instance; null when its key names no field (*known
// false then) or the instance has no grid.
platform::FlexGrid* StyleGrid(editor::Form1& form, const QString& fieldKey, bool* known) {
    const int r = editor::НомерЗакладки(fieldKey);
    *known = r >= 0;
    if (r < 0) return nullptr;
    return dynamic_cast<platform::FlexGrid*>(form.Элемент(r + (Geometry().StyleInstance - 1) * 1000, 0));
}

void PaintPoint(editor::Form1& form, platform::FlexGrid& grid, const PointRecord& p) {
    PaintTextCell(form, grid, p.Row, p.PointMark, 5, kPointMarks);
    if (PaintTextCell(form, grid, p.Row, p.MarkColour, 6, kColours)) PaintColourCell(grid, p.MarkColour);
    PaintTextCell(form, grid, p.Row, p.LineType, 7, kLineTypes);
    if (PaintTextCell(form, grid, p.Row, p.LineColour, 8, kColours)) PaintColourCell(grid, p.LineColour);
    grid.SetTextMatrix(p.Row, 9, FlagText(p.PlusFlag2));
    grid.SetTextMatrix(p.Row, 10, FlagText(p.PlusFlag));
}

void PaintLine(editor::Form1& form, platform::FlexGrid& grid, const LineRecord& l) {
    PaintTextCell(form, grid, l.Row, l.LineType, 3, kLineTypes);
    if (PaintTextCell(form, grid, l.Row, l.LineColour, 4, kColours)) PaintColourCell(grid, l.LineColour);
    grid.SetTextMatrix(l.Row, 5, FlagText(l.PlusFlag));
}

// Drops the last column of a table's grid (first section instance) when it has exactly `count` columns.
void TrimTable(editor::Form1& form, const QString& key, int count) {
    auto* grid = dynamic_cast<platform::FlexGrid*>(form.Элемент(editor::НомерЗакладки(key), 0));
    if (grid && grid->Cols() == count) grid->SetCols(count - 1);
}

} // namespace

void ApplyStyleTables(editor::Form1& form) {
    // Hides the in-cell editors, as a scroll of the grids does.
    form.УбратьКомбо();
    const GeometryState& g = Geometry();
    for (const PointRecord& p : g.PointStyles) {
        if (!p.Apply) continue;
        bool known = false;
        platform::FlexGrid* grid = StyleGrid(form, p.FieldKey, &known);
        if (!known) continue;
        BusyWhilePainting busy;
        if (grid) PaintPoint(form, *grid, p);
    }
    for (const LineRecord& l : g.LineStyles) {
        if (!l.Apply) continue;
        bool known = false;
        platform::FlexGrid* grid = StyleGrid(form, l.FieldKey, &known);
        if (!known) continue;
        BusyWhilePainting busy;
        if (grid) PaintLine(form, *grid, l);
    }
}

void TrimTableColumns(editor::Form1& form, bool skip) {
    if (skip) return;
    TrimTable(form, QStringLiteral("ИДДокументы"), 22);
    TrimTable(form, QStringLiteral("ИДГеоОснова"), 7);
    TrimTable(form, QStringLiteral("ИДСистемыКоординат"), 3);
}

std::optional<double> GetCoordLimit(MapApplication* mapinfo, const QString& tbName, const QString& CoordLimits) {
    qint16 code = 0;
    if (CoordLimits == QLatin1String("minX"))
        code = 25;
    else if (CoordLimits == QLatin1String("maxX"))
        code = 27;
    else if (CoordLimits == QLatin1String("minY"))
        code = 26;
    else if (CoordLimits == QLatin1String("maxY"))
        code = 28;
    else
        return 0.99999;
    if (!mapinfo) return std::nullopt;
    return mapinfo->TableInfo(tbName, code);
}

} // namespace inherited
