/*
 * Tests how rows of a classifier table become combo items, and how a combo's search entry opens a
 * search window and applies what it answers. Table and ListOf build editor::Definitions by pushing
 * every row into four parallel columns: list name, code, text and flag. ChoiceFixture swaps the
 * search window, through SetClassifierSearchWindow, for a callback. The callback records the
 * caption and the list name it finds in Dialogs().ChosenValue, then writes back DialogResult and a
 * chosen node. The combo tests rebuild the built-in table under a temporary home.
 */
#include <functional>
#include "dialogs/classifier_filler.h"

#include <QTemporaryDir>
#include <QWidget>

#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "controls/fields/combobox.h"
#include "controls/fields/listbox.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {
struct Row {
    const char* list;
    const char* code;
    const char* text;
    const char* flag;
};
// Each row goes into all four columns at once, so index i of every column describes the same
// entry.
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
// Builds n rows of list "dL" with codes 100, 101, ... and texts t0, t1, ..., of which the first
// `flagged` get flag "1". A last row of list "dOther" checks that only "dL" rows are taken.
// ListOf(3, 1), for example, gives codes 100, 101 and 102 with only 100 flagged, then code 9 of
// "dOther".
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
    // Only unflagged rows count toward the search entry. 10 rows with 3 flagged leave 7, so there
    // is no entry, while 11 with 3 leave 8, so the entry appears. The item count is still rows
    // plus one for the entry, so flagged rows are listed too.
    struct Case {
        int rows, flagged;
        bool search;
    } cases[] = {{8, 0, true}, {7, 0, false}, {10, 3, false}, {11, 3, true}, {0, 0, false}};
    for (const auto& c : cases) {
        const QStringList items = ClassifierComboItems(ListOf(c.rows, c.flagged), "dL", "");
        // The rows/flagged pair streamed after the check names the failing case.
        EXPECT_EQ(items.value(0) == SearchItemText(), c.search) << c.rows << "/" << c.flagged;
        EXPECT_EQ(items.size(), c.rows + (c.search ? 1 : 0));
    }
    // Flagged rows read code - text.
    EXPECT_EQ(ClassifierComboItems(ListOf(10, 3), "dL", "").value(0), QString("100 - t0"));
}

// Both an empty table and an unknown list give no items at all, not even a search entry.
TEST(ClassifierFiller, EmptyTableAndUnknownListGiveNoItems) {
    EXPECT_TRUE(ClassifierComboItems(editor::Definitions{}, "dL", "").isEmpty());
    EXPECT_TRUE(ClassifierComboItems(ListOf(9, 0), "dl", "").isEmpty()); // list names are exact
}

TEST(ClassifierFiller, PrefixFiltersAndCounts) {
    const auto d = Table({{"dR", "659001001", "a", ""},
                          {"dR", "659002001", "b", ""},
                          {"dR", "659001002", "c", ""},
                          {"dR", "X659001", "d", ""}});
    // Only codes that start with the prefix are kept: "X659001" contains it but not at its start.
    // Plain lists show the text alone, in table order, so the result is "a" then "c".
    EXPECT_EQ(ClassifierComboItems(d, "dR", "659001"), (QStringList{"a", "c"}));
}

// Document lists show "text (code)". ClassifierItemForNode turns a search window node ("code
// text") back into a combo item. For dAllDocuments it reorders the node into "text (code)". A
// dConstructions node is text only and passes unchanged. For dRegions the leading code is cut and
// trailing blanks trimmed, so "77 Москва " gives "Москва".
TEST(ClassifierFiller, DocumentListsShowTextAndCode) {
    const auto d = Table({{"dAllDocuments", "008001011000", "Свидетельство о рождении", ""}});
    EXPECT_EQ(ClassifierComboItems(d, "dAllDocuments", ""), QStringList{"Свидетельство о рождении (008001011000)"});
    EXPECT_EQ(ClassifierItemForNode("dAllDocuments", "008001011000 Свидетельство о рождении"),
              QString("Свидетельство о рождении (008001011000)"));
    EXPECT_EQ(ClassifierItemForNode("dConstructions", "Здание"), QString("Здание"));
    EXPECT_EQ(ClassifierItemForNode("dRegions", "77 Москва "), QString("Москва"));
}

namespace {
// A combo filled with the items of a list and a search window that answers as it is told.
struct ChoiceFixture : ::testing::Test {
    // Click counts every selection change the code under test makes.
    platform::ComboBox combo{"Cm1"};
    int clicks = 0;
    void SetUp() override {
        combo.Click = [this] { ++clicks; };
        // "Москва" stands at both index 1 and index 3 to show which duplicate ends selected. "77 -
        // Особая" at index 4 is an item in code - text form.
        for (const char* item : {"Найти...", "Москва", "Тверь", "Москва", "77 - Особая"}) combo.AddItem(item);
        combo.SetListIndex(0);
        // Reset after filling, so only clicks made during the test itself are counted.
        clicks = 0;
    }
    void TearDown() override { SetClassifierSearchWindow(nullptr); }
    // The stub captures ok and node by copy, so they are fixed when Answer is called. It reads
    // ChosenValue before overwriting it, because the caller passes the list name in through that
    // field.
    void Answer(bool ok, const QString& node) {
        SetClassifierSearchWindow([=, this](const QString& caption, const editor::Definitions*) {
            shownCaption = caption;
            listAsked = editor::Dialogs().ChosenValue;
            editor::Dialogs().DialogResult = ok;
            editor::Dialogs().ChosenValue = node;
        });
    }
    // Filled only when the stub runs; they stay empty if the window is never asked for.
    QString shownCaption, listAsked;
};
} // namespace

// Node "77 Москва" matches the items at indexes 1 and 3. Each is selected in turn, which gives two
// clicks, and the last one, index 3, stays. The caption shown is the given caption prefixed with
// "Найти: ".
TEST_F(ChoiceFixture, OkSelectsTheLastMatchingItem) {
    Answer(true, "77 Москва");
    EXPECT_TRUE(ChooseFromClassifier(combo, "Регион", "dRegions", ""));
    EXPECT_EQ(shownCaption, QString("Найти: Регион"));
    EXPECT_EQ(listAsked, QString("dRegions"));
    EXPECT_EQ(combo.ListIndex(), 3);
    EXPECT_EQ(combo.Text(), QString("Москва"));
    EXPECT_EQ(clicks, 2); // each matching item selected in turn
}

// Node "77 Особая" finds item "77 - Особая", so code and text are matched apart from the " - "
// between them.
TEST_F(ChoiceFixture, FlaggedRowIsFoundByItsCodeAndText) {
    Answer(true, "77 Особая");
    ChooseFromClassifier(combo, "Регион", "dRegions", "");
    EXPECT_EQ(combo.ListIndex(), 4);
}

// A node that matches no item leaves index 0, the search entry, selected.
TEST_F(ChoiceFixture, NoMatchKeepsTheSelection) {
    Answer(true, "99 Нигде");
    ChooseFromClassifier(combo, "Регион", "dRegions", "");
    EXPECT_EQ(combo.ListIndex(), 0);
}

// Cancelling the search, or a search that cannot open, gives the combo back what it showed before
// "Найти..." was chosen: an item of its list, a text of the user's own, or nothing.
TEST_F(ChoiceFixture, CancelAndMissingWindowGiveBackTheValueFromBeforeTheSearch) {
    // before names the case, set makes the combo's state before the search, and text and index are
    // what must come back afterwards.
    struct Case {
        const char* before;
        std::function<void()> set;
        QString text;
        int index;
    };
    const Case cases[] = {{"an item", [this] { combo.SetListIndex(2); }, QStringLiteral("Тверь"), 2},
                          {"a typed text", [this] { combo.SetText("свое"); }, QStringLiteral("свое"), -1},
                          {"nothing", [this] { combo.SetText(""); }, QString(), -1}};
    // Every case is run once with a window that answers Cancel and once with no window at all.
    for (bool window : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.before) + (window ? " cancelled" : " no window"));
            // Clearing the index first makes each case start with no selection, so set() alone
            // decides what was shown before.
            combo.SetListIndex(-1);
            c.set();
            // Choosing index 0 puts the search text in the combo, as picking the search entry
            // would; the ASSERT confirms this before the call.
            combo.ChooseItem(0);
            ASSERT_EQ(combo.Text(), SearchItemText());
            if (window)
                Answer(false, "");
            else
                SetClassifierSearchWindow(nullptr);
            EXPECT_FALSE(ChooseFromClassifier(combo, "Регион", "dRegions", ""));
            EXPECT_EQ(combo.Text(), c.text);
            EXPECT_EQ(combo.ListIndex(), c.index);
            EXPECT_FALSE(editor::Dialogs().DialogResult);
        }
    }
}

// With an empty list name the stub is never called and the selection stays at index 0.
TEST_F(ChoiceFixture, EmptyListNameDoesNothing) {
    bool asked = false;
    SetClassifierSearchWindow([&](const QString&, const editor::Definitions*) { asked = true; });
    ChooseFromClassifier(combo, "Регион", "", "");
    EXPECT_FALSE(asked);
    EXPECT_EQ(combo.ListIndex(), 0);
}

TEST(ClassifierFillerCombo, FillReplacesTheItemsFromTheBuiltInTable) {
    QTemporaryDir home;
    // Home, config and data all point into the temporary folder before BuildDefinitions runs.
    qputenv("ZELENTAR_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    editor::BuildDefinitions();
    platform::ComboBox combo("Cm1");
    combo.AddItem("старое");
    // The fill replaces "старое". dRegions has more than eight items, so index 0 is the search
    // entry.
    FillClassifierCombo(combo, "dRegions");
    ASSERT_GT(combo.ListCount(), 8);
    EXPECT_EQ(combo.List(0), QString("Найти..."));
    EXPECT_NE(combo.List(1), QString("старое"));
    // A list editor gets the same items; a short list has no search entry.
    platform::ListBox list("List1");
    // The same fill works on a ListBox and gives the same items as the combo.
    FillClassifierCombo(list, "dRegions");
    ASSERT_EQ(list.ListCount(), combo.ListCount());
    EXPECT_EQ(list.List(1), combo.List(1));
    // An unknown list empties the combo, search entry included.
    FillClassifierCombo(combo, "нет такого списка");
    EXPECT_EQ(combo.ListCount(), 0);
}

// Inside a ClassifierItemsReuse scope, each fill for a list and prefix must still equal the items
// computed afresh, over two passes. Once the scope ends, an edit to the table shows up in the next
// fill.
TEST(ClassifierFillerCombo, ReusedItemsAreTheListsOwnAndEndWithTheScope) {
    QTemporaryDir home;
    qputenv("ZELENTAR_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    editor::BuildDefinitions();
    auto items = [](const platform::ComboBox& combo) {
        QStringList out;
        for (int i = 0; i < combo.ListCount(); ++i) out << combo.List(i);
        return out;
    };
    const std::vector<std::pair<QString, QString>> lists{
        {"dRegions", ""}, {"dRegions", "1"}, {"dAllDocuments", ""}, {"нет такого списка", ""}};
    {
        const ClassifierItemsReuse reuse;
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& [list, prefix] : lists) {
                platform::ComboBox combo("Cm1");
                combo.AddItem("старое");
                FillClassifierCombo(combo, list, prefix);
                EXPECT_EQ(items(combo), ClassifierComboItems(editor::Defs(), list, prefix))
                    << list.toStdString() << " " << prefix.toStdString() << " pass " << pass;
            }
            // A nested scope is created and destroyed at the end of each pass. The second pass
            // then checks that fills still match after it is gone.
            const ClassifierItemsReuse nested;
        }
    }
    // After the scope a changed table is read again.
    auto& d = editor::Defs();
    int row = 0;
    while (row < d.ClassifierCount() && d.sIdSpr[row] != "dRegions") ++row;
    ASSERT_LT(row, d.ClassifierCount());
    d.sTSpr[row] = "Новое имя";
    platform::ComboBox combo("Cm1");
    FillClassifierCombo(combo, "dRegions");
    EXPECT_TRUE(items(combo).contains(ClassifierItemText("dRegions", d.sKodXML[row], "Новое имя", d.sKT[row])));
    // Rebuilds the global table so the renamed row does not stay for later tests.
    editor::BuildDefinitions();
}
