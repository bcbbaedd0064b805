// The address-type abbreviation tables.
#include "address/abbreviations.h"

#include <gtest/gtest.h>

using address::Abbreviations;
using address::FillAddressAbbreviations;

namespace {

// Turns a UTF-8 literal into a QString so that the Cyrillic texts compare correctly.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(AbbreviationsTest, LevelsHoldTheirPairsAndDefaults) {
    FillAddressAbbreviations();
    // Each tuple holds a level, its number of abbreviation and full-form pairs, and the first
    // entry, which is the level's default type.
    const std::vector<std::tuple<int, int, const char*>> levels = {
        {1, 5, "р-н"}, {2, 17, "г"}, {3, 1, "р-н"},  {4, 1, "с/с"},    {5, 60, "нп"},
        {6, 89, "ул"}, {7, 8, "д"},  {8, 8, "корп"}, {9, 4, "строен"}, {10, 4, "кв"}};
    // Level 0, as well as 11 and -1 below, has no table.
    EXPECT_TRUE(Abbreviations().Level(0).isEmpty());
    for (const auto& [level, pairs, byDefault] : levels) {
        const QStringList& list = Abbreviations().Level(level);
        // Pairs are stored flat, so the size is twice the pair count: level 10 has 4 pairs and 8
        // entries.
        EXPECT_EQ(list.size(), 2 * pairs) << level;
        // Stops the test before [0] is read from an empty list.
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list[0], S(byDefault)) << level;
    }
    EXPECT_TRUE(Abbreviations().Level(11).isEmpty());
    EXPECT_TRUE(Abbreviations().Level(-1).isEmpty());
}

TEST(AbbreviationsTest, TextsStandAsWrittenAndInOrder) {
    FillAddressAbbreviations();
    const QStringList& city = Abbreviations().Level(2);
    // Entries 24 to 29 are pairs 12 to 14. One abbreviation can have several full forms, and a
    // full form can itself be an abbreviation.
    EXPECT_EQ(city.mid(24, 6), (QStringList{S("с/пос"), S("Сельское поселение"), S("с/пос"), S("с/п"), S("с/мо"),
                                            S("Сельское муниципальное образование")}));
    // Level 2 has 17 pairs, or 34 entries, so mid(32) is its last pair.
    EXPECT_EQ(city.mid(32), (QStringList{S("п"), S("Поселок")}));
    const QStringList& locality = Abbreviations().Level(5);
    EXPECT_EQ(locality.mid(8, 6),
              (QStringList{S("высел"), S("Выселки"), S("высел"), S("Выселок"), S("высел"), S("Выселки(ок)")}));
    EXPECT_EQ(locality.mid(20, 2), (QStringList{S("ж/д_будка"), S("Железнодорожная будка")}));
    const QStringList& street = Abbreviations().Level(6);
    // The street level has 89 pairs, or 178 entries, so mid(176) is its last pair.
    EXPECT_EQ(street.mid(176), (QStringList{S("зона"), S("Зона")}));
    EXPECT_EQ(Abbreviations().Level(10), (QStringList{S("кв"), S("Квартира"), S("бокс"), S("бокс"), S("к"),
                                                      S("комната"), S("пом"), S("помещение")}));
}

TEST(AbbreviationsTest, FillingAgainGivesTheSameTable) {
    FillAddressAbbreviations();
    // A second fill must replace the tables, not append to them.
    const auto first = Abbreviations().Levels;
    FillAddressAbbreviations();
    EXPECT_EQ(Abbreviations().Levels, first);
}

// The common kinds of a level are marked in its table: the street's улица, переулок, проспект, шоссе, бульвар and
// площадь, the city's and the locality's город, поселок, село, деревня and станица; a type that is often a name too is
// none, and a kind of one level is none at another.
TEST(AbbreviationsTest, TheCommonKindsAreMarkedPerLevel) {
    FillAddressAbbreviations();
    const std::vector<std::tuple<const char*, int, bool>> cases = {
        {"ул", 6, true},     {"УЛ", 6, true},      {"пер", 6, true},  {"пр-кт", 6, true},  {"ш", 6, true},
        {"б-р", 6, true},    {"пл", 6, true},      {"наб", 6, false}, {"Аллея", 6, false}, {"проезд", 6, false},
        {"п", 6, false},     {"д", 6, false},      {"г", 2, true},    {"пгт", 2, true},    {"рп", 2, true},
        {"п", 2, true},      {"Массив", 2, false}, {"д", 5, true},    {"с", 5, true},      {"ст-ца", 5, true},
        {"высел", 5, false}, {"сл", 5, false},     {"х", 5, false},   {"ул", 5, false},    {"д", 7, false},
        {"ул", 11, false},   {"", 6, false},
    };
    // "УЛ" counting like "ул" shows that case is ignored; an empty type and level 11 always give
    // false.
    for (const auto& [type, level, common] : cases)
        EXPECT_EQ(Abbreviations().IsCommonKind(S(type), level), common) << type << " " << level;
}
