// The program-wide lists of points and segment styles of the coordinate tables.
#include "inherited/geometry_state.h"

namespace inherited {

GeometryState& Geometry() {
    static GeometryState state;
    return state;
}

} // namespace inherited
