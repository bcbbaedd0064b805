// The seventeen-part address string and the readable address.
#include "address/address_string.h"

#include <gtest/gtest.h>

using namespace address;

namespace {
// Turns a UTF-8 literal into a QString so that the Cyrillic texts compare correctly.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(AddressStringTest, AllFieldsEmptyGiveSixteenApostrophesAndNoText) {
    AddressFields f;
    // Empty parts joined by apostrophes leave only the 16 separators.
    EXPECT_EQ(BuildAddressString(f, 0), QString(16, QLatin1Char('\'')));
    EXPECT_EQ(BuildDisplayText(f, false), QString());
    EXPECT_EQ(DisplayFieldText(BuildDisplayText(f, false)), QString());
}

TEST(AddressStringTest, PartsFollowTheStoredOrderNotTheScreenOrder) {
    AddressFields f;
    f.Kladr = S(" 7700000000000 ");
    f.Okato = S("45000000000");
    f.Index = S("125009");
    const char* levels[11] = {"Москва г", "Р", "Г", "ГР", "СС", "НП", "Тверская ул", "9", "К", "С", "КВ"};
    for (int i = 0; i < 11; ++i) f.Levels[i] = S(levels[i]);
    f.Note = S("описание");
    f.Other = S("иное");
    f.NameCons = S("СНТ");
    f.Oktmo = S("45382000");
    // The stored order is kladr, okato, index, levels 0, 1, 2, 5, 6, 7, 8, 10, 9, 3, 4, then note,
    // other and the cons name. The kladr is trimmed.
    EXPECT_EQ(BuildAddressString(f, 0),
              S("7700000000000'45000000000'125009'Москва г'Р'Г'НП'Тверская ул'9'К'КВ'С'ГР'СС'описание'иное'СНТ"));
    // With a second argument of 1 or 2, the last part is the OKTMO instead of the cons name.
    EXPECT_EQ(AddressParts(f, 1).last(), S("45382000"));
    EXPECT_EQ(AddressParts(f, 2).last(), S("45382000"));
    EXPECT_EQ(BuildDisplayText(f, false),
              S("Москва г, Р, Г, ГР, СС, НП, Тверская ул, 9, К, С, КВ, иное, описание, СНТ, "));
    // With codes, the kladr stays untrimmed and the cons name is left out; every piece ends with
    // ", ".
    EXPECT_EQ(BuildDisplayText(f, true), S(" 7700000000000 , 45000000000, 125009, Москва г, Р, Г, ГР, СС, НП, "
                                           "Тверская ул, 9, К, С, КВ, иное, описание, "));
}

TEST(AddressStringTest, AnApostropheInAnyPartDoesNotShiftTheLaterParts) {
    AddressFields f;
    f.Levels[6] = S("Д'Артаньяна ул");
    f.Kladr = S("77'0");
    f.Note = S("дом 'у реки'");
    // An apostrophe becomes a double quote inside its part, so splitting still yields exactly
    // kAddressParts pieces. The display text keeps the apostrophe.
    const QStringList parts = BuildAddressString(f, 0).split(QLatin1Char('\''));
    ASSERT_EQ(parts.size(), kAddressParts);
    EXPECT_EQ(parts[0], S("77\"0"));
    EXPECT_EQ(parts[7], S("Д\"Артаньяна ул"));
    EXPECT_EQ(parts[14], S("дом \"у реки\""));
    EXPECT_TRUE(BuildDisplayText(f, false).contains(S("Д'Артаньяна ул, ")));
}

TEST(AddressStringTest, FreeTextsAndBlanksFollowTheirRules) {
    const std::vector<std::tuple<const char*, bool>> freeTexts = {{"\r\n", true},
                                                                  {" \r\n ", true},
                                                                  {"\r\n \r\n", false},
                                                                  {"", true},
                                                                  {"a\r\nb", false},
                                                                  // A text of nothing but blanks of any kind is empty.
                                                                  {"\u00A0", true},
                                                                  {"\t\u00A0 ", true},
                                                                  {"\u00A0\r\n", true},
                                                                  {"\u00A0a", false}};
    // A text made only of blanks and line breaks counts as empty, but a blank between two line
    // breaks makes it non-empty.
    for (const auto& [text, empty] : freeTexts) EXPECT_EQ(FreeTextEmpty(S(text)), empty) << text;

    AddressFields f;
    f.Levels[0] = S(" Москва г ");
    f.Levels[1] = S("   ");
    f.Note = S("первая\r\nвторая");
    f.Other = S(" \r\n ");
    const QStringList parts = AddressParts(f, 0);
    // Levels are trimmed in the parts, a blank level gives an empty part, and the note keeps its
    // inner line break.
    EXPECT_EQ(parts[3], S("Москва г"));
    EXPECT_EQ(parts[4], QString());
    EXPECT_EQ(parts[14], S("первая\r\nвторая"));
    EXPECT_EQ(parts[15], QString());
    // The display text keeps the level untrimmed and leaves out the blank level and the blank
    // other text.
    EXPECT_EQ(BuildDisplayText(f, false), S(" Москва г , первая\r\nвторая, "));
    // A part of nothing but blanks of any kind (a lone no-break space, a tab) is an empty part.
    f.Levels[2] = S("\u00A0");
    f.Levels[7] = S("\t\u00A0");
    f.Okato = S("\u00A0");
    f.NameCons = S("\u00A0");
    const QStringList blankParts = AddressParts(f, 0);
    // Positions 1, 5, 8 and 16 hold the okato, level 2, level 7 and the cons name.
    EXPECT_EQ(blankParts[1], QString());
    EXPECT_EQ(blankParts[5], QString());
    EXPECT_EQ(blankParts[8], QString());
    EXPECT_EQ(blankParts[16], QString());
    EXPECT_EQ(BuildDisplayText(f, false), S(" Москва г , первая\r\nвторая, "));
    EXPECT_EQ(BuildDisplayText(f, true), S(" Москва г , первая\r\nвторая, "));

    AddressFields only;
    only.Levels[0] = S(" Москва г ");
    // " Москва г , " loses its leading blank and its final ", ", giving "Москва г ".
    EXPECT_EQ(DisplayFieldText(BuildDisplayText(only, false)), S("Москва г "));
}
