/*
 * Tests SchemaIndex, which reads the main schema file and the other .xsd files in its folder into
 * an enumeration index and a namespace table. The fixture gives each test a fresh XML folder, and
 * files are written there or copied from a fixture folder before Read is called with the main
 * file's path. Read lists the files that are no schema, and it records whether the main file
 * parsed and what its target namespace is. The last two tests fill the index by hand or through
 * ReadDocument to check the comment lookup, whose cursor carries over between calls, and the
 * prefix kept for each namespace URI.
 */
#include "schema/schema_files.h"
#include "schema_fixture.h"

namespace {

using schema::SchemaIndex;

class SchemaFilesTest : public testsupport::SchemaFolderTest {};

// Wraps the declarations and the body in an XSD schema element under the prefix s. Two empty
// strings give a valid empty schema.
QByteArray Schema(const char* declarations, const char* body) {
    return QByteArray("<?xml version='1.0'?><s:schema xmlns:s='http://www.w3.org/2001/XMLSchema' ") + declarations +
           ">" + body + "</s:schema>";
}

// The expected lists show several things. A_NoSchema.xsd is skipped and named ahead of the
// fixture's Broken.xsd. Z_Last.Xsd is read despite the case of its extension, and other.xml is
// never read. An enumeration without a comment takes its value as comment ("dRegion|02|02"). A
// comment keeps its surrounding blanks.
TEST_F(SchemaFilesTest, EveryXsdFileIsReadWhateverTheCaseOfItsExtensionAndABadOneIsSkippedAndNamed) {
    CopyFixture(QStringLiteral("basic"));
    // Files after a file that is no schema are still read.
    WriteFile(QStringLiteral("A_NoSchema.xsd"), "<root/>");
    WriteFile(QStringLiteral("Z_Last.Xsd"), Schema("", "<s:simpleType name='dLast'><s:restriction base='s:string'>"
                                                       "<s:enumeration value='9'/></s:restriction></s:simpleType>"));
    WriteFile(QStringLiteral("other.xml"), Schema("", "<s:simpleType name='dOther'><s:restriction base='s:string'>"
                                                      "<s:enumeration value='7'/></s:restriction></s:simpleType>"));
    SchemaIndex index;
    QStringList skipped;
    // The second argument collects the names of the skipped files without their folder. Read still
    // returns true when some files are skipped.
    ASSERT_TRUE(index.Read(XmlFolder() + QStringLiteral("/STD_NaturalObjects.xsd"), &skipped));
    EXPECT_EQ(skipped, (QStringList{QStringLiteral("A_NoSchema.xsd"), QStringLiteral("Broken.xsd")}));
    QStringList entries;
    for (const auto& e : index.EnumerationIndex)
        entries << e.typeName + QLatin1Char('|') + e.value + QLatin1Char('|') + e.comment;
    EXPECT_EQ(entries, (QStringList{
                           QStringLiteral("dKind|01|Первый вид"),
                           QStringLiteral("dKind|02|Второй вид"),
                           QStringLiteral("dRegion|01|Москва"),
                           QStringLiteral("dRegion|02|02"),
                           QStringLiteral("dRegion|03| Санкт-Петербург "),
                           QStringLiteral("dLast|9|9"),
                       }));
}

// An entity reference before or outside the schema element links, through its declaration, back to the document
// element: the search for the schema element still ends, with the schema element when the file has one, and a file
// without one is skipped and named like any other that is no schema.
TEST_F(SchemaFilesTest, AnEntityReferenceOutsideTheSchemaElementEndsTheSearch) {
    // Each case builds a folder holding an empty main schema plus one extra file, and read tells
    // whether that file counts as a schema. Typo.xsd's namespace URI differs from the XSD one, so
    // its root is no schema element, even though it is named like one.
    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"Entity.xsd", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
        {"Deeper.xsd", "<!DOCTYPE a [<!ENTITY e \"x\">]><a><b>&e;</b><b><c>&e;</c></b></a>", false},
        {"Typo.xsd",
         "<!DOCTYPE xs:schema [<!ENTITY e \"x\">]><xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchem'>"
         "<xs:annotation><xs:documentation>&e;</xs:documentation></xs:annotation></xs:schema>",
         false},
        {"Inside.xsd",
         "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
         "<xs:simpleType name='dInside'><xs:restriction base='xs:string'><xs:enumeration value='5'/>"
         "</xs:restriction></xs:simpleType></xs:schema></a>",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's files, so only this case's file sits beside the main file and
        // the index counts only its enumeration.
        QDir(XmlFolder()).removeRecursively();
        WriteFile(QStringLiteral("STD_NaturalObjects.xsd"), Schema("", ""));
        WriteFile(QString::fromUtf8(c.name), c.bytes);
        SchemaIndex index;
        QStringList skipped;
        ASSERT_TRUE(index.Read(XmlFolder() + QStringLiteral("/STD_NaturalObjects.xsd"), &skipped));
        EXPECT_EQ(skipped, c.read ? QStringList() : QStringList{QString::fromUtf8(c.name)});
        EXPECT_EQ(index.EnumerationIndex.size(), c.read ? 1u : 0u);
        // ReadDocument on the same bytes must agree with the folder reading, so both ways of
        // reading share the same test for a schema.
        EXPECT_EQ(SchemaIndex().ReadDocument(c.bytes), c.read);
    }
}

// Without STD_NaturalObjects.xsd, Read fails even though another schema sits in the folder, and
// the namespace table stays empty.
TEST_F(SchemaFilesTest, NoMainFileReadsNothing) {
    WriteFile(QStringLiteral("Other.xsd"), Schema("", ""));
    SchemaIndex index;
    EXPECT_FALSE(index.Read(XmlFolder() + QStringLiteral("/STD_NaturalObjects.xsd")));
    EXPECT_TRUE(index.NamespaceTable.empty());
}

// The reading of the folder also gives the main file's target namespace, so the browser reads that file once.
TEST_F(SchemaFilesTest, TheMainFilesTargetNamespaceComesWithTheReading) {
    struct Case {
        QByteArray main;
        bool parsed;
        QString ns;
    };
    // The target namespace is taken from the main file's root even when the root is not a schema
    // element. A main file that does not parse still lets Read succeed, but MainFileParsed is
    // false and the namespace is empty. The namespace of Types.xsd never takes the main one's
    // place.
    const Case cases[] = {
        {Schema("targetNamespace='urn:main'", ""), true, QStringLiteral("urn:main")},
        {Schema("", ""), true, QString()},
        {"<root targetNamespace='urn:root'/>", true, QStringLiteral("urn:root")},
        {"<broken", false, QString()},
    };
    for (const Case& c : cases) {
        WriteFile(QStringLiteral("STD_NaturalObjects.xsd"), c.main);
        WriteFile(QStringLiteral("Types.xsd"), Schema("targetNamespace='urn:types'", ""));
        SchemaIndex index;
        ASSERT_TRUE(index.Read(XmlFolder() + QStringLiteral("/STD_NaturalObjects.xsd")));
        EXPECT_EQ(index.MainFileParsed, c.parsed) << c.main.toStdString();
        EXPECT_EQ(index.MainTargetNamespace, c.ns) << c.main.toStdString();
    }
}

// The search starts at CommentCursor, and the cursor is left on the match. ("01","B") matches
// entry 2, so the cursor is 2. Then ("02","") matches entry 3, and ("01","") wraps round to entry
// 0. ("02","A") ends on entry 1.
TEST(SchemaIndexTest, ACommentIsFoundByValueAndTypeFromTheCursorOn) {
    SchemaIndex index;
    index.EnumerationIndex = {{"A", "01", "a1"}, {"A", "02", "a2"}, {"B", "01", "b1"}, {"B", "02", "b2"}};
    EXPECT_EQ(index.ПолучитьКоммент("01", "B"), "b1");
    EXPECT_EQ(index.CommentCursor, 2);
    // Without a type name the first entry with the value from the cursor on wins.
    EXPECT_EQ(index.ПолучитьКоммент("01", ""), "b1");
    EXPECT_EQ(index.ПолучитьКоммент("02", ""), "b2");
    EXPECT_EQ(index.ПолучитьКоммент("01", ""), "a1"); // round from the start
    EXPECT_EQ(index.ПолучитьКоммент("01", "A"), "a1");
    EXPECT_EQ(index.ПолучитьКоммент("02", "A"), "a2");
    EXPECT_EQ(index.CommentCursor, 1);
    // No match: empty, the cursor stays; letter case counts.
    EXPECT_EQ(index.ПолучитьКоммент("03", ""), "");
    EXPECT_EQ(index.ПолучитьКоммент("01", "a"), "");
    EXPECT_EQ(index.CommentCursor, 1);
    EXPECT_EQ(SchemaIndex().ПолучитьКоммент("01", ""), "");
}

// The first document declares urn:one as a, so the second document's b for the same URI is
// ignored. A default declaration registers its URI with an empty prefix. The XSD namespace and
// urn:x, though declared as xs, also show an empty prefix. A root outside the XSD namespace and a
// broken document add nothing, which leaves five URIs.
TEST(SchemaIndexTest, AUriKeepsThePrefixOfItsFirstDeclarationAndTheSchemaNamespaceShowsNone) {
    SchemaIndex index;
    ASSERT_TRUE(index.ReadDocument(Schema("xmlns='urn:default' xmlns:a='urn:one' xmlns:xs='urn:x'", "")));
    ASSERT_TRUE(index.ReadDocument(Schema("xmlns:b='urn:one' xmlns:c='urn:two'", "")));
    EXPECT_FALSE(index.ReadDocument("<s:schema xmlns:s='urn:not-xsd'/>"));
    EXPECT_FALSE(index.ReadDocument("<broken"));
    const struct {
        const char* uri;
        const char* prefix;
        bool registered;
    } cases[] = {
        {"urn:one", "a", true},
        {"urn:two", "c", true},
        {"urn:default", "", true},
        {"urn:x", "", true}, // registered as "xs"
        {"http://www.w3.org/2001/XMLSchema", "", true},
        {"urn:none", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(index.NamespacePrefix(c.uri), QString::fromUtf8(c.prefix));
        EXPECT_EQ(index.IsNamespaceRegistered(c.uri), c.registered);
    }
    EXPECT_EQ(index.NamespaceTable.size(), 5u);
    EXPECT_EQ(SchemaIndex().NamespacePrefix("urn:one"), "");
}

} // namespace
