/*
 * Restores and saves a window's placement. RestorePlacement runs tryRestore, which reads Left,
 * Top, Width, Height and State from the settings under the window's prefix and applies each value
 * as soon as it is read. The defaults come from the primary work area in twips. A value that is no
 * number, does not fit, is too small or is refused stops the steps, and RestorePlacement then
 * applies a fixed placement. Once the state is set, the window's normal rectangle is checked
 * against the work area of its own monitor and moved inside it when needed. SavePlacement writes
 * the same keys back.
 */
#include "startup/placement.h"

#include "platform/app.h"
#include "controls/form.h"
#include "controls/screens.h"
#include "settings/setting_keys.h"
#include "platform/units.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace startup {

namespace {

Rect fromQRect(const QRect& r) {
    // Right and Bottom are exclusive: x 10, width 5 gives Right 15.
    return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QRect toQRect(const Rect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// A number as a whole number of twips, rounded half to even; nothing when it does not fit.
std::optional<int> toTwips(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // With the default rounding mode, nearbyint rounds half to even: 2.5 becomes 2 and 3.5 becomes
    // 4.
    double rounded = std::nearbyint(value);
    // The range is checked on the double before the cast, because casting an out-of-range double
    // to int is undefined.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
}

// The setting read as a number, the default when it is missing; nothing when it is no number.
std::optional<double> readNumber(const QString& prefix, const QString& suffix, double defaultValue) {
    // The default is written with 17 significant digits so that SettingNumber reads back exactly
    // the same double.
    QString text = settings::keys::Placement().Suffixed(prefix + suffix).Read(QString::number(defaultValue, 'g', 17));
    return SettingNumber(text);
}

// The steps of RestorePlacement; false at the first step that fails.
bool tryRestore(platform::Form& window, const QString& prefix) {
    Rect w = MonitorWorkArea(window, true);
    PixelsToTwips(w);

    // Example: a work area of 0 to 28800 twips across gives a default Left of 2880 and a default
    // Width of 23040.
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
    // A stored width below kMinimumWindowWidth fails the whole restore, even though it is a valid
    // number.
    if (!widthTwips || *widthTwips < kMinimumWindowWidth || !window.SetWidth(*widthTwips)) return false;

    auto height = readNumber(prefix, QStringLiteral("Height"), std::abs(w.Bottom - w.Top) * 0.8);
    if (!height) return false;
    auto heightTwips = toTwips(*height);
    if (!heightTwips || *heightTwips < kMinimumWindowHeight || !window.SetHeight(*heightTwips)) return false;

    // The state is a 16-bit whole number.
    auto state = readNumber(prefix, QStringLiteral("State"), 0);
    if (!state) return false;
    double stateRounded = std::nearbyint(*state);
    // The bounds are those of a signed 16-bit number.
    if (stateRounded < -32768 || stateRounded > 32767) return false;
    if (!window.SetWindowState(static_cast<int>(stateRounded))) return false;
    // A stored minimised state (1) is turned back to normal (0).
    if (window.WindowState() == 1 && !window.SetWindowState(0)) return false;

    // This time the work area is the one nearest the window as just placed, not the primary one.
    Rect m = MonitorWorkArea(window, false);
    PixelsToTwips(m);
    platform::FormRect n = window.NormalRect();
    Rect r{n.Left, n.Top, n.Left + n.Width, n.Top + n.Height};
    // RectInside allows 120 twips of overhang, so small shadows or borders past the edge do not
    // trigger a move.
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
    // A window in any state other than maximised is made normal after the move.
    if (window.WindowState() != 2 && !window.SetWindowState(0)) return false;
    return true;
}

} // namespace

namespace detail {

// An empty list gives a zero Rect, and a primary index out of range falls back to 0. With
// primaryOnly or a single area the primary one is returned, and when AreaNearest finds nothing
// (negative) the primary one is returned as well.
Rect ChooseWorkArea(const std::vector<Rect>& workAreas, int primary, const Rect& window, bool primaryOnly) {
    if (workAreas.empty()) return Rect{};
    if (primary < 0 || primary >= static_cast<int>(workAreas.size())) primary = 0;
    Rect area = workAreas[primary];
    if (primaryOnly || workAreas.size() < 2) return area;
    std::vector<QRect> areas;
    for (const Rect& r : workAreas) areas.push_back(toQRect(r));
    int best = platform::AreaNearest(areas, toQRect(window));
    return best >= 0 ? workAreas[best] : area;
}

} // namespace detail

Rect MonitorWorkArea(const platform::Form& window, bool primaryOnly) {
    // With one screen, the primary work area is used even when primaryOnly is false.
    if (primaryOnly || platform::ScreenCount() < 2) return fromQRect(platform::PrimaryWorkArea());
    return fromQRect(platform::WorkAreaNearest(window));
}

Rect& PixelsToTwips(Rect& rect) {
    // lround rounds half away from zero; the X factor scales Left and Right, the Y factor scales
    // Top and Bottom.
    rect.Left = static_cast<int>(std::lround(rect.Left * platform::TwipsPerPixelX()));
    rect.Right = static_cast<int>(std::lround(rect.Right * platform::TwipsPerPixelX()));
    rect.Top = static_cast<int>(std::lround(rect.Top * platform::TwipsPerPixelY()));
    rect.Bottom = static_cast<int>(std::lround(rect.Bottom * platform::TwipsPerPixelY()));
    return rect;
}

bool RectInside(const Rect& a, const Rect& b) {
    // Example: with b.Left 0, an a.Left of -120 passes and -121 fails.
    auto within = [](int v, int low, int high) { return low - 120 <= v && v <= high + 120; };
    return within(a.Left, b.Left, b.Right) && within(a.Top, b.Top, b.Bottom) && within(a.Right, b.Left, b.Right) &&
           within(a.Bottom, b.Top, b.Bottom);
}

void RestorePlacement(platform::Form& window, const QString& prefix) {
    if (tryRestore(window, prefix)) return;
    // The return values are ignored, so this last placement is applied as far as the window
    // accepts it.
    window.Move(1000, 1000, 10000, 7000);
    window.SetWindowState(0);
}

void SavePlacement(const platform::Form& window, const QString& prefix) {
    auto key = [&](const QString& suffix) { return settings::keys::Placement().Suffixed(prefix + suffix); };
    int state = window.WindowState();
    // A minimised window leaves the stored position and size as they were, so the last visible
    // placement is the one restored.
    if (state != 1) {
        // What the user sees; a maximised window keeps its normal rectangle.
        platform::FormRect r = window.NormalRect();
        int left = r.Left, top = r.Top, width = r.Width, height = r.Height;
        key(QStringLiteral("Left")).Write(QString::number(left));
        key(QStringLiteral("Top")).Write(QString::number(top));
        key(QStringLiteral("Width")).Write(QString::number(width));
        key(QStringLiteral("Height")).Write(QString::number(height));
    }
    key(QStringLiteral("State")).Write(QString::number(state));
}

std::optional<double> SettingNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QLocale c = QLocale::c();
    // The C locale makes '.' the decimal point whatever the system locale; with
    // RejectGroupSeparator, "1,000" is no number.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = c.toDouble(t, &ok);
    // Texts that parse to infinity or NaN are rejected too.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace startup
