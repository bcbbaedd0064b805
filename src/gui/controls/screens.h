// The screens the windows stand on: their number, their areas and work areas (the screen without
// panels and task bars), in pixels.
#pragma once

#include <QRect>
#include <vector>

namespace platform {

class Control;

// How many screens there are (at least 1 while the application runs with a display).
int ScreenCount();
// The whole primary screen.
QRect PrimaryScreenArea();
// The work area of the primary screen.
QRect PrimaryWorkArea();
// The work areas of every screen, and the index of the primary one among them.
std::vector<QRect> WorkAreas();
int PrimaryScreenIndex();
// The work area of the screen on which the window lies: the one it overlaps most, else the nearest.
QRect WorkAreaNearest(const Control& form);

// Index of the area a rectangle overlaps most; when it overlaps none, of the nearest one; -1 when
// there is no area.
int AreaNearest(const std::vector<QRect>& areas, const QRect& rect);

} // namespace platform
