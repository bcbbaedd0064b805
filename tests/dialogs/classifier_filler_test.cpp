#include "dialogs/classifier_filler.h"

#include "editor/definitions.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {
struct Row {
    const char* list;
    const char* code;
    const char* text;
    const char* flag;
};
editor::Definitions Table(std::initializer_list<Row> rows) {
    editor::Definitions d;
    for (const auto& r : rows) {
        d.sIdSpr.push_back(QString::fromUtf8(r.list));
        d.sKodXML.push_back(QString::fromUtf8(r.code));
        d.sTSpr.push_back(QString::fromUtf8(r.text));
        d.sKT.push_back(QString::fromUtf8(r.flag));
    }
    return d;
}
editor::Definitions ListOf(int n, int flagged) {
    editor::Definitions d;
    for (int i = 0; i < n; ++i) {
        d.sIdSpr.push_back("dL");
        d.sKodXML.push_back(QString::number(100 + i));
        d.sTSpr.push_back("t" + QString::number(i));
        d.sKT.push_back(i < flagged ? "1" : "");
    }
    d.sIdSpr.push_back("dOther");
    d.sKodXML.push_back("9");
    d.sTSpr.push_back("other");
    d.sKT.push_back("");
    return d;
}
} // namespace

TEST(ClassifierFiller, SearchEntryOnlyWithMoreThanSevenCountedRows) {
    struct Case {
        int rows, flagged;
        bool search;
    } cases[] = {{8, 0, true}, {7, 0, false}, {10, 3, false}, {11, 3, true}, {0, 0, false}};
    for (const auto& c : cases) {
        const QStringList items = ClassifierComboItems(ListOf(c.rows, c.flagged), "dL", "");
        EXPECT_EQ(items.value(0) == SearchItemText(), c.search) << c.rows << "/" << c.flagged;
        EXPECT_EQ(items.size(), c.rows + (c.search ? 1 : 0));
    }
    // Flagged rows read code - text.
    EXPECT_EQ(ClassifierComboItems(ListOf(10, 3), "dL", "").value(0), QString("100 - t0"));
}

TEST(ClassifierFiller, EmptyTableAndUnknownListGiveNoItems) {
    EXPECT_TRUE(ClassifierComboItems(editor::Definitions{}, "dL", "").isEmpty());
    EXPECT_TRUE(ClassifierComboItems(ListOf(9, 0), "dl", "").isEmpty()); // list names are exact
}

TEST(ClassifierFiller, PrefixFiltersAndCounts) {
    const auto d = Table({{"dR", "659001001", "a", ""},
                          {"dR", "659002001", "b", ""},
                          {"dR", "659001002", "c", ""},
                          {"dR", "X659001", "d", ""}});
    EXPECT_EQ(ClassifierComboItems(d, "dR", "659001"), (QStringList{"a", "c"}));
}

TEST(ClassifierFiller, DocumentListsShowTextAndCode) {
    const auto d = Table({{"dAllDocuments", "008001011000", "Свидетельство о рождении", ""}});
    EXPECT_EQ(ClassifierComboItems(d, "dAllDocuments", ""), QStringList{"Свидетельство о рождении (008001011000)"});
    EXPECT_EQ(ClassifierItemForNode("dAllDocuments", "008001011000 Свидетельство о рождении"),
              QString("Свидетельство о рождении (008001011000)"));
    EXPECT_EQ(ClassifierItemForNode("dConstructions", "Здание"), QString("Здание"));
    EXPECT_EQ(ClassifierItemForNode("dRegions", "77 Москва "), QString("Москва"));
}
