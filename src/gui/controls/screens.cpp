/*
 * Answers questions about the screens through QGuiApplication and picks the screen a window
 * belongs on. WorkAreaNearest converts the form's twip position and size to pixels. AreaNearest
 * then chooses among every screen's work area, first by the largest overlap and, only when nothing
 * overlaps, by the smallest gap. Coordinates are widened to long long so that sums and area
 * products cannot overflow int.
 */
#include "controls/screens.h"

#include "controls/control.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Edges with right and bottom just past the last pixel.
struct Edges {
    long long left, top, right, bottom;
};

Edges edgesOf(const QRect& r) {
    // Example: QRect(10, 20, 100, 50) gives left 10, top 20, right 110, bottom 70. Widening before
    // the addition keeps x + width out of int overflow.
    return Edges{r.x(), r.y(), static_cast<long long>(r.x()) + r.width(), static_cast<long long>(r.y()) + r.height()};
}

// The area two rectangles share (0 when they do not overlap).
long long overlap(const Edges& a, const Edges& b) {
    // Example: a spans 0..100 and b spans 80..200 horizontally, so w = 100 - 80 = 20. The result
    // is zero or negative when they are apart or only touch.
    long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return (w > 0 && h > 0) ? w * h : 0;
}

// How far apart two rectangles lie (0 when they touch or overlap), squared.
long long distance2(const Edges& a, const Edges& b) {
    // At most one of the two differences is positive. Example: a right 100 and b left 130 give dx
    // 30; with vertical overlap dy is 0, so the result is 900.
    long long dx = std::max({0LL, b.left - a.right, a.left - b.right});
    long long dy = std::max({0LL, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

} // namespace

int ScreenCount() {
    return static_cast<int>(QGuiApplication::screens().size());
}

QRect PrimaryScreenArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen an empty QRect is returned, and so in PrimaryWorkArea.
    return screen ? screen->geometry() : QRect();
}

QRect PrimaryWorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

std::vector<QRect> WorkAreas() {
    std::vector<QRect> areas;
    for (QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
    return areas;
}

int PrimaryScreenIndex() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    int index = static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen()));
    // indexOf gives -1 when the primary screen is missing from the list; that becomes 0.
    return std::max(index, 0);
}

QRect WorkAreaNearest(const Control& form) {
    std::vector<QRect> areas = WorkAreas();
    QRect window(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()), TwipsToPixelsX(form.Width()),
                 TwipsToPixelsY(form.Height()));
    int best = AreaNearest(areas, window);
    // best is -1 only for an empty list, and then the primary work area is used.
    return best >= 0 ? areas[best] : PrimaryWorkArea();
}

int AreaNearest(const std::vector<QRect>& areas, const QRect& rect) {
    Edges r = edgesOf(rect);
    long long bestOverlap = 0;
    int best = -1;
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
        long long o = overlap(r, edgesOf(areas[i]));
        // Strictly greater, so on equal overlap the earlier area stays, and an area with zero
        // overlap never wins this pass.
        if (o > bestOverlap) {
            bestOverlap = o;
            best = i;
        }
    }
    if (best >= 0) return best;
    // Reached when nothing overlaps, including a rectangle of zero width or height; the smallest
    // squared gap wins, the earlier area on ties.
    long long bestDistance = std::numeric_limits<long long>::max();
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
        long long d = distance2(r, edgesOf(areas[i]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace platform
