// The typed house number and its match against the pieces of a house list.
#include "address/house_lookup.h"

#include "address/abbreviations.h"

#include <gtest/gtest.h>

using namespace address;

namespace {
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(HouseLookupTest, TypedHouseNumberJoinsTheNormalisedTexts) {
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
        {"12", "", "", "12"},
        {"12", "2", "", "12к2"},
        {"5 вл", "", "", "влд5"},
        {"5 ВЛ", "", "", "влд5"},
        {"5 сооружение", "", "", "сооружение5"},
        {"5 подъезд", "", "", ""},
        {"12", "", "3", "12стр3"},
        {"12", "", "3 сооружение", "12сооружение3"},
        {"12", "", "А литера", "12литерА"},
        {"12", "4 строение", "", "12стр4"},
        {"", "7 вл", "", "влд7"},
        {"12", "", "2 корп", "12к2"},
        {"", "", "", ""},
    };
    for (const auto& [h, k, s, expected] : cases)
        EXPECT_EQ(TypedHouseNumber(S(h), S(k), S(s)), S(expected)) << h << "|" << k << "|" << s;
}

// A house, корпус or строение typed with its type in front ("д. 5", "корп. 2", "стр. 1", "корп. А") is the same
// number as one typed with its type after it, and a type written in full is its short form ("12 Владение").
TEST(HouseLookupTest, APieceTypedWithItsTypeInFrontIsTheSameNumber) {
    FillAddressAbbreviations();
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
        {"д. 5", "", "", "5"},
        {"дом 5", "", "", "5"},
        {"д 5", "", "", "5"},
        {"д.5", "", "", "5"},
        {"вл. 3", "", "", "влд3"},
        {"12", "корп. 2", "", "12к2"},
        {"12", "к 2", "", "12к2"},
        {"12", "", "стр. 1", "12стр1"},
        {"д. 12", "к. 2", "стр 3", "12к2стр3"},
        {"5 д", "", "", "5"},
        {"12", "", "А литера", "12литерА"},
        // A type in front of a number that is a letter, and a type written in full after the number.
        {"12", "корп. А", "", "12кА"},
        {"12", "к. Б", "", "12кБ"},
        {"12", "", "стр. Б", "12стрБ"},
        {"12", "", "литера А", "12литерА"},
        {"12 Владение", "", "", "влд12"},
        // A shortened type after a number that is a letter or ends in one.
        {"12", "А к", "", "12кА"},
        {"12", "Б к", "", "12кБ"},
        {"12", "к Б", "", "12кБ"},
        {"12", "", "1б стр", "12стр1б"},
        {"12", "", "1 стр.", "12стр1"},
        {"12", "", "Б стр", "12стрБ"},
        // A run of blanks is one blank.
        {"15", "Б   к", "", "15кБ"},
        {"15", "Б  к", "", "15кБ"},
        {"12", "", "Б   стр", "12стрБ"},
        {"5   вл", "", "", "влд5"},
        {"12", "", "3   сооружение", "12сооружение3"},
        {"12", "4   строение", "", "12стр4"},
        // A lone letter after the number: the level's own type ("2 к" a корпус 2), else the number's letter.
        {"15", "2 к", "", "15к2"},
        {"12", "", "2 с", "12стр2"},
        {"5 б", "", "", "5б"},
        {"5 к", "", "", "5к"},
        {"5   б", "", "", "5б"},
        {"12", "2 б", "", "12к2б"},
        {"12", "", "2 б", "12стр2б"},
        // A type written against the number, as the classifier spells a house, is that type and that number.
        {"15", "к2", "", "15к2"},
        {"15", "К2", "", "15к2"},
        {"15", "корп2", "", "15к2"},
        {"12", "", "стр1б", "12стр1б"},
        {"вл3", "", "", "влд3"},
        {"д5", "", "", "5"},
        {"5б", "", "", "5б"},
        // A lone letter after the number that is another short form of the level is that type.
        {"12", "2 д", "", "12к2"},
        // A no-break space, a tab or any other blank between words is one blank.
        {"5\u00A0б", "", "", "5б"},
        {"5\u202Fвл", "", "", "влд5"},
        {"12", "Б\u00A0к", "", "12кБ"},
        {"12", "Б\tк", "", "12кБ"},
        {"12", "", "1б\u2007стр", "12стр1б"},
        {"д.\u00A012", "корп.\u00A02", "", "12к2"},
    };
    for (const auto& [h, k, s, expected] : cases)
        EXPECT_EQ(TypedHouseNumber(S(h), S(k), S(s)), S(expected)) << h << "|" << k << "|" << s;
}

// A house text that holds its корпус or строение is that building: it is looked up as the house, корпус and строение
// it names, and not at all when a field of its own names another корпус or строение beside it.
TEST(HouseLookupTest, AHouseTypedWithItsKorpusIsThatBuilding) {
    FillAddressAbbreviations();
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
        {"5 к.2", "", "", "5к2"},
        {"д.5 к.2", "", "", "5к2"},
        {"15 к2", "", "", "15к2"},
        {"15 корп2", "", "", "15к2"},
        {"15 корп.А", "", "", "15кА"},
        {"12 стр1б", "", "", "12стр1б"},
        {"12 с2", "", "", "12стр2"},
        {"12 лит.А", "", "", "12литерА"},
        {"5\u00A0к.2", "", "", "5к2"},
        {"5к2", "", "", "5к2"},
        {"д. 5 к. 2", "", "1", "5к2стр1"},
        {"5 к2 стр1", "", "", "5к2стр1"},
        {"5 к2", "", "стр1", "5к2стр1"},
        // A field of its own beside the one the house text names: no building to look up.
        {"5 к2", "3", "", ""},
        {"12 стр1", "", "2", ""},
        // A letter or a type without a number after the house number is no корпус.
        {"5 к", "", "", "5к"},
        {"5 б", "", "", "5б"},
        {"5 вл", "", "", "влд5"},
        // A word after the number that the reader does not place: no building to look up, never the bare house.
        {"5 корпус", "", "", ""},
        {"3 7", "", "", ""},
        {"3 корп", "", "", ""},
        {"3 к-2", "", "", ""},
        {"3 соор.1", "", "", ""},
        {"3 бл.1", "", "", ""},
        {"3 (к2)", "", "", ""},
        {"3 Б2", "", "", ""},
        {"3 ко", "", "", ""},
        {"3 ко", "2", "", ""},
        {"2 / 7", "1", "", ""},
        {"2 7", "1", "", ""},
        {"2 / 7", "", "1", ""},
        {"12", "2 / 7", "", ""},
        {"12", "1 2", "", ""},
        {"12", "", "3 кв", ""},
        {"12", "", "1 2", ""},
        // A part of nothing but blanks is an empty part.
        {"\u00A0", "2", "", "к2"},
        {"12", "\u00A0", "", "12"},
        {"12", "", "\t\u00A0", "12"},
    };
    for (const auto& [h, k, s, expected] : cases)
        EXPECT_EQ(TypedHouseNumber(S(h), S(k), S(s)), S(expected)) << h << "|" << k << "|" << s;
}

// Whether the house, корпус and строение texts are looked up, and as what, is one answer, whatever the number of words
// or the kind of blanks between them: every word placed, one building named.
TEST(HouseLookupTest, TheTextsAreLookedUpWhenEveryWordIsPlacedHoweverManyWordsTheyHave) {
    FillAddressAbbreviations();
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
        {"12", "", "", "12"},
        {"5 вл", "", "", "влд5"},
        {"12", "Б   к", "", "12кБ"},
        {"12    Владение", "", "", "влд12"},
        {"", "", "", ""},
        {"\t", "", "", ""},
        // Two gaps or more: the building the words name.
        {"5 корп 2", "", "", "5к2"},
        {"5  корп  2", "", "", "5к2"},
        {"д. 5 корп. 2", "", "", "5к2"},
        {"д.\u00A05\u00A0корп.\u00A02", "", "", "5к2"},
        {"5\tкорп\t2", "", "", "5к2"},
        {"\u00A05 вл\t", "", "", "влд5"},
        {"дом 5 б", "", "", "5б"},
        {"5 к2 стр1", "", "", "5к2стр1"},
        {"д. 5 к.2", "", "1", "5к2стр1"},
        {"д. 5 стр1", "2", "", "5к2стр1"},
        {"д. 12", "корп. 2", "стр. 3", "12к2стр3"},
        // No one building, or a word not placed, however few the gaps.
        {"5 к2 стр1", "3", "", ""},
        {"5 к2 стр1", "", "1", ""},
        {"5 корп 2 7", "", "", ""},
        {"д 5 1", "", "", ""},
        {"5 к2 к3", "", "", ""},
        {"3 7", "", "", ""},
        {"2 7", "1", "", ""},
    };
    for (const auto& [h, k, s, expected] : cases)
        EXPECT_EQ(TypedHouseNumber(S(h), S(k), S(s)), S(expected)) << h << "|" << k << "|" << s;
}

TEST(HouseLookupTest, PiecesMatchSingleNumbersAndRanges) {
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {"Ч(2-20)", "12", true},   {"Ч(2-20)", "13", false},  {"Н(1-99)", "13", true},  {"Н(1-99)", "12", false},
        {"1-999", "5000", true},   {"1-999", "10001", false}, {"Ч", "10000", true},     {"Ч", "7", false},
        {"Ч(2-20)", "12к2", true}, {"12к2", "12К2", true},    {"12к2", "12", false},    {"влд5", "влд5", true},
        {"ДВЛД5", "влд5", true},   {"5А", "5а", true},        {"Ч(2-20)", "к2", false}, {"Н(7-15)", "9", true},
        {"7-7", "7", true},
    };
    for (const auto& [piece, typed, expected] : cases)
        EXPECT_EQ(HousePieceMatches(S(piece), S(typed)), expected) << piece << " ~ " << typed;
}

TEST(HouseLookupTest, FindHouseTakesTheFirstRowWithAMatchingPiece) {
    const std::vector<QString> lists = {S("1,3,5А,Н(7-15),Ч(2-10),2к1"), S("Ч(12-40)"), S("12")};
    EXPECT_EQ(FindHouse(lists, S("9")), 0);
    EXPECT_EQ(FindHouse(lists, S("12")), 1);
    EXPECT_EQ(FindHouse(lists, S("2к1")), 0);
    EXPECT_EQ(FindHouse(lists, S("41")), -1);
    EXPECT_EQ(FindHouse({}, S("1")), -1);
}

TEST(HouseLookupTest, NumberAtStartReadsTheLeadingNumber) {
    EXPECT_EQ(NumberAtStart(S("12к2")), 12);
    EXPECT_EQ(NumberAtStart(S(" 7")), 7);
    EXPECT_EQ(NumberAtStart(S("к2")), 0);
    EXPECT_EQ(NumberAtStart(S("2.5-3")), 2.5);
}
