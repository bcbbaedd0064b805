/*
 * Draws the FlexGrid's cells in a scroll area and turns mouse, key and wheel input into calls on
 * the grid's MoveTo, MoveSelection, EnsureVisible, ScrollTo and SetColWidth, which raise the
 * grid's events. The view keeps no cell state of its own: on every paint and hit test it reads the
 * grid's private fields and sizes each column and row with ColPx and RowPx. Fixed columns and rows
 * come first, then the scrolled ones from LeftCol and TopRow. The scroll bars mirror TopRow -
 * FixedRows and LeftCol - FixedCols. A press decides the kind of drag (resize, cells, whole
 * columns or whole rows), and moves with the left button held continue it until the release.
 */
#include "controls/grid/flexgrid_view.h"

#include "controls/grid/flexgrid.h"
#include "platform/units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kResizeTolerance = 3; // pixels either side of a column edge
// Pixels kept free between the text and the cell's left and right edges, and between a picture and
// the text beside it.
constexpr int kTextPadding = 3;

// A text is drawn right-aligned when it reads as a number, left-aligned otherwise.
bool LooksNumeric(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    // Commas become points before the parse, so "1,5" and "1,000" both read as numbers and are
    // drawn right-aligned; a blank text is never numeric.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.toDouble(&ok);
    return ok;
}

// Maps an alignment onto Qt flags: horizontally by thirds (0-2 left, 3-5 centre, 6-8 right),
// vertically by the remainder of 3 (top, centre, bottom); 7, for instance, gives right and
// vertically centred.
Qt::Alignment PictureAlignment(int alignment) {
    Qt::Alignment h = alignment <= 2 ? Qt::AlignLeft : alignment <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
    int v = alignment % 3;
    return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}

} // namespace

FlexGridView::FlexGridView(FlexGrid* grid, QWidget* parent) : QAbstractScrollArea(parent), grid_(grid) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button still arrive, which keep MouseRow/MouseCol current and switch to the
    // resize cursor over a column edge.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Opaque, because every paint fills the whole viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Scroll bar units are rows and columns, not pixels: value 0 stands for the first row (column)
    // after the fixed ones.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // syncing_ keeps the values written by SyncScrollBars from coming back as ScrollTo calls,
        // so only the user's changes reach the grid.
        if (syncing_ || !grid_) return;
        grid_->ScrollTo(value + grid_->fixedRows_, grid_->leftCol_);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_ || !grid_) return;
        grid_->ScrollTo(grid_->topRow_, value + grid_->fixedCols_);
    });
}

FlexGridView::~FlexGridView() = default;

// Builds the view behind the GridViewPort interface that the grid works with.
GridViewPort* MakeGridView(FlexGrid* grid, QWidget* parent) {
    return new FlexGridView(grid, parent);
}

void FlexGridView::SetPainting(bool on) {
    viewport()->setUpdatesEnabled(on);
}

void FlexGridView::UpdateCells() {
    viewport()->update();
}

int FlexGridView::ScrollBarExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Writes the bars from the grid: shown or hidden as ScrollBarNeeds says, range 0 .. MaxTopRow -
// FixedRows, value TopRow - FixedRows. With FixedRows 1, MaxTopRow 10 and TopRow 4 the bar runs 0
// .. 9 and stands at 3. The guard also stops the resize that showing or hiding a bar causes from
// syncing again.
void FlexGridView::SyncScrollBars() {
    if (!grid_ || syncing_) return;
    syncing_ = true;
    bool needH = false, needV = false;
    grid_->ScrollBarNeeds(needH, needV);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, grid_->MaxTopRow() - grid_->fixedRows_));
    // A vertical page is the rows shown whole; a horizontal page is a single column.
    v->setPageStep(grid_->PageRows());
    v->setValue(grid_->topRow_ - grid_->fixedRows_);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, grid_->MaxLeftCol() - grid_->fixedCols_));
    h->setPageStep(1);
    h->setValue(grid_->leftCol_ - grid_->fixedCols_);
    syncing_ = false;
}

void FlexGridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!grid_ || syncing_) return;
    // A new viewport size changes how much fits, so the bars are rewritten and TopRow/LeftCol are
    // brought back within what can still scroll.
    SyncScrollBars();
    grid_->ClampScroll();
}

// ---- Painting ----

bool FlexGridView::event(QEvent* event) {
    bool result = QAbstractScrollArea::event(event);
    // The base class has painted its frame; a two-pixel sunken panel is drawn over the whole
    // widget rectangle after it.
    if (event->type() == QEvent::Paint) {
        // The classic sunken border of two pixels, whatever the style draws for a frame.
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), true);
    }
    return result;
}

void FlexGridView::paintEvent(QPaintEvent* event) {
    if (!grid_) return;
    ++paintCount_;
    // This paint covers whatever the grid had marked as pending.
    grid_->paintPending_ = false;
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    // BackColorBkg stays visible beyond the last row and column.
    painter.fillRect(area, ColorFromNumber(grid_->backColorBkg_));

    struct Span {
        int index, pos, size;
    };
    std::vector<Span> cols, rows;
    // Spans: the fixed columns from x 0, then the scrolled ones from LeftCol. A hidden (0 pixel)
    // column takes neither a span nor room; rows are laid out the same way below.
    int x = 0;
    for (int c = 0; c < grid_->fixedCols_ && c < grid_->cols_; ++c) {
        int w = grid_->ColPx(c);
        if (w > 0) cols.push_back({c, x, w});
        x += w;
    }
    // Stops at the first column starting at or past the right edge, so the last span may be cut by
    // it.
    for (int c = grid_->leftCol_; c < grid_->cols_ && x < area.width(); ++c) {
        int w = grid_->ColPx(c);
        if (w > 0) cols.push_back({c, x, w});
        x += w;
    }
    int y = 0;
    for (int r = 0; r < grid_->fixedRows_ && r < grid_->Rows(); ++r) {
        int h = grid_->RowPx(r);
        if (h > 0) rows.push_back({r, y, h});
        y += h;
    }
    for (int r = grid_->topRow_; r < grid_->Rows() && y < area.height(); ++r) {
        int h = grid_->RowPx(r);
        if (h > 0) rows.push_back({r, y, h});
        y += h;
    }

    // Only cells meeting the dirty rectangle are drawn; rows wholly above or below it are skipped
    // before their columns are looked at.
    const QRect dirty = event->rect();
    painter.setFont(font());
    for (const Span& r : rows) {
        if (r.pos > dirty.bottom() || r.pos + r.size <= dirty.top()) continue;
        for (const Span& c : cols) {
            QRect rect(c.pos, r.pos, c.size, r.size);
            if (!rect.intersects(dirty)) continue;
            PaintCell(painter, r.index, c.index, rect);
        }
    }
}

void FlexGridView::PaintCell(QPainter& painter, int row, int col, const QRect& rect) {
    const FlexGrid& g = *grid_;
    const bool fixed = row < g.fixedRows_ || col < g.fixedCols_;
    const bool current = row == g.row_ && col == g.col_;
    const bool several = g.row_ != g.rowSel_ || g.col_ != g.colSel_;
    const bool inSelection = row >= std::min(g.row_, g.rowSel_) && row <= std::max(g.row_, g.rowSel_) &&
                             col >= std::min(g.col_, g.colSel_) && col <= std::max(g.col_, g.colSel_);
    const FlexGrid::CellStyle* style = g.StyleAt(row, col);
    const QPalette pal = palette();

    // Fixed cells take their style's colours or the fixed colours. A selected cell that is not
    // current, in a selection of more than one cell, takes the selection colours whatever its
    // style. Every other cell takes its style's colours or the grid colours. A style colour of 0
    // means the default.
    QColor back, fore;
    if (fixed) {
        back = ColorFromNumber(style && style->back != 0 ? style->back : g.backColorFixed_);
        fore = ColorFromNumber(style && style->fore != 0 ? style->fore : g.foreColorFixed_);
    } else if (inSelection && several && !current) {
        back = ColorFromNumber(g.backColorSel_);
        fore = ColorFromNumber(g.foreColorSel_);
    } else {
        back = ColorFromNumber(style && style->back != 0 ? style->back : g.gridBack_);
        fore = ColorFromNumber(style && style->fore != 0 ? style->fore : g.gridFore_);
    }
    if (!isEnabled()) fore = pal.color(QPalette::Disabled, QPalette::Text);
    painter.fillRect(rect, back);

    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    if (fixed) {
        // A raised button face: light upper and left edges, shadow lower and right edges.
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(l, t, r - 1, t);
        painter.drawLine(l, t, l, b - 1);
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, t, r, b);
    } else {
        // Data cells draw only their bottom and right lines; the neighbours above and to the left
        // supply the other two.
        painter.setPen(ColorFromNumber(g.gridColor_));
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, t, r, b);
    }

    // The inner area, within the grid lines.
    QRect inner(l, t, rect.width() - 1, rect.height() - 1);
    // The inner area leaves out the bottom and right lines, so pictures and text never cover them.
    QRect textRect = inner.adjusted(kTextPadding, 0, -kTextPadding, 0);
    if (style && !style->picture.isNull()) {
        QPixmap pix = style->picture;
        QSize size = pix.deviceIndependentSize().toSize();
        // A picture larger than the inner area less a pixel on each side is scaled down with its
        // proportions kept, never up: in a cell 20 pixels high, the inner area is 19 pixels high,
        // so the picture may be at most 17.
        if (size.height() > inner.height() - 2 || size.width() > inner.width() - 2) {
            size.scale(std::max(1, inner.width() - 2), std::max(1, inner.height() - 2), Qt::KeepAspectRatio);
        }
        Qt::Alignment a = PictureAlignment(style->pictureAlignment);
        QRect pr = QStyle::alignedRect(Qt::LeftToRight, a, size, inner.adjusted(1, 1, -1, -1));
        painter.drawPixmap(pr, pix);
        // Text makes way for a picture on its side: a left picture pushes the text's left edge
        // past it, a right one pulls its right edge back. A centred picture leaves the text where
        // it is, drawn over it.
        if (a & Qt::AlignLeft) textRect.setLeft(std::max(textRect.left(), pr.right() + 1 + kTextPadding));
        if (a & Qt::AlignRight) textRect.setRight(std::min(textRect.right(), pr.left() - 1 - kTextPadding));
    }

    const QString text = g.TextMatrix(row, col);
    if (!text.isEmpty() && textRect.width() > 0) {
        // One line per cell: the text up to its first line break.
        QString shown = text.section(QLatin1Char('\n'), 0, 0);
        shown.remove(QLatin1Char('\r'));
        Qt::Alignment align = Qt::AlignVCenter | (LooksNumeric(shown) ? Qt::AlignRight : Qt::AlignLeft);
        painter.setPen(fore);
        painter.save();
        // The clip keeps a long text from running over the grid lines.
        painter.setClipRect(inner);
        painter.drawText(textRect, static_cast<int>(align | Qt::TextSingleLine), shown);
        painter.restore();
    }

    // The dotted frame marks the current data cell only while the view has focus.
    if (current && !fixed && hasFocus()) {
        QPen pen(pal.color(QPalette::WindowText));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inner.adjusted(1, 1, -2, -2));
    }
}

// ---- Mouse ----

void FlexGridView::CellAt(const QPoint& pos, int& row, int& col) const {
    // Walks the same spans as the paint. A point left of or above the grid, on a hidden column or
    // row, or beyond the last one, leaves -1.
    row = col = -1;
    const FlexGrid& g = *grid_;
    int x = 0;
    for (int c = 0; c < g.fixedCols_ && c < g.cols_; ++c) {
        int w = g.ColPx(c);
        if (pos.x() >= x && pos.x() < x + w) col = c;
        x += w;
    }
    // Scrolled columns are searched only when the point is not on a fixed one and lies past them.
    if (col < 0 && pos.x() >= x) {
        for (int c = g.leftCol_; c < g.cols_ && x <= pos.x(); ++c) {
            int w = g.ColPx(c);
            if (pos.x() >= x && pos.x() < x + w) col = c;
            x += w;
        }
    }
    int y = 0;
    for (int r = 0; r < g.fixedRows_ && r < g.Rows(); ++r) {
        int h = g.RowPx(r);
        if (pos.y() >= y && pos.y() < y + h) row = r;
        y += h;
    }
    if (row < 0 && pos.y() >= y) {
        for (int r = g.topRow_; r < g.Rows() && y <= pos.y(); ++r) {
            int h = g.RowPx(r);
            if (pos.y() >= y && pos.y() < y + h) row = r;
            y += h;
        }
    }
}

void FlexGridView::CellNear(const QPoint& pos, int& row, int& col) const {
    const FlexGrid& g = *grid_;
    // Unlike CellAt, a point outside the scrolled cells gives the neighbouring cell in that
    // direction. A drag that leaves the cells thus reaches one row or column past what is shown,
    // and bringing it into view scrolls. Over a caption, with FixedRows 1 and TopRow 5, the row is
    // 4.
    CellAt(pos, row, col);
    const QRect area = viewport()->rect();
    // Above or left of the scrolling part: the cell before the first one shown.
    if (row >= 0 && row < g.fixedRows_) row = std::max(g.fixedRows_, g.topRow_ - 1);
    if (col >= 0 && col < g.fixedCols_) col = std::max(g.fixedCols_, g.leftCol_ - 1);
    if (row < 0) {
        if (pos.y() < 0) {
            row = std::max(g.fixedRows_, g.topRow_ - 1);
        } else {
            // Below the last row shown (or below the grid): the next row.
            int last = g.topRow_;
            int y = g.FixedHeightPx();
            for (int r = g.topRow_; r < g.Rows(); ++r) {
                y += g.RowPx(r);
                last = r;
                if (y >= area.height()) break;
            }
            row = std::min(g.Rows() - 1, pos.y() >= area.height() ? last + 1 : last);
        }
    }
    if (col < 0) {
        if (pos.x() < 0) {
            col = std::max(g.fixedCols_, g.leftCol_ - 1);
        } else {
            int last = g.leftCol_;
            int x = g.FixedWidthPx();
            for (int c = g.leftCol_; c < g.cols_; ++c) {
                x += g.ColPx(c);
                last = c;
                if (x >= area.width()) break;
            }
            col = std::min(g.cols_ - 1, pos.x() >= area.width() ? last + 1 : last);
        }
    }
    // The result is always a real cell, possibly a fixed one, which callers lift into the data
    // area.
    row = std::clamp(row, 0, g.Rows() - 1);
    col = std::clamp(col, 0, g.cols_ - 1);
}

int FlexGridView::ResizeEdgeAt(const QPoint& pos) const {
    const FlexGrid& g = *grid_;
    if (g.fixedRows_ == 0 || pos.y() < 0 || pos.y() >= g.FixedHeightPx()) return -1;
    // Only the caption rows offer edges, so a grid without fixed rows has none. Of two edges at
    // the same distance, the later column wins, because an equal distance replaces the best so
    // far.
    int best = -1, bestDistance = kResizeTolerance + 1;
    auto consider = [&](int c, int right) {
        int d = std::abs(pos.x() - right);
        if (d <= bestDistance) {
            best = c;
            bestDistance = d;
        }
    };
    int x = 0;
    for (int c = 0; c < g.fixedCols_ && c < g.cols_; ++c) {
        int w = g.ColPx(c);
        x += w;
        // A column's edge is its last pixel; a hidden column has none to drag.
        if (w > 0) consider(c, x - 1);
    }
    // Looks a tolerance past the viewport, so an edge at the very right can still be caught.
    for (int c = g.leftCol_; c < g.cols_ && x < viewport()->width() + kResizeTolerance; ++c) {
        int w = g.ColPx(c);
        x += w;
        if (w > 0) consider(c, x - 1);
    }
    return best;
}

void FlexGridView::TrackMouse(const QPoint& pos) {
    int row = -1, col = -1;
    CellAt(pos, row, col);
    grid_->mouseRow_ = row;
    grid_->mouseCol_ = col;
}

void FlexGridView::RaiseMouse(bool down, QMouseEvent* event) {
    // Mouse positions are given relative to the grid's outer edge, as the cell geometry is.
    QPoint p = event->position().toPoint() + viewport()->pos();
    int button = ButtonOf(event->button()), shift = ShiftOfModifiers(event->modifiers());
    double x = PixelsToTwipsX(p.x()), y = PixelsToTwipsY(p.y());
    if (down) {
        grid_->RaiseMouseDown(button, shift, x, y);
    } else {
        grid_->RaiseMouseUp(button, shift, x, y);
    }
}

void FlexGridView::mousePressEvent(QMouseEvent* event) {
    if (!grid_) return;
    const QPoint pos = event->position().toPoint();
    TrackMouse(pos);
    // A new press starts a new click, so the flag left by a double click is dropped.
    suppressClick_ = false;
    // MouseDown comes before the cell moves; grid_ is tested again once its handler has run.
    RaiseMouse(true, event);
    if (!grid_ || event->button() != Qt::LeftButton) return;
    FlexGrid& g = *grid_;
    // A press on a column edge starts a resize and moves no cell; the pixel width and x at the
    // press are what the drag measures from.
    int edge = ResizeEdgeAt(pos);
    if (edge >= 0) {
        drag_ = Drag::Resize;
        resizeCol_ = edge;
        resizeStartX_ = pos.x();
        resizeStartWidth_ = g.ColPx(edge);
        return;
    }
    int row = -1, col = -1;
    CellAt(pos, row, col);
    drag_ = Drag::None;
    if (row < 0 || col < 0) return;
    const int fr = g.fixedRows_, fc = g.fixedCols_;
    const int lastRow = g.Rows() - 1, lastCol = g.cols_ - 1;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Corner cell: selects every data cell, when there is at least one.
    if (row < fr && col < fc) {
        if (lastRow >= fr && lastCol >= fc) g.MoveTo(fr, fc, lastRow, lastCol, false);
    } else if (row < fr) {
        if (lastRow < fr) return;
        drag_ = Drag::Columns;
        if (shift && g.row_ >= fr && g.col_ >= fc) {
            g.MoveTo(fr, g.col_, lastRow, col, false);
        } else {
            g.MoveTo(fr, col, lastRow, col, false);
        }
        g.EnsureVisible(0, col);
    } else if (col < fc) {
        if (lastCol < fc) return;
        drag_ = Drag::Rows;
        if (shift && g.row_ >= fr && g.col_ >= fc) {
            g.MoveTo(g.row_, fc, row, lastCol, false);
        } else {
            g.MoveTo(row, fc, row, lastCol, false);
        }
        g.EnsureVisible(row, 0);
    } else {
        drag_ = Drag::Cells;
        // Shift extends only from a current cell in the data area; otherwise the press starts a
        // new selection of one cell.
        if (shift && g.row_ >= fr && g.col_ >= fc) {
            g.MoveSelection(row, col, true);
        } else {
            g.MoveTo(row, col, row, col, true);
        }
    }
}

void FlexGridView::mouseMoveEvent(QMouseEvent* event) {
    if (!grid_) return;
    const QPoint pos = event->position().toPoint();
    TrackMouse(pos);
    FlexGrid& g = *grid_;
    // With the left button up no drag goes on, and the cursor shows a split over an edge that can
    // be dragged.
    if (!(event->buttons() & Qt::LeftButton)) {
        drag_ = Drag::None;
        viewport()->setCursor(ResizeEdgeAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    int row = -1, col = -1;
    switch (drag_) {
    case Drag::Resize: {
        // New width = pixel width at the press + distance moved, never below 0, which hides the
        // column: 64 px pressed at x 100 and moved to x 80 gives 44 px.
        int px = std::max(0, resizeStartWidth_ + pos.x() - resizeStartX_);
        if (resizeCol_ < g.cols_) g.SetColWidth(resizeCol_, PixelsToTwipsX(px));
        break;
    }
    case Drag::Cells:
        CellNear(pos, row, col);
        // The corner follows the pointer, kept out of the fixed rows and columns; past an edge
        // each move scrolls one more cell.
        g.MoveSelection(std::max(row, g.fixedRows_), std::max(col, g.fixedCols_), true);
        break;
    case Drag::Columns:
        CellNear(pos, row, col);
        // The corner stays in the last row and only its column follows; the view scrolls to that
        // column alone.
        g.MoveSelection(g.Rows() - 1, std::max(col, g.fixedCols_), false);
        g.EnsureVisible(0, std::max(col, g.fixedCols_));
        break;
    case Drag::Rows:
        CellNear(pos, row, col);
        g.MoveSelection(std::max(row, g.fixedRows_), g.cols_ - 1, false);
        g.EnsureVisible(std::max(row, g.fixedRows_), 0);
        break;
    case Drag::None:
        break;
    }
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (!grid_) return;
    TrackMouse(event->position().toPoint());
    drag_ = Drag::None;
    RaiseMouse(false, event);
    if (!grid_) return;
    // Click follows MouseUp for the left button only, and not for the release that ends a double
    // click.
    if (event->button() == Qt::LeftButton && !suppressClick_) grid_->RaiseClick();
    suppressClick_ = false;
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!grid_) return;
    TrackMouse(event->position().toPoint());
    if (event->button() != Qt::LeftButton) return;
    // This comes in place of the second press, so no MouseDown is raised and no cell moves; the
    // flag makes the following release skip its Click.
    suppressClick_ = true;
    grid_->RaiseDblClick();
}

// ---- Keys ----

void FlexGridView::keyPressEvent(QKeyEvent* event) {
    if (!grid_) return;
    FlexGrid& g = *grid_;
    const int fr = g.fixedRows_, fc = g.fixedCols_;
    const int lastRow = g.Rows() - 1, lastCol = g.cols_ - 1;
    // With no data row or no data column, keys are left to the window.
    if (lastRow < fr || lastCol < fc) {
        event->ignore();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The corner that moves: the selection's when extending, else the current cell.
    // A current cell that code put into the fixed rows or columns moves as from just before the
    // first scrollable cell.
    int row = std::clamp(shift ? g.rowSel_ : g.row_, fr - 1, lastRow);
    int col = std::clamp(shift ? g.colSel_ : g.col_, fc - 1, lastCol);
    // Columns 0 pixels wide are hidden and passed over. When every data column is hidden, Left and
    // Right keep the column, and Home and End fall back to the first and last data columns.
    auto visibleCol = [&](int c) { return g.ColPx(c) > 0; };
    auto firstCol = [&]() {
        for (int c = fc; c <= lastCol; ++c)
            if (visibleCol(c)) return c;
        return fc;
    };
    auto finalCol = [&]() {
        for (int c = lastCol; c >= fc; --c)
            if (visibleCol(c)) return c;
        return lastCol;
    };
    switch (event->key()) {
    case Qt::Key_Up:
        // Up never leaves the data rows: from row FixedRows it stays there.
        row = std::max(fr, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(lastRow, row + 1);
        break;
    case Qt::Key_Left:
        for (int c = col - 1; c >= fc; --c) {
            if (visibleCol(c)) {
                col = c;
                break;
            }
        }
        break;
    case Qt::Key_Right:
        for (int c = col + 1; c <= lastCol; ++c) {
            if (visibleCol(c)) {
                col = c;
                break;
            }
        }
        break;
    case Qt::Key_PageUp:
        // Moves by the rows shown whole from TopRow, clamped to the data rows.
        row = std::max(fr, row - g.PageRows());
        break;
    case Qt::Key_PageDown:
        row = std::min(lastRow, row + g.PageRows());
        break;
    case Qt::Key_Home:
        col = firstCol();
        if (ctrl) row = fr;
        break;
    case Qt::Key_End:
        col = finalCol();
        if (ctrl) row = lastRow;
        break;
    default:
        // Other keys are ignored, so they reach the window.
        event->ignore();
        return;
    }
    event->accept();
    // Also lifts a start in the fixed area: with FixedRows 1, a current row 0 kept by Left, Right
    // or Home becomes row 1.
    row = std::clamp(row, fr, lastRow);
    col = std::clamp(col, fc, lastCol);
    if (shift) {
        // Shift moves the corner only; otherwise the selection collapses onto the new cell. Both
        // bring it into view.
        g.MoveSelection(row, col, true);
    } else {
        g.MoveTo(row, col, row, col, true);
    }
}

void FlexGridView::wheelEvent(QWheelEvent* event) {
    if (!grid_) return;
    FlexGrid& g = *grid_;
    const int lines = QApplication::wheelScrollLines();
    // Deltas are summed, 120 to a notch, and only whole notches are used, with the rest kept (the
    // division keeps its sign). A wheel sending 40 at a time scrolls on every third event. A notch
    // moves TopRow by the system's wheel lines and LeftCol by one column; a positive delta scrolls
    // towards the top.
    wheelRemainderY_ += event->angleDelta().y();
    wheelRemainderX_ += event->angleDelta().x();
    int stepsY = wheelRemainderY_ / 120;
    int stepsX = wheelRemainderX_ / 120;
    wheelRemainderY_ -= stepsY * 120;
    wheelRemainderX_ -= stepsX * 120;
    if (stepsY == 0 && stepsX == 0) {
        // Less than a notch scrolls nothing, but the event is still taken.
        event->accept();
        return;
    }
    // A grid that cannot scroll further leaves the wheel to the window.
    event->setAccepted(g.ScrollTo(g.topRow_ - stepsY * lines, g.leftCol_ - stepsX));
}

void FlexGridView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The current cell's dotted frame depends on focus, so the cells are repainted whenever focus
    // comes or goes.
    viewport()->update();
}

void FlexGridView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace platform
