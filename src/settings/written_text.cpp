#include "settings/written_text.h"

#include <cstring>
#include <string.h>

namespace settings {

bool WrittenText::Contains(const QString& line) const {
    if (line.isEmpty()) return true;
    // The characters are searched as bytes; a match that starts in the middle of a character is no match,
    // and the search goes on from the next byte.
    const auto* hay = reinterpret_cast<const char*>(text_.constData());
    const size_t hayBytes = static_cast<size_t>(text_.size()) * sizeof(char16_t);
    const auto* needle = reinterpret_cast<const char*>(line.constData());
    const size_t needleBytes = static_cast<size_t>(line.size()) * sizeof(char16_t);
    size_t from = 0;
    while (from + needleBytes <= hayBytes) {
        const void* found = memmem(hay + from, hayBytes - from, needle, needleBytes);
        if (!found) return false;
        const auto at = static_cast<size_t>(static_cast<const char*>(found) - hay);
        if (at % sizeof(char16_t) == 0) return true;
        from = at + 1;
    }
    return false;
}

} // namespace settings
