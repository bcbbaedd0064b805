// Type words of address parts: short forms, normalised parts, the last word in front and the "Иное" text.
#include "address/abbreviations.h"
#include "address/address_words.h"

#include <gtest/gtest.h>

using namespace address;

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A part as typed at a level, the form it is normalised into, and its piece of the "Иное" text with the type in front.
struct TypedPart {
    const char* text;
    int level;
    const char* normalized;
    const char* other;
};

template <size_t N> void ExpectNormalizedAndOther(const TypedPart (&cases)[N]) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizeAddressPart(S(c.text), c.level), S(c.normalized));
        QStringList levels(11);
        levels[c.level] = S(c.text);
        EXPECT_EQ(OtherTextOf(levels, true, false), S(c.other));
    }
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
        // A type written twice around a name is the type once; a short form, in any case, stays as typed.
        {"Улица Садовая Улица", 6, "Садовая ул"},
        {"Линия Победы Линия", 6, "Победы Линия"},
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
    // A level of nothing but blanks gives no piece.
    levels[1] = QString(QChar(0x00A0));
    levels[5] = QStringLiteral(" \t ");
    EXPECT_EQ(OtherTextOf(levels, false, false), S("Москва г, Тверская ул, 12"));
    EXPECT_EQ(OtherTextOf(levels, true, false), S("г Москва, ул Тверская, д 12"));
}

// An address object's type written before its name, as a person writes it, is taken as its type and put after the
// name; a type written after the name is taken as before. The same text goes into the "Иное" text with its type in
// front.
TEST_F(AddressWordsTest, ATypeWrittenBeforeTheNameIsTheObjectsType) {
    const TypedPart cases[] = {
        {"пер. Садовый", 6, "Садовый пер", "пер Садовый"},
        {"ул. Лесная", 6, "Лесная ул", "ул Лесная"},
        {"г. Тверь", 2, "Тверь г", "г Тверь"},
        {"пер Садовый", 6, "Садовый пер", "пер Садовый"},
        {"Ул. Лесная", 6, "Лесная ул", "ул Лесная"},
        {"Переулок Садовый", 6, "Садовый пер", "пер Садовый"},
        {"улица Красная Пресня", 6, "Красная Пресня ул", "ул Красная Пресня"},
        {"Город Тверь", 2, "Тверь г", "г Тверь"},
        {"Поселок городского типа Дубки", 2, "Дубки пгт", "пгт Дубки"},
        {"д. Ивановка", 5, "Ивановка д", "д Ивановка"},
        {"р-н. Ленинский", 1, "Ленинский р-н", "р-н Ленинский"},
        {"пер.  Садовый", 6, "Садовый пер", "пер Садовый"},
        // A type written after the name works as before.
        {"Садовый пер", 6, "Садовый пер", "пер Садовый"},
        {"Лесная улица", 6, "Лесная ул", "ул Лесная"},
        // Both: a type in front with its dot decides over another common kind after the name; the same type twice is
        // the type once.
        {"ул. Садовый пер", 6, "Садовый пер ул", "ул Садовый пер"},
        {"пер Садовый пер", 6, "Садовый пер", "пер Садовый"},
        {"Улица Садовая Улица", 6, "Садовая ул", "ул Садовая"},
        // A name that merely begins with the letters of a type keeps them.
        {"Пермская", 6, "Пермская ул", "ул Пермская"},
        {"Гагарина", 2, "Гагарина г", "г Гагарина"},
        {"Пермская Гагарина", 6, "Пермская Гагарина ул", "ул Пермская Гагарина"},
        {"улицкая Роща", 6, "улицкая Роща ул", "ул улицкая Роща"},
        // A type of another level is no type here.
        {"г. Лесная", 6, "г. Лесная ул", "ул г. Лесная"},
        {"ул. Тверь", 2, "ул. Тверь г", "г ул. Тверь"},
        // A full form with a dot is no short form with its dot; a capital letter with a dot is a person's initial.
        {"Улица. Лесная", 6, "Улица. Лесная ул", "ул Улица. Лесная"},
        {"С. Разина", 6, "С. Разина ул", "ул С. Разина"},
        {"М. Горького", 6, "М. Горького ул", "ул М. Горького"},
        // A type written with a dot after each of its letters, in front or behind, with or without a blank after it;
        // capitals so written are a person's initials.
        {"п.г.т. Дубки", 2, "Дубки пгт", "пгт Дубки"},
        {"п.г.т.Дубки", 2, "Дубки пгт", "пгт Дубки"},
        {"р.п. Дубки", 5, "Дубки рп", "рп Дубки"},
        {"Р.п. Дубки", 2, "Дубки рп", "рп Дубки"},
        {"Дубки п.г.т.", 5, "Дубки пгт", "пгт Дубки"},
        {"Дубки р.п.", 2, "Дубки рп", "рп Дубки"},
        {"п.г.т. Новые Дубки", 5, "Новые Дубки пгт", "пгт Новые Дубки"},
        {"П.Л. Капицы", 6, "П.Л. Капицы ул", "ул П.Л. Капицы"},
        {"ул. П.Л. Капицы", 6, "П.Л. Капицы ул", "ул П.Л. Капицы"},
        // Dotted letters are a type only when they are the first letters of the words of its full form, in capitals as
        // in small letters; the letters of a short form cut from one word are a name's (a partnership, initials).
        {"с.т. Ромашка", 5, "с.т. Ромашка нп", "нп с.т. Ромашка"},
        {"П.л. Капицы", 6, "П.л. Капицы ул", "ул П.л. Капицы"},
        {"к.м. Симонова", 6, "к.м. Симонова ул", "ул к.м. Симонова"},
        {"с.л. Ковалевской", 6, "с.л. Ковалевской ул", "ул с.л. Ковалевской"},
        {"п.л. Капицы ул", 6, "п.л. Капицы ул", "ул п.л. Капицы"},
        {"Капицы п.л.", 6, "Капицы п.л. ул", "ул Капицы п.л."},
        {"П.Г.Т. Дубки", 2, "Дубки пгт", "пгт Дубки"},
        {"П.Г.Т.Дубки", 5, "Дубки пгт", "пгт Дубки"},
        {"Дубки П.Г.Т.", 2, "Дубки пгт", "пгт Дубки"},
        {"Р.П. Дубки", 2, "Дубки рп", "рп Дубки"},
        {"с.н.т. Ромашка", 5, "Ромашка снт", "снт Ромашка"},
        {"с.н.т. Ромашка", 6, "Ромашка снт", "снт Ромашка"},
        // In a street's name capitals each with its dot are a person's initials, in front, after the name or glued to
        // it, and a type written after the name is the street's type.
        {"С.Н.Т. Ромашка", 6, "С.Н.Т. Ромашка ул", "ул С.Н.Т. Ромашка"},
        {"Н.П. Гусева", 6, "Н.П. Гусева ул", "ул Н.П. Гусева"},
        {"Гусева Н.П.", 6, "Гусева Н.П. ул", "ул Гусева Н.П."},
        {"Н.П.Гусева", 6, "Н.П.Гусева ул", "ул Н.П.Гусева"},
        {"Ж.Т. Тощенко", 6, "Ж.Т. Тощенко ул", "ул Ж.Т. Тощенко"},
        {"Г.С.К. Титова", 6, "Г.С.К. Титова ул", "ул Г.С.К. Титова"},
        {"Н.П. Гусева проезд", 6, "Н.П. Гусева проезд", "проезд Н.П. Гусева"},
        {"Н.П. Гусева тупик", 6, "Н.П. Гусева туп", "туп Н.П. Гусева"},
        {"Н.П. Гусева аллея", 6, "Н.П. Гусева аллея", "аллея Н.П. Гусева"},
        {"Н.П. Гусева наб.", 6, "Н.П. Гусева наб", "наб Н.П. Гусева"},
        {"Н.П. Гусева 2-я линия", 6, "Н.П. Гусева 2-я линия", "линия Н.П. Гусева 2-я"},
        {"Ж.Т. Тощенко проезд", 6, "Ж.Т. Тощенко проезд", "проезд Ж.Т. Тощенко"},
        // Anywhere a type written after the name decides over letters each with its dot in front.
        {"Р.П. Дубки г", 2, "Р.П. Дубки г", "г Р.П. Дубки"},
        {"С.Н.Т. Ромашка тер", 5, "С.Н.Т. Ромашка тер", "тер С.Н.Т. Ромашка"},
        {"р.п. Дубки", 2, "Дубки рп", "рп Дубки"},
        // A one-letter type glued by its dot to a name that begins with an initial is that type; letters so written
        // that spell no type and are followed by a blank stay the name's ("С.Т. Ромашка").
        {"г.Н.Новгород", 2, "Н.Новгород г", "г Н.Новгород"},
        {"Г.Н.Новгород", 2, "Н.Новгород г", "г Н.Новгород"},
        {"г.Н. Новгород", 2, "Н. Новгород г", "г Н. Новгород"},
        {"г.В.Луки", 2, "В.Луки г", "г В.Луки"},
        {"г.Н.Челны", 2, "Н.Челны г", "г Н.Челны"},
        {"д.Б.Горки", 5, "Б.Горки д", "д Б.Горки"},
        {"с.Н.Покровское", 5, "Н.Покровское с", "с Н.Покровское"},
        {"х.Б.Лог", 5, "Б.Лог х", "х Б.Лог"},
        {"п.М.Горького", 5, "М.Горького п", "п М.Горького"},
        {"ш.Э.Энтузиастов", 6, "Э.Энтузиастов ш", "ш Э.Энтузиастов"},
        {"С.Т. Ромашка", 5, "С.Т. Ромашка нп", "нп С.Т. Ромашка"},
        {"ул.Н.П.Гусева", 6, "Н.П.Гусева ул", "ул Н.П.Гусева"},
        // At the house levels the letter after a one-letter type glued by its dot is the number's.
        {"к.А.", 8, "А. корп", "корп А."},
        {"К.А.", 8, "А. корп", "корп А."},
        {"к.а.", 8, "а. корп", "корп а."},
        {"с.А.", 9, "А. строен", "строен А."},
        // Only a type, or nothing.
        {"ул", 6, "ул ул", "ул ул"},
        {"ул.", 6, "ул. ул", "ул ул."},
        {"", 6, "", ""},
        // The region has no types: its words stay where they are.
        {"г. Москва", 0, "г. Москва", "Москва г."},
    };
    ExpectNormalizedAndOther(cases);
}

// A name that is itself a type word of its level ("Набережная", "Выселки", "Починок", "Кольцо") stays the name when a
// type is written in front of it, with its dot, glued to it by its dot, or as the table spells it; a type written
// after the name decides as before.
TEST_F(AddressWordsTest, ANameThatIsATypeWordStaysTheNameBehindItsType) {
    const TypedPart cases[] = {
        {"ул. Набережная", 6, "Набережная ул", "ул Набережная"},
        {"Ул. Набережная", 6, "Набережная ул", "ул Набережная"},
        {"ул.Набережная", 6, "Набережная ул", "ул Набережная"},
        {"ул Набережная", 6, "Набережная ул", "ул Набережная"},
        {"ул. Кольцо", 6, "Кольцо ул", "ул Кольцо"},
        {"пер. Аллея", 6, "Аллея пер", "пер Аллея"},
        {"ул. Красная Слобода", 6, "Красная Слобода ул", "ул Красная Слобода"},
        {"д. Выселки", 5, "Выселки д", "д Выселки"},
        {"д Выселки", 5, "Выселки д", "д Выселки"},
        {"с. Слобода", 5, "Слобода с", "с Слобода"},
        {"д. Починок", 5, "Починок д", "д Починок"},
        {"п. Хутор", 5, "Хутор п", "п Хутор"},
        {"г. Набережные Челны", 2, "Набережные Челны г", "г Набережные Челны"},
        // A type glued to the name by its dot.
        {"пер.Садовый", 6, "Садовый пер", "пер Садовый"},
        {"ул.Лесная", 6, "Лесная ул", "ул Лесная"},
        {"г.Тверь", 2, "Тверь г", "г Тверь"},
        {"д.Выселки", 5, "Выселки д", "д Выселки"},
        {"ул.С.Разина", 6, "С.Разина ул", "ул С.Разина"},
        // A type after the name, also with its dot.
        {"Набережная ул", 6, "Набережная ул", "ул Набережная"},
        {"Набережная ул.", 6, "Набережная ул", "ул Набережная"},
        {"Набережная", 6, "Набережная ул", "ул Набережная"},
        {"Выселки", 5, "Выселки нп", "нп Выселки"},
        // A capital letter with a dot is a person's initial, glued or not; a word with a dot inside is no type.
        {"С. Разина", 6, "С. Разина ул", "ул С. Разина"},
        {"С.Разина", 6, "С.Разина ул", "ул С.Разина"},
        {"ул. С. Разина", 6, "С. Разина ул", "ул С. Разина"},
        {"им.Ленина", 6, "им.Ленина ул", "ул им.Ленина"},
    };
    ExpectNormalizedAndOther(cases);
}

// A type written in full in front of the name, in any case, decides as its short form with its dot does, also over a
// name that is itself a type word; so does a capital letter with its dot that is a type of the level, since a name is
// never a lone initial. A type after the name that is written as a type is written there (a short form as the table
// spells it, a word in small letters behind a capital, the same type again) keeps deciding.
TEST_F(AddressWordsTest, ATypeInFullOrACapitalInFrontDecidesOverANameThatIsATypeWord) {
    const TypedPart cases[] = {
        {"Улица Набережная", 6, "Набережная ул", "ул Набережная"},
        {"улица Набережная", 6, "Набережная ул", "ул Набережная"},
        {"УЛИЦА Набережная", 6, "Набережная ул", "ул Набережная"},
        {"переулок Проезд", 6, "Проезд пер", "пер Проезд"},
        {"Улица Красная Слобода", 6, "Красная Слобода ул", "ул Красная Слобода"},
        {"Деревня Выселки", 5, "Выселки д", "д Выселки"},
        {"Поселок Хутор", 5, "Хутор п", "п Хутор"},
        {"Поселок городского типа Хутор", 5, "Хутор пгт", "пгт Хутор"},
        {"Д. Выселки", 5, "Выселки д", "д Выселки"},
        {"С. Слобода", 5, "Слобода с", "с Слобода"},
        // Kept: a type after the name as a type is written there; a person's initial in front of a name.
        {"Набережная улица", 6, "Набережная ул", "ул Набережная"},
        {"Поселок Энергетиков ул", 6, "Поселок Энергетиков ул", "ул Поселок Энергетиков"},
        {"С. Разина", 6, "С. Разина ул", "ул С. Разина"},
        // Above the street a capital with its dot is a type only when it stands for a common kind of the level.
        {"П. Новый", 5, "Новый п", "п Новый"},
        {"Г. Тверь", 2, "Тверь г", "г Тверь"},
        {"М. Горького", 5, "М. Горького нп", "нп М. Горького"},
        {"Х. Лесной", 5, "Х. Лесной нп", "нп Х. Лесной"},
    };
    ExpectNormalizedAndOther(cases);
}

// A house, корпус, строение or квартира typed with its type in front gets that type, written as the table spells it,
// the number alone staying; so does a type after the number, and a number alone gets the level's default.
TEST_F(AddressWordsTest, AHouseTypedWithItsTypeInFrontGetsThatType) {
    const struct {
        const char* text;
        int level;
        const char* normalized;
        const char* other;  // the piece of the "Иное" text with the type in front
        const char* forced; // the piece when only the number is kept
    } cases[] = {
        {"д. 5", 7, "5 д", "д 5", "5"},
        {"д 5", 7, "5 д", "д 5", "5"},
        {"д.5", 7, "5 д", "д 5", "5"},
        {"Д. 5", 7, "5 д", "д 5", "5"},
        {"дом 5", 7, "5 д", "д 5", "5"},
        {"Дом 5а", 7, "5а д", "д 5а", "5а"},
        {"вл. 3", 7, "3 вл", "вл 3", "3"},
        {"ГСК 7", 7, "7 ГСК", "ГСК 7", "7"},
        {"5 д", 7, "5 д", "д 5", "5"},
        {"5", 7, "5 д", "д 5", "5"},
        {"5 а", 7, "5 а д", "д 5 а", "5 а"},
        {"корп. 2", 8, "2 корп", "корп 2", "2"},
        {"корп.2", 8, "2 корп", "корп 2", "2"},
        {"к 2", 8, "2 корп", "корп 2", "2"},
        {"к. 2", 8, "2 корп", "корп 2", "2"},
        {"2", 8, "2 корп", "корп 2", "2"},
        {"стр. 1", 9, "1 строен", "строен 1", "1"},
        {"стр 1", 9, "1 строен", "строен 1", "1"},
        {"строение 1", 9, "1 строен", "строен 1", "1"},
        {"кв. 12", 10, "12 кв", "кв 12", "12"},
        {"кв 12", 10, "12 кв", "кв 12", "12"},
        {"к 3", 10, "3 к", "к 3", "3"},
        // A lone letter after the number is the level's own type when it shortens it, else the number's.
        {"2 к", 8, "2 корп", "корп 2", "2"},
        {"2 с", 9, "2 строен", "строен 2", "2"},
        {"5 к", 7, "5 к д", "д 5 к", "5 к"},
        {"2 б", 8, "2 б корп", "корп 2 б", "2 б"},
        // A letter that begins more than one type of the level is none of them.
        {"с 2", 8, "с 2 корп", "корп с 2", "с 2"},
        // A type written against the number, as the classifier spells a house, is that type; a letter after the number
        // stays the number's, and a letter that is no type of the level written so stays the number's too.
        {"к2", 8, "2 корп", "корп 2", "2"},
        {"К2", 8, "2 корп", "корп 2", "2"},
        {"корп2", 8, "2 корп", "корп 2", "2"},
        {"к2а", 8, "2а корп", "корп 2а", "2а"},
        {"стр1б", 9, "1б строен", "строен 1б", "1б"},
        {"с3", 9, "3 строен", "строен 3", "3"},
        {"кв12", 10, "12 кв", "кв 12", "12"},
        {"к3", 10, "3 к", "к 3", "3"},
        {"вл3", 7, "3 вл", "вл 3", "3"},
        {"д5", 7, "5 д", "д 5", "5"},
        {"5б", 7, "5б д", "д 5б", "5б"},
        {"Б2", 9, "Б2 строен", "строен Б2", "Б2"},
        {"влд5", 7, "влд5 д", "д влд5", "влд5"},
        // A lone letter after the number that is itself a short form of the level is that type.
        {"12 к", 10, "12 к", "к 12", "12"},
        {"2 д", 8, "2 д", "д 2", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizeAddressPart(S(c.text), c.level), S(c.normalized));
        QStringList levels(11);
        levels[c.level] = S(c.text);
        EXPECT_EQ(OtherTextOf(levels, true, false), S(c.other));
        EXPECT_EQ(OtherTextOf(levels, false, true), S(c.forced));
    }
}

// A no-break space (U+00A0, U+2007, U+202F), a tab or any other blank between the words of a part is one blank to its
// reader, which writes the words joined by plain blanks.
TEST_F(AddressWordsTest, AnyBlankBetweenWordsIsOneBlank) {
    const TypedPart cases[] = {
        {"Набережная\u00A0улица", 6, "Набережная ул", "ул Набережная"},
        {"ул.\u00A0Набережная", 6, "Набережная ул", "ул Набережная"},
        {"Садовый\u2007\tпер", 6, "Садовый пер", "пер Садовый"},
        {"\u00A0Ленина\t", 6, "Ленина ул", "ул Ленина"},
        {"Новая\u202FЗаря", 5, "Новая Заря нп", "нп Новая Заря"},
        {"Поселок\u00A0городского\u00A0типа Дубки", 2, "Дубки пгт", "пгт Дубки"},
        {"п.г.т.\u00A0Дубки", 2, "Дубки пгт", "пгт Дубки"},
        {"Б\u00A0к", 8, "Б корп", "корп Б"},
        {"Б\tк", 8, "Б корп", "корп Б"},
        {"5\u00A0б", 7, "5 б д", "д 5 б"},
        {"д.\u00A05", 7, "5 д", "д 5"},
        {"кв.\u202F12", 10, "12 кв", "кв 12"},
        // The region has no types: its words stay as typed, the last put in front.
        {"Респ\tАлтай", 0, "Респ\tАлтай", "Алтай Респ"},
    };
    ExpectNormalizedAndOther(cases);
    EXPECT_EQ(CollapseBlanks(S("Б \u00A0\t к")), S("Б к"));
    EXPECT_EQ(MoveLastWord(S("Тверская\u00A0ул"), false), S("ул Тверская\u00A0"));
}
