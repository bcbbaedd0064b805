// Type words of address parts: short forms, normalised parts and the last word moved in front.
#include "address/abbreviations.h"
#include "inherited/address_words.h"

#include <gtest/gtest.h>

using namespace inherited;

namespace {

class AddressWords : public ::testing::Test {
protected:
    void SetUp() override { address::FillAddressAbbreviations(); }
};

TEST_F(AddressWords, ShortFormOfATypeWord) {
    struct Case {
        const char* word;
        int level;
        const char* expected;
    };
    const Case cases[] = {
        {"УЛ", 6, "УЛ"},  {"улица", 6, "ул"}, {"авеню", 6, ""},    {"с/п", 2, "с/пос"},
        {"Район", 0, ""}, {"Район", 11, ""},  {"Деревня", 5, "д"}, {"поселок городского типа", 2, "пгт"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbbreviationOf(QString::fromUtf8(c.word), c.level), QString::fromUtf8(c.expected)) << c.word;
}

TEST_F(AddressWords, NormalisedPartEndsInTheShortFormOfItsType) {
    struct Case {
        const char* text;
        int level;
        const char* expected;
    };
    const Case cases[] = {
        {"Тверская  улица", 6, "Тверская ул"},
        {"Ленина", 6, "Ленина ул"},
        {"Дубки Поселок городского типа", 2, "Дубки пгт"},
        {"12", 7, "12 д"},
        {"Московская область", 0, "Московская область"},
        {"", 6, ""},
        {"  ", 6, "  "},
        {"12 Владение", 7, "12 вл"},
        {"Тверская ул", 6, "Тверская ул"},
        // At level 7 and above only the last word is tried.
        {"Дубки Поселок городского типа", 7, "Дубки Поселок городского типа д"},
        // No known type: the part trimmed (not collapsed) and the level's default.
        {" Новая  Заря ", 5, "Новая  Заря нп"},
        // The type is replaced as whole words only, wherever it stands.
        {"Шоссейная Шоссе", 6, "Шоссейная ш"},
        {"Улица Садовая Улица", 6, "ул Садовая ул"},
        {"Линия Победы Линия", 6, "Линия Победы Линия"}, // a short form, in any case, stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeAddressPart(QString::fromUtf8(c.text), c.level), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(AddressWords, LastWordMovedToTheFront) {
    EXPECT_EQ(MoveLastWord(QStringLiteral("Тверская ул"), false), QStringLiteral("ул Тверская "));
    EXPECT_EQ(MoveLastWord(QStringLiteral("Тверская ул"), true), QStringLiteral("Тверская "));
    EXPECT_EQ(MoveLastWord(QStringLiteral("ул"), false), QStringLiteral("ул"));
    EXPECT_EQ(MoveLastWord(QStringLiteral("ул"), true), QStringLiteral("ул"));
    EXPECT_EQ(MoveLastWord(QStringLiteral("Новая Заря нп"), false), QStringLiteral("нп Новая Заря "));
    EXPECT_EQ(MoveLastWord(QStringLiteral("Москва "), false), QStringLiteral(" Москва "));
}

} // namespace
