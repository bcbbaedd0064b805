/*
 * Decides in one forward pass which rows of a page print. Values always print. Headings look ahead
 * through valueAfter, and lines also look back through valueBefore.
 */
#include "document/printed_rows.h"

#include <cstddef>

namespace document {

std::vector<bool> PrintedRows(const std::vector<PrintRow>& rows) {
    const std::size_t count = rows.size();
    std::vector<bool> printed(count, false);
    // Whether a value prints after row i: before the next separator (a block), before the next line (a group).
    auto valueAfter = [&](std::size_t i, bool toAnySeparator) {
        for (std::size_t k = i + 1; k < count; ++k) {
            if (rows[k] == PrintRow::Value) return true;
            if (rows[k] == PrintRow::Line || toAnySeparator) return false;
        }
        return false;
    };
    bool valueBefore = false;
    for (std::size_t i = 0; i < count; ++i) {
        switch (rows[i]) {
        case PrintRow::Value:
            printed[i] = true;
            valueBefore = true;
            break;
        case PrintRow::Heading:
            printed[i] = valueAfter(i, true);
            break;
        case PrintRow::GroupHeading:
            printed[i] = valueAfter(i, false);
            break;
        case PrintRow::Line:
            // valueBefore stays true once any value has appeared. Example: in [Value, Line, Line,
            // Value] the first Line meets a Line before any value and does not print; the second
            // does.
            printed[i] = valueBefore && valueAfter(i, false);
            break;
        }
    }
    return printed;
}

} // namespace document
