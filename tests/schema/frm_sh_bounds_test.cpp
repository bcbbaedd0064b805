// Schemas at the edge of what the browser takes: a long chain of types shows down to the depth bound, and a
// schema beyond the compiler's bounds is refused with a message that names its file.
#include "schema/frm_sh.h"
#include "schema_fixture.h"

namespace {

class SchemaBoundsTest : public testsupport::SchemaFolderTest {
protected:
    // This prompter lives for the whole test, so the last test can check that loading showed no
    // message at all.
    testsupport::ScopedPrompter prompts;
};

// Each builder starts with this opening, which binds the xs prefix, and closes it with
// </xs:schema>.
const QByteArray kSchemaStart = "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>";

// Named types T1 … Tn, each holding one optional element of the next type.
QByteArray ElementChain(int n) {
    // For n = 2: the root NaturalObjectsToGKN is of type T1, T1 holds E1 of type T2, and T2 holds
    // E2 of type xs:string. Because minOccurs is 0, the chain never forces an instance to nest
    // endlessly.
    QByteArray xsd = kSchemaStart + "<xs:element name='NaturalObjectsToGKN' type='T1'/>";
    for (int i = 1; i <= n; ++i) {
        const QByteArray next = i < n ? "T" + QByteArray::number(i + 1) : QByteArray("xs:string");
        xsd += "<xs:complexType name='T" + QByteArray::number(i) + "'><xs:sequence><xs:element name='E" +
               QByteArray::number(i) + "' type='" + next + "' minOccurs='0'/></xs:sequence></xs:complexType>";
    }
    return xsd + "</xs:schema>";
}

// Named types T1 … Tn, each extending the one before.
QByteArray ExtensionChain(int n) {
    // Nothing is global here: T1 is the base, and each Ti extends Ti−1 with one more Ei, so
    // ExtensionChain(1000) is 999 derivations deep.
    QByteArray xsd = kSchemaStart + "<xs:complexType name='T1'><xs:sequence><xs:element name='E1' "
                                    "type='xs:string'/></xs:sequence></xs:complexType>";
    for (int i = 2; i <= n; ++i) {
        xsd += "<xs:complexType name='T" + QByteArray::number(i) + "'><xs:complexContent><xs:extension base='T" +
               QByteArray::number(i - 1) + "'><xs:sequence><xs:element name='E" + QByteArray::number(i) +
               "' type='xs:string'/></xs:sequence></xs:extension></xs:complexContent></xs:complexType>";
    }
    return xsd + "</xs:schema>";
}

// A schema whose elements nest n levels deep in the file.
QByteArray NestedElements(int n) {
    // There are n−1 opening annotation tags and their closings, and with the schema element that
    // makes n levels of nesting in the file.
    QByteArray xsd = kSchemaStart;
    for (int i = 1; i < n; ++i) xsd += "<xs:annotation>";
    for (int i = 1; i < n; ++i) xsd += "</xs:annotation>";
    return xsd + "</xs:schema>";
}

// A schema with one sequence of n elements.
QByteArray WideSequence(int n) {
    // A single type T gets a sequence of E1 to En, all of them strings.
    QByteArray xsd = kSchemaStart + "<xs:complexType name='T'><xs:sequence>";
    for (int i = 1; i <= n; ++i) xsd += "<xs:element name='E" + QByteArray::number(i) + "' type='xs:string'/>";
    return xsd + "</xs:sequence></xs:complexType></xs:schema>";
}

// Depth counts the node's ancestors, so the root is 0, E1 is 1 and Ek is k.
int Depth(const platform::Node* node) {
    int depth = 0;
    for (const platform::Node* p = node->Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

TEST_F(SchemaBoundsTest, AChainOfThreeThousandTypesShowsDownToTheDepthBoundAndSaysSoThere) {
    WriteFile(QStringLiteral("STD_NaturalObjects.xsd"), ElementChain(3000));
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    const std::vector<platform::Node*> nodes = browser.TreeView1.NodesInTreeOrder();
    ASSERT_FALSE(nodes.empty());
    // nodes[0] is the root element, and its first child is E1.
    EXPECT_EQ(nodes[1]->Text(), QStringLiteral("E1"));
    int markers = 0, deepest = 0;
    for (const platform::Node* n : nodes) {
        deepest = std::max(deepest, Depth(n));
        if (n->Text() == schema::kDepthMarker) {
            ++markers;
            // The depth marker hangs under E at kMaxTreeDepth. With K standing for that bound, E_K
            // has depth K and the marker has depth K+1, which is the limit checked below.
            EXPECT_EQ(n->Parent()->Text(), QStringLiteral("E") + QString::number(schema::kMaxTreeDepth));
        }
    }
    EXPECT_EQ(markers, 1);
    EXPECT_LE(deepest, schema::kMaxTreeDepth + 1);
}

TEST_F(SchemaBoundsTest, ASchemaBeyondTheCompilersBoundsIsRefusedNamingItsFile) {
    const struct {
        const char* what;
        QByteArray deep;
    } cases[] = {
        {"a chain of a thousand extensions", ExtensionChain(1000)},
        {"more named types than the bound", ElementChain(schema::SchemaBounds{}.maxTypes + 1)},
        {"elements nested deeper than the bound", NestedElements(schema::SchemaBounds{}.maxNesting + 1)},
        {"a sequence of more members than the bound", WideSequence(schema::SchemaBounds{}.maxGroupMembers + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(QStringLiteral("Deep.xsd"), c.deep);
        // The main file is valid and only includes Deep.xsd, so the refusal must name the included
        // file and not the main one.
        WriteFile(QStringLiteral("STD_NaturalObjects.xsd"),
                  kSchemaStart + "<xs:include schemaLocation='Deep.xsd'/>"
                                 "<xs:element name='NaturalObjectsToGKN' type='xs:string'/></xs:schema>");
        testsupport::ScopedPrompter local;
        // One OK box is expected, whose prompt contains the quoted name "Deep.xsd".
        local->ExpectMsgBox(platform::vbOK, QStringLiteral("\"Deep.xsd\""));
        schema::FrmSH browser(nullptr);
        browser.Show(false);
        EXPECT_EQ(browser.TreeView1.Count(), 0);
        // After the refusal the browser unloads, so it neither shows an empty tree nor stays
        // loaded.
        EXPECT_FALSE(browser.IsLoaded()) << "an empty window stays open";
        ASSERT_EQ(local->Shown().size(), 1u);
        EXPECT_EQ(local->Shown()[0].style, platform::vbExclamation);
        EXPECT_TRUE(local->Shown()[0].prompt.startsWith(QStringLiteral("Схема не загружена: файл")))
            << local->Shown()[0].prompt.toStdString();
    }
}

TEST_F(SchemaBoundsTest, ASchemaWithinTheBoundsIsNotRefused) {
    WriteFile(QStringLiteral("STD_NaturalObjects.xsd"), ElementChain(10));
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    EXPECT_TRUE(prompts->Shown().empty());
    // The root plus E1 to E10 makes 11 nodes, which is more than 10.
    EXPECT_GT(browser.TreeView1.Count(), 10);
}

} // namespace
