/*
 * Keeps a table of rows (each with its cell texts, its height and an optional map of cell styles)
 * and a list of column widths in twips. It also holds a current cell, the far end of the
 * selection, counts of fixed rows and columns, and the first scrolling row and column shown.
 * Setters check their arguments and change the model. They then call Relayout, which brings the
 * scroll bars in step and repaints, or just Repaint, which asks the view for one update until
 * SyncView or SetRedraw(true) clears paintPending_. Cell events come in a fixed order: LeaveCell,
 * then EnterCell and RowColChange, then SelChange, and Scroll when the position changes. Each
 * comes through RaiseEvent. Scroll limits and cell edges are worked out in pixels from the
 * control's size, less its border, its scroll bars and the fixed part.
 */
#include "controls/grid/flexgrid.h"

#include "controls/grid/grid_view_port.h"
#include "platform/units.h"

#include <QApplication>
#include <QScrollBar>
#include <QSize>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Routines that rows and columns share; px(i) is the size of row or column i in pixels.

// The first index from which the run up to last fits into avail pixels (last itself always counts),
// going back no further than floor.
template <class Px> int FirstFitting(int last, int floor, int avail, Px px) {
    // Counts last's own size even when it alone passes avail, so the result is never above last.
    // Example: every size 20, avail 50, last 9, floor 1. The sum starts at 20, adding 8 gives 40,
    // and adding 7 would give 60, so first is 8.
    int first = last, sum = px(last);
    while (first - 1 >= floor && sum + px(first - 1) <= avail) {
        sum += px(first - 1);
        --first;
    }
    return first;
}

// Where an index's leading edge stands in the viewport: a fixed one counted from 0, the others
// after the fixed part (fixedPx) counted from the first one scrolled in.
template <class Px> int EdgePx(int index, int fixed, int first, int fixedPx, Px px) {
    // Example: fixed 1, fixedPx 20, first 5, every size 20. Index 7 stands at 20+40=60. Index 3 is
    // scrolled out and stands at 20-40=-20, hidden behind the fixed part.
    int pos = 0;
    if (index < fixed) {
        for (int i = 0; i < index; ++i) pos += px(i);
        return pos;
    }
    pos = fixedPx;
    if (index >= first) {
        for (int i = first; i < index; ++i) pos += px(i);
    } else {
        for (int i = index; i < first; ++i) pos -= px(i);
    }
    return pos;
}

} // namespace

// Starts with two rows and two columns. A width of -1 means the default width.
FlexGrid::FlexGrid(QString name) : Control(std::move(name)) {
    rows_.resize(2);
    colWidths_.assign(2, -1);
    width_ = 4800;
    height_ = 1800;
}

// Detaching first keeps the view from reaching back into the grid while its widget is deleted.
FlexGrid::~FlexGrid() {
    if (GridViewPort* view = GridView()) {
        view->Detach();
        delete view->Widget();
    }
}

void FlexGrid::RaiseEvent(const Handler& handler) {
    // An empty handler raises nothing.
    if (handler) {
        Handler copy = handler; // the handler may replace itself
        copy();
    }
}

// Takes the source's size, fixed counts, widths, heights, colours and redraw state. Cell texts and
// styles are not copied: those of rows and columns that remain stay as they were.
void FlexGrid::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    auto* other = dynamic_cast<const FlexGrid*>(&source);
    if (!other) return;
    // SetRows and SetCols refuse a size below the fixed counts, so these are cut to at most 1
    // first. Every source has at least one row and column, so the resize cannot be refused.
    fixedRows_ = std::min(fixedRows_, 1);
    fixedCols_ = std::min(fixedCols_, 1);
    SetRows(other->Rows());
    SetCols(other->Cols());
    fixedRows_ = std::min(other->fixedRows_, Rows());
    fixedCols_ = std::min(other->fixedCols_, cols_);
    colWidths_ = other->colWidths_;
    // After SetRows, rows_ has as many rows as the source, so the indexes match.
    for (size_t r = 0; r < rows_.size(); ++r) rows_[r].height = other->rows_[r].height;
    gridBack_ = other->gridBack_;
    gridFore_ = other->gridFore_;
    backColorFixed_ = other->backColorFixed_;
    foreColorFixed_ = other->foreColorFixed_;
    backColorSel_ = other->backColorSel_;
    foreColorSel_ = other->foreColorSel_;
    backColorBkg_ = other->backColorBkg_;
    gridColor_ = other->gridColor_;
    SetRedraw(other->redraw_);
    Relayout();
    ClampScroll();
}

// ---- Size ----

bool FlexGrid::SetRows(int rows) {
    // A grid keeps at least one row and never fewer rows than fixed ones. Growing appends rows
    // with no texts.
    if (rows < 1 || rows < fixedRows_) return false;
    int old = Rows();
    if (rows == old) return true;
    ++textRevision_;
    if (rows > old) {
        rows_.resize(static_cast<size_t>(rows));
        Relayout();
        return true;
    }
    // LeaveCell is raised only when the current row falls off the end. The cut checks the size
    // again because a LeaveCell handler may have changed it.
    Shrink(row_ > rows - 1, [this, rows] {
        if (rows < Rows()) rows_.resize(static_cast<size_t>(rows));
        row_ = std::min(row_, Rows() - 1);
        rowSel_ = std::min(rowSel_, Rows() - 1);
    });
    return true;
}

bool FlexGrid::SetCols(int cols) {
    if (cols < 1 || cols < fixedCols_) return false;
    if (cols == cols_) return true;
    ++textRevision_;
    if (cols > cols_) {
        cols_ = cols;
        colWidths_.resize(static_cast<size_t>(cols), -1);
        Relayout();
        return true;
    }
    Shrink(col_ > cols - 1, [this, cols] {
        // Checked again because a LeaveCell handler may already have cut the columns.
        if (cols < cols_) {
            cols_ = cols;
            colWidths_.resize(static_cast<size_t>(cols));
            for (RowData& r : rows_) {
                // A row's cells may be shorter than cols_ (missing texts read as empty), so only
                // longer rows are cut. Styles are keyed by column: those from cols on go, and an
                // emptied map is dropped.
                if (r.cells.size() > static_cast<size_t>(cols)) r.cells.resize(static_cast<size_t>(cols));
                if (r.styles) {
                    r.styles->erase(r.styles->lower_bound(cols), r.styles->end());
                    if (r.styles->empty()) r.styles.reset();
                }
            }
        }
        col_ = std::min(col_, cols_ - 1);
        colSel_ = std::min(colSel_, cols_ - 1);
    });
    return true;
}

// LeaveCell comes before the cut, so its handler still sees the old cell. EnterCell and
// RowColChange follow only if the cell moved, and SelChange follows if the cell or the selection
// changed. ClampScroll comes last because fewer rows or columns can leave the scroll position past
// its new limit.
void FlexGrid::Shrink(bool cellMoves, const std::function<void()>& cut) {
    if (cellMoves) RaiseEvent(LeaveCell);
    int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    cut();
    bool cellChanged = row_ != oldRow || col_ != oldCol;
    bool selChanged = cellChanged || rowSel_ != oldRowSel || colSel_ != oldColSel;
    Relayout();
    if (cellChanged) {
        RaiseEvent(EnterCell);
        RaiseEvent(RowColChange);
    }
    if (selChanged) RaiseEvent(SelChange);
    ClampScroll();
}

// n may equal Rows(), which leaves no scrolling rows.
bool FlexGrid::SetFixedRows(int n) {
    if (n < 0 || n > Rows()) return false;
    if (n == fixedRows_) return true;
    fixedRows_ = n;
    Relayout();
    // The scrolling part starts anew right below the fixed rows.
    ScrollTo(fixedRows_, leftCol_);
    return true;
}

bool FlexGrid::SetFixedCols(int n) {
    if (n < 0 || n > cols_) return false;
    if (n == fixedCols_) return true;
    fixedCols_ = n;
    Relayout();
    ScrollTo(topRow_, fixedCols_);
    return true;
}

// ---- Current cell and selection ----

void FlexGrid::MoveTo(int row, int col, int rowSel, int colSel, bool scroll) {
    // With no change, the call only scrolls the selection's end into view and raises no event.
    bool cellChanges = row != row_ || col != col_;
    bool selChanges = cellChanges || rowSel != rowSel_ || colSel != colSel_;
    if (!selChanges) {
        if (scroll) EnsureVisible(rowSel, colSel);
        return;
    }
    if (cellChanges) RaiseEvent(LeaveCell);
    // A handler of LeaveCell may have changed the grid's size.
    if (!ValidCell(row, col) || !ValidCell(rowSel, colSel)) return;
    // Worked out again because LeaveCell's handler may itself have moved the current cell. If it
    // moved it to the target, EnterCell is not raised twice.
    cellChanges = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    Repaint();
    if (scroll) EnsureVisible(rowSel, colSel);
    if (cellChanges) {
        RaiseEvent(EnterCell);
        RaiseEvent(RowColChange);
    }
    RaiseEvent(SelChange);
}

// Moves only the selection's far end; the current cell stays, so only SelChange is raised.
void FlexGrid::MoveSelection(int rowSel, int colSel, bool scroll) {
    if (rowSel == rowSel_ && colSel == colSel_) {
        if (scroll) EnsureVisible(rowSel, colSel);
        return;
    }
    rowSel_ = rowSel;
    colSel_ = colSel;
    Repaint();
    if (scroll) EnsureVisible(rowSel, colSel);
    RaiseEvent(SelChange);
}

// The selection collapses onto the new current cell. The grid does not scroll.
bool FlexGrid::SetRow(int row) {
    if (row < 0 || row >= Rows()) return false;
    MoveTo(row, col_, row, col_, false);
    return true;
}

bool FlexGrid::SetCol(int col) {
    if (col < 0 || col >= cols_) return false;
    MoveTo(row_, col, row_, col, false);
    return true;
}

// The current cell stays; the selection stretches from it to the given row.
bool FlexGrid::SetRowSel(int row) {
    if (row < 0 || row >= Rows()) return false;
    MoveSelection(row, colSel_, false);
    return true;
}

bool FlexGrid::SetColSel(int col) {
    if (col < 0 || col >= cols_) return false;
    MoveSelection(rowSel_, col, false);
    return true;
}

// ---- Texts ----

QString FlexGrid::Text() const {
    return TextMatrix(row_, col_);
}

bool FlexGrid::SetText(const QString& text) {
    return SetTextMatrix(row_, col_, text);
}

// Out of range, or past the columns a row has stored, the text is empty.
QString FlexGrid::TextMatrix(int row, int col) const {
    if (!ValidCell(row, col)) return {};
    const auto& cells = rows_[static_cast<size_t>(row)].cells;
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : QString();
}

bool FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (!ValidCell(row, col)) return false;
    auto& cells = rows_[static_cast<size_t>(row)].cells;
    // Writing an empty text into a cell that was never stored changes nothing and stores nothing.
    // Otherwise the row grows to the full cols_.
    if (static_cast<size_t>(col) >= cells.size()) {
        if (text.isEmpty()) return true;
        cells.resize(static_cast<size_t>(cols_));
    }
    if (cells[static_cast<size_t>(col)] != text) {
        // The revision counts only real changes; the repaint is asked for either way.
        ++textRevision_;
        cells[static_cast<size_t>(col)] = text;
    }
    Repaint();
    return true;
}

// Counts cells row by row. Example: with 3 columns, index 7 is row 2, column 1.
QString FlexGrid::TextArray(int index) const {
    if (index < 0 || cols_ <= 0) return {};
    return TextMatrix(index / cols_, index % cols_);
}

bool FlexGrid::SetTextArray(int index, const QString& text) {
    if (index < 0 || cols_ <= 0) return false;
    return SetTextMatrix(index / cols_, index % cols_, text);
}

// Wipes texts and styles of every row, fixed rows too. The row count, heights, widths and current
// cell stay.
void FlexGrid::Clear() {
    ++textRevision_;
    for (RowData& r : rows_) {
        r.cells.clear();
        r.cells.shrink_to_fit();
        r.styles.reset();
    }
    Repaint();
}

// -1 appends. Tabs split the item into cells, and parts past the last column are dropped:
// "a\tb\tc\td" with 3 columns gives a, b, c. Inserting does not change row_, so the current cell
// keeps its number.
bool FlexGrid::AddItem(const QString& item, int index) {
    if (index == -1) index = Rows();
    if (index < 0 || index > Rows()) return false;
    RowData row;
    if (!item.isEmpty()) {
        const QStringList parts = item.split(QLatin1Char('\t'));
        size_t n = std::min(static_cast<size_t>(parts.size()), static_cast<size_t>(cols_));
        row.cells.assign(parts.begin(), parts.begin() + static_cast<qsizetype>(n));
    }
    ++textRevision_;
    rows_.insert(rows_.begin() + index, std::move(row));
    Relayout();
    return true;
}

bool FlexGrid::RemoveItem(int index) {
    if (index < 0 || index >= Rows()) return false;
    int remaining = Rows() - 1;
    // At least one row must stay below the fixed ones. Example: with 1 fixed row and 2 rows,
    // removing either is refused.
    if (remaining < std::max(1, fixedRows_ + 1)) return false;
    // The current cell moves only when it stood on the last row, which stops existing.
    bool cellMoves = row_ > remaining - 1;
    if (cellMoves) RaiseEvent(LeaveCell);
    if (index >= Rows()) return false; // a handler removed rows meanwhile
    int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    ++textRevision_;
    // row_ is clamped but never shifted: removing a row above the current one leaves the same
    // number, now on the next row's content.
    rows_.erase(rows_.begin() + index);
    row_ = std::min(row_, Rows() - 1);
    rowSel_ = std::min(rowSel_, Rows() - 1);
    bool cellChanged = row_ != oldRow || col_ != oldCol;
    bool selChanged = cellChanged || rowSel_ != oldRowSel || colSel_ != oldColSel;
    Relayout();
    if (cellChanged) {
        RaiseEvent(EnterCell);
        RaiseEvent(RowColChange);
    }
    if (selChanged) RaiseEvent(SelChange);
    ClampScroll();
    return true;
}

// ---- Widths and heights ----

int FlexGrid::ColWidth(int col) const {
    // A stored width below 0 means kDefaultColWidth. A column out of range has width 0.
    if (col < 0 || col >= cols_) return 0;
    int w = colWidths_[static_cast<size_t>(col)];
    return w < 0 ? kDefaultColWidth : w;
}

// Column -1 sets every column. Any negative width stores -1, the default. While layout is held,
// the work waits for HoldLayout(false).
bool FlexGrid::SetColWidth(int col, int twips) {
    if (col < -1 || col >= cols_) return false;
    int w = twips < 0 ? -1 : twips;
    if (col == -1) {
        std::fill(colWidths_.begin(), colWidths_.end(), w);
    } else {
        colWidths_[static_cast<size_t>(col)] = w;
    }
    if (layoutHeld_) {
        layoutWaiting_ = true;
        return true;
    }
    Relayout();
    ClampScroll();
    return true;
}

// Releasing the hold does one relayout for all widths set meanwhile, and only when one was set.
// Only SetColWidth defers to the hold.
void FlexGrid::HoldLayout(bool hold) {
    layoutHeld_ = hold;
    if (hold || !layoutWaiting_) return;
    layoutWaiting_ = false;
    Relayout();
    ClampScroll();
}

// NaN and infinities are refused. The value is clamped to the int range the widths use, then
// rounded: 1234.6 gives 1235, and anything below -1 gives -1, the default.
bool FlexGrid::SetColWidth(int col, double twips) {
    if (!std::isfinite(twips)) return false;
    double whole = std::nearbyint(std::clamp(twips, -1.0, 2.0e9));
    return SetColWidth(col, static_cast<int>(whole));
}

// A table of n lines of a field (n × 315 twips) shows n whole rows, its caption row among them.
const int FlexGrid::kDefaultRowHeight = 285;

// Same rule as ColWidth: -1 means kDefaultRowHeight, and 0 is returned out of range.
int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= Rows()) return 0;
    int h = rows_[static_cast<size_t>(row)].height;
    return h < 0 ? kDefaultRowHeight : h;
}

// Row -1 sets every row. Heights do not wait for HoldLayout.
bool FlexGrid::SetRowHeight(int row, int twips) {
    if (row < -1 || row >= Rows()) return false;
    int h = twips < 0 ? -1 : twips;
    if (row == -1) {
        for (RowData& r : rows_) r.height = h;
    } else {
        rows_[static_cast<size_t>(row)].height = h;
    }
    Relayout();
    ClampScroll();
    return true;
}

// A new outer size changes the viewport, so scroll bar needs and scroll limits are worked out
// again.
bool FlexGrid::SetWidth(int twips) {
    if (!Control::SetWidth(twips)) return false;
    Relayout();
    ClampScroll();
    return true;
}

bool FlexGrid::SetHeight(int twips) {
    if (!Control::SetHeight(twips)) return false;
    Relayout();
    ClampScroll();
    return true;
}

// ---- Colours and painting ----

bool FlexGrid::SetBackColor(long color) {
    gridBack_ = color;
    Repaint();
    return true;
}
bool FlexGrid::SetForeColor(long color) {
    gridFore_ = color;
    Repaint();
    return true;
}
bool FlexGrid::SetBackColorFixed(long color) {
    backColorFixed_ = color;
    Repaint();
    return true;
}
bool FlexGrid::SetForeColorFixed(long color) {
    foreColorFixed_ = color;
    Repaint();
    return true;
}
bool FlexGrid::SetBackColorSel(long color) {
    backColorSel_ = color;
    Repaint();
    return true;
}
bool FlexGrid::SetForeColorSel(long color) {
    foreColorSel_ = color;
    Repaint();
    return true;
}
bool FlexGrid::SetBackColorBkg(long color) {
    backColorBkg_ = color;
    Repaint();
    return true;
}
bool FlexGrid::SetGridColor(long color) {
    gridColor_ = color;
    Repaint();
    return true;
}

// Turning painting back on clears paintPending_ so the Repaint below really asks for an update. It
// also brings in the scroll bars that Relayout skipped meanwhile.
void FlexGrid::SetRedraw(bool redraw) {
    if (redraw_ == redraw) return;
    redraw_ = redraw;
    if (GridViewPort* view = GridView()) {
        view->SetPainting(redraw);
        if (redraw) {
            paintPending_ = false;
            view->SyncScrollBars();
            Repaint();
        }
    }
}

GridViewPort* FlexGrid::GridView() const {
    return dynamic_cast<GridViewPort*>(View());
}

// Many changes in a row make one update request: later calls return early until SyncView or
// SetRedraw(true) clears paintPending_.
void FlexGrid::Repaint() {
    if (!redraw_ || paintPending_) return;
    if (GridViewPort* view = GridView()) {
        paintPending_ = true;
        view->UpdateCells();
    }
}

// relayouts_ counts every call, whether or not a view exists.
void FlexGrid::Relayout() {
    ++relayouts_;
    // While painting is off the scroll bars wait too: SetRedraw(true) brings them in step.
    if (GridViewPort* view = GridView(); view && redraw_) view->SyncScrollBars();
    Repaint();
}

// After Detach the view no longer calls into this grid, even though it lives until the event loop
// turns.
void FlexGrid::LetGoOfView(QWidget* view, bool pooled) {
    (void)pooled;
    // The view is destroyed when the event loop turns; until then it no longer reaches the grid.
    if (auto* grid = dynamic_cast<GridViewPort*>(view)) grid->Detach();
}

// A new view starts with the grid's current redraw state, so a grid with painting off stays blank.
QWidget* FlexGrid::CreateView(QWidget* parent) {
    GridViewPort* view = MakeGridView(this, parent);
    view->SetPainting(redraw_);
    gridView_ = view->Widget();
    return view->Widget();
}

// Clearing the flag first lets the repaint in Relayout through.
void FlexGrid::SyncView() {
    paintPending_ = false;
    Relayout();
}

// ---- Cell style ----

const FlexGrid::CellStyle* FlexGrid::StyleAt(int row, int col) const {
    // Null for a cell out of range or a cell with no style; callers then use their defaults.
    if (!ValidCell(row, col)) return nullptr;
    const auto& styles = rows_[static_cast<size_t>(row)].styles;
    if (!styles) return nullptr;
    auto it = styles->find(col);
    return it == styles->end() ? nullptr : &it->second;
}

// Checks no range, so callers check the cell first. Adds a default style entry when the cell has
// none.
FlexGrid::CellStyle* FlexGrid::EditStyle(int row, int col) {
    auto& styles = rows_[static_cast<size_t>(row)].styles;
    if (!styles) styles = std::make_unique<std::map<int, CellStyle>>();
    return &(*styles)[col];
}

// A style whose values are all plain is removed, and an emptied map is freed. Unstyled cells then
// cost only a null pointer.
void FlexGrid::DropPlainStyle(int row, int col) {
    auto& styles = rows_[static_cast<size_t>(row)].styles;
    if (!styles) return;
    auto it = styles->find(col);
    if (it != styles->end() && it->second.IsPlain()) styles->erase(it);
    if (styles->empty()) styles.reset();
}

// The fallback stands for a cell with no style entry.
template <class T> T FlexGrid::StyleValue(int row, int col, T CellStyle::*field, T fallback) const {
    const CellStyle* s = StyleAt(row, col);
    return s ? s->*field : fallback;
}

// Setting a value back to plain removes the entry again through DropPlainStyle.
template <class T> void FlexGrid::SetStyleValue(int row, int col, T CellStyle::*field, T value) {
    EditStyle(row, col)->*field = std::move(value);
    DropPlainStyle(row, col);
    Repaint();
}

long FlexGrid::CellBackColor(int row, int col) const {
    return StyleValue(row, col, &CellStyle::back, 0L);
}

bool FlexGrid::SetCellBackColor(int row, int col, long color) {
    if (!ValidCell(row, col)) return false;
    SetStyleValue(row, col, &CellStyle::back, color);
    return true;
}

long FlexGrid::CellForeColor(int row, int col) const {
    return StyleValue(row, col, &CellStyle::fore, 0L);
}

bool FlexGrid::SetCellForeColor(int row, int col, long color) {
    if (!ValidCell(row, col)) return false;
    SetStyleValue(row, col, &CellStyle::fore, color);
    return true;
}

QPixmap FlexGrid::CellPicture(int row, int col) const {
    return StyleValue(row, col, &CellStyle::picture, QPixmap());
}

bool FlexGrid::SetCellPicture(int row, int col, const QPixmap& picture) {
    if (!ValidCell(row, col)) return false;
    // Clearing the picture of an unstyled cell has nothing to do, and skips making and dropping an
    // entry.
    if (picture.isNull() && !StyleAt(row, col)) return true;
    SetStyleValue(row, col, &CellStyle::picture, picture);
    return true;
}

// Uses the icon's first size, or 16×16 when it lists none. A taller size is scaled down to the
// row's pixel height less 2, at least 8. Example: a row of 19 pixels allows 17, so a 32×32 icon
// becomes 17×17.
bool FlexGrid::SetCellPicture(int row, int col, const QIcon& picture) {
    if (picture.isNull()) return SetCellPicture(row, col, QPixmap());
    QList<QSize> sizes = picture.availableSizes();
    QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    int maxSide = std::max(8, TwipsToPixelsY(RowHeight(row)) - 2);
    if (size.height() > maxSide) size.scale(maxSide, maxSide, Qt::KeepAspectRatio);
    return SetCellPicture(row, col, picture.pixmap(size));
}

int FlexGrid::CellPictureAlignment(int row, int col) const {
    return StyleValue(row, col, &CellStyle::pictureAlignment, static_cast<int>(flexAlignLeftCenter));
}

// General is stored as left-centre, the same value a cell without a style reads back.
bool FlexGrid::SetCellPictureAlignment(int row, int col, int alignment) {
    if (!ValidCell(row, col) || alignment < flexAlignLeftTop || alignment > flexAlignGeneral) return false;
    if (alignment == flexAlignGeneral) alignment = flexAlignLeftCenter;
    SetStyleValue(row, col, &CellStyle::pictureAlignment, alignment);
    return true;
}

// ---- Geometry ----

int FlexGrid::ColPx(int col) const {
    return TwipsToPixelsX(ColWidth(col));
}

int FlexGrid::RowPx(int row) const {
    return TwipsToPixelsY(RowHeight(row));
}

// Stops at the last column, so it stays right even if the fixed count ever passes the column
// count.
int FlexGrid::FixedWidthPx() const {
    int w = 0;
    for (int c = 0; c < fixedCols_ && c < cols_; ++c) w += ColPx(c);
    return w;
}

int FlexGrid::FixedHeightPx() const {
    int h = 0;
    for (int r = 0; r < fixedRows_ && r < Rows(); ++r) h += RowPx(r);
    return h;
}

bool FlexGrid::ColsExceed(int px) const {
    int w = 0;
    for (int c = 0; c < cols_; ++c) {
        w += ColPx(c);
        if (w > px) return true;
    }
    return false;
}

bool FlexGrid::RowsExceed(int px) const {
    // Stops as soon as the sum passes px, so a long table costs no more than a screenful.
    int defaultPx = TwipsToPixelsY(kDefaultRowHeight);
    // Summed in long long so many tall rows cannot overflow before the comparison.
    long long h = 0;
    for (const RowData& r : rows_) {
        h += r.height < 0 ? defaultPx : TwipsToPixelsY(r.height);
        if (h > px) return true;
    }
    return false;
}

// Takes the extent from the view when there is one. Without one, it asks the style, but only under
// a QApplication, since a core application has no style. Otherwise it uses 16.
int FlexGrid::ScrollBarExtentPx() const {
    if (GridViewPort* view = GridView()) return view->ScrollBarExtent();
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    return 16;
}

// The two bars depend on each other. Vertical is tested against the full height first. Horizontal
// is then tested against the width left beside a vertical bar. Example: rows that fit the height
// exactly, in columns that overflow, get a horizontal bar; it takes sb pixels, so the rows now
// overflow and get a vertical bar too.
void FlexGrid::ScrollBarNeeds(bool& horizontal, bool& vertical) const {
    int w = TwipsToPixelsX(width_) - 2 * kBorderPixels;
    int h = TwipsToPixelsY(height_) - 2 * kBorderPixels;
    int sb = ScrollBarExtentPx();
    vertical = RowsExceed(h);
    horizontal = ColsExceed(w - (vertical ? sb : 0));
    if (horizontal && !vertical) vertical = RowsExceed(h - sb);
}

// The inner area left after the border and any scroll bars, never negative.
QSize FlexGrid::ViewportPx() const {
    bool horizontal = false, vertical = false;
    ScrollBarNeeds(horizontal, vertical);
    int sb = ScrollBarExtentPx();
    int w = TwipsToPixelsX(width_) - 2 * kBorderPixels - (vertical ? sb : 0);
    int h = TwipsToPixelsY(height_) - 2 * kBorderPixels - (horizontal ? sb : 0);
    return QSize(std::max(0, w), std::max(0, h));
}

// The greatest top row is the one that still shows the last row at the bottom with the rows before
// it filling the area. It is fixedRows_ when there are no scrolling rows.
int FlexGrid::MaxTopRow() const {
    if (Rows() <= fixedRows_) return fixedRows_;
    return FirstFitting(Rows() - 1, fixedRows_, ViewportPx().height() - FixedHeightPx(),
                        [this](int r) { return RowPx(r); });
}

int FlexGrid::MaxLeftCol() const {
    if (cols_ <= fixedCols_) return fixedCols_;
    return FirstFitting(cols_ - 1, fixedCols_, ViewportPx().width() - FixedWidthPx(),
                        [this](int c) { return ColPx(c); });
}

// Whole rows that fit below the fixed ones from the top row on. It is at least 1, even when the
// first row alone is taller than the area.
int FlexGrid::PageRows() const {
    int avail = ViewportPx().height() - FixedHeightPx();
    int n = 0, sum = 0;
    for (int r = topRow_; r < Rows(); ++r) {
        sum += RowPx(r);
        if (sum > avail) break;
        ++n;
    }
    return std::max(1, n);
}

int FlexGrid::ColXPx(int col) const {
    return EdgePx(col, fixedCols_, leftCol_, FixedWidthPx(), [this](int c) { return ColPx(c); });
}

int FlexGrid::RowYPx(int row) const {
    return EdgePx(row, fixedRows_, topRow_, FixedHeightPx(), [this](int r) { return RowPx(r); });
}

// A row above the top becomes the top. A row below moves the top down only as far as needed.
// Example: top 1, 20-pixel rows, 60 pixels free, row 5: rows 5, 4 and 3 fit, so the top becomes 3.
// Fixed or out-of-range indexes leave that axis as it is.
void FlexGrid::EnsureVisible(int row, int col) {
    int top = topRow_, left = leftCol_;
    QSize vp = ViewportPx();
    if (row >= fixedRows_ && row < Rows()) {
        if (row < top) {
            top = row;
        } else {
            int first = FirstFitting(row, std::max(fixedRows_, top), vp.height() - FixedHeightPx(),
                                     [this](int r) { return RowPx(r); });
            top = std::max(top, first);
        }
    }
    if (col >= fixedCols_ && col < cols_) {
        if (col < left) {
            left = col;
        } else {
            int first = FirstFitting(col, std::max(fixedCols_, left), vp.width() - FixedWidthPx(),
                                     [this](int c) { return ColPx(c); });
            left = std::max(left, first);
        }
    }
    ScrollTo(top, left);
}

// The std::max keeps each clamp's upper bound at or above its lower one. Scroll is raised only
// when the position really changed.
bool FlexGrid::ScrollTo(int topRow, int leftCol) {
    int top = std::clamp(topRow, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    int left = std::clamp(leftCol, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    if (top == topRow_ && left == leftCol_) return false;
    topRow_ = top;
    leftCol_ = left;
    Relayout();
    RaiseEvent(Scroll);
    return true;
}

void FlexGrid::ClampScroll() {
    // Scrolled to the first row and column, nothing can be out of range: the limits need not be worked
    // out (they walk the rows and columns, on every width and height set).
    if (topRow_ == fixedRows_ && leftCol_ == fixedCols_) return;
    ScrollTo(topRow_, leftCol_);
}

// Any existing row is taken; a fixed one is clamped to the first scrolling row.
bool FlexGrid::SetTopRow(int row) {
    if (row < 0 || row >= Rows()) return false;
    ScrollTo(row, leftCol_);
    return true;
}

bool FlexGrid::SetLeftCol(int col) {
    if (col < 0 || col >= cols_) return false;
    ScrollTo(topRow_, col);
    return true;
}

// Scrolls the current cell into view first, so the position returned lies within the shown area.
// It is counted in twips from the control's outer edge, border included.
int FlexGrid::CellLeft() {
    EnsureVisible(row_, col_);
    return PixelsToTwipsX(kBorderPixels + ColXPx(col_));
}

int FlexGrid::CellTop() {
    EnsureVisible(row_, col_);
    return PixelsToTwipsY(kBorderPixels + RowYPx(row_));
}

// Also scrolls the current cell into view. The width goes through pixels, so it comes back rounded
// to whole pixels.
int FlexGrid::CellWidth() {
    EnsureVisible(row_, col_);
    return PixelsToTwipsX(ColPx(col_));
}

int FlexGrid::CellHeight() {
    EnsureVisible(row_, col_);
    return PixelsToTwipsY(RowPx(row_));
}

} // namespace platform
