// The Qt view of a FlexGrid: draws only the cells in sight (fixed headers in button face, grid lines,
// the selection, the current cell's focus rectangle, cell colours and pictures), and turns the mouse,
// the keys, the wheel and the scroll bars into changes of the model, which raises the grid's events.
// It keeps nothing of its own but the state of a drag.
#pragma once

#include "controls/grid/grid_view_port.h"

#include <QAbstractScrollArea>

namespace platform {

class FlexGrid;

class FlexGridView : public QAbstractScrollArea, public GridViewPort {
public:
    FlexGridView(FlexGrid* grid, QWidget* parent);
    ~FlexGridView() override;

    QWidget* Widget() override { return this; }
    // Brings the scroll bars in step with the model (ranges, pages, positions, whether they show).
    void SyncScrollBars() override;
    void SetPainting(bool on) override;
    void UpdateCells() override;
    int ScrollBarExtent() const override;
    // How many times the cells were painted (tests use it to watch Redraw).
    int PaintCount() const { return paintCount_; }
    // The model is going away: the view no longer calls it.
    void Detach() override { grid_ = nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Drag { None, Cells, Columns, Rows, Resize };

    void PaintCell(class QPainter& painter, int row, int col, const QRect& rect);
    // The cell under a point of the viewport: -1 for a row (column) where there is none.
    void CellAt(const QPoint& pos, int& row, int& col) const;
    // As CellAt, but a point beyond the cells gives the next cell in that direction (for dragging).
    void CellNear(const QPoint& pos, int& row, int& col) const;
    // The column whose right edge in the caption rows lies under the point, or -1.
    int ResizeEdgeAt(const QPoint& pos) const;
    void RaiseMouse(bool down, QMouseEvent* event);
    void TrackMouse(const QPoint& pos);

    FlexGrid* grid_;
    int paintCount_ = 0;
    bool syncing_ = false;
    Drag drag_ = Drag::None;
    int resizeCol_ = -1, resizeStartX_ = 0, resizeStartWidth_ = 0;
    bool suppressClick_ = false;
    int wheelRemainderY_ = 0, wheelRemainderX_ = 0;
};

} // namespace platform
