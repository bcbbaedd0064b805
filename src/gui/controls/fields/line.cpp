/*
 * A line control keeps two end points in twips and derives its box (left, top, width, height) from
 * them plus a margin that depends on the pen width. Every point setter goes through SetPoints and
 * UpdateBox, while the base placement setters are refused. LineView paints by looking up its
 * owning Line and drawing the segment relative to the box's top-left corner. The style and colour
 * setters only ask the view to repaint.
 */
#include "controls/fields/line.h"

#include "platform/units.h"

#include <QPainter>
#include <QWidget>

namespace platform {

class LineView : public QWidget {
public:
    explicit LineView(QWidget* parent) : QWidget(parent) {
        // Mouse events go through to whatever lies beneath the line, and the line never takes
        // focus.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // When no Line owns the view, nothing is painted.
        const Line* line = Control::ViewOwner<Line>(this);
        if (!line) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Styles other than 2 and 3 are drawn solid, including 0 and 4 to 6, which SetBorderStyle
        // also accepts.
        Qt::PenStyle style = line->borderStyle_ == 2   ? Qt::DashLine
                             : line->borderStyle_ == 3 ? Qt::DotLine
                                                       : Qt::SolidLine;
        // The pen width is in pixels. The flat cap keeps the stroke from running past the end
        // points.
        QPen pen(ColorFromNumber(line->borderColor_), line->borderWidth_, style, Qt::FlatCap);
        p.setPen(pen);
        // Both the point and the box corner are turned into pixels before subtracting, which puts
        // the point in the view's own coordinates.
        auto px = [&](int tx) { return TwipsToPixelsX(tx) - TwipsToPixelsX(line->left_); };
        auto py = [&](int ty) { return TwipsToPixelsY(ty) - TwipsToPixelsY(line->top_); };
        p.drawLine(QPointF(px(line->x1_), py(line->y1_)), QPointF(px(line->x2_), py(line->y2_)));
    }
};

Line::Line(QString name) : Control(std::move(name)) {
    tabStop_ = false;
    // The box is computed at once from the default points (0,0) to (1000,0).
    UpdateBox();
}

bool Line::SetX1(int twips) {
    return SetPoints(twips, y1_, x2_, y2_);
}
bool Line::SetY1(int twips) {
    return SetPoints(x1_, twips, x2_, y2_);
}
bool Line::SetX2(int twips) {
    return SetPoints(x1_, y1_, twips, y2_);
}
bool Line::SetY2(int twips) {
    return SetPoints(x1_, y1_, x2_, twips);
}

bool Line::SetPoints(int x1, int y1, int x2, int y2) {
    // The points may come in any order and are not checked; UpdateBox works out the box with min
    // and abs.
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    UpdateBox();
    return true;
}

bool Line::SetBorderColor(long color) {
    borderColor_ = color;
    SyncView();
    return true;
}

bool Line::SetBorderWidth(int pixels) {
    // A width below 1 pixel is refused. The box is rebuilt because its margin grows with the
    // width.
    if (pixels < 1) return false;
    borderWidth_ = pixels;
    UpdateBox();
    return true;
}

bool Line::SetBorderStyle(int style) {
    if (style < 0 || style > 6) return false;
    borderStyle_ = style;
    SyncView();
    return true;
}

void Line::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* l = dynamic_cast<const Line*>(&source)) {
        x1_ = l->x1_;
        y1_ = l->y1_;
        x2_ = l->x2_;
        y2_ = l->y2_;
        borderColor_ = l->borderColor_;
        borderWidth_ = l->borderWidth_;
        borderStyle_ = l->borderStyle_;
    }
    // The box is recomputed from the copied points, replacing whatever geometry the base copy set.
    UpdateBox();
}

void Line::UpdateBox() {
    // The view covers the line with a margin of its width on every side.
    int padX = static_cast<int>(borderWidth_ * TwipsPerPixelX()) + 15;
    int padY = static_cast<int>(borderWidth_ * TwipsPerPixelY()) + 15;
    left_ = std::min(x1_, x2_) - padX;
    top_ = std::min(y1_, y2_) - padY;
    width_ = std::abs(x2_ - x1_) + 2 * padX;
    height_ = std::abs(y2_ - y1_) + 2 * padY;
    // The box fields are written directly because SetLeft and the other placement setters refuse.
    // ApplyGeometry then moves the view.
    ApplyGeometry();
    SyncView();
}

QWidget* Line::CreateView(QWidget* parent) {
    return new LineView(parent);
}

void Line::SyncView() {
    if (QWidget* v = View()) v->update();
}

void Line::LetGoOfView(QWidget* view, bool pooled) {
    if (pooled && view) view->update();
}

} // namespace platform
