/*
 * Saves and restores a window's position, size and state as twips in the program's settings,
 * keeping the window on a screen. RestorePlacement reads each value, defaulting from the primary
 * screen's work area, and applies them in order; if the result lies outside the work area of the
 * screen the window now overlaps most, it is moved to the default placement there, and any failed
 * step falls back to a fixed placement. SavePlacement writes the values back, taking the on-screen
 * geometry where a view exists.
 */
#include "startup/placement.h"

#include "platform/app.h"
#include "platform/form.h"
#include "platform/settings_store.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <limits>

namespace startup {

namespace {

const QString kSection = QStringLiteral("Settings");

// Right and Bottom lie one past the last pixel, as x + width.
Rect fromQRect(const QRect& r) {
    return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// The area two rectangles share (0 when they do not overlap).
long long overlap(const Rect& a, const Rect& b) {
    // Example: (0,0,100,100) and (50,20,200,80) share 50 by 60, an area of 3000.
    long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return (w > 0 && h > 0) ? w * h : 0;
}

// How far apart two rectangles lie (0 when they touch or overlap), squared.
long long distance2(const Rect& a, const Rect& b) {
    // Gaps on each axis, 0 when the ranges overlap: a rectangle 30 to the right of and 40 below
    // another gives 900 + 1600 = 2500.
    long long dx = std::max({0LL, static_cast<long long>(b.Left) - a.Right, static_cast<long long>(a.Left) - b.Right});
    long long dy = std::max({0LL, static_cast<long long>(b.Top) - a.Bottom, static_cast<long long>(a.Top) - b.Bottom});
    return dx * dx + dy * dy;
}

// A number as a whole number of twips, rounded half to even; nothing when it does not fit.
std::optional<int> toTwips(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // In the default rounding mode halves go to even: 2.5 gives 2, 3.5 gives 4.
    double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
}

// The setting read as a number, the default when it is missing; nothing when it is no number.
std::optional<double> readNumber(const QString& prefix, const QString& suffix, double defaultValue) {
    // The default is written with 17 significant digits so it reads back as the same double when
    // the setting is absent.
    QString text = platform::GetSetting(platform::ProgramName(), kSection, prefix + suffix,
                                        QString::number(defaultValue, 'g', 17));
    return SettingNumber(text);
}

// The steps of RestorePlacement; false at the first step that fails.
bool tryRestore(platform::Form& window, const QString& prefix) {
    // Defaults come from the primary screen's work area, converted to twips to match the stored
    // values.
    Rect w = MonitorWorkArea(window, true);
    PixelsToTwips(w);

    // Default placement: 10% in from the left and top edges, 80% of the width and height.
    auto left = readNumber(prefix, QStringLiteral("Left"), (w.Right - w.Left) * 0.1 + w.Left);
    if (!left) return false;
    auto leftTwips = toTwips(*left);
    if (!leftTwips || !window.SetLeft(*leftTwips)) return false;

    auto top = readNumber(prefix, QStringLiteral("Top"), (w.Bottom - w.Top) * 0.1 + w.Top);
    if (!top) return false;
    auto topTwips = toTwips(*top);
    if (!topTwips || !window.SetTop(*topTwips)) return false;

    auto width = readNumber(prefix, QStringLiteral("Width"), std::abs(w.Right - w.Left) * 0.8);
    if (!width) return false;
    auto widthTwips = toTwips(*width);
    if (!widthTwips || !window.SetWidth(*widthTwips)) return false;

    auto height = readNumber(prefix, QStringLiteral("Height"), std::abs(w.Bottom - w.Top) * 0.8);
    if (!height) return false;
    auto heightTwips = toTwips(*height);
    if (!heightTwips || !window.SetHeight(*heightTwips)) return false;

    // The state is a 16-bit whole number.
    auto state = readNumber(prefix, QStringLiteral("State"), 0);
    if (!state) return false;
    double stateRounded = std::nearbyint(*state);
    if (stateRounded < -32768 || stateRounded > 32767) return false;
    if (!window.SetWindowState(static_cast<int>(stateRounded))) return false;
    // Leaves no window in state 1; state 0 replaces it, and a failure there fails the whole
    // restore.
    if (window.WindowState() == 1 && !window.SetWindowState(0)) return false;

    // Now the work area of the screen the window overlaps most, which may differ from the primary
    // one used for the defaults.
    Rect m = MonitorWorkArea(window, false);
    PixelsToTwips(m);
    Rect r{window.Left(), window.Top(), window.Left() + window.Width(), window.Top() + window.Height()};
    // RectInside allows 120 twips of slack on every edge.
    if (RectInside(r, m)) return true;

    // Outside its monitor's work area: the default placement within it. A maximised window fills its
    // monitor whatever its normal rectangle, so it stays maximised and only its normal placement moves.
    int mw = m.Right - m.Left;
    int mh = m.Bottom - m.Top;
    auto newLeft = toTwips(m.Left + mw * 0.1);
    auto newTop = toTwips(m.Top + mh * 0.1);
    auto newWidth = toTwips(std::abs(mw) * 0.8);
    auto newHeight = toTwips(std::abs(mh) * 0.8);
    if (!newLeft || !newTop || !newWidth || !newHeight) return false;
    if (!window.Move(*newLeft, *newTop, *newWidth, *newHeight)) return false;
    // States other than 2 end as state 0 after the move.
    if (window.WindowState() != 2 && !window.SetWindowState(0)) return false;
    return true;
}

} // namespace

namespace detail {

// An out-of-range primary falls back to index 0; an empty list gives an empty Rect. Ties keep the
// earlier screen, since only a strictly larger overlap or smaller distance replaces the best.
Rect ChooseWorkArea(const std::vector<Rect>& workAreas, int primary, const Rect& window, bool primaryOnly) {
    if (workAreas.empty()) return Rect{};
    if (primary < 0 || primary >= static_cast<int>(workAreas.size())) primary = 0;
    Rect area = workAreas[primary];
    if (primaryOnly || workAreas.size() < 2) return area;
    // The screen the window overlaps most; when it overlaps none, the nearest one.
    long long bestOverlap = 0;
    int best = -1;
    for (int i = 0; i < static_cast<int>(workAreas.size()); ++i) {
        long long o = overlap(window, workAreas[i]);
        if (o > bestOverlap) {
            bestOverlap = o;
            best = i;
        }
    }
    // No overlap at all, as for a window entirely off every screen: the nearest screen wins.
    if (best < 0) {
        long long bestDistance = std::numeric_limits<long long>::max();
        for (int i = 0; i < static_cast<int>(workAreas.size()); ++i) {
            long long d = distance2(window, workAreas[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    }
    return best >= 0 ? workAreas[best] : area;
}

} // namespace detail

// Screen geometry is in pixels, so the window's twips are converted before comparing; with no
// screens the result is an empty Rect, and the primary index stays 0 if the primary screen is not
// listed.
Rect MonitorWorkArea(const platform::Form& window, bool primaryOnly) {
    std::vector<Rect> areas;
    int primary = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primaryScreen = QGuiApplication::primaryScreen();
    for (int i = 0; i < screens.size(); ++i) {
        areas.push_back(fromQRect(screens[i]->availableGeometry()));
        if (screens[i] == primaryScreen) primary = i;
    }
    Rect windowPixels{platform::TwipsToPixelsX(window.Left()), platform::TwipsToPixelsY(window.Top()),
                      platform::TwipsToPixelsX(window.Left() + window.Width()),
                      platform::TwipsToPixelsY(window.Top() + window.Height())};
    return detail::ChooseWorkArea(areas, primary, windowPixels, primaryOnly);
}

// Converts in place and returns the same rectangle, so calls can be chained.
Rect& PixelsToTwips(Rect& rect) {
    rect.Left = static_cast<int>(std::lround(rect.Left * platform::TwipsPerPixelX()));
    rect.Right = static_cast<int>(std::lround(rect.Right * platform::TwipsPerPixelX()));
    rect.Top = static_cast<int>(std::lround(rect.Top * platform::TwipsPerPixelY()));
    rect.Bottom = static_cast<int>(std::lround(rect.Bottom * platform::TwipsPerPixelY()));
    return rect;
}

// Every edge of a must lie within b's matching span widened by 120 twips on both sides, 8 pixels
// at 96 DPI.
bool RectInside(const Rect& a, const Rect& b) {
    auto within = [](int v, int low, int high) { return low - 120 <= v && v <= high + 120; };
    return within(a.Left, b.Left, b.Right) && within(a.Top, b.Top, b.Bottom) && within(a.Right, b.Left, b.Right) &&
           within(a.Bottom, b.Top, b.Bottom);
}

// On any failed step the window gets a fixed 10000 by 7000 twip placement at (1000,1000) in state
// 0.
void RestorePlacement(platform::Form& window, const QString& prefix) {
    if (tryRestore(window, prefix)) return;
    window.Move(1000, 1000, 10000, 7000);
    window.SetWindowState(0);
}

// In state 1 only the state is written, so the last stored position and size survive; otherwise
// the form's twips are used unless the view reports a valid geometry.
void SavePlacement(const platform::Form& window, const QString& prefix) {
    const QString app = platform::ProgramName();
    int state = window.WindowState();
    if (state != 1) {
        int left = window.Left(), top = window.Top(), width = window.Width(), height = window.Height();
        if (QWidget* view = window.View()) {
            // What the user sees; a maximised window keeps its normal rectangle.
            QRect g = (view->isMaximized() || view->isFullScreen()) ? view->normalGeometry() : view->geometry();
            if (g.isValid()) {
                left = platform::PixelsToTwipsX(g.x());
                top = platform::PixelsToTwipsY(g.y());
                width = platform::PixelsToTwipsX(g.width());
                height = platform::PixelsToTwipsY(g.height());
            }
        }
        platform::SaveSetting(app, kSection, prefix + QStringLiteral("Left"), QString::number(left));
        platform::SaveSetting(app, kSection, prefix + QStringLiteral("Top"), QString::number(top));
        platform::SaveSetting(app, kSection, prefix + QStringLiteral("Width"), QString::number(width));
        platform::SaveSetting(app, kSection, prefix + QStringLiteral("Height"), QString::number(height));
    }
    platform::SaveSetting(app, kSection, prefix + QStringLiteral("State"), QString::number(state));
}

// Parsed in the C locale with group separators rejected, so results do not depend on the user's
// locale: " 1.5e3 " gives 1500, while "1,000" and "inf" give nothing.
std::optional<double> SettingNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace startup
