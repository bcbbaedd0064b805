#include "dialogs/classifier_search.h"

#include "editor/definitions.h"
#include "platform/filesystem.h"
#include "support/fresh_env.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {

std::vector<ClassifierRow> Rows(std::initializer_list<std::pair<const char*, const char*>> rows) {
    std::vector<ClassifierRow> out;
    for (const auto& [code, text] : rows) out.push_back({QString::fromUtf8(code), QString::fromUtf8(text)});
    return out;
}

QStringList Codes(const std::vector<ClassifierRow>& rows) {
    QStringList codes;
    for (const auto& r : rows) codes << r.code;
    return codes;
}

// The tree as "code<parent code" per node in the order of adding ("code" alone for a root).
QStringList Shape(const std::vector<ClassifierRow>& rows, bool everyRowRoot = false) {
    QStringList shape;
    for (const TreeEntry& e : ClassifierTreeLayout(rows, everyRowRoot))
        shape << rows[e.row].code + (e.parent < 0 ? QString() : "<" + rows[e.parent].code);
    return shape;
}

TEST(ClassifierSearch, EveryWordMustOccurInCodeAndText) {
    const ClassifierRow passport{"008001001000", "Паспорт гражданина Российской Федерации"};
    struct Case {
        const char* search;
        bool match;
    } cases[] = {
        {"", true},          {"  ПАСПОРТ   008001  ", true},  {"российской паспорт", true}, {"паспорт 009", false},
        {"паспорт  ", true}, {"гражданина федерация", false}, {"001000 паспорт", true}, // the code's end and the text
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesSearch(passport, QString::fromUtf8(c.search)), c.match) << c.search;
}

TEST(ClassifierSearch, ParentsComeFromTrailingZerosAndTheNearestMatchingAncestor) {
    const auto rows = Rows({{"659000000000", "край"},
                            {"659002000000", "район"},
                            {"659002005000", "город"},
                            {"659002005001", "улица"},
                            {"659003000000", "другой район"}});
    EXPECT_EQ(FindParentRow(rows, 3), 2);
    EXPECT_EQ(FindParentRow(rows, 2), 1);
    EXPECT_EQ(FindParentRow(rows, 1), 0);
    EXPECT_EQ(FindParentRow(rows, 0), -1);
    // Without the direct parent, the row hangs under the nearest found ancestor.
    const auto found = Rows({{"659000000000", "край"}, {"659002005001", "улица"}});
    EXPECT_EQ(Shape(found), (QStringList{"659000000000", "659002005001<659000000000"}));
    // Without any ancestor it is a root.
    EXPECT_EQ(Shape(Rows({{"659002005001", "улица"}, {"7", "x"}})), (QStringList{"659002005001", "7"}));
}

TEST(ClassifierSearch, TwoDigitCodesAndConstructions) {
    const auto rows = Rows({{"10", "десять"}, {"11", "одиннадцать"}, {"20", "двадцать"}});
    EXPECT_EQ(Shape(rows), (QStringList{"10", "11<10", "20"}));
    const auto withZero = Rows({{"00", "ноль"}, {"20", "двадцать"}});
    EXPECT_EQ(Shape(withZero), (QStringList{"00", "20<00"}));
    // Every row a root, in found order.
    EXPECT_EQ(Shape(rows, true), (QStringList{"10", "11", "20"}));
    EXPECT_EQ(NodeText({"1", "Здание"}, true), "Здание");
    EXPECT_EQ(NodeText({"1", "Здание"}, false), "1 Здание");
}

TEST(ClassifierSearch, RowsThatPointAtEachOtherAreStillShown) {
    // Codes without digits read as 0: each row takes the other for its parent.
    const auto rows = Rows({{"A", "первый"}, {"A", "второй"}});
    EXPECT_EQ(ClassifierTreeLayout(rows, false).size(), 2u);
}

TEST(ClassifierSearch, SortByTextComparesTheCommonBeginningOnly) {
    auto rows = Rows({{"1", "лесной"}, {"2", "Бор"}, {"3", "Лес"}, {"4", "агрохимия"}});
    SortByText(rows);
    // "лесной" and "Лес" are equal over three letters and keep their order; "а" before "Б".
    EXPECT_EQ(Codes(rows), (QStringList{"4", "2", "1", "3"}));
}

TEST(ClassifierSearch, SortByCodeIsNumericAndStable) {
    auto rows = Rows({{"10", "a"}, {"5", "b"}, {"x", "c"}, {"005", "d"}, {"", "e"}});
    SortByCode(rows);
    EXPECT_EQ(Codes(rows), (QStringList{"x", "", "5", "005", "10"}));
    EXPECT_EQ(LeadingDigitsValue("008001001000"), 8001001000.0);
}

TEST(ClassifierSearch, ListRowsTakeTheExactListAndThePrefix) {
    editor::Definitions d;
    d.sIdSpr = {"dL", "dl", "dL", "dL"};
    d.sKodXML = {"659001", "659001", "659002", "1659001"};
    d.sTSpr = {"a", "b", "c", "d"};
    d.sKT = {"", "", "", ""};
    EXPECT_EQ(Codes(ClassifierListRows(d, "dL", "")), (QStringList{"659001", "659002", "1659001"}));
    EXPECT_EQ(Codes(ClassifierListRows(d, "dL", "659001")), (QStringList{"659001"}));
}

class SearchHistoryTest : public testsupport::FreshEnvironment {};

TEST_F(SearchHistoryTest, WholeEntriesNewestFirstAndCapped) {
    const QString path = SearchHistoryPath();
    EXPECT_TRUE(path.startsWith(HomePath()));
    ASSERT_TRUE(RememberSearch(path, "темный лес"));
    // A search that is only a part of an earlier one is kept.
    ASSERT_TRUE(RememberSearch(path, "лес"));
    EXPECT_EQ(ReadSearchHistory(path), (QStringList{"лес", "темный лес"}));
    // Choosing an earlier search again brings it to the top, once.
    ASSERT_TRUE(RememberSearch(path, "  Темный   лес "));
    EXPECT_EQ(ReadSearchHistory(path), (QStringList{"Темный лес", "лес"}));
    // Nothing for an empty text.
    ASSERT_TRUE(RememberSearch(path, "   "));
    EXPECT_EQ(ReadSearchHistory(path).size(), 2);
    for (int i = 0; i < kSearchHistoryLimit + 10; ++i) RememberSearch(path, "поиск " + QString::number(i));
    const QStringList all = ReadSearchHistory(path);
    ASSERT_EQ(all.size(), kSearchHistoryLimit);
    EXPECT_EQ(all.front(), "поиск " + QString::number(kSearchHistoryLimit + 9));
    // The file is ANSI text with CR LF.
    const QString raw = platform::FileSystem().ReadAll(path);
    EXPECT_TRUE(raw.startsWith("поиск 59\r\n"));
}

TEST_F(SearchHistoryTest, ReadingSkipsEmptyAndDashLinesAndMissingFiles) {
    platform::FileSystem().WriteAll(SearchHistoryPath(), "лес\r\n\r\n-\r\n  бор  \r\n");
    EXPECT_EQ(ReadSearchHistory(SearchHistoryPath()), (QStringList{"лес", "бор"}));
    EXPECT_TRUE(ReadSearchHistory(HomePath() + "/none.txt").isEmpty());
}

} // namespace
