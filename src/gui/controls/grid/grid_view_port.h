// What a grid asks of its view: to follow the model's scroll bars, to paint its cells again, to stop or
// resume painting, to let go of the grid, and the width of its scroll bars. The view (FlexGridView)
// answers it, and MakeGridView, which lives with the view, makes one; the grid needs nothing of the
// view's own file.
#pragma once

class QWidget;

namespace platform {

class FlexGrid;

class GridViewPort {
public:
    // The view as a widget.
    virtual QWidget* Widget() = 0;
    // Brings the scroll bars in step with the model (ranges, pages, positions, whether they show).
    virtual void SyncScrollBars() = 0;
    // The model is going away: the view no longer calls it.
    virtual void Detach() = 0;
    // Painting on or off (a grid whose Redraw is false paints nothing until it is true again).
    virtual void SetPainting(bool on) = 0;
    // Paints the cells again when the event loop turns.
    virtual void UpdateCells() = 0;
    // The width of a scroll bar of the view, in pixels.
    virtual int ScrollBarExtent() const = 0;

protected:
    ~GridViewPort() = default;
};

// Makes the view of a grid as a child of parent.
GridViewPort* MakeGridView(FlexGrid* grid, QWidget* parent);

} // namespace platform
