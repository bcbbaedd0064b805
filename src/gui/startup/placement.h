// Window placement: a window puts itself back where it was, within the work area of its monitor.
//
// The placement is kept in the settings store under the program name, section "Settings", keys made
// of the window's prefix and "Left", "Top", "Width", "Height" (twips) and "State" (0 normal,
// 1 minimised, 2 maximised), as decimal numbers.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace platform {
class Form;
}

namespace startup {

// Edges of a rectangle: in pixels as the screens give them, in twips after PixelsToTwips.
// Right and bottom lie just past the last pixel (left + width, top + height).
struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The work area (the screen without panels and task bars) of the primary screen, in pixels; when
// primaryOnly is false and there is more than one screen, that of the screen on which the window lies
// (the one it overlaps most, else the nearest one).
Rect MonitorWorkArea(const platform::Form& window, bool primaryOnly);

// Converts the rectangle from pixels to twips in place and returns it.
Rect& PixelsToTwips(Rect& rect);

// True when every edge of a lies within b, give or take 120 twips.
bool RectInside(const Rect& a, const Rect& b);

// The smallest window size, in twips, that a restored placement may give a window: a smaller stored
// size (0, or a few twips) leaves a window that cannot be used or is not shown at all.
inline constexpr int kMinimumWindowWidth = 3000;
inline constexpr int kMinimumWindowHeight = 2000;

// Restores the window's placement from the settings under the prefix; a missing setting takes its
// default (10 % offset and 80 % size of the primary work area, normal state); a stored minimised state
// comes back normal. A window that does not lie within its monitor's work area gets the default
// placement within that work area. A setting that is no number, or a value the window refuses, gives
// the placement 1000, 1000, 10000 × 7000 twips, normal; so does a size below the smallest usable one.
// Reports nothing.
void RestorePlacement(platform::Form& window, const QString& prefix);

// Saves the window's placement under the prefix, as a main window does when it unloads: position and
// size only when the window is not minimised, its state always. A maximised window keeps the position
// and size it has when made normal again.
void SavePlacement(const platform::Form& window, const QString& prefix);

// A setting's text read as a number: blanks at either end allowed, then a decimal number ("-12",
// "1.5", "1e3") and nothing else. Empty and other texts ("abc", "12px") are no number.
std::optional<double> SettingNumber(const QString& text);

} // namespace startup

namespace startup::detail {

// The work area that MonitorWorkArea chooses, given the work areas of the screens (in pixels), the
// index of the primary one and the window's rectangle in pixels.
Rect ChooseWorkArea(const std::vector<Rect>& workAreas, int primary, const Rect& window, bool primaryOnly);

} // namespace startup::detail
