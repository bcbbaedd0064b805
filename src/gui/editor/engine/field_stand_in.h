// What stands in for the field or cell the user is typing in while an output reads the document.
#pragma once

#include <QString>
#include <vector>

namespace platform {
class Control;
class FlexGrid;
} // namespace platform

namespace editor::engine {

// Which leaving routine a field control has: a one-line text of the field sets, a multi-line one, a combo.
enum class FieldSet { Text, TextM, Cm };

// A cell of a table and a text for it.
struct CellText {
    int row = -1, col = -1;
    QString text;
};

struct FieldStandIn {
    platform::Control* field = nullptr; // a field whose text box or combo reads as left
    QString left;                       // what the output reads of the field
    platform::FlexGrid* grid = nullptr; // or the table of the cell in use, whose cells hold their values as left
    int row = -1, col = -1;             // the cell in use
    std::vector<CellText> typed;        // the cells the stand-in changed, with their texts before
    std::vector<CellText> asLeft;       // the same cells as leaving makes them
};

} // namespace editor::engine
