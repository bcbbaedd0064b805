// Type words of address parts: short forms, normalised parts, the last word in front and the "Иное" text.
#include "address/abbreviations.h"
#include "address/address_words.h"

#include <gtest/gtest.h>

using namespace address;

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class AddressWordsTest : public ::testing::Test {
protected:
    void SetUp() override { FillAddressAbbreviations(); }
};

} // namespace

TEST_F(AddressWordsTest, AbbreviationOfFindsShortFormsWithoutRegardToCase) {
    const std::vector<std::tuple<const char*, int, const char*>> cases = {
        {"УЛ", 6, "УЛ"},
        {"улица", 6, "ул"},
        {"авеню", 6, ""},
        {"с/п", 2, "с/пос"},
        {"Москва", 0, ""},
        {"ул", 11, ""},
        {"Выселки(ок)", 5, "высел"},
        {"Район", 0, ""},
        {"Деревня", 5, "д"},
        {"поселок городского типа", 2, "пгт"},
    };
    for (const auto& [word, level, expected] : cases) EXPECT_EQ(AbbreviationOf(S(word), level), S(expected)) << word;
}

TEST_F(AddressWordsTest, NormalizeAddressPartShortensOrAddsTheTypeWord) {
    const std::vector<std::tuple<const char*, int, const char*>> cases = {
        {"Тверская  улица", 6, "Тверская ул"},
        {"Ленина", 6, "Ленина ул"},
        {"Дубки Поселок городского типа", 2, "Дубки пгт"},
        {"12", 7, "12 д"},
        {"Московская область", 0, "Московская область"},
        {"", 6, ""},
        {"12 Владение", 7, "12 вл"},
        {"Красная Пресня улица", 6, "Красная Пресня ул"},
        // Type words are replaced as whole words: a name that holds one keeps it.
        {"Шоссейная Шоссе", 6, "Шоссейная ш"},
        {"Улицкая улица", 6, "Улицкая ул"},
        {"Набережная наб", 6, "Набережная наб"},
        {"  ", 6, "  "},
        {"Тверская ул", 6, "Тверская ул"},
        // At level 7 and above only the last word is tried.
        {"Дубки Поселок городского типа", 7, "Дубки Поселок городского типа д"},
        // No known type: the part trimmed (not collapsed) and the level's default.
        {" Новая  Заря ", 5, "Новая  Заря нп"},
        // The type is replaced wherever it stands as a whole word; a short form, in any case, stays.
        {"Улица Садовая Улица", 6, "ул Садовая ул"},
        {"Линия Победы Линия", 6, "Линия Победы Линия"},
    };
    for (const auto& [text, level, expected] : cases)
        EXPECT_EQ(NormalizeAddressPart(S(text), level), S(expected)) << text;
}

TEST_F(AddressWordsTest, MoveLastWordPutsTheTypeInFront) {
    EXPECT_EQ(MoveLastWord(S("Тверская ул"), false), S("ул Тверская "));
    EXPECT_EQ(MoveLastWord(S("Тверская ул"), true), S("Тверская "));
    EXPECT_EQ(MoveLastWord(S("ул"), false), S("ул"));
    EXPECT_EQ(MoveLastWord(S("ул"), true), S("ул"));
    EXPECT_EQ(MoveLastWord(S("Новая Заря нп"), false), S("нп Новая Заря "));
    EXPECT_EQ(MoveLastWord(S("Москва "), false), S(" Москва "));
}

TEST_F(AddressWordsTest, OtherTextJoinsTheLevelsWithOrWithoutTypePrefix) {
    QStringList levels(11);
    levels[0] = S("Москва г");
    levels[6] = S("Тверская ул");
    levels[7] = S("12");
    levels[8] = S("-");
    EXPECT_EQ(OtherTextOf(levels, false, false), S("Москва г, Тверская ул, 12"));
    EXPECT_EQ(OtherTextOf(levels, true, false), S("г Москва, ул Тверская, д 12"));
    EXPECT_EQ(OtherTextOf(levels, false, true), S("Москва, Тверская, 12"));
    EXPECT_EQ(OtherTextOf(QStringList(11), true, false), QString());
}
