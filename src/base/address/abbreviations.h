// Address-type abbreviation tables: per address level a list of pairs (abbreviation, written form).
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace address {

// Levels: 0 region, 1 district, 2 city, 3 city district, 4 village council, 5 locality, 6 street,
// 7 house, 8 корпус, 9 строение, 10 квартира. Element 2k of a level is the abbreviation of pair k,
// element 2k + 1 its full or other written form; element 0 is the level's default abbreviation.
// Level 0 has no table. Some types of a level name its common kinds and are never an object's own name (the street's
// улица, переулок, проспект, шоссе, бульвар, площадь; the city's and the locality's город, поселок, село, деревня,
// станица...); the others are often names too (Набережная, Аллея, Массив, Выселки, Слобода).
struct AddressAbbreviationTable {
    static constexpr int LevelCount = 11;
    std::array<QStringList, LevelCount> Levels;
    // Per level, the abbreviations of its common kinds.
    std::array<QStringList, LevelCount> CommonKinds;

    // The list of a level; an empty list for a level outside 0..10.
    const QStringList& Level(int level) const;
    // Whether an abbreviation of the level (compared without regard to case) names a common kind of it.
    bool IsCommonKind(const QString& abbreviation, int level) const;
};

// The one program-wide table.
AddressAbbreviationTable& Abbreviations();

// Fills the table once (the main window's load); filling again gives the same content.
void FillAddressAbbreviations();

// The table, filled first when no one has filled it yet: for readers that may run before the main window's load
// (the electronic document, the house lookup).
AddressAbbreviationTable& FilledAbbreviations();

} // namespace address
