/*
 * Holds the one program-wide abbreviation table as a function-local static and returns a level's
 * list, or a shared empty list for a level outside 0 to LevelCount - 1.
 */
#include "address/abbreviations.h"

namespace address {

const QStringList& AddressAbbreviationTable::Level(int level) const {
    static const QStringList empty;
    if (level < 0 || level >= LevelCount) return empty;
    return Levels[level];
}

AddressAbbreviationTable& Abbreviations() {
    static AddressAbbreviationTable table;
    return table;
}

void FillAddressAbbreviations() {}

} // namespace address
