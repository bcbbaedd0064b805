/*
 * Tests the XML check for well-formedness, schema validation and the Russian protocol lines built
 * from each issue. Each test builds a document as bytes or text and hands it to CheckXml or
 * CheckXmlText, with a schema path when validation is wanted. It then inspects the XmlCheckResult
 * flags and the ordered errors, each carrying a line, element, attribute, Russian message and
 * parser detail. Documents come inline, from the viewer fixture folder, or from files that Write
 * puts in the fresh environment's home folder. ExpectIssue is the shared check for one issue, and
 * ReadSchemaHeader is tested on its own at the end.
 */
#include "platform/xml_check.h"

#include "platform/filesystem.h"
#include "support/fresh_env.h"
#include "support/source_paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// FreshEnvironment gives each test its own HomePath, so files written there by one test are not
// seen by another.
class XmlCheckTest : public testsupport::FreshEnvironment {
protected:
    // A failed open is recorded as a non-fatal failure, and the path is still returned, so the
    // test goes on with whatever the file holds.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = HomePath() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The name is appended to the viewer fixture folder, and a failed open is reported with that
    // name so the missing fixture can be found.
    static QByteArray Fixture(const char* name) {
        QFile f(testsupport::FixturePath("viewer/") + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }
    // The same fixture schema serves the valid and invalid fixture documents and the header test.
    static QString Schema() { return testsupport::FixturePath("viewer/NaturalObjectsToGKN.xsd"); }
};

TEST_F(XmlCheckTest, WellFormednessWithTheLineOfTheFault) {
    EXPECT_TRUE(IsWellFormedXml("<a><b/></a>"));
    EXPECT_FALSE(IsWellFormedXml(""));
    EXPECT_FALSE(IsWellFormedXml("Ошибка: 1. Не заполнено обязательное поле."));
    const XmlCheckResult r = CheckXml("<a>\n<b>\n</a>\n");
    EXPECT_FALSE(r.wellFormed);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors.front().line, 3);
}

TEST_F(XmlCheckTest, AValidDocumentPassesItsSchema) {
    // If validation fails, the first message is printed so a broken fixture shows its cause.
    const XmlCheckResult r = CheckXml(Fixture("valid.xml"), Schema());
    EXPECT_TRUE(r.schemaChecked);
    EXPECT_TRUE(r.Valid()) << (r.errors.empty() ? "" : r.errors.front().message.toStdString());
    EXPECT_EQ(r.rootName, "NaturalObjectsToGKN");
}

TEST_F(XmlCheckTest, AnInvalidDocumentGetsEveryErrorWithItsLine) {
    const XmlCheckResult r = CheckXml(Fixture("invalid.xml"), Schema());
    EXPECT_TRUE(r.wellFormed);
    EXPECT_TRUE(r.schemaChecked);
    std::vector<int> lines;
    for (const XmlIssue& e : r.errors) lines.push_back(e.line);
    // Errors come in document order, one for each fault in the fixture, and none of them is merged
    // or dropped.
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 5}));
    EXPECT_TRUE(r.errors[0].message.contains("Version"));
}

TEST_F(XmlCheckTest, AMissingSchemaIsReportedAndNotTakenForValid) {
    // A schema path that does not exist sets schemaLoadFailed, and Valid is then false rather than
    // passing the document unchecked.
    const XmlCheckResult r = CheckXml(Fixture("valid.xml"), HomePath() + "/none.xsd");
    EXPECT_TRUE(r.schemaLoadFailed);
    EXPECT_FALSE(r.Valid());
}

TEST_F(XmlCheckTest, ExternalEntitiesAndDtdsAreNeverRead) {
    const QString secret = Write("secret.txt", "TOPSECRET");
    const QByteArray doc =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [ <!ENTITY x SYSTEM \"file://" + secret.toUtf8() + "\"> ]>\n<a>&x;</a>\n";
    const XmlCheckResult r = CheckXml(doc);
    bool refused = false;
    for (const XmlIssue& e : r.errors) refused = refused || (e.message.contains("\"x\"") && e.line == 2);
    EXPECT_TRUE(refused) << "the external entity is named with the line of the DOCTYPE";
    EXPECT_FALSE(r.Valid());
    // No message may hold the file's content, which shows the entity was never expanded into the
    // output.
    for (const XmlIssue& e : r.errors) EXPECT_FALSE(e.message.contains("TOPSECRET"));
    // An external DTD on the network is not fetched either (the check returns at once, offline).
    const XmlCheckResult net = CheckXml("<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>");
    EXPECT_TRUE(net.wellFormed);
    ASSERT_EQ(net.errors.size(), 1u);
    EXPECT_TRUE(net.errors[0].message.contains("http://example.invalid/a.dtd"));
}

// What a protocol line must carry for one error: the line, the element (and attribute), words of the
// Russian text, and the parser's own words in brackets after it.
struct Expected {
    int line;
    const char* element;
    // An empty string stands for an issue with no attribute, and the same holds for element.
    const char* attribute;
    QStringList words;
};

// Line, element and attribute must match exactly, and every word must appear in the message. The
// message must contain a Cyrillic letter and a non-empty detail, and the protocol text must end
// with " (detail)". ASSERT_LT leaves only this helper, so the caller's loop goes on to the next
// case.
void ExpectIssue(const XmlCheckResult& r, size_t index, const Expected& e, const char* name) {
    ASSERT_LT(index, r.errors.size()) << name;
    const XmlIssue& issue = r.errors[index];
    const std::string text = XmlIssueText(issue).toStdString();
    EXPECT_EQ(issue.line, e.line) << name << ": " << text;
    EXPECT_EQ(issue.element, e.element) << name << ": " << text;
    EXPECT_EQ(issue.attribute, e.attribute) << name << ": " << text;
    for (const QString& word : e.words)
        EXPECT_TRUE(issue.message.contains(word)) << name << ": \"" << word.toStdString() << "\" in " << text;
    // The static regex is built once and matches a single letter in the ranges А–Я and а–я.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-я]"));
    EXPECT_TRUE(issue.message.contains(cyrillic)) << name << ": " << text;
    EXPECT_FALSE(issue.detail.isEmpty()) << name;
    EXPECT_TRUE(XmlIssueText(issue).endsWith(" (" + issue.detail + ")")) << name << ": " << text;
}

TEST_F(XmlCheckTest, ParserErrorsAreToldInRussianWithTheirLineAndElement) {
    struct Case {
        const char* name;
        QByteArray doc;
        Expected first;
    } cases[] = {
        {"cut off", "<?xml version=\"1.0\"?>\n<a>\n<First>текст\n", {4, "First", "", {"\"First\"", "строке 3"}}},
        {"tags crossed", "<a>\n<b>\n</a>\n", {3, "b", "", {"</a>", "<b>", "строке 2"}}},
        {"unknown encoding",
         "<?xml version=\"1.0\" encoding=\"koi9\"?>\n<a/>",
         {1, "", "", {"\"koi9\"", "не поддерживается"}}},
        {"attribute twice", "<a>\n<b x=\"1\" x=\"2\"/></a>", {2, "", "x", {"дважды"}}},
        {"unquoted attribute", "<a x=1/>", {1, "", "", {"кавычк"}}},
        {"undeclared entity", "<a>\n&nbsp;</a>", {2, "a", "", {"&nbsp;", "&amp;"}}},
        {"less-than in text", "<a>1 < 2</a>", {1, "a", "", {"&lt;"}}},
        {"content after the root", "<a/>\n<b/>", {2, "", "", {"после"}}},
        {"no XML at all", "Ошибка: 1.", {1, "", "", {"<"}}},
        {"undeclared prefix", "<a>\n<d:b/></a>", {2, "d:b", "", {"\"d\""}}},
        {"an attribute without a value", "<a x y=\"1\"/>", {1, "", "x", {"\"x\"", "нет значения"}}},
        {"a declaration of the document type not closed",
         "<!DOCTYPE a [<!ELEMENT a ANY ]>\n<a/>",
         {1, "", "", {"Тег не закрыт знаком \">\""}}},
        {"a character no name may hold, in a Windows-1251 file",
         EncodeText("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Список>\n<Фамилия§>Иванов</Фамилия§></Список>",
                    TextEncoding::Ansi),
         {3, "", "", {"Имя элемента \"Фамилия§\"", "знак \"§\""}}},
        {"bytes not in the declared encoding",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>\n" + QString("Иван</a>\n").toUtf8(),
         {3, "", "", {"windows-1251"}}},
    };
    for (const Case& c : cases) {
        const XmlCheckResult r = CheckXml(c.doc);
        EXPECT_FALSE(r.Valid()) << c.name;
        ExpectIssue(r, 0, c.first, c.name);
        // Only neighbouring issues are compared, which catches the same fault being reported twice
        // in a row.
        for (size_t i = 1; i < r.errors.size(); ++i)
            EXPECT_NE(XmlIssueText(r.errors[i]), XmlIssueText(r.errors[i - 1])) << c.name << ": told once";
    }
}

TEST_F(XmlCheckTest, SchemaErrorsAreToldInRussianWithTheirElementAndAttribute) {
    // Elements are qualified in urn:t. Root needs an int Version attribute and a sequence of Code
    // (A or B), Cad (pattern dd:dd), Name (3 to 5 characters), Num (decimal up to 10 with one
    // fraction digit), Date, List holding one Item, and Need.
    const QString schema = Write("t.xsd", R"(<?xml version="1.0" encoding="utf-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:t" elementFormDefault="qualified">
 <xs:element name="Root"><xs:complexType><xs:sequence>
  <xs:element name="Code"><xs:simpleType><xs:restriction base="xs:string"><xs:enumeration value="A"/><xs:enumeration value="B"/></xs:restriction></xs:simpleType></xs:element>
  <xs:element name="Cad"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="\d{2}:\d{2}"/></xs:restriction></xs:simpleType></xs:element>
  <xs:element name="Name"><xs:simpleType><xs:restriction base="xs:string"><xs:minLength value="3"/><xs:maxLength value="5"/></xs:restriction></xs:simpleType></xs:element>
  <xs:element name="Num"><xs:simpleType><xs:restriction base="xs:decimal"><xs:maxInclusive value="10"/><xs:fractionDigits value="1"/></xs:restriction></xs:simpleType></xs:element>
  <xs:element name="Date" type="xs:date"/>
  <xs:element name="List"><xs:complexType><xs:sequence><xs:element name="Item" type="xs:string"/></xs:sequence></xs:complexType></xs:element>
  <xs:element name="Need" type="xs:string"/>
 </xs:sequence><xs:attribute name="Version" type="xs:int" use="required"/></xs:complexType></xs:element>
</xs:schema>
)");
    // Each line breaks a rule. "Иван Ильич" has 10 characters against a maximum of 5, and 12.55
    // both exceeds 10 and has two fraction digits. Need is missing altogether.
    const QByteArray doc = R"(<?xml version="1.0"?>
<t:Root xmlns:t="urn:t" Bad="1">
<t:Code>C</t:Code>
<t:Cad>12-34</t:Cad>
<t:Name>Иван Ильич</t:Name>
<t:Num>12.55</t:Num>
<t:Date>2020-13-01</t:Date>
<t:List>текст<t:Other/></t:List>
</t:Root>
)";
    const XmlCheckResult r = CheckXml(doc, schema);
    ASSERT_TRUE(r.schemaChecked);
    const Expected expected[] = {
        {2, "t:Root", "Bad", {"\"Bad\"", "не допускается"}},
        {2, "t:Root", "Version", {"\"Version\"", "обязательного"}},
        {3, "t:Code", "", {"\"C\"", "перечень"}},
        {4, "t:Cad", "", {"\"12-34\"", "образц"}},
        {5, "t:Name", "", {"10", "5"}},
        {6, "t:Num", "", {"12.55", "10"}},
        {6, "t:Num", "", {"12.55", "после запятой", "1"}},
        {7, "t:Date", "", {"\"2020-13-01\"", "дата"}},
        {8, "t:List", "", {"Текст"}},
        {8, "t:Other", "", {"не допускается", "Item"}},
        {2, "t:Root", "", {"Need"}},
    };
    // The count is asserted first, so an extra or missing issue stops the test before any index is
    // compared.
    ASSERT_EQ(r.errors.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) ExpectIssue(r, i, expected[i], "schema");
    // An attribute with a bad value names the attribute; a root the schema lacks says so.
    const XmlCheckResult attr = CheckXml("<t:Root xmlns:t=\"urn:t\" Version=\"один\"/>", schema);
    ExpectIssue(attr, 0, {1, "t:Root", "Version", {"\"один\"", "целое число"}}, "attribute value");
    // Other has no namespace, while the schema declares only Root in urn:t, so the document's root
    // is unknown to it.
    const XmlCheckResult other = CheckXml("<Other/>", schema);
    ExpectIssue(other, 0, {1, "Other", "", {"схеме"}}, "unknown root");
}

TEST_F(XmlCheckTest, ATextIsCheckedWithoutItsDeclaredEncoding) {
    // The text is already characters: the declaration's encoding names how the file is written, not the
    // bytes the check gets.
    const QString text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>Иван</a>";
    // Read as bytes, the windows-1251 declaration makes the UTF-8 Cyrillic invalid, so the same
    // characters fail there but pass as text.
    EXPECT_FALSE(CheckXml(text.toUtf8()).wellFormed);
    const XmlCheckResult r = CheckXmlText(text);
    EXPECT_TRUE(r.Valid()) << (r.errors.empty() ? "" : XmlIssueText(r.errors.front()).toStdString());
    EXPECT_FALSE(CheckXmlText("<a>\n<b></a>").wellFormed);
}

TEST_F(XmlCheckTest, AProtocolLineNamesLineElementAndAttribute) {
    // The fields are line, message, element, attribute and detail. The text reads "Строка N,
    // элемент …", then ", атрибут …" when one is set, then ": message (detail)".
    EXPECT_EQ(XmlIssueText({4, "Нет закрывающего тега", "First", "", "Premature end"}),
              "Строка 4, элемент \"First\": Нет закрывающего тега (Premature end)");
    EXPECT_EQ(XmlIssueText({2, "Нет атрибута", "Root", "Version", "x"}),
              "Строка 2, элемент \"Root\", атрибут \"Version\": Нет атрибута (x)");
    EXPECT_EQ(XmlIssueText({0, "Схема не загружена.", "", "", ""}), "Схема не загружена.");
}

TEST_F(XmlCheckTest, SchemaHeaderNamesItsGlobalElements) {
    QString ns;
    std::vector<QString> elements;
    // The fixture schema has no targetNamespace, so ns comes back empty, and its single global
    // element is listed.
    ASSERT_TRUE(ReadSchemaHeader(Schema(), ns, elements));
    EXPECT_TRUE(ns.isEmpty());
    EXPECT_EQ(elements, std::vector<QString>{"NaturalObjectsToGKN"});
    // A file that is not a schema makes the read fail.
    EXPECT_FALSE(ReadSchemaHeader(Write("x.xsd", "<a/>"), ns, elements));
}

} // namespace
