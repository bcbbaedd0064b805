// Lookups of definition rows by key and the full names of address-object types.
#include "address/abbreviations.h"
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "support/fresh_env.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace editor;

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Decodes the literal as UTF-8, the encoding of the Cyrillic keys written in this source.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each test starts from a fresh environment with the definitions built, the address abbreviations
// filled and no remembered rows.
class LookupsTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        // Stops here if the base setup failed, so the definitions are never built over a broken
        // environment.
        ASSERT_NO_FATAL_FAILURE(FreshEnvironment::SetUp());
        BuildDefinitions();
        address::FillAddressAbbreviations();
        // Searches begin at the remembered row, so clearing it makes each test's first lookup
        // start at the same place, whatever earlier tests looked up.
        LookupMemory() = RememberedRows{};
    }
};

} // namespace

TEST_F(LookupsTest, FieldRowByKey) {
    // Case is ignored ("мпавтофайл" gives 21), but a leading or trailing space is not trimmed and
    // finds nothing (-1); an empty key is expected at row 0.
    const std::vector<std::pair<const char*, int>> cases = {
        {"МПАвтоФайл", 21}, {"мпавтофайл", 21},       {"МПАвтоФайл ", -1},  {" МПАвтоФайл", -1}, {"", 0},
        {"ПутьККладр", 30}, {"ИДДокументИмяДов", 81}, {"ШБДокументы", 242}, {"XMLДопФайлыР", 1}, {"гадрес", 180},
        {"Реестр", -1}};
    // The key is streamed after the check so a failure names the case it came from.
    for (const auto& [key, row] : cases) EXPECT_EQ(НомерЗакладки(S(key)), row) << key;
}

TEST_F(LookupsTest, FirstColumnRowOfEveryTable) {
    // Each table key paired with the row of its first column.
    const std::vector<std::pair<const char*, int>> tables = {
        {"XMLДопФайлы", 0},       {"ТЛИзмененияТ", 1},   {"ИДДокументИзоТ", 5},
        {"ИДДокументИзоТДов", 7}, {"ЮЛДокументИзоТ", 9}, {"ЮЛДокументИзоТДов", 11},
        {"ГДокументИзоТДов", 13}, {"ЗУПриродОб", 15},    {"ДокументИзоТ", 18}};
    // In order, in reverse order and again: the remembered row never changes the result.
    for (int pass = 0; pass < 2; ++pass) {
        // Asking in order and then in reverse, over two passes, starts each search from a
        // different remembered row; every answer must still match the table.
        for (const auto& [key, row] : tables) EXPECT_EQ(НомерНачальныйТаблицы(S(key)), row) << key;
        for (auto it = tables.rbegin(); it != tables.rend(); ++it)
            EXPECT_EQ(НомерНачальныйТаблицы(S(it->first)), it->second) << it->first;
    }
}

// The search starts at the remembered row and goes round past the end, so a row before the
// remembered one is still found.
TEST_F(LookupsTest, FirstColumnRowRemembersAndWraps) {
    EXPECT_EQ(НомерНачальныйТаблицы(S("ДокументИзоТ")), 18);
    EXPECT_EQ(LookupMemory().TableRow, 18);
    // From remembered row 18 the search runs to the end, wraps to row 0 and reaches 15.
    EXPECT_EQ(НомерНачальныйТаблицы(S("ЗУПриродОб")), 15); // wraps from row 18 round to 15
    EXPECT_EQ(LookupMemory().TableRow, 15);
    EXPECT_EQ(НомерНачальныйТаблицы(S("зуприродоб")), 15); // case does not matter

    // A key no column row bears gives no value and keeps the remembered row.
    EXPECT_EQ(НомерНачальныйТаблицы(S("ТЛЦель")), std::nullopt);
    // A trailing space is not trimmed, so this key matches no row.
    EXPECT_EQ(НомерНачальныйТаблицы(S("ЗУПриродОб ")), std::nullopt);
    // A failed search leaves the row of the last success (15) in memory.
    EXPECT_EQ(LookupMemory().TableRow, 15);

    // The reset flag starts the search at row 0.
    EXPECT_EQ(НомерНачальныйТаблицы(S("Неизвестная"), true), std::nullopt);
    // With the reset flag the remembered row becomes 0 even though nothing was found.
    EXPECT_EQ(LookupMemory().TableRow, 0);
    EXPECT_EQ(НомерНачальныйТаблицы(S("ТЛИзмененияТ"), true), 1);
}

// A column's number counts from 1 after the table's first column row; 0 means not found, shown by
// the cases below.
TEST_F(LookupsTest, ColumnNumberWithinItsTable) {
    struct Case {
        const char* table;
        const char* column;
        int number;
    };
    // "ЗУВидО" belongs to another table, so looking for it under "ТЛИзмененияТ" or "ДокументИзоТ"
    // gives 0.
    const std::vector<Case> cases = {
        {"ТЛИзмененияТ", "ТЛИВид", 1},       {"ТЛИзмененияТ", "ТЛИОписание", 2}, {"ТЛИзмененияТ", "ТЛИЗаписьНовая", 4},
        {"ЗУПриродОб", "ЗУВидО", 1},         {"ТЛИзмененияТ", "ЗУВидО", 0}, // the next table begins first
        {"ДокументИзоТ", "ЗУВидО", 0},                                      // the column rows end first
        {"Неизвестная", "XMLФайлик", 0},    // unknown table, even with the column of row 0
        {"ТЛИзмененияТ", "тливид", 0},      // column keys compare exactly
        {"тлизмененият", "ТЛИВид", 1},      // the first column is found before the table key is compared
        {"тлизмененият", "ТЛИОписание", 0}, // ... and no other
        {"ДокументИзоТ", "ДокументИURL", 2},
    };
    // Both keys are streamed so a failure names the table and the column.
    for (const Case& c : cases) EXPECT_EQ(НомерГрафы(S(c.table), S(c.column)), c.number) << c.table << " " << c.column;
}

// Section lookup ignores case and wraps round like the table search; -1 means not found.
TEST_F(LookupsTest, SectionIndexRemembersAndWraps) {
    EXPECT_EQ(НомерРаздела(S("участки")), 5);
    EXPECT_EQ(LookupMemory().Section, 5);
    EXPECT_EQ(НомерРаздела(S("Настройки")), 1); // the search wraps
    EXPECT_EQ(LookupMemory().Section, 1);
    // An unknown key and a trailing space both give -1, and neither moves the remembered section
    // from 1.
    EXPECT_EQ(НомерРаздела(S("Реестр")), -1);
    EXPECT_EQ(НомерРаздела(S("Участки ")), -1);
    EXPECT_EQ(LookupMemory().Section, 1);
    EXPECT_EQ(НомерРаздела(S("ДОКУМЕНТЫ")), 6);
    EXPECT_EQ(НомерРаздела(S("Титульный")), 0);
}

// With the definitions cleared, each lookup gives its own not-found value: -1, no value, or 0.
TEST_F(LookupsTest, LookupsOnEmptyTablesFindNothing) {
    Defs().Clear();
    EXPECT_EQ(НомерЗакладки(S("МПАвтоФайл")), -1);
    // A null QString is handled like any other key that is not there.
    EXPECT_EQ(НомерЗакладки(QString()), -1);
    EXPECT_EQ(НомерНачальныйТаблицы(S("ЗУПриродОб")), std::nullopt);
    EXPECT_EQ(НомерГрафы(S("ЗУПриродОб"), S("ЗУВидО")), 0);
    EXPECT_EQ(НомерРаздела(S("Участки")), -1);
}

// An abbreviation found at the given level gives its full name, with case ignored; anything else
// gives "-".
TEST_F(LookupsTest, FullNameOfAddressType) {
    struct Case {
        const char* abbreviation;
        int level;
        const char* full;
    };
    // "р-н" is found at levels 1 and 3 but not at 2; levels 0, 11 and -1, the full word itself, an
    // empty text and a trailing space all give "-".
    const std::vector<Case> cases = {{"Р-Н", 1, "Район"},     {"р-н", 3, "Район"},
                                     {"р-н", 2, "-"},         {"Район", 1, "-"},
                                     {"-", 1, "-"},           {"", 1, "-"},
                                     {"р-н", 11, "-"},        {"р-н", -1, "-"},
                                     {"г", 0, "-"},           {"с/пос", 2, "Сельское поселение"},
                                     {"ВЫСЕЛ", 5, "Выселки"}, {"ж/д_оп", 6, "ж/д остановочный (обгонный) пункт"},
                                     {"кв", 10, "Квартира"},  {"ул ", 6, "-"}};
    for (const Case& c : cases) EXPECT_EQ(ПолныйТипАО(S(c.abbreviation), c.level), S(c.full)) << c.abbreviation;
}

// The lookups read the keys currently held in the definition arrays, so editing a key moves what
// it finds.
TEST_F(LookupsTest, KeysChangedInTheDefinitionsAreFollowed) {
    ASSERT_EQ(НомерЗакладки(S("МПАвтоФайл")), 21);
    // The value is checked before it is dereferenced below.
    ASSERT_TRUE(НомерНачальныйТаблицы(S("ЗУПриродОб"), true).has_value());
    const int column = *НомерНачальныйТаблицы(S("ЗУПриродОб"), true);
    const int section = НомерРаздела(S("Участки"));
    ASSERT_GE(section, 0);
    Defs().sI[21] = S("НовыйКлюч");
    Defs().sRt[column] = S("НоваяТаблица");
    Defs().SectionKeys[section] = S("НовыйРаздел");
    // Once its key is overwritten, the old key is no longer found.
    EXPECT_EQ(НомерЗакладки(S("МПАвтоФайл")), -1);
    EXPECT_EQ(НомерЗакладки(S("новыйключ")), 21);
    // The reset flag starts the search at row 0, so the renamed column row is found wherever the
    // memory stood.
    EXPECT_EQ(НомерНачальныйТаблицы(S("новаятаблица"), true), std::optional<int>(column));
    EXPECT_EQ(НомерРаздела(S("НОВЫЙРАЗДЕЛ")), section);
    EXPECT_EQ(НомерРаздела(S("Участки")), -1);
    // Building the definitions again restores the original keys.
    BuildDefinitions();
    EXPECT_EQ(НомерЗакладки(S("МПАвтоФайл")), 21);
}
