/*
 * Checks three schema-tree helpers through table-driven and tree-built cases. NodeName reduces a
 * node's displayed text to its element name. NodePath joins those names up the ancestor chain.
 * ТипРусский maps a built-in type name to its Russian description. Each table row runs under
 * SCOPED_TRACE, so a failing row reports its input text.
 */
#include "controls/fields/treeview.h"
#include "schema/schema_tree.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeNameTest, MarksAndCommentsFallAwayAndAttributesGetTheAtSign) {
    // Per these rows, mark words before the name drop away, and text after a slash is a comment. A
    // first mark word starting with A, when followed by a blank, puts @ before the name, while
    // "AGUID" stays as it is. Blank or empty text gives an empty name, and "O / comment" keeps the
    // mark "O" because no name stands before the slash.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"O M5 Parcel / Участок", "Parcel"},
        {"У Н Water", "Water"},
        {"z:Code", "z:Code"},
        {"AO Version / Версия формата", "@Version"},
        {"A GUID", "@GUID"},
        {"AGUID", "AGUID"},
        {"A ", ""},
        {"   ", ""},
        {"", ""},
        {"O Name / x", "Name"},
        {"O Name  / comment", "Name"},
        {"O / comment", "O"},
        {"Н (Последовательность узлов)M ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The expected and actual names are both built from UTF-8, so the Cyrillic marks and
        // comments in the table compare as characters, not bytes.
        EXPECT_EQ(schema::NodeName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name));
    }
}

TEST(NodePathTest, NamesOfTheAncestorsJoinedAndGroupNodesAddNothing) {
    platform::TreeView tree;
    // Node g carries kGroupTag, so the path from c reads only root, a, b and c and skips the
    // group's text. NodePath on null gives an empty string.
    tree.Add({}, platform::tvwLast, "root", "NaturalObjectsToGKN");
    tree.Add("root", platform::tvwChild, "a", "O M3 Package / Пакет");
    platform::Node* group = tree.Add("a", platform::tvwChild, "g", "МН (Последовательность узлов)O M2  / группа");
    group->Tag = schema::kGroupTag;
    tree.Add("g", platform::tvwChild, "b", "У O Parcel");
    tree.Add("b", platform::tvwChild, "c", "AO Code / код");
    EXPECT_EQ(schema::NodePath(tree.Item("c")), "NaturalObjectsToGKN/Package/Parcel/@Code");
    EXPECT_EQ(schema::NodePath(tree.Item("a")), "NaturalObjectsToGKN/Package");
    EXPECT_EQ(schema::NodePath(tree.Item("root")), "NaturalObjectsToGKN");
    EXPECT_EQ(schema::NodePath(nullptr), "");
}

TEST(RussianTypeNameTest, BuiltInNamesInAnyCaseGetTheirDescriptionOthersComeBackUnchanged) {
    // A built-in name matches with its surrounding blanks trimmed and in any letter case, as "
    // STRING " and "idref" show. An unknown name such as " gYear" comes back with its blanks kept,
    // and an empty name gives an empty result.
    const struct {
        const char* name;
        const char* russian;
    } cases[] = {
        {" STRING ", "строка"},
        {"date", "дата"},
        {"anySimpleType", "любой простой тип"},
        {"decimal", "десятичное число"},
        {"integer", "целое число"},
        {"int", "целое число"},
        {"idref", "ссылка (ID)"},
        {"positiveInteger", "целое положительное число (1, 2, 3... >0)"},
        {"boolean", "логический тип (0-нет или 1-да)"},
        {" gYear", " gYear"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schema::ТипРусский(QString::fromUtf8(c.name)), QString::fromUtf8(c.russian));
    }
}

} // namespace
