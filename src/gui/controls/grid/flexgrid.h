// The flexible grid: a table of text cells with fixed caption rows and columns, a current cell, a
// rectangular selection, per-cell colours and pictures, and the cell events every table field of the
// editors is written against. The grid is a plain model; its view (drawn cells, scrolling, mouse and
// keys) is made only when the grid is first shown.
//
// Addressing. Rows and columns are numbered from 0. The first FixedRows rows and FixedCols columns
// (1 and 1 by default: row 0 holds the column captions, column 0 the row numbers) are ordinary cells
// that code reads and writes like any other; the view draws them as fixed headers that stay in place
// while the rest scrolls, and the user can never make one of them current. Code may set Row or Col to
// a fixed row or column (Row 0 to write a caption through Text, for instance), as the routines that
// test for "current row 0" expect.
//
// Current cell and selection. (Row, Col) is the current cell, (RowSel, ColSel) the other corner of the
// selection; the selection is the rectangle between them. Setting Row or Col collapses the selection
// onto the new current cell (RowSel = Row, ColSel = Col); setting RowSel or ColSel moves the corner only.
// A value outside 0 .. Rows - 1 (Cols - 1) is refused quietly: the setter returns false, nothing
// changes, no event is raised.
//
// Events. Raised synchronously, inside the statement that causes them, for changes made by code and
// by the user alike, in this order:
//   LeaveCell      the current cell is about to change (the old cell is still current);
//   EnterCell      the new cell is current;
//   RowColChange   the current cell has changed;
//   SelChange      the selection has changed: always after a move of the current cell (the
//                  selection moves with it), and also when only its corner moved.
// Setting Row or Col to its present value raises no cell event, but SelChange when a selection of
// several cells collapses. Setting RowSel/ColSel raises SelChange only, and only when it changes.
// A move made by the user (keys, mouse) that brings the new cell into view scrolls between LeaveCell
// and EnterCell, so Scroll comes after the old cell was left and before the new one is entered.
// Moves made by code do not scroll (but see CellLeft below). Scroll is raised whenever TopRow or
// LeftCol changes, by the user (scroll bars, wheel, keys, dragging the selection) or by code.
// A handler may change the grid again; the nested change raises its own events at once.
//
// The user. A click on a cell makes it current (Shift+click extends the selection to it), dragging
// extends the selection, and the grid scrolls when the drag leaves it. A click on a caption (fixed
// row) selects the column: current cell (FixedRows, column), corner (Rows - 1, column); a click on a
// row number (fixed column) selects the row: current cell (row, FixedCols), corner (row, Cols - 1); a
// click on the corner cell selects every data cell. Dragging the right edge of a column within the
// fixed rows sets its ColWidth (to 0 hides it). Arrows move the current cell (hidden columns are
// passed over), Shift+arrows the selection's corner; PageUp/PageDown move by a screenful, Home/End to
// the first/last column, Ctrl+Home/Ctrl+End to the first/last data cell; the wheel scrolls. The grid
// never edits a cell itself. Events: MouseDown on the press (before the cell moves), MouseUp and
// then Click on the release of the left button, DblClick instead of the second Click of a double
// click; KeyDown (code and shift by reference) and KeyPress come first to the window when its key
// preview is on; a key code set to 0 is not processed further by the grid (a code changed to another
// key is treated as the key pressed). MouseRow/MouseCol give the cell under the mouse at its last
// move, press or release, -1 over no cell.
//
// Shrinking. Setting Rows below Row + 1 (or RowSel + 1) moves the current row (or the selection's
// corner row) to the new last row; Cols likewise for Col and ColSel. When the current cell moves,
// LeaveCell is raised before the rows are dropped (the old cell still exists and is current), then the
// rows go, then EnterCell, RowColChange and, when the selection changed, SelChange; when only the
// selection's corner moves, SelChange alone follows the drop. Growing appends empty rows (columns) at
// the end and raises nothing. RemoveItem keeps the numbers of the current row and the selection and
// clamps them in the same way, with the same events. AddItem inserts a row and keeps the numbers of the
// current cell and the selection, raising nothing. TopRow and LeftCol are clamped to what can still
// scroll, raising Scroll when they change.
//
// Geometry. Widths and heights are twips. ColWidth 0 hides a column; a column or row whose width or
// height was never set (or was set to -1) has the default (960 twips across, 300 down). The view
// draws each column ColWidth converted to whole pixels wide, after a sunken border of 2 pixels.
// CellLeft/CellTop/CellWidth/CellHeight give the current cell's rectangle in twips relative to the
// grid's outer edge, exactly as the view draws it; reading one of them first scrolls the current cell
// into view when it is scrolled out (raising Scroll), so an editor laid over the cell is always where
// the cell is shown.
//
// Cell style. CellBackColor, CellForeColor, CellPicture and CellPictureAlignment act on the current
// cell; the overloads with a row and a column act on any cell without moving the current one. A colour
// of 0 stands for the grid's default colour (so black is given as 1). Styles are kept only for the
// cells that have one.
//
// Redraw false suspends the painting of the view (and the updating of its scroll bars) until it is set
// true again; the model keeps working and raises its events as always.
//
// Rows and columns are at least 1 and at least FixedRows (FixedCols): a grid of the caption row alone
// (Rows = FixedRows = 1) is allowed; its current row is then 0.
#pragma once

#include "controls/control.h"
#include "platform/units.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSize;

namespace platform {

class FlexGridView;
class GridViewPort;

// Alignments of a cell picture (and of the text of a column).
enum FlexAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // text: numbers right, other texts left, vertically centred
};

class FlexGrid : public Control, public GridCells {
public:
    explicit FlexGrid(QString name = {});
    ~FlexGrid() override;
    QString TypeName() const override { return QStringLiteral("FlexGrid"); }

    static constexpr int kDefaultColWidth = 960; // twips
    // Twips: a table of n lines of a field (n × 315) shows n whole rows, its caption row among them.
    static const int kDefaultRowHeight;     // twips
    static constexpr int kBorderPixels = 2; // the sunken border of the view

    // Size. Rows >= max(1, FixedRows), Cols >= max(1, FixedCols); other values are refused.
    int Rows() const final { return static_cast<int>(rows_.size()); }
    bool SetRows(int rows) final;
    int Cols() const final { return cols_; }
    bool SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    bool SetFixedRows(int n); // 0 .. Rows
    int FixedCols() const { return fixedCols_; }
    bool SetFixedCols(int n); // 0 .. Cols

    // Current cell and selection (see the top of this file).
    int Row() const { return row_; }
    bool SetRow(int row);
    int Col() const { return col_; }
    bool SetCol(int col);
    int RowSel() const { return rowSel_; }
    bool SetRowSel(int row);
    int ColSel() const { return colSel_; }
    bool SetColSel(int col);

    // Texts. Text is the current cell's; TextArray(i) the cell i = row * Cols + col.
    QString Text() const override;
    bool SetText(const QString& text) override;
    QString TextMatrix(int row, int col) const final;
    bool SetTextMatrix(int row, int col, const QString& text) final;
    QString TextArray(int index) const;
    bool SetTextArray(int index, const QString& text);
    // Empties every cell and removes every cell style; sizes and the current cell stay.
    void Clear();
    // A number that changes whenever a cell's text or the number of rows or columns changes, and only
    // then: whether anything in the grid's texts changed costs one comparison, whatever the grid's size.
    quint64 TextRevision() const { return textRevision_; }

    // Inserts a row at index (-1 or Rows: at the end) whose cells from column 0 on take the parts of
    // item cut at every TAB; parts beyond the last column are dropped.
    bool AddItem(const QString& item, int index = -1);
    // Removes row index; refused when it is out of range or the last row that is not fixed.
    bool RemoveItem(int index);

    // Column widths and row heights in twips; column (row) -1 sets every column (row).
    int ColWidth(int col) const;
    bool SetColWidth(int col, int twips);
    // A width with a fraction is rounded to whole twips, halves to the even neighbour.
    bool SetColWidth(int col, double twips);
    // While the layout is held, widths written column by column lay the grid out once, when it is
    // let go (fitting every column of a grid is one relayout, not one per column).
    void HoldLayout(bool hold);
    // How many times the grid laid itself out (tests count it).
    int RelayoutCount() const { return relayouts_; }
    int RowHeight(int row) const;
    bool SetRowHeight(int row, int twips);

    // Scrolling: the first scrollable row and column shown after the fixed ones.
    int TopRow() const { return topRow_; }
    bool SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    bool SetLeftCol(int col);

    // Colours (colour numbers; -1 or a system colour for the palette's).
    long BackColor() const override { return gridBack_; }
    bool SetBackColor(long color) override;
    long ForeColor() const override { return gridFore_; }
    bool SetForeColor(long color) override;
    long BackColorFixed() const { return backColorFixed_; }
    bool SetBackColorFixed(long color);
    long ForeColorFixed() const { return foreColorFixed_; }
    bool SetForeColorFixed(long color);
    long BackColorSel() const { return backColorSel_; }
    bool SetBackColorSel(long color);
    long ForeColorSel() const { return foreColorSel_; }
    bool SetForeColorSel(long color);
    long BackColorBkg() const { return backColorBkg_; }
    bool SetBackColorBkg(long color);
    long GridColor() const { return gridColor_; }
    bool SetGridColor(long color);

    bool Redraw() const { return redraw_; }
    void SetRedraw(bool redraw);

    bool SetWidth(int twips) override;
    bool SetHeight(int twips) override;

    // Style of the current cell.
    long CellBackColor() const { return CellBackColor(row_, col_); }
    bool SetCellBackColor(long color) { return SetCellBackColor(row_, col_, color); }
    long CellForeColor() const { return CellForeColor(row_, col_); }
    bool SetCellForeColor(long color) { return SetCellForeColor(row_, col_, color); }
    QPixmap CellPicture() const { return CellPicture(row_, col_); }
    bool SetCellPicture(const QPixmap& picture) { return SetCellPicture(row_, col_, picture); }
    bool SetCellPicture(const QIcon& picture) { return SetCellPicture(row_, col_, picture); }
    int CellPictureAlignment() const { return CellPictureAlignment(row_, col_); }
    bool SetCellPictureAlignment(int alignment) { return SetCellPictureAlignment(row_, col_, alignment); }
    // Style of any cell; the current cell does not move and no event is raised.
    long CellBackColor(int row, int col) const;
    bool SetCellBackColor(int row, int col, long color);
    long CellForeColor(int row, int col) const;
    bool SetCellForeColor(int row, int col, long color);
    QPixmap CellPicture(int row, int col) const;
    bool SetCellPicture(int row, int col, const QPixmap& picture); // a null pixmap removes it
    bool SetCellPicture(int row, int col, const QIcon& picture);
    int CellPictureAlignment(int row, int col) const; // flexAlignLeftCenter when never set
    bool SetCellPictureAlignment(int row, int col, int alignment);

    // The current cell's rectangle in twips relative to the grid (see the top of this file).
    int CellLeft();
    int CellTop();
    int CellWidth();
    int CellHeight();

    // The cell under the mouse at its last move, press or release over the grid; -1 over no cell.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // Copies a template's settings (sizes, fixed rows and columns, widths, heights, colours, Redraw),
    // not its texts, cell styles, current cell or scroll position.
    void CopyFrom(const Control& source) override;

    // Grid events (the common ones, Click, DblClick, KeyDown, KeyPress, GotFocus, LostFocus,
    // MouseDown and MouseUp, are the control's).
    Event<> EnterCell, LeaveCell, RowColChange, SelChange, Scroll;

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    void LetGoOfView(QWidget* view, bool pooled) override;

private:
    friend class FlexGridView;

    struct CellStyle {
        long back = 0;
        long fore = 0;
        QPixmap picture;
        int pictureAlignment = flexAlignLeftCenter;
        bool IsPlain() const {
            return back == 0 && fore == 0 && picture.isNull() && pictureAlignment == flexAlignLeftCenter;
        }
    };
    // One row: its texts (possibly shorter than Cols: missing cells are empty), the styles of its
    // styled cells only, and its height (-1 default).
    struct RowData {
        std::vector<QString> cells;
        std::unique_ptr<std::map<int, CellStyle>> styles;
        int height = -1;
    };

    bool ValidCell(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < cols_; }
    const CellStyle* StyleAt(int row, int col) const;
    CellStyle* EditStyle(int row, int col);
    void DropPlainStyle(int row, int col);
    // One style property of a cell (fallback for a cell that has no style), and its writing: the
    // grid repaints, and a cell whose style is plain again keeps none.
    template <class T> T StyleValue(int row, int col, T CellStyle::*field, T fallback) const;
    template <class T> void SetStyleValue(int row, int col, T CellStyle::*field, T value);
    static void RaiseEvent(const Handler& handler);

    // Moves the current cell and the selection's corner at once, raising the cell events in order.
    // With scroll set (a move by the user) the new corner is brought into view before EnterCell.
    void MoveTo(int row, int col, int rowSel, int colSel, bool scroll);
    // Moves the selection's corner only; SelChange when it changed.
    void MoveSelection(int rowSel, int colSel, bool scroll);
    // Makes the grid smaller: LeaveCell first when the current cell will not fit (cellMoves), then cut
    // drops the rows or columns and brings the current cell and the selection inside, then the grid
    // relays out and raises EnterCell, RowColChange and SelChange for what changed.
    void Shrink(bool cellMoves, const std::function<void()>& cut);

    // Geometry in pixels (the view's units).
    int ColPx(int col) const;
    int RowPx(int row) const;
    int FixedWidthPx() const;
    int FixedHeightPx() const;
    // Whether the columns (rows) together are wider (taller) than px.
    bool ColsExceed(int px) const;
    bool RowsExceed(int px) const;
    int ScrollBarExtentPx() const;
    // Which scroll bars the view needs, and the viewport that is left for the cells.
    void ScrollBarNeeds(bool& horizontal, bool& vertical) const;
    QSize ViewportPx() const;
    // The number of scrollable rows shown whole from TopRow on (at least 1).
    int PageRows() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    // The x (y) of a column's (row's) left (top) edge in viewport pixels with the present scroll.
    int ColXPx(int col) const;
    int RowYPx(int row) const;
    // Scrolls so that the cell is shown whole (as far as it fits); raises Scroll when it moved.
    void EnsureVisible(int row, int col);
    // Sets TopRow and LeftCol at once (clamped); raises Scroll once when either changed.
    bool ScrollTo(int topRow, int leftCol);
    void ClampScroll();

    GridViewPort* GridView() const;
    void Repaint();
    void Relayout();

    std::vector<RowData> rows_;
    std::vector<int> colWidths_; // -1: default
    int cols_ = 2;
    quint64 textRevision_ = 0;
    int fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int topRow_ = 1, leftCol_ = 1;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool redraw_ = true;
    bool paintPending_ = false;
    bool layoutHeld_ = false, layoutWaiting_ = false;
    int relayouts_ = 0;
    QPointer<QWidget> gridView_;
    long gridBack_ = vbWindowBackground;
    long gridFore_ = vbWindowText;
    long backColorFixed_ = vbButtonFace;
    long foreColorFixed_ = vbButtonText;
    long backColorSel_ = vbHighlight;
    long foreColorSel_ = vbHighlightText;
    long backColorBkg_ = 0x808080;
    long gridColor_ = 0xC0C0C0;
};

} // namespace platform
