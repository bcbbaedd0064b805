// What stands in for the field or cell the user is typing in while an output reads the document.
#pragma once

#include <QString>

namespace platform {
class Control;
class FlexGrid;
} // namespace platform

namespace editor::engine {

// Which leaving routine a field control has: a one-line text of the field sets, a multi-line one, a combo.
enum class FieldSet { Text, TextM, Cm };

struct FieldStandIn {
    platform::Control* field = nullptr; // a field whose text box or combo reads as left
    platform::FlexGrid* grid = nullptr; // or a cell of a grid that holds its value as left
    int row = -1, col = -1;
    QString typed; // the cell's text before
    QString left;  // what the output reads
};

} // namespace editor::engine
