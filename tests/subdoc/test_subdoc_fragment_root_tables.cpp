// Tables whose rows sit right under the value's root element ("Documents", the documents of a request,
// the neighbours): every instance of the section keeps its own rows when the value is built and when it
// is opened, and a value opened and built again without a change is the same text.
#include "support/fresh_env.h"
#include "subdoc/subdoc_fragment_fixture.h"

#include "subdoc/subdoc_fragment.h"
#include "subdoc/subdoc_fragment_build.h"
#include "subdoc/subdoc_open_read.h"
#include "subdoc/subdoc_text.h"

using namespace subdoc;
using testsupport::SubdocModelFixture;

namespace {

// Builds with default options into a new document each time.
QString Build(SubdocModelFixture& f) {
    platform::XmlDocument document;
    BuildFragment(f.model, {}, document);
    return FragmentText(document);
}

// Every open also expects nothing unread, so each test checks that too. A failed ASSERT here ends
// only this helper, and the calling test goes on.
void Open(SubdocModelFixture& f, const QString& text) {
    platform::XmlDocument document;
    ASSERT_EQ(LoadFragment(text, document), FragmentLoad::Loaded) << text.toStdString();
    f.count = InstancesInFragment(f.model, document);
    for (int e = 1; e <= f.count; ++e) f.present.insert(e);
    const ReadResult read = ReadFragment(f.model, document);
    EXPECT_TRUE(read.unreadElements.isEmpty()) << read.unreadElements.join(',').toStdString();
}

// The label is the key itself, so any check line names the field by its key.
FieldDef Field(const char* section, const char* key, const char* kind) {
    FieldDef f;
    f.section = QString::fromUtf8(section);
    f.key = QString::fromUtf8(key);
    f.label = f.key;
    f.kind = QString::fromUtf8(kind);
    return f;
}

// kind goes to editorKind; required is "1" for a column that must be filled.
ColumnDef Column(const char* table, const char* key, const char* kind, const char* list, const char* required) {
    ColumnDef c;
    c.table = QString::fromUtf8(table);
    c.key = QString::fromUtf8(key);
    c.caption = c.key;
    c.editorKind = QString::fromUtf8(kind);
    c.list = QString::fromUtf8(list);
    c.required = QString::fromUtf8(required);
    return c;
}

// A list of documents: one table keyed by the root itself, a print column and the nested value of
// each row.
void MakeDocuments(SubdocModelFixture& f) {
    // The first column is the print column under a NotXML_ key. The second holds each row's nested
    // value, is required, and its list holds the print column's key.
    f.model.fields = {Field("Documents", "Documents", "Таблица")};
    f.model.columns = {Column("Documents", "NotXML_Documents/Document", "20", "Document", ""),
                       Column("Documents", "Documents/Document", "", "NotXML_Documents/Document", "1")};
    f.model.sectionKey = QStringLiteral("Documents");
}

// A request: its documents are rows under the root, beside a field of its own.
void MakeRequest(SubdocModelFixture& f) {
    const char* s = "Requests_GZK_Realty";
    // Besides its table, the request has a plain field, so one instance can have only the field
    // while another has only rows.
    f.model.fields = {Field(s, "Requests_GZK_Realty/ReqДокументы", "Таблица"),
                      Field(s, "Requests_GZK_Realty/Name", "Текст")};
    f.model.columns = {Column("Requests_GZK_Realty/ReqДокументы",
                              "NotXML_Requests_GZK_Realty/ReqДокументы/Applied_Document/XMLText", "20",
                              "Applied_Document", ""),
                       Column("Requests_GZK_Realty/ReqДокументы", "Requests_GZK_Realty/ReqДокументы/Applied_Document",
                              "", "NotXML_Requests_GZK_Realty/ReqДокументы/Applied_Document/XMLText", "1")};
    f.model.sectionKey = QString::fromUtf8(s);
}

// Neighbours: two tables whose rows both sit under the root.
void MakeNeighbours(SubdocModelFixture& f) {
    const char* s = "ParcelNeighbours";
    // Each table's column key puts its rows under the root itself, as ParcelNeighbour and Owner
    // elements.
    f.model.fields = {Field(s, "ParcelNeighbours/Numbers", "Таблица"), Field(s, "ParcelNeighbours/Owners", "Таблица")};
    f.model.columns = {
        Column("ParcelNeighbours/Numbers", "ParcelNeighbours/ParcelNeighbour/Cadastral_Number", "", "", ""),
        Column("ParcelNeighbours/Owners", "ParcelNeighbours/Owner/Name", "", "", "")};
    f.model.sectionKey = QString::fromUtf8(s);
}

// Ends in CR LF like a built value. Cells read back without it, hence the trimmed() in the checks.
QString Doc(const char* name) {
    return QStringLiteral("<Document><Name>") + QString::fromUtf8(name) + QStringLiteral("</Name></Document>\r\n");
}

QString Applied(const char* name) {
    return QStringLiteral("<Applied_Document><Name>") + QString::fromUtf8(name) +
           QStringLiteral("</Name></Applied_Document>\r\n");
}

// The values of one column of a grid's data rows.
QStringList ColumnOf(platform::FlexGrid* grid, int column) {
    // The loop starts at row 1, the first row the tests treat as data, and reads that row's cell
    // in the given column.
    QStringList values;
    for (int r = 1; r < grid->Rows(); ++r) values << grid->TextMatrix(r, column);
    return values;
}

} // namespace

class FragmentRootTablesTest : public testsupport::FreshEnvironment {};

TEST_F(FragmentRootTablesTest, EveryInstanceOfAListOfDocumentsKeepsItsOwnRows) {
    SubdocModelFixture f(true);
    MakeDocuments(f);
    f.count = 3;
    f.present = {1, 2, 3};
    f.SetRows("Documents", {{"Акт", Doc("Акт")}, {"План", Doc("План")}}, 1);
    f.SetRows("Documents", {{"Договор", Doc("Договор")}}, 2);
    f.SetRows("Documents", {{"Схема", Doc("Схема")}}, 3);
    const QString text = Build(f);

    SubdocModelFixture g(true);
    MakeDocuments(g);
    Open(g, text);
    ASSERT_EQ(g.count, 3) << text.toStdString();
    // Column 2 of each instance's grid holds the nested values of that instance only, in the order
    // they were set.
    EXPECT_EQ(ColumnOf(g.Grid("Documents", 1), 2), (QStringList{Doc("Акт").trimmed(), Doc("План").trimmed()}));
    EXPECT_EQ(ColumnOf(g.Grid("Documents", 2), 2), QStringList{Doc("Договор").trimmed()});
    EXPECT_EQ(ColumnOf(g.Grid("Documents", 3), 2), QStringList{Doc("Схема").trimmed()});
    // The print column gets the readable text of its own row.
    EXPECT_EQ(ColumnOf(g.Grid("Documents", 2), 1), QStringList{QStringLiteral("Договор")});
    // A text built from what was read matches the first build exactly.
    EXPECT_EQ(Build(g).toStdString(), text.toStdString());
}

TEST_F(FragmentRootTablesTest, OneInstanceWritesTheListAsBefore) {
    SubdocModelFixture f(true);
    MakeDocuments(f);
    f.SetRows("Documents", {{"Акт", Doc("Акт")}, {"План", Doc("План")}});
    // With one instance, each row's nested value is written straight under Documents, without its
    // print text.
    EXPECT_EQ(Build(f).toStdString(), QStringLiteral("<Documents><Document><Name>Акт</Name></Document>"
                                                     "<Document><Name>План</Name></Document></Documents>\r\n")
                                          .toStdString());
}

TEST_F(FragmentRootTablesTest, AnEmptyFirstInstanceStaysEmpty) {
    SubdocModelFixture f(true);
    MakeRequest(f);
    f.count = 2;
    f.present = {1, 2};
    f.Field("Requests_GZK_Realty/Name", 1)->SetText(QStringLiteral("первый"));
    f.SetRows("Requests_GZK_Realty/ReqДокументы", {{"Акт", Applied("Акт")}, {"План", Applied("План")}}, 2);
    const QString text = Build(f);

    SubdocModelFixture g(true);
    MakeRequest(g);
    Open(g, text);
    ASSERT_EQ(g.count, 2) << text.toStdString();
    // Instance 1 had no rows, yet its grid reads back as one empty row. Instance 2's rows do not
    // move into it.
    EXPECT_EQ(ColumnOf(g.Grid("Requests_GZK_Realty/ReqДокументы", 1), 2), QStringList{QString()});
    EXPECT_EQ(ColumnOf(g.Grid("Requests_GZK_Realty/ReqДокументы", 2), 1),
              (QStringList{QStringLiteral("Акт"), QStringLiteral("План")}));
    EXPECT_EQ(g.Field("Requests_GZK_Realty/Name", 1)->Text(), QStringLiteral("первый"));
    EXPECT_EQ(Build(g).toStdString(), text.toStdString());
}

TEST_F(FragmentRootTablesTest, TwoTablesUnderTheRootKeepTheirInstancesApart) {
    SubdocModelFixture f(true);
    MakeNeighbours(f);
    f.count = 3;
    f.present = {1, 2, 3};
    f.SetRows("ParcelNeighbours/Numbers", {{"1:1:1:1"}, {"1:1:1:2"}}, 1);
    f.SetRows("ParcelNeighbours/Numbers", {{"2:2:2:2"}}, 3);
    f.SetRows("ParcelNeighbours/Owners", {{"Иванов"}}, 1);
    f.SetRows("ParcelNeighbours/Owners", {{"Петров"}, {"Сидоров"}}, 2);
    QString text = Build(f);

    // Instance 2 has no Numbers and instance 3 no Owners. Each empty table reads back as one empty
    // row, and three read-and-build rounds keep the text unchanged.
    for (int round = 0; round < 3; ++round) {
        SubdocModelFixture g(true);
        MakeNeighbours(g);
        Open(g, text);
        ASSERT_EQ(g.count, 3) << text.toStdString();
        EXPECT_EQ(ColumnOf(g.Grid("ParcelNeighbours/Numbers", 1), 1),
                  (QStringList{QStringLiteral("1:1:1:1"), QStringLiteral("1:1:1:2")}));
        EXPECT_EQ(ColumnOf(g.Grid("ParcelNeighbours/Numbers", 2), 1), QStringList{QString()});
        EXPECT_EQ(ColumnOf(g.Grid("ParcelNeighbours/Numbers", 3), 1), QStringList{QStringLiteral("2:2:2:2")});
        EXPECT_EQ(ColumnOf(g.Grid("ParcelNeighbours/Owners", 1), 1), QStringList{QStringLiteral("Иванов")});
        EXPECT_EQ(ColumnOf(g.Grid("ParcelNeighbours/Owners", 2), 1),
                  (QStringList{QStringLiteral("Петров"), QStringLiteral("Сидоров")}));
        EXPECT_EQ(ColumnOf(g.Grid("ParcelNeighbours/Owners", 3), 1), QStringList{QString()});
        ASSERT_EQ(Build(g).toStdString(), text.toStdString()) << "round " << round;
        text = Build(g);
    }
}

TEST_F(FragmentRootTablesTest, TheReadableTextOfAListShowsTheRowsOfEveryInstance) {
    SubdocModelFixture f(true);
    MakeDocuments(f);
    f.count = 2;
    f.present = {1, 2};
    f.SetRows("Documents", {{"Акт", Doc("Акт")}}, 1);
    f.SetRows("Documents", {{"План", Doc("План")}}, 2);
    // The rows of all instances are joined with ", " in instance order: "Акт" from instance 1,
    // then "План" from instance 2.
    EXPECT_EQ(ReadableFragmentText(Build(f)), QStringLiteral("Акт, План"));
}
