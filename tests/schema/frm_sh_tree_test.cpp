/*
 * Tests of how the schema browser builds its tree from the schema folder: each fixture set is
 * shown line for line against its stored dump, every schema file is parsed once, and recursive
 * types and self-holding definitions end instead of expanding forever. Failures are checked too: a
 * missing main file, a main file without the root element, and references to a URL or to a file
 * outside the folder, each said in a message while the tree stays empty. Every test copies or
 * writes files into the folder, then constructs the browser and calls Show, which runs the load
 * and any messages.
 */
#include "schema/frm_sh.h"
#include "schema_fixture.h"
#include "support/source_paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The basic set holds a file that is not a schema; loading that set always reports it in this
// message.
const QString kSkipped = QStringLiteral("пропущены: Broken.xsd");

class SchemaTreeTest : public testsupport::SchemaFolderTest {
protected:
    testsupport::ScopedPrompter prompts;
};

TEST_F(SchemaTreeTest, TheFixtureSchemaGivesItsNodesWithMarksTypeLinesAndValuesInOrder) {
    CopyFixture(QStringLiteral("basic"));
    prompts->ExpectMsgBox(platform::vbOK, kSkipped);
    schema::FrmSH browser(nullptr);
    browser.Show(false);

    QFile golden(testsupport::FixturePath("schema/basic_tree.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The dump file ends with a line break, which gives trailing empty strings after the split;
    // the loop below drops them so that the sizes can be compared.
    QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
    while (!expected.isEmpty() && expected.last().isEmpty()) expected.removeLast();
    const QStringList actual = Dump(browser.TreeView1);
    // The sizes are checked first, and a mismatch prints the whole dump so that a new stored dump
    // can be made from it.
    ASSERT_EQ(actual.size(), expected.size()) << actual.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;

    EXPECT_EQ(browser.Caption(), QStringLiteral("Просмотр схемы STD_NaturalObjects"));
    // After loading, the hint pane shows the browser's legend text.
    EXPECT_EQ(browser.Text1.Text(), schema::FrmSH::LegendText());
    // Only the root is expanded; it and its attributes have their keys.
    EXPECT_TRUE(browser.TreeView1.Item(QStringLiteral("NaturalObjectsToGKN"))->Expanded());
    // Nested nodes start collapsed, so this package node, one level below the root, is not
    // expanded.
    EXPECT_FALSE(NodeWithText(browser.TreeView1, QStringLiteral("O M3 Package"))->Expanded());
    // The root's attributes and children can be looked up by key, not only by their position in
    // the tree.
    EXPECT_EQ(browser.TreeView1.Item(QStringLiteral("ChAN1"))->Text(), QStringLiteral("AO Version / Версия формата"));
    EXPECT_EQ(browser.TreeView1.Item(QStringLiteral("ChAN2"))->Text(), QStringLiteral("A GUID"));
    EXPECT_EQ(browser.TreeView1.Item(QStringLiteral("Ch1N1"))->Text(), QStringLiteral("Title / Заголовок"));
}

// What the browser shows for each fixture set, node by node: the marks, names, comments, type lines and every
// enumeration value with its documentation (or the value again where it has none, or nothing where no named type
// of the folder holds it), against the set's dump of the tree.
TEST_F(SchemaTreeTest, EachFixtureSetShowsItsDumpedTreeLineForLine) {
    const struct {
        const char* set;
        // The test checks only the first character, so an empty string means no message is
        // expected.
        const char* skipped; // the message on files that are no schema, "" for none
    } cases[] = {
        {"basic", "пропущены: Broken.xsd"},
        {"rich", ""},
        {"edges", ""},
        {"imports", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // The folder is emptied between sets so that files of one set do not show up in the next
        // set's tree.
        QDir(XmlFolder()).removeRecursively();
        CopyFixture(QString::fromUtf8(c.set));
        testsupport::ScopedPrompter local;
        if (*c.skipped) local->ExpectMsgBox(platform::vbOK, QString::fromUtf8(c.skipped));
        schema::FrmSH browser(nullptr);
        browser.Show(false);
        // The basic set must give exactly its one message, and the other sets must give none.
        EXPECT_EQ(local->Shown().size(), *c.skipped ? 1u : 0u);
        EXPECT_EQ(browser.Caption(), QStringLiteral("Просмотр схемы STD_NaturalObjects"));

        QFile golden(testsupport::FixturePath("schema/") + QString::fromUtf8(c.set) + QStringLiteral("_tree.txt"));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
        while (!expected.isEmpty() && expected.last().isEmpty()) expected.removeLast();
        // A comment of several lines stands in the dump with its line ends written as "\\n".
        const QStringList actual =
            Dump(browser.TreeView1).replaceInStrings(QStringLiteral("\n"), QStringLiteral("\\n"));
        EXPECT_EQ(actual.size(), expected.size()) << actual.join(QLatin1Char('\n')).toStdString();
        // The loop stops at the shorter list, so a size mismatch still reports the differing lines
        // without reading past either list.
        for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
}

// The index, the bounds check and the tree read the same documents: every schema file of the folder, and a file
// the schema includes under another extension, is parsed exactly once.
TEST_F(SchemaTreeTest, EverySchemaFileIsParsedOnceForTheIndexAndTheTree) {
    const struct {
        const char* set;
        // The names are sorted ignoring case, so "Common.XSD" falls between "Broken.xsd" and
        // "STD_NaturalObjects.xsd".
        QStringList files; // the files parsed, in the folder's order
        int messages;
    } cases[] = {
        {"basic", {"Broken.xsd", "Common.XSD", "STD_NaturalObjects.xsd", "STD_Types.xsd"}, 1},
        {"rich", {"Dictionaries.xsd", "STD_NaturalObjects.xsd", "STD_Parts.xsd", "Unused.xsd"}, 0},
        {"included", {"STD_NaturalObjects.xsd", "Types.inc"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        QDir(XmlFolder()).removeRecursively();
        // This set includes one file twice under two spellings of its path and with an extension
        // other than .xsd; the file must still be parsed only once.
        if (QByteArray(c.set) == "included") {
            WriteFile(QStringLiteral("Types.inc"),
                      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:simpleType name='tCode'>"
                      "<xs:restriction base='xs:string'><xs:enumeration value='7'/></xs:restriction></xs:simpleType>"
                      "</xs:schema>");
            WriteFile(QStringLiteral("STD_NaturalObjects.xsd"),
                      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:include schemaLocation='Types.inc'/>"
                      "<xs:include schemaLocation='./Types.inc'/>"
                      "<xs:element name='NaturalObjectsToGKN'><xs:complexType><xs:sequence>"
                      "<xs:element name='Code' type='tCode'/></xs:sequence></xs:complexType></xs:element></xs:schema>");
        } else {
            CopyFixture(QString::fromUtf8(c.set));
        }
        testsupport::ScopedPrompter local;
        // Only the basic set expects a message, the one about its unreadable file.
        if (c.messages) local->ExpectMsgBox(platform::vbOK);
        schema::FrmSH browser(nullptr);
        browser.Show(false);
        // More than the root node shows that the load got past the root into its content.
        ASSERT_GT(browser.TreeView1.Count(), 1);
        QStringList parsed;
        // Parsed() yields full paths; only the file names are compared, so the check does not
        // depend on the folder's location.
        for (const QString& file : browser.Documents.Parsed()) parsed << QFileInfo(file).fileName();
        parsed.sort(Qt::CaseInsensitive);
        EXPECT_EQ(parsed, c.files);
    }
}

TEST_F(SchemaTreeTest, ARecursiveTypeStopsWithAMarkerWhereItStandsOnThePathAlready) {
    CopyFixture(QStringLiteral("basic"));
    prompts->ExpectMsgBox(platform::vbOK, kSkipped);
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    // The search takes the first node with this text, which is the outer one; its last child is
    // the same type met again inside itself.
    const platform::Node* outer = NodeWithText(browser.TreeView1, QStringLiteral("Section"));
    ASSERT_NE(outer, nullptr);
    const platform::Node* inner = outer->ChildAt(outer->Children() - 1);
    ASSERT_EQ(inner->Text(), QStringLiteral("Section"));
    // The repeated type gets its type line and the marker instead of being expanded again, so the
    // tree stays finite.
    ASSERT_EQ(inner->Children(), 2);
    EXPECT_EQ(inner->ChildAt(0)->Text(), QStringLiteral("Type: tSection"));
    EXPECT_EQ(inner->ChildAt(1)->Text(), schema::kRepeatMarker);
}

// Definitions that come round to themselves (a type derived from itself through an inner type, a group holding
// itself, an attribute group holding itself) end where they come round: the tree stands and stays finite.
TEST_F(SchemaTreeTest, DefinitionsThatHoldThemselvesEndWhereTheyComeRound) {
    // Three definitions refer to themselves: tSelf is restricted by an inner type whose base is
    // tSelf, gLoop holds two references to itself, and agLoop holds a reference to itself.
    WriteFile(QStringLiteral("STD_NaturalObjects.xsd"),
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
              "<xs:simpleType name='tSelf'><xs:restriction><xs:simpleType><xs:restriction base='tSelf'>"
              "<xs:maxLength value='9'/></xs:restriction></xs:simpleType></xs:restriction></xs:simpleType>"
              "<xs:group name='gLoop'><xs:sequence><xs:element name='InLoop' type='xs:string'/>"
              "<xs:group ref='gLoop' minOccurs='0'/><xs:group ref='gLoop' minOccurs='0'/></xs:sequence></xs:group>"
              "<xs:attributeGroup name='agLoop'><xs:attribute name='At' type='xs:string'/>"
              "<xs:attributeGroup ref='agLoop'/></xs:attributeGroup>"
              "<xs:element name='NaturalObjectsToGKN'><xs:complexType><xs:sequence>"
              "<xs:element name='Self' type='tSelf'/><xs:group ref='gLoop'/></xs:sequence>"
              "<xs:attributeGroup ref='agLoop'/></xs:complexType></xs:element></xs:schema>");
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    // InLoop and At each appear only once even though their groups hold themselves, and Self shows
    // its length limit twice: as MaxLength1 from the inner restriction and as MaxLength from its
    // own.
    const QStringList expected = {
        QStringLiteral("NaturalObjectsToGKN"),
        QStringLiteral("  O Self"),
        QStringLiteral("    MaxLength1: 9"),
        QStringLiteral("    Type: tSelf"),
        QStringLiteral("    MaxLength: 9"),
        QStringLiteral("  O InLoop"),
        QStringLiteral("    baseType1: anySimpleType"),
        QStringLiteral("    Type: string"),
        QStringLiteral("  A At"),
        QStringLiteral("    baseType1: anySimpleType"),
        QStringLiteral("    Type: string"),
    };
    EXPECT_EQ(Dump(browser.TreeView1), expected);
}

// The message names the very file looked for, so that the user knows where to put it.
TEST_F(SchemaTreeTest, AMissingMainFileIsSaidAndTheWindowUnloads) {
    // The folder has a schema file, just not the main one, so the browser must look for the main
    // file by name and not take whatever schema it finds.
    WriteFile(QStringLiteral("Other.xsd"), "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>");
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Файл XSD-схемы не найден"));
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    // A missing main file sets SchemaMissing, leaves the browser unloaded and gives no nodes.
    EXPECT_TRUE(browser.SchemaMissing);
    EXPECT_FALSE(browser.IsLoaded());
    EXPECT_EQ(browser.TreeView1.Count(), 0);
    ASSERT_EQ(prompts->Shown().size(), 1u);
    EXPECT_EQ(prompts->Shown()[0].prompt,
              QStringLiteral("Файл XSD-схемы не найден: ") + XmlFolder() + QStringLiteral("/STD_NaturalObjects.xsd"));
    EXPECT_EQ(prompts->Shown()[0].style, platform::vbExclamation);
}

TEST_F(SchemaTreeTest, ASchemaWithoutTheRootElementIsSaidAndTheWindowUnloads) {
    WriteFile(QStringLiteral("STD_NaturalObjects.xsd"),
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='Other' type='xs:string'/>"
              "</xs:schema>");
    // No text is given here, so any text is accepted; the exact message is checked below.
    prompts->ExpectMsgBox(platform::vbOK);
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    EXPECT_FALSE(browser.IsLoaded());
    EXPECT_EQ(browser.TreeView1.Count(), 0);
    ASSERT_EQ(prompts->Shown().size(), 1u);
    EXPECT_EQ(prompts->Shown()[0].prompt, QStringLiteral("Не найден корневой элемент схемы: STD_NaturalObjects"));
}

TEST_F(SchemaTreeTest, AnImportOfAUrlOrAFileOutsideTheFolderIsNotOpenedButNamed) {
    // The file really exists one level above the folder, so it can only fail to open because of
    // where it lies.
    WriteFile(QStringLiteral("../outside.xsd"), "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>");
    const struct {
        const char* reference;
        const char* named;
    } cases[] = {
        {"<xs:import namespace='urn:far' schemaLocation='http://192.0.2.1/far.xsd'/>", "http://192.0.2.1/far.xsd"},
        {"<xs:include schemaLocation='../outside.xsd'/>", "../outside.xsd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        WriteFile(QStringLiteral("STD_NaturalObjects.xsd"),
                  QByteArray("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>") + c.reference +
                      "<xs:element name='NaturalObjectsToGKN' type='xs:string'/></xs:schema>");
        testsupport::ScopedPrompter local;
        // Each reference is named in its own message; after it comes the message that no root
        // element was found, and the tree stays empty.
        local->ExpectMsgBox(platform::vbOK, QString::fromUtf8(c.named));
        local->ExpectMsgBox(platform::vbOK, QStringLiteral("Не найден корневой элемент схемы: STD_NaturalObjects"));
        schema::FrmSH browser(nullptr);
        browser.Show(false);
        EXPECT_EQ(browser.TreeView1.Count(), 0);
    }
}

TEST_F(SchemaTreeTest, ATargetNamespaceWithARegisteredPrefixShowsItBeforeNamesAndTypes) {
    // The target namespace has the prefix "z" declared, and elementFormDefault is qualified, so
    // element names and the type reference are expected to carry the "z:" prefix.
    WriteFile(QStringLiteral("STD_NaturalObjects.xsd"),
              "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:z='urn:z' targetNamespace='urn:z' "
              "elementFormDefault='qualified'>"
              "<xs:simpleType name='tCode'><xs:restriction base='xs:string'/></xs:simpleType>"
              "<xs:element name='NaturalObjectsToGKN'><xs:complexType><xs:sequence minOccurs='0' maxOccurs='2'>"
              "<xs:element name='Holder'><xs:complexType><xs:sequence minOccurs='0' maxOccurs='2'>"
              "<xs:element name='Code' type='z:tCode'/></xs:sequence></xs:complexType></xs:element>"
              "</xs:sequence></xs:complexType></xs:element>"
              "</xs:schema>");
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    // The root's own content is walked as it stands; an element's content that does not occur exactly
    // once hangs under a group node of the element.
    const QStringList expected = {
        QStringLiteral("NaturalObjectsToGKN"),
        QStringLiteral("  O z:Holder"),
        QStringLiteral("    МН (Последовательность узлов)M2 "),
        QStringLiteral("      O z:Code"),
        QStringLiteral("        baseType2: anySimpleType"),
        QStringLiteral("        baseType1: string"),
        QStringLiteral("        Type: z:tCode"),
    };
    // The type lines count bases out from the element's type: tCode is based on string and string
    // on anySimpleType, so string is baseType1 and anySimpleType is baseType2, and the type itself
    // comes last as "Type: z:tCode".
    EXPECT_EQ(Dump(browser.TreeView1), expected);
}

} // namespace
