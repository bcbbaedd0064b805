/*
 * Checks ParseTableDefaults, which splits text into entries at each line that starts with "|". The
 * rest of that line is the key, and only the next line holds the cells: they are separated by
 * "//", and "*" closes a row. Any text before the first "//" and any further lines are ignored.
 * Both "\r\n" and "\n" line ends are read. TableDumpText writes the same format, so a dump parses
 * back into its own rows.
 */
#include "settings/settings_fields.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(TableDefaults, EntriesRowsAndCells) {
    const QString text = "\r\n|ЗУПриродОб\r\n//1//2*//3//4\r\n|Пусто\r\n|Таблица2\r\nигнор//а//б//в\r\nлишняя строка";
    const auto entries = ParseTableDefaults(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Key, QString("ЗУПриродОб"));
    ASSERT_EQ(entries[0].Rows.size(), 2u);
    EXPECT_EQ(entries[0].Rows[0], (QStringList{"1", "2"}));
    EXPECT_EQ(entries[0].Rows[1], (QStringList{"3", "4"}));
    EXPECT_EQ(entries[1].Key, QString("Пусто"));
    // "Пусто" has an empty second line: one row without cells.
    ASSERT_EQ(entries[1].Rows.size(), 1u);
    EXPECT_TRUE(entries[1].Rows[0].isEmpty());
    EXPECT_EQ(entries[2].Rows[0], (QStringList{"а", "б", "в"}));
}

TEST(TableDefaults, EmptyTextsGiveNothing) {
    EXPECT_TRUE(ParseTableDefaults("").empty());
    EXPECT_TRUE(ParseTableDefaults("\r\n").empty());
    // Text with no "|" at all yields no entries, whatever else it contains.
    EXPECT_TRUE(ParseTableDefaults("no bar at all").empty());
    // An entry without a second line has no rows.
    const auto entries = ParseTableDefaults("x|Ключ");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].Rows.empty());
}

TEST(TableDefaults, LinuxLineEndsAreReadToo) {
    const auto entries = ParseTableDefaults("\n|Ключ\n//a//b\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Key, QString("Ключ"));
    EXPECT_EQ(entries[0].Rows[0], (QStringList{"a", "b"}));
}

TEST(TableDefaults, DumpReadsBackAsDefaults) {
    const std::vector<QStringList> rows = {{"1", ""}, {"x", "y"}};
    const QString dump = TableDumpText("Т1", rows) + TableDumpText("Т2", {{"z"}});
    // The empty second cell of row {"1",""} is written as nothing between "//" and "*", and it
    // still reads back as an empty cell.
    EXPECT_EQ(TableDumpText("Т1", rows), QString("\r\n|Т1\r\n//1//*//x//y"));
    const auto entries = ParseTableDefaults(dump);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Rows, rows);
    EXPECT_EQ(entries[1].Key, QString("Т2"));
}
