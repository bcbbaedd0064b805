// The fragment builder and the reader: the text of a filled sub-document, round trips that change
// nothing but the user's change, every instance with its own values, dates, multi-line values, codes a
// list lacks, and absent agent blocks.
#include "support/fresh_env.h"
#include "subdoc/subdoc_fragment_fixture.h"

#include "subdoc/subdoc_fragment.h"
#include "subdoc/subdoc_fragment_build.h"
#include "subdoc/subdoc_open_read.h"

using namespace subdoc;
using testsupport::SubdocModelFixture;

namespace {

// Each call builds into a new empty document and returns its text, so nothing from an earlier
// build can reach the result.
QString Build(SubdocModelFixture& f, const BuildOptions& options = {}) {
    platform::XmlDocument document;
    BuildFragment(f.model, options, document);
    return FragmentText(document);
}

// The load check is EXPECT, so a failed load is reported and the test goes on. The fixture's count
// and present set are made to match the instances found in the text before ReadFragment runs: a
// text with three instances gives count 3 and present {1, 2, 3}.
ReadResult Open(SubdocModelFixture& f, const QString& text) {
    platform::XmlDocument document;
    EXPECT_EQ(LoadFragment(text, document), FragmentLoad::Loaded) << text.toStdString();
    f.count = InstancesInFragment(f.model, document);
    for (int e = 1; e <= f.count; ++e) f.present.insert(e);
    return ReadFragment(f.model, document);
}

// It ends in "\r\n" as FragmentText output does. The expected text at the first test shows it
// written inline under Doc, with the row's print text added as XMLText.
const QString kNested = QStringLiteral("<Applied_Document><Name>Акт</Name><Number>5</Number></Applied_Document>\r\n");

// Sets one value of each kind that the expected text of FilledDocumentGivesItsText checks, so a
// change here must be matched there. The NotXML_ field never appears in that text.
void Fill(SubdocModelFixture& f) {
    f.Field("NotXML_СДНаимДокумента")->SetText(QStringLiteral("Акт"));
    // The padded and double-spaced name comes out as "Акт обследования", with spaces trimmed and
    // runs of spaces collapsed.
    f.Field("Document/Name")->SetText(QStringLiteral("  Акт  обследования "));
    f.Field("Document/Kind")->SetText(QStringLiteral("Паспорт"));
    f.Field("Document/Date")->SetText(QStringLiteral("31.05.2010"));
    dynamic_cast<platform::DatePicker*>(f.Field("Document/Issued"))->SetDate(QDate(2011, 2, 3));
    f.Field("Document/Original")->SetValue(1);
    f.Field("Document/Number/@Value")->SetText(QStringLiteral("A<1>&\"2\""));
    f.Field("Document/Note")->SetText(QStringLiteral("строка 1\r\nстрока 2"));
    f.Field("Document/Location")
        ->SetText(QStringLiteral("<Location><Code_OKATO>45</Code_OKATO><Region>77</Region></Location>"));
    // Only the first row is written, with "Договор" as Kind="002". The second row, with "-" and
    // empty cells, is left out of the built text.
    f.SetRows("Document/AppliedFiles", {{"Договор", "a.pdf", "первая\r\nвторая"}, {"-", "", ""}});
    f.SetRows("Document/Docs", {{"Акт, 5", kNested}});
}

} // namespace

class FragmentBuildTest : public testsupport::FreshEnvironment {};

TEST_F(FragmentBuildTest, FilledDocumentGivesItsText) {
    SubdocModelFixture f;
    Fill(f);
    // Traced from Fill: "Паспорт" becomes code 001, "31.05.2010" becomes 2010-05-31, the picker
    // date becomes 2011-02-03, value 1 becomes "Да", the attribute's < > & " become entities, and
    // CR LF becomes &#13;&#10;.
    EXPECT_EQ(
        Build(f).toStdString(),
        QStringLiteral("<Document><Name>Акт обследования</Name><Kind>001</Kind><Date>2010-05-31</Date>"
                       "<Issued>2011-02-03</Issued><Original>Да</Original>"
                       "<Number Value=\"A&lt;1&gt;&amp;&quot;2&quot;\"/>"
                       "<Note>строка 1&#13;&#10;строка 2</Note>"
                       "<Location><Code_OKATO>45</Code_OKATO><Region>77</Region></Location>"
                       "<AppliedFiles><AppliedFile Kind=\"002\" Name=\"a.pdf\"><Text>первая&#13;&#10;вторая</Text>"
                       "</AppliedFile></AppliedFiles>"
                       "<Docs><Doc><Applied_Document><Name>Акт</Name><Number>5</Number>"
                       "<XMLText>Акт, 5</XMLText></Applied_Document></Doc></Docs></Document>\r\n")
            .toStdString());
}

// Each round reads the previous text into a new fixture and checks that a build with no change
// gives the same text. It then changes only the note and checks that the rest of the text is
// unchanged.
TEST_F(FragmentBuildTest, TenRoundsKeepTheTextAndOnlyTheUsersChange) {
    SubdocModelFixture first;
    Fill(first);
    QString text = Build(first);
    for (int round = 0; round < 10; ++round) {
        SubdocModelFixture f;
        const ReadResult read = Open(f, text);
        EXPECT_TRUE(read.unreadElements.isEmpty()) << read.unreadElements.join(',').toStdString();
        EXPECT_TRUE(read.codesNotInList.isEmpty());
        const QString same = Build(f);
        ASSERT_EQ(same.toStdString(), text.toStdString()) << "round " << round;
        // One change: the note of this round; nothing else in the text moves.
        const QString note = QStringLiteral("заметка ") + QString::number(round);
        f.Field("Document/Note")->SetText(note);
        const QString changed = Build(f);
        QString expected = text;
        // The 6 skips the length of "<Note>". The span up to "</Note>" is the escaped note, which
        // is replaced by the new plain note.
        const qsizetype from = expected.indexOf(QStringLiteral("<Note>")) + 6;
        const qsizetype to = expected.indexOf(QStringLiteral("</Note>"));
        expected.replace(from, to - from, note);
        ASSERT_EQ(changed.toStdString(), expected.toStdString()) << "round " << round;
        // The next round starts from the text this round changed, so the reader is also checked on
        // text that the builder itself rewrote.
        text = changed;
    }
}

TEST_F(FragmentBuildTest, EveryInstanceKeepsItsOwnValues) {
    SubdocModelFixture f(true);
    f.count = 3;
    f.present = {1, 2, 3};
    f.Field("Document/Name", 1)->SetText(QStringLiteral("первый"));
    f.Field("Document/Name", 2)->SetText(QStringLiteral("второй"));
    f.Field("Document/Note", 3)->SetText(QStringLiteral("только в третьем"));
    // Rows are set only in instance 2, so instance 1's table must read back empty, not as a copy.
    f.SetRows("Document/AppliedFiles", {{"Паспорт", "b.pdf", ""}}, 2);
    const QString text = Build(f);
    SubdocModelFixture g(true);
    Open(g, text);
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.Field("Document/Name", 1)->Text(), QStringLiteral("первый"));
    EXPECT_EQ(g.Field("Document/Name", 2)->Text(), QStringLiteral("второй"));
    // Fields filled in only one instance come back empty in the others.
    EXPECT_EQ(g.Field("Document/Note", 1)->Text(), QString());
    EXPECT_EQ(g.Field("Document/Note", 2)->Text(), QString());
    EXPECT_EQ(g.Field("Document/Note", 3)->Text(), QStringLiteral("только в третьем"));
    // Column 2 holds the file name. Instance 1's grid still has a row 1, and it is empty.
    EXPECT_EQ(g.Grid("Document/AppliedFiles", 1)->TextMatrix(1, 2), QString());
    EXPECT_EQ(g.Grid("Document/AppliedFiles", 2)->TextMatrix(1, 2), QStringLiteral("b.pdf"));
    EXPECT_EQ(Build(g).toStdString(), text.toStdString());
}

TEST_F(FragmentBuildTest, AnEmptyDateStaysEmptyBothWays) {
    SubdocModelFixture f;
    f.Field("Document/Name")->SetText(QStringLiteral("x"));
    // With the check box on and a null date value, the picker holds no date. The built text then
    // has no Issued element at all, and reading it back leaves the picker null.
    auto* picker = dynamic_cast<platform::DatePicker*>(f.Field("Document/Issued"));
    picker->SetCheckBox(true);
    picker->SetDateValue(QDateTime());
    const QString text = Build(f);
    EXPECT_FALSE(text.contains(QStringLiteral("Issued")));
    SubdocModelFixture g;
    Open(g, text);
    EXPECT_TRUE(dynamic_cast<platform::DatePicker*>(g.Field("Document/Issued"))->IsNull());
    EXPECT_EQ(Build(g), text);
}

TEST_F(FragmentBuildTest, AMultiLineCellComesBackFromTheDocumentFileMarkers) {
    SubdocModelFixture f;
    f.SetRows("Document/AppliedFiles", {{"Паспорт", "a.pdf", "раз\r\nдва"}});
    QString stored = Build(f);
    // In the built text the cell's line break is already a pair of character references, so this
    // replace turns only the trailing line end into a marker. The load must accept that marker and
    // still give the cell its CR LF.
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("<ENTER>")); // as a grid cell of the document file
    SubdocModelFixture g;
    Open(g, stored);
    // Column 3 is the multi-line text column of the files table.
    EXPECT_EQ(g.Grid("Document/AppliedFiles")->TextMatrix(1, 3), QStringLiteral("раз\r\nдва"));
}

TEST_F(FragmentBuildTest, ACodeTheListLacksIsKeptAndTold) {
    SubdocModelFixture f;
    const ReadResult read =
        Open(f, QStringLiteral("<Document><Name>x</Name><Kind>777</Kind><Extra>y</Extra></Document>\r\n"));
    // A code missing from Kind's list is kept as the field's text. It is counted once in
    // codesNotInList and named in the warning message. The unknown Extra element is reported by
    // its full path.
    EXPECT_EQ(f.Field("Document/Kind")->Text(), QStringLiteral("777"));
    ASSERT_EQ(read.codesNotInList.size(), 1);
    EXPECT_EQ(read.unreadElements, QStringList{QStringLiteral("Document/Extra")});
    EXPECT_TRUE(ReadWarningMessage(read).contains(QStringLiteral("777")));
}

TEST_F(FragmentBuildTest, AnEmptyValueHasNothingUnreadButAForeignRootIs) {
    SubdocModelFixture f;
    // An empty root of the section leaves nothing unread. A root of another name is reported once,
    // by its own name, not element by element.
    EXPECT_TRUE(Open(f, QStringLiteral("<Document/>")).unreadElements.isEmpty());
    SubdocModelFixture g;
    EXPECT_EQ(Open(g, QStringLiteral("<Other><Name>x</Name></Other>")).unreadElements,
              QStringList{QStringLiteral("Other")});
}

// A key with alternatives ("&") is written at every alternative; the reader takes them all as read, so a
// value that the window built opens without unread elements and saves back unchanged.
TEST_F(FragmentBuildTest, EveryAlternativeOfAKeyIsTakenAsRead) {
    // Both fixtures need the same two added definitions, so that the reader knows the keys the
    // builder wrote. The second key keeps the Doc1: prefix on the element that carries the
    // attribute.
    auto withAlternatives = [](SubdocModelFixture& f) {
        FieldDef remark;
        remark.section = QStringLiteral("Document");
        remark.key = QStringLiteral("Document/Note2&Document/Remark");
        remark.label = remark.key;
        remark.kind = QStringLiteral("Текст");
        f.model.fields.push_back(remark);
        FieldDef code;
        code.section = QStringLiteral("Document");
        code.key = QStringLiteral("Document/Code/@Value&Document/Doc1:Code/@Value");
        code.label = code.key;
        code.kind = QStringLiteral("Текст");
        f.model.fields.push_back(code);
    };
    SubdocModelFixture f;
    withAlternatives(f);
    f.Field("Document/Name")->SetText(QStringLiteral("x"));
    f.Field("Document/Note2&Document/Remark")->SetText(QStringLiteral("заметка"));
    f.Field("Document/Code/@Value&Document/Doc1:Code/@Value")->SetText(QStringLiteral("17"));
    const QString text = Build(f);
    ASSERT_TRUE(text.contains(QStringLiteral("<Remark>заметка</Remark>"))) << text.toStdString();
    ASSERT_TRUE(text.contains(QStringLiteral("<Doc1:Code Value=\"17\"/>"))) << text.toStdString();
    SubdocModelFixture g;
    withAlternatives(g);
    const ReadResult read = Open(g, text);
    EXPECT_TRUE(read.unreadElements.isEmpty()) << read.unreadElements.join(',').toStdString();
    EXPECT_EQ(g.Field("Document/Note2&Document/Remark")->Text(), QStringLiteral("заметка"));
    EXPECT_EQ(g.Field("Document/Code/@Value&Document/Doc1:Code/@Value")->Text(), QStringLiteral("17"));
    EXPECT_EQ(Build(g).toStdString(), text.toStdString());
}

// What the window cannot show of a value is unread, so that a save asks before it drops it: an attribute
// no field reads, and a date that the picker cannot take.
TEST_F(FragmentBuildTest, AttributesAndDatesTheWindowCannotShowAreUnread) {
    struct Case {
        const char* xml;
        QStringList unread;
    } cases[] = {
        {"<Document><Name>x</Name><Number Value=\"15\" Series=\"AB\"/></Document>", {"Document/Number/@Series"}},
        {"<Document><Name>x</Name><Issued>2024-1-5</Issued></Document>", {"Document/Issued"}},
        {"<Document Version=\"2\"><Name>x</Name></Document>", {"Document/@Version"}},
        {"<Document><AppliedFiles><AppliedFile Kind=\"001\" Name=\"a.pdf\" Size=\"5\"/></AppliedFiles></Document>",
         {"Document/AppliedFiles/AppliedFile/@Size"}},
        // Kept whole: a nested value and an address keep every attribute of theirs.
        {"<Document><Location Kind=\"1\"><Region>77</Region></Location></Document>", {}},
        {"<Document><Number Value=\"15\"/><Issued>2024-01-05</Issued></Document>", {}},
    };
    // A new fixture for each case means each list of unread paths comes from that case's text
    // alone. Unread attributes are listed as element path plus "/@" and the attribute name.
    for (const Case& c : cases) {
        SubdocModelFixture f;
        EXPECT_EQ(Open(f, QString::fromUtf8(c.xml)).unreadElements, c.unread) << c.xml;
    }
    // An unread attribute does not stop the known attribute on the same element from being read:
    // Value is still 15.
    SubdocModelFixture f;
    Open(f, QStringLiteral("<Document><Number Value=\"15\" Series=\"AB\"/></Document>"));
    EXPECT_EQ(f.Field("Document/Number/@Value")->Text(), QStringLiteral("15"));
}

// The first three apostrophe-separated parts go into Code_KLADR, Code_OKATO and Postal_Code. The
// builder writes OKATO before KLADR, so element order comes from the builder, not from the string.
TEST_F(FragmentBuildTest, AnAddressStringBecomesItsLocationElement) {
    SubdocModelFixture f;
    f.Field("Document/Location")
        ->SetText(QStringLiteral("7700000000000'45000000000'101000'г Москва''''ул Тверская'д 1'''''''''"));
    const QString text = Build(f);
    EXPECT_TRUE(text.contains(QStringLiteral("<Location><Code_OKATO>45000000000</Code_OKATO>"
                                             "<Code_KLADR>7700000000000</Code_KLADR><Postal_Code>101000</Postal_Code>"
                                             "<Region>77</Region>")))
        << text.toStdString();
}

TEST_F(FragmentBuildTest, ADeclarantWithoutAgentWritesNoEmptyAgentElements) {
    SubdocModelFixture f;
    // Every field is moved to the Declarant section, and a required agent field is added.
    for (auto& field : f.model.fields) field.section = QStringLiteral("Declarant");
    f.model.sectionKey = QStringLiteral("Declarant");
    subdoc::FieldDef agent;
    agent.section = QStringLiteral("Declarant");
    agent.key = QStringLiteral("Declarant/Agent/FIO");
    agent.kind = QStringLiteral("Текст");
    agent.required = QStringLiteral("1");
    f.model.fields.push_back(agent);
    BuildOptions options;
    options.agentPartEmpty = true;
    // With agentPartEmpty set, the Agent block is left out even though FIO is required. Without
    // it, the empty required field is written as an empty <FIO/>.
    EXPECT_FALSE(Build(f, options).contains(QStringLiteral("Agent")));
    options.agentPartEmpty = false;
    EXPECT_TRUE(Build(f, options).contains(QStringLiteral("<Agent><FIO/></Agent>")));
}

TEST_F(FragmentBuildTest, TheDeclarantKindComesFromElementNamesNotValues) {
    const struct {
        const char* xml;
        bool person;
    } cases[] = {
        {"<Declarant><Organization><Name>Personal Ltd</Name></Organization></Declarant>", false},
        {"<Declarant><Person><FIO>x</FIO></Person><Organization/></Declarant>", true},
        {"<Declarant><Name>Organization</Name></Declarant>", true},
    };
    // An Organization element alone gives false. A Person element gives true even beside an empty
    // Organization. A value that merely reads "Organization", with neither element present, gives
    // true.
    for (const auto& c : cases) {
        platform::XmlDocument document;
        ASSERT_EQ(LoadFragment(QString::fromUtf8(c.xml), document), FragmentLoad::Loaded);
        EXPECT_EQ(DeclarantIsPerson(document), c.person) << c.xml;
    }
}

// A limit counts characters as the schema counts them: a character made of two UTF-16 units is one, and a value
// cut at its limit keeps it whole or leaves it out whole; a value of no more characters than its limit is whole.
TEST_F(FragmentBuildTest, ALimitCountsCharactersAndACutNeverSplitsOne) {
    // One character stored as two UTF-16 units.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    SubdocModelFixture f;
    // The model limits are set before any value is entered: 3 characters for Name and Number's
    // attribute, and 2 for the third column of the files table.
    f.model.fields[f.model.FieldRow(QStringLiteral("Document/Name"))].lengthRule = QStringLiteral("3");
    f.model.fields[f.model.FieldRow(QStringLiteral("Document/Number/@Value"))].lengthRule = QStringLiteral("3");
    f.model.columns[2].maxLength = QStringLiteral("2");
    // Worked through: "ab" plus pair plus "c" is 4 characters (5 units), so the cut to 3 keeps
    // "ab" plus pair. Three pairs are 3 characters (6 units) and stay whole. The cell "a" plus two
    // pairs is 3 characters and is cut to "a" plus pair.
    f.Field("Document/Name")->SetText(QStringLiteral("ab") + pair + QStringLiteral("c"));
    f.Field("Document/Number/@Value")->SetText(pair + pair + pair);
    f.SetRows("Document/AppliedFiles", {{"Договор", "a.pdf", "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80"}});
    const QString text = Build(f);
    EXPECT_TRUE(text.contains(QStringLiteral("<Name>ab") + pair + QStringLiteral("</Name>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Number Value=\"") + pair + pair + pair + QStringLiteral("\"/>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Text>a") + pair + QStringLiteral("</Text>"))) << text.toStdString();
}
