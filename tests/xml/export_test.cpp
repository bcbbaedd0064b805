// The export of a small filled document against the expected files, the file-name rules, the section
// elements of a built document and the ZIP archive.
#include "support/form1_fixture.h"

#include "document/instance_state.h"
#include "editor/lookups.h"
#include "platform/filesystem.h"
#include "startup/paths.h"
#include "startup/protocol.h"
#include "xml/export.h"
#include "xml/section_nodes.h"
#include "xml/xml_paths.h"
#include "xml/zip_archive.h"
#include "support/source_paths.h"
#include "support/permissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace xml;

// Fixture for the export tests on top of EditorTest: helpers that set a field or fill a grid in a
// given instance of its section, build the electronic document in memory, and read a written file
// back as bytes for exact comparison.
class ExportTest : public testsupport::EditorTest {
protected:
    // A new document before each test, so every test starts with no sections added and its
    // instance numbers count only its own additions.
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
    }
    // `instance` is 1-based and counts the order in which a section's instances were added.
    // ASSERT_TRUE inside this void helper returns only from the helper, so the test goes on after
    // a missing field; the key goes into the failure message.
    void Set(const char* key, const QString& value, int instance = 1) {
        platform::Control* c = Field(key, instance);
        ASSERT_TRUE(c) << key;
        c->SetText(value);
    }
    // The electronic document as the export builds it, in UTF-8.
    void Build(platform::XmlDocument& doc) {
        // The reading object is kept alive for the whole build, since BuildExportDocument is
        // handed its Reading().
        const editor::WindowCore::ReadForOutput output(*form);
        BuildExportDocument(*form, doc, true, output.Reading());
    }
    // Null when Field finds nothing or the control found is not a FlexGrid, which callers assert.
    platform::FlexGrid* Grid(const char* key, int instance = 1) {
        return dynamic_cast<platform::FlexGrid*>(Field(key, instance));
    }
    // Row 0 and column 0 are left alone: data row r goes to grid row r + 1, cell c to column c +
    // 1. Two rows of three cells set 3 rows and fill cells (1,1) to (2,3); an empty list sets a
    // single row.
    void Rows(const char* key, const std::vector<QStringList>& rows, int instance = 1) {
        platform::FlexGrid* g = Grid(key, instance);
        ASSERT_TRUE(g) << key;
        g->SetRows(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < rows[r].size(); ++c) g->SetTextMatrix(r + 1, c + 1, rows[r][c]);
    }
    // The small document of the expected files: a title, one person with an agent, two parcels and a
    // document with an image.
    void FillSmallDocument() {
        // The same value is set in the file-name tests below, whose expected name is the bare
        // "NaturalObjects.xml".
        Field("МПГУИД")->SetValue(0);
        // The classifier ids and texts are parallel lists sharing the index i; the first "dAction"
        // entry gives the purpose text, and the loop stops there. With no such entry the field
        // stays as the new document left it.
        const editor::Definitions& d = editor::Defs();
        for (int i = 0; i < d.ClassifierCount(); ++i)
            if (d.sIdSpr[i] == QStringLiteral("dAction")) {
                Set("ТЛЦель", d.sTSpr[i]);
                break;
            }
        // Quotes, an ampersand and angle brackets, characters XML must escape, so the byte
        // comparison with the expected files checks their escaping.
        Set("ТЛОтметки", QStringLiteral("Особые \"отметки\" & <пометки>"));
        // Fields set right after an added section go into its instance 1, the Set default.
        form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
        Set("ИДФамилия", QStringLiteral("Иванов"));
        Set("ИДИмя", QStringLiteral("Иван"));
        Set("ИДДатаРождения", QStringLiteral("01.02.1980"));
        Set("ИДДокументКод", QStringLiteral("008001001000"));
        Set("ИДДокументНомер", QStringLiteral("01-02-2003"));
        Set("ИДАдресФЛXML", QStringLiteral("''125009'Москва г''''Тверская ул'12''''''''''"));
        Set("ИДФамилияДов", QStringLiteral("Петров"));
        form->ДобавитьРаздел(QStringLiteral("Участки"), true);
        Set("ЗУНомер", QStringLiteral("77:01:0001001:1"));
        // The empty cells fall in different columns of the two rows.
        Rows("ЗУПриродОб", {{QStringLiteral("Лес"), QStringLiteral("защитные"), QString()},
                            {QStringLiteral("Водный объект"), QString(), QStringLiteral("Река")}});
        // A second parcel: its number goes into instance 2, the first keeps "…:1".
        form->ДобавитьРаздел(QStringLiteral("Участки"), true);
        Set("ЗУНомер", QStringLiteral("77:01:0001001:2"), 2);
        // A document whose image table names a bare "scan.pdf"; the archive test below places that
        // file in the home folder.
        form->ДобавитьРаздел(QStringLiteral("Документы"), true);
        Set("ДокументКод", QStringLiteral("008001001000"));
        Set("ДокументНомер", QStringLiteral("15"));
        Set("ДокументКолДок", QStringLiteral("2"));
        Rows("ДокументИзоТ", {{QStringLiteral("scan.pdf"), QString()}});
    }
    // A file that cannot be opened reads as an empty array.
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Both encodings of one document, chosen by МПXMLКодировка: 1 for UTF-8, 0 for Windows-1251. Each
// has its own expected files, e.g. "xml/small_document/utf-8.xml" and
// "xml/small_document/utf-8_protocol.txt".
TEST_F(ExportTest, SmallDocumentMatchesTheExpectedFilesInBothEncodings) {
    FillSmallDocument();
    for (const char* encoding : {"utf-8", "windows-1251"}) {
        const bool utf8 = QByteArray(encoding) == "utf-8";
        Field("МПXMLКодировка")->SetValue(utf8 ? 1 : 0);
        const ExportResult r = ExportDocument(*form, true);
        ASSERT_TRUE(r.Written) << r.Message.toStdString();
        EXPECT_EQ(r.FilePath, HomePath() + QStringLiteral("/Экспорт/NaturalObjects.xml"));
        const QString expected = testsupport::FixturePath("xml/small_document/") + QString::fromUtf8(encoding);
        // With the variable set, the run rewrites the expected files from its own output. The old
        // file is removed first because QFile::copy does not overwrite an existing destination.
        if (qEnvironmentVariableIsSet("ZELENTAR_WRITE_GOLDEN")) {
            QFile::remove(expected + QStringLiteral(".xml"));
            QFile::copy(r.FilePath, expected + QStringLiteral(".xml"));
            QFile::remove(expected + QStringLiteral("_protocol.txt"));
            QFile::copy(startup::ProtocolFilePath(startup::ProtocolJob::XmlExport),
                        expected + QStringLiteral("_protocol.txt"));
        }
        EXPECT_EQ(Read(r.FilePath), Read(expected + QStringLiteral(".xml"))) << encoding;
        EXPECT_EQ(Read(startup::ProtocolFilePath(startup::ProtocolJob::XmlExport)),
                  Read(expected + QStringLiteral("_protocol.txt")));
        // The export puts the written file's path into XMLПутьКФайлу, which later tests load from.
        EXPECT_EQ(Field("XMLПутьКФайлу")->Text(), r.FilePath);
    }
}

// Instance 1 of Физлицо is left empty; instance 2 has a surname and a name holding a control
// character. The first instance's tab is named without a number and the second's as "Физлицо (2)",
// and only the first lacks its surname.
TEST_F(ExportTest, RequiredFieldsLeftEmptyAreErrorsNamingTabAndLabel) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    Set("ИДФамилия", QStringLiteral("Иванов"), 2);
    // The literal is split so that the escape ends at \x01; "\x01c" would read as the single hex
    // escape \x1c.
    Set("ИДИмя",
        QStringLiteral("Ab\x01"
                       "c"),
        2);
    // Only the checking pass is run, so nothing is expected to be written.
    const ExportResult r = ExportDocument(*form, false);
    EXPECT_FALSE(r.Written);
    const QString text = startup::Protocol().Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Не заполнено обязательное поле \"Фамилия\" на вкладке \"Физлицо\".")));
    EXPECT_FALSE(text.contains(QStringLiteral("\"Фамилия\" на вкладке \"Физлицо (2)\"")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("поле \"Имя\" на вкладке \"Физлицо (2)\". Значение содержит управляющие символы")));
}

// Three instances, each with the issue date typed in a different form. Each must come out as
// 2015-02-01, and no protocol entry may name the date field.
TEST_F(ExportTest, DateFieldsTakeEveryFormOfADate) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    const QString typed[] = {QStringLiteral("2015-02-01"), QStringLiteral("01/02/2015"), QStringLiteral("01-02-2015")};
    for (int i = 1; i <= 3; ++i) {
        Set("ИДФамилия", QStringLiteral("Иванов"), i);
        Set("ИДДокументДатаВыдачи", typed[i - 1], i);
        // Not a date field: kept as typed.
        Set("ИДДокументНомер", QStringLiteral("01-02-2003"), i);
    }
    platform::XmlDocument doc;
    Build(doc);
    // FindXmlNode's last argument picks the i-th match from 0, so instance i + 1 is read at i.
    const QString path = QStringLiteral("NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Person/");
    for (int i = 0; i < 3; ++i) {
        const platform::XmlNode date = FindXmlNode(doc.DocumentElement(), path + QStringLiteral("Document/Date"), i);
        ASSERT_FALSE(date.IsNull()) << typed[i].toStdString();
        EXPECT_EQ(date.Text(), QStringLiteral("2015-02-01")) << typed[i].toStdString();
        // The document number looks like a date, yet comes out exactly as typed.
        EXPECT_EQ(FindXmlNode(doc.DocumentElement(), path + QStringLiteral("Document/Number"), i).Text(),
                  QStringLiteral("01-02-2003"));
    }
    EXPECT_FALSE(startup::Protocol().Text().contains(QStringLiteral("Дата выдачи")))
        << startup::Protocol().Text().toStdString();

    // A text that is no date is still an error and writes nothing.
    Set("ИДДокументДатаВыдачи", QStringLiteral("1.2.2015"), 1);
    platform::XmlDocument second;
    Build(second);
    EXPECT_TRUE(startup::Protocol().Text().contains(
        QStringLiteral("Некорректно заполнено поле \"Дата выдачи документа\" на вкладке \"Физлицо\". Значение "
                       "\"1.2.2015\"")))
        << startup::Protocol().Text().toStdString();
}

// The kind-of-change cell (column 1) is empty while the description is filled, so row 1 lacks a
// required value.
TEST_F(ExportTest, TablesAndColumnsAreNamedWithoutTheRequiredMark) {
    // A row of the changes table without its required kind of change: the table and the column are
    // named as the user reads them, without the "! " of a required field.
    Rows("ТЛИзмененияТ", {{QString(), QStringLiteral("Описание")}});
    ExportDocument(*form, false);
    const QString text = startup::Protocol().Text();
    EXPECT_TRUE(text.contains(
        QStringLiteral("\"Список изменений в случае заявления об учете текущих изменений\" на вкладке \"Титульный\". "
                       "Не заполнено обязательное поле \"Вид изменения\" в строке 1")))
        << text.toStdString();
    // No quoted name anywhere in the protocol may start with the required mark.
    EXPECT_FALSE(text.contains(QStringLiteral("\"! "))) << text.toStdString();
}

// The viewer opener is replaced by a collector, so an offered protocol is recorded instead of
// shown; the opener is reset at the end.
TEST_F(ExportTest, TheExportCommandOffersItsProtocolInTheViewerWhenItHoldsEntries) {
    std::vector<startup::TextEditorRequest> shown;
    startup::SetTextEditorOpener([&](const startup::TextEditorRequest& r) { shown.push_back(r); });
    // Checking (first option), writing (second) and both: each offers the protocol; No shows nothing.
    for (const auto& [check, write] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        shown.clear();
        // Yes at the prompt: the protocol of the empty new document, which holds entries, reaches
        // the viewer once.
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Протокол сохранен в файле \"") +
                                                   startup::ProtocolFilePath(startup::ProtocolJob::XmlExport) +
                                                   QStringLiteral("\".\r\nОткрыть протокол?"));
        XmlExportCommand(*form, check, write);
        ASSERT_EQ(shown.size(), 1u) << check << write;
        EXPECT_TRUE(shown[0].sLog);
        EXPECT_EQ(shown[0].sfl, QStringLiteral("Протокол ошибок.txt"));
        EXPECT_TRUE(shown[0].txt.contains(QStringLiteral("Не заполнено обязательное поле")))
            << shown[0].txt.toStdString();
        // No at a prompt matched by its last sentence only: the count stays 1.
        prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
        XmlExportCommand(*form, check, write);
        EXPECT_EQ(shown.size(), 1u);
    }
    startup::SetTextEditorOpener(nullptr);
}

// The folder's owner keeps only read and execute rights. The test first makes sure new files
// really are refused there, so the export's failure is not judged where rights have no effect.
TEST_F(ExportTest, FolderWithoutRightsLeavesNoFileAndSaysSo) {
    const QString locked = HomePath() + QStringLiteral("/locked");
    QDir().mkpath(locked);
    testsupport::PermissionsApply permissions;
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(testsupport::FolderRefusesNewFiles(locked));
    Set("МППутьXMLПапка", locked);
    const ExportResult r = ExportDocument(*form, true);
    // Owner write comes back straight after the export; the checks that follow only read the
    // folder.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(r.Written);
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Не удалось записать XML-файл")));
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
}

// The current folder is moved to an unrelated temporary folder; a relative export folder must
// still resolve under HomePath.
TEST_F(ExportTest, ARelativeFolderIsTakenInTheProgramFolderWhateverTheCurrentFolder) {
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    Field("МПГУИД")->SetValue(0);
    Set("МППутьXMLПапка", QStringLiteral("Выгрузка/XML"));
    const ExportResult r = ExportDocument(*form, true);
    // The current folder is restored before the ASSERT below, which would otherwise return with it
    // still moved.
    QDir::setCurrent(before);
    ASSERT_TRUE(r.Written) << r.Message.toStdString();
    EXPECT_EQ(r.FilePath, HomePath() + QStringLiteral("/Выгрузка/XML/NaturalObjects.xml"));
    EXPECT_TRUE(QFileInfo::exists(r.FilePath));
    // Nothing may appear under the current folder.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("Выгрузка"))));
}

// With МПВсеФайлыОдинПуть ticked, the XML goes to the plan folder instead of МППутьXMLПапка: an
// absolute one as it is, a relative one under HomePath, an empty one giving "Реестры ЗЛТ" under
// HomePath.
TEST_F(ExportTest, WithTheOneFolderTickedTheXmlGoesIntoItAndTheProtocolStaysWhereItIsKept) {
    struct Case {
        const char* name;
        QString plan;   // "МППутьПлана"
        QString folder; // where the XML goes
    };
    const std::vector<Case> cases = {
        {"an absolute one folder", HomePath() + QStringLiteral("/План"), HomePath() + QStringLiteral("/План")},
        {"a relative one folder lies in the program folder", QStringLiteral("Планы/2024"),
         HomePath() + QStringLiteral("/Планы/2024")},
        {"an empty one folder: where the document's bare name lies", QString(),
         HomePath() + QStringLiteral("/Реестры ЗЛТ")},
    };
    Field("МПГУИД")->SetValue(0);
    Set("МППутьXMLПапка", HomePath() + QStringLiteral("/Выгрузка"));
    Field("МПВсеФайлыОдинПуть")->SetValue(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("МППутьПлана", c.plan);
        const ExportResult r = ExportDocument(*form, true);
        ASSERT_TRUE(r.Written) << r.Message.toStdString();
        EXPECT_EQ(r.FilePath, c.folder + QStringLiteral("/NaturalObjects.xml"));
        EXPECT_TRUE(QFileInfo::exists(r.FilePath));
        EXPECT_EQ(Field("XMLПутьКФайлу")->Text(), r.FilePath);
        EXPECT_TRUE(QFileInfo::exists(startup::ProtocolFilePath(startup::ProtocolJob::XmlExport)));
        // The folder holds the XML alone, so the protocol is written elsewhere.
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files), QStringList{QStringLiteral("NaturalObjects.xml")});
    }
    // The export folder set at the start is never created.
    EXPECT_FALSE(QFileInfo::exists(HomePath() + QStringLiteral("/Выгрузка")));
}

// Expected names: all parts empty give "NaturalObjects.xml"; with both flags on, the parts join
// with underscores and today as 2024-03-05 plus the last part; a given date "01.02.2015" becomes
// 2015-02-01; the slash of "../x" turns into an underscore.
TEST(XmlFileName, JoinsItsParts) {
    const QDate today(2024, 3, 5);
    EXPECT_EQ(XmlFileName("", "", "", "", false, false, today, "g"), QStringLiteral("NaturalObjects.xml"));
    EXPECT_EQ(XmlFileName("P", "77", "S1", "", true, true, today, "g"), QStringLiteral("P_77_S1_2024-03-05_g.xml"));
    EXPECT_EQ(XmlFileName("", "", "S1", "01.02.2015", true, false, today, "g"),
              QStringLiteral("NaturalObjects_S1_2015-02-01.xml"));
    EXPECT_EQ(XmlFileName("../x", "", "", "", false, false, today, "g"), QStringLiteral(".._x.xml"));
}

// НачальныйАдрес counts instances from 1: with two parcels, instance 2 is "…:2" and instance 5 is
// null. ReadXmlNodeText takes a path below the root and counts from 0, so 1 gives the second
// parcel too.
TEST_F(ExportTest, SectionElementsOfTheBuiltDocument) {
    FillSmallDocument();
    form->ДобавитьРаздел(QStringLiteral("Юрлицо"), true);
    Set("ЮЛНазвание", QStringLiteral("ООО Лес"));
    Set("ЮЛФамилияДов", QStringLiteral("Сидоров"));
    platform::XmlDocument doc;
    Build(doc);
    const QString parcel = QString::fromUtf8(kParcelPath) + QStringLiteral("/CadastralNumber");
    EXPECT_EQ(НачальныйАдрес(parcel, 2, doc, 0).Text(), QStringLiteral("77:01:0001001:2"));
    EXPECT_TRUE(НачальныйАдрес(parcel, 5, doc, 0).IsNull());
    // The agent's surname path is looked up with the tab row of ЮЛФамилияДов.
    const int agentRow = editor::НомерЗакладки(QStringLiteral("ЮЛФамилияДов"));
    const platform::XmlNode surname =
        НачальныйАдрес(QString::fromUtf8(kAgentPath) + QStringLiteral("/FIO/Surname"), 1, doc, agentRow);
    EXPECT_EQ(surname.Text(), QStringLiteral("Сидоров"));
    // XmlInstanceOrdinal goes the other way: from a node back to the ordinal of the named
    // ancestor's instance.
    EXPECT_EQ(XmlInstanceOrdinal(QStringLiteral("Agent"), surname), 1);
    EXPECT_EQ(XmlInstanceOrdinal(QStringLiteral("Parcel"), НачальныйАдрес(parcel, 2, doc, 0)), 2);
    // For this title path the expected node is the document element itself.
    EXPECT_EQ(
        НачальныйАдрес(QStringLiteral("NaturalObjectsToGKN/Request_NaturalObjects/Title/Visit_Purpose"), 1, doc, 8),
        doc.DocumentElement());
    EXPECT_EQ(ReadXmlNodeText(doc.DocumentElement(),
                              QStringLiteral("Request_NaturalObjects/Parcels/Parcel/CadastralNumber"), 1),
              QStringLiteral("77:01:0001001:2"));
}

// A section with instances to spare gets the value in its instance; the title section's single
// instance is written into.
TEST_F(ExportTest, AddInstanceWithValueAddsOrWritesIntoTheSingleInstance) {
    EXPECT_TRUE(
        AddInstanceWithValue(*form, QStringLiteral("Участки"), QStringLiteral("ЗУНомер"), QStringLiteral("77:1")));
    EXPECT_EQ(Field("ЗУНомер")->Text(), QStringLiteral("77:1"));
    EXPECT_TRUE(
        AddInstanceWithValue(*form, QStringLiteral("Титульный"), QStringLiteral("ТЛОтметки"), QStringLiteral("x")));
    EXPECT_EQ(Field("ТЛОтметки")->Text(), QStringLiteral("x"));
    const int s = editor::НомерРаздела(QStringLiteral("Участки"));
    // Once Участки holds kMaxInstances instances, a further add is refused and returns false,
    // leaving instance 1's value as it was.
    document::Instances().SetCount(s, document::kMaxInstances);
    EXPECT_FALSE(
        AddInstanceWithValue(*form, QStringLiteral("Участки"), QStringLiteral("ЗУНомер"), QStringLiteral("77:2")));
    EXPECT_EQ(Field("ЗУНомер")->Text(), QStringLiteral("77:1"));
}

// An empty scan.pdf in the home folder, named by full path in the files table, goes into the
// archive under "Images/".
TEST_F(ExportTest, ArchiveHoldsTheXmlAndTheAttachedFilesUnderImages) {
    FillSmallDocument();
    QFile(HomePath() + QStringLiteral("/scan.pdf")).open(QIODevice::WriteOnly);
    Rows("XMLДопФайлы", {{HomePath() + QStringLiteral("/scan.pdf")}});
    ZipResult r = MakeZipArchive(*form);
    ASSERT_TRUE(r.Written) << r.Message.toStdString();
    EXPECT_EQ(r.ArchivePath, HomePath() + QStringLiteral("/Архив/NaturalObjects.zip"));
    EXPECT_EQ(ZipEntryNames(r.ArchivePath), (QStringList{"NaturalObjects.xml", "Images/scan.pdf"}));

    // A named file that is missing: an error in the protocol and no archive.
    QFile::remove(r.ArchivePath);
    // The second image row names a file that does not exist; the whole archive is refused and the
    // protocol names the file, the table and the tab.
    Rows("ДокументИзоТ", {{QStringLiteral("scan.pdf"), QString()}, {QStringLiteral("../missing.pdf"), QString()}});
    r = MakeZipArchive(*form);
    EXPECT_FALSE(r.Written);
    EXPECT_FALSE(QFile::exists(r.ArchivePath));
    EXPECT_TRUE(startup::Protocol().Text().contains(QStringLiteral(
        "Ошибка: 1. Файл \"../missing.pdf\" таблицы \"Изображения документа\" на вкладке \"Документы\" не найден")));
}

namespace {
// A text of n characters made of words, so that a cut falls inside one.
QString Words(int n) {
    // "запись " is 7 characters, repeated until at least n, then cut to n: Words(10) is "запись
    // зап", a cut inside a word.
    QString text;
    while (text.size() < n) text += QStringLiteral("запись ");
    return text.left(n);
}
} // namespace

// A document file whose field and table cell hold more than their definitions allow (written by another
// program, or filled by a command): the export writes the first characters only, and says so in its
// protocol, naming the field or column, the tab and the limit; the command then reports errors, not a
// clean export.
TEST_F(ExportTest, AValueLongerThanItsFieldOrColumnAllowsIsAnErrorOfTheProtocol) {
    // The second parcel gets a natural-object row too, and the changes table a full row; the
    // baseline export must then be clean, as the status check asserts.
    FillSmallDocument();
    Rows("ЗУПриродОб", {{QStringLiteral("Лес"), QStringLiteral("защитные"), QString()}}, 2);
    Rows("ТЛИзмененияТ", {{QStringLiteral("Общие сведения об объекте недвижимости (площадь)"),
                           QStringLiteral("Описание"), QString(), QStringLiteral("Запись")}});
    const QString status = QStringLiteral("XML-файл сформирован без ошибок: ");
    XmlExportCommand(*form, false, true);
    ASSERT_TRUE(form->SB1.Panels(1)->Text().startsWith(status)) << startup::Protocol().Text().toStdString();

    // 6000 and 2712 characters, over their limits of 4000 and 2000.
    Set("ТЛОтметки", Words(6000));
    Grid("ТЛИзмененияТ")->SetTextMatrix(1, 4, Words(2712));
    const QString path = HomePath() + QStringLiteral("/Длинные значения.qdx");
    // Saved and reopened: the document file keeps all 6000 characters, so the cut happens only at
    // export.
    ASSERT_TRUE(form->СохранитьДокумент(path, false, true));
    NewDocument();
    QString opened = path;
    form->Открыть(opened, false);
    ASSERT_EQ(Field("ТЛОтметки")->Text().size(), 6000);

    // No at the error prompt; the status panel then shows the two errors.
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("(ошибок: 2, предупреждений: 0)"));
    XmlExportCommand(*form, false, true);
    EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Ошибок: 2, предупреждений: 0."));
    const QString text = startup::Protocol().Text();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Некорректно заполнено поле \"Особые отметки\" на вкладке \"Титульный\". Значение длиннее допустимого "
        "(символов: 6000, допустимо: 4000); в электронный документ записаны только первые символы значения (4000), "
        "остальные (2000) не записаны")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Некорректно заполнена таблица \"Список изменений в случае заявления об учете текущих изменений\" на вкладке "
        "\"Титульный\". Значение поля \"Запись в документе\" в строке 1 длиннее допустимого (символов: 2712, "
        "допустимо: 2000); в электронный документ записаны только первые символы значения (2000), остальные (712) "
        "не записаны")))
        << text.toStdString();
    platform::XmlDocument written;
    ASSERT_TRUE(written.Load(Field("XMLПутьКФайлу")->Text()));
    const QString title = QStringLiteral("NaturalObjectsToGKN/Request_NaturalObjects/Title/");
    // The written file holds the first 4000 and 2000 characters; the overflow (2000 and 712) is
    // only reported.
    EXPECT_TRUE(FindXmlNode(written.DocumentElement(), title + QStringLiteral("Request_Text"), 0).Text() ==
                Words(4000));
    EXPECT_TRUE(FindXmlNode(written.DocumentElement(), title + QStringLiteral("Current_Changes/Cur_Change/Text_New"), 0)
                    .Text() == Words(2000));
}

// No-break spaces at the ends of a value are part of it: the editor's cleaning keeps them, the document file
// keeps them, and the export writes them, into a field's element and into a cell's; blanks around them go, as
// leaving the field takes them.
TEST_F(ExportTest, NoBreakSpacesAtAValuesEndsGoIntoTheFileAsTheDocumentKeepsThem) {
    // No-break spaces at both ends of each value, with ordinary blanks around them.
    const QChar nbsp(0x00A0);
    const QString remarks = nbsp + QStringLiteral("Особые отметки") + nbsp;
    const QString record = QString(2, nbsp) + QStringLiteral("Запись") + nbsp;
    FillSmallDocument();
    Set("ТЛОтметки", QStringLiteral("  ") + remarks + QLatin1Char(' '));
    Rows("ТЛИзмененияТ", {{QStringLiteral("Общие сведения об объекте недвижимости (площадь)"),
                           QStringLiteral("Описание"), QString(), QLatin1Char(' ') + record}});
    const QString path = HomePath() + QStringLiteral("/Пробелы.qdx");
    ASSERT_TRUE(form->СохранитьДокумент(path, false, true));
    NewDocument();
    QString opened = path;
    form->Открыть(opened, false);
    // The document file keeps the value as set, ordinary blanks included.
    ASSERT_EQ(Field("ТЛОтметки")->Text(), QStringLiteral("  ") + remarks + QLatin1Char(' '));

    // Both encodings; Windows-1251 has a code for the no-break space too.
    for (const int utf8 : {1, 0}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "Windows-1251");
        Field("МПXMLКодировка")->SetValue(utf8);
        const ExportResult r = ExportDocument(*form, true);
        ASSERT_TRUE(r.Written) << r.Message.toStdString();
        platform::XmlDocument written;
        ASSERT_TRUE(written.Load(r.FilePath));
        const QString title = QStringLiteral("NaturalObjectsToGKN/Request_NaturalObjects/Title/");
        // The export drops the ordinary blanks at the ends and keeps the no-break spaces.
        EXPECT_EQ(FindXmlNode(written.DocumentElement(), title + QStringLiteral("Request_Text"), 0).Text(), remarks);
        EXPECT_EQ(
            FindXmlNode(written.DocumentElement(), title + QStringLiteral("Current_Changes/Cur_Change/Text_New"), 0)
                .Text(),
            record);
    }
}

namespace {
// A character made of two UTF-16 units.
const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");
} // namespace

// A limit counts characters as the schema does: a character made of two UTF-16 units is one. A value cut at its
// limit keeps such a character whole or leaves it out whole, never half of it; a value that holds no more
// characters than its limit is not cut, however many units it takes; the protocol counts characters.
TEST_F(ExportTest, ALimitCountsCharactersAndACutNeverSplitsOne) {
    // Limits of 4000 and 2000 characters, with values built from Words and a character of two
    // UTF-16 units.
    FillSmallDocument();
    Rows("ЗУПриродОб", {{QStringLiteral("Лес"), QStringLiteral("защитные"), QString()}}, 2);
    Field("МПXMLКодировка")->SetValue(1);
    const QString title = QStringLiteral("NaturalObjectsToGKN/Request_NaturalObjects/Title/");
    const struct {
        const char* what;
        QString remarks; // "Особые отметки", at most 4000
        QString record;  // "Запись в документе", at most 2000
        QString remarksWritten;
        QString recordWritten;
        QStringList told; // what the protocol says; none: the export has no errors
    } cases[] = {
        {"a two-unit character is the last one kept",
         Words(3999) + kSmile + QStringLiteral("ab"),
         Words(1999) + kSmile + QStringLiteral("a"),
         Words(3999) + kSmile,
         Words(1999) + kSmile,
         {QStringLiteral("(символов: 4002, допустимо: 4000); в электронный документ записаны только первые символы "
                         "значения (4000), остальные (2) не записаны"),
          QStringLiteral("(символов: 2001, допустимо: 2000); в электронный документ записаны только первые символы "
                         "значения (2000), остальные (1) не записаны")}},
        {"a two-unit character is the first one cut",
         Words(4000) + kSmile,
         Words(2000) + kSmile + kSmile,
         Words(4000),
         Words(2000),
         {QStringLiteral("(символов: 4001, допустимо: 4000)"), QStringLiteral("(символов: 2002, допустимо: 2000)")}},
        {"as many characters as allowed, more units",
         Words(3990) + QString(10, QChar(0)).replace(QChar(0), kSmile),
         kSmile + Words(1999),
         Words(3990) + QString(10, QChar(0)).replace(QChar(0), kSmile),
         kSmile + Words(1999),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set("ТЛОтметки", c.remarks);
        Rows("ТЛИзмененияТ", {{QStringLiteral("Общие сведения об объекте недвижимости (площадь)"),
                               QStringLiteral("Описание"), QString(), c.record}});
        // The prompt is expected only where errors are; a clean export brings none.
        if (!c.told.isEmpty()) prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("(ошибок: %1,").arg(c.told.size()));
        XmlExportCommand(*form, false, true);
        const QString text = startup::Protocol().Text();
        EXPECT_EQ(startup::Protocol().ErrorCount, c.told.size()) << text.toStdString();
        for (const QString& told : c.told) EXPECT_TRUE(text.contains(told)) << text.toStdString();
        platform::XmlDocument written;
        ASSERT_TRUE(written.Load(Field("XMLПутьКФайлу")->Text()));
        const QString remarks =
            FindXmlNode(written.DocumentElement(), title + QStringLiteral("Request_Text"), 0).Text();
        // A failure prints the last four units, where a split character would show.
        EXPECT_TRUE(remarks == c.remarksWritten) << remarks.right(4).toStdString();
        const QString record =
            FindXmlNode(written.DocumentElement(), title + QStringLiteral("Current_Changes/Cur_Change/Text_New"), 0)
                .Text();
        EXPECT_TRUE(record == c.recordWritten) << record.right(4).toStdString();
    }
}

// A bare name in an image table ("Изображения документа") is looked for where every reader of attached names
// looks: in the picture folder "Растры", else beside the document's file. The calculation of the table of the
// archive's files (Σ) and the archive give one answer: both take the same file, or both tell it missing.
TEST_F(ExportTest, ABareAttachedNameIsTheSameFileForTheCalculatedTableAndTheArchive) {
    // The document is saved in "Дело", so "beside the document" means that folder; "Растры" is the
    // picture folder.
    FillSmallDocument();
    const QString folder = HomePath() + QStringLiteral("/Дело");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(form->СохранитьДокумент(folder + QStringLiteral("/Отчет.qdx"), false, true));
    const QString pictures = HomePath() + QStringLiteral("/Растры");
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QString inPictures = pictures + QStringLiteral("/bare.pdf");
    const QString beside = folder + QStringLiteral("/bare.pdf");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Four cases of where bare.pdf lies; the picture folder wins when both have it.
    const struct {
        const char* what;
        bool pictureThere;
        bool besideThere;
        QString taken; // the file both take; empty: both tell it missing
    } cases[] = {
        {"in the picture folder only", true, false, inPictures},
        {"beside the document only", false, true, beside},
        {"in both: the picture folder's", true, true, inPictures},
        {"in neither", false, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both candidates are removed first, so each case sees only its own files.
        QFile::remove(inPictures);
        QFile::remove(beside);
        // The two files hold different bytes, so the archive's contents show which one went in.
        if (c.pictureThere) write(inPictures, "%PDF in the picture folder");
        if (c.besideThere) write(beside, "%PDF beside the document");
        Rows("ДокументИзоТ", {{QStringLiteral("bare.pdf"), QString()}});
        platform::FlexGrid* files = Grid("XMLДопФайлы");
        ASSERT_TRUE(files);
        // The files table is reset to one empty row before each calculation.
        files->SetRows(2);
        files->SetTextMatrix(1, 1, QString());

        // Σ over "Вложить файлы в ZIP-архив".
        for (int i = 1; i <= form->TS1.Count(); ++i)
            if (form->TS1.Item(i)->Caption() == QStringLiteral("Титульный"))
                form->TS1.SetSelectedItem(form->TS1.Item(i));
        // The title tab is selected and the grid's got-focus event raised before the Calculate
        // button command.
        files->RaiseGotFocus();
        // When neither file exists, the calculation reports the missing files in a box, answered
        // with OK.
        if (c.taken.isEmpty())
            prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Не найдены файлы, они не вложены в ZIP-архив:"));
        form->RunButtonCommand(QStringLiteral("Calculate"));
        // The calculated table holds the full path of the file taken, or stays empty.
        EXPECT_EQ(files->TextMatrix(1, 1), c.taken);

        // The archive.
        const ZipResult r = MakeZipArchive(*form);
        // The archive is written exactly when the calculation found the file.
        EXPECT_EQ(r.Written, !c.taken.isEmpty()) << r.Message.toStdString();
        if (c.taken.isEmpty()) {
            EXPECT_TRUE(startup::Protocol().Text().contains(QStringLiteral(
                "Файл \"bare.pdf\" таблицы \"Изображения документа\" на вкладке \"Документы\" не найден")))
                << startup::Protocol().Text().toStdString();
        } else {
            EXPECT_EQ(ZipEntryNames(r.ArchivePath),
                      (QStringList{QFileInfo(r.XmlPath).fileName(), QStringLiteral("Images/bare.pdf")}));
            // The archive's bytes contain the chosen file's bytes.
            EXPECT_TRUE(Read(r.ArchivePath).contains(Read(c.taken)));
            // The archive is removed so the next case starts without one.
            QFile::remove(r.ArchivePath);
        }
    }
}
