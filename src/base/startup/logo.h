// The program's logo.
#pragma once

#include <QPixmap>

namespace startup {

// The logo drawn at the given size in pixels (a square): a parcel outlined on a sheet of a plan, a leaf
// over its corner.
QPixmap DrawLogo(int size);

} // namespace startup
