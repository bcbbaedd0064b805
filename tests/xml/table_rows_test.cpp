// Table rows into XML: codes, pruning, dates, attached files and the protocol's messages.
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "startup/protocol.h"
#include "support/fresh_env.h"
#include "xml/table_rows.h"
#include "xml/xml_paths.h"

#include <QStringList>

using platform::XmlDocument;
using platform::XmlNode;
using namespace xml;

// Fixture for the table-row tests; each test writes rows from grid into an element of doc, reads
// the protocol through Entries and may change the shared Export() column settings, so some tests
// save and restore those settings.
class TableRows : public testsupport::FreshEnvironment {
protected:
    // Builds the editor definitions before the column paths are prepared; the tests below read
    // both through editor::Defs() and Export().
    void SetUp() override {
        FreshEnvironment::SetUp();
        editor::BuildDefinitions();
        PrepareColumnPaths();
        // With relative archive paths off, an attached file keeps the path typed in its cell; the
        // last test switches this on to get ZipFolderPrefix plus the file name.
        Export().ZipRelativePaths = false;
        Export().ZipFolderPrefix = QStringLiteral("Images/");
        // Starts a fresh protocol, whose two header lines Entries skips, so each test's messages
        // are numbered from 1.
        startup::WriteProtocol(true, QString(), 0, 0, false, true, QString(), false, false, false);
        // This section name is what the expected messages quote as "Участки".
        startup::Protocol().MessageSection = QStringLiteral("Участки");
    }
    // A grid of the table's columns with one data row.
    void MakeGrid(const QString& tableKey, const QStringList& cells) {
        // Index of the table's first column in the definitions; for three cells the captions are
        // sCt[first], sCt[first + 1] and sCt[first + 2], placed in grid columns 1 to 3, with
        // column 0 left unused.
        const int first = editor::НомерНачальныйТаблицы(tableKey, true).value();
        // Row 0 holds the column captions and row 1 the data, which is why the tests pass row 1
        // (or row 2 after SetRows(3)).
        grid.SetRows(2);
        grid.SetCols(cells.size() + 1);
        for (int c = 1; c <= cells.size(); ++c) {
            grid.SetTextMatrix(0, c, editor::Defs().sCt[first + c - 1]);
            grid.SetTextMatrix(1, c, cells[c - 1]);
        }
    }
    // The protocol's entries, without its two header lines.
    QStringList Entries() {
        // Entries are separated by CRLF; empty pieces are dropped so a trailing separator adds no
        // blank entry.
        QStringList lines = startup::Protocol().Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines.mid(2);
    }
    // Loads the test document and returns the root's first child, e.g. the NaturalObjects list
    // that AddStroka fills.
    XmlNode Container(const QString& text) {
        EXPECT_TRUE(doc.LoadXml(text));
        return doc.DocumentElement().FirstChild();
    }
    platform::FlexGrid grid{QStringLiteral("FG1")};
    XmlDocument doc;
};

// Prefix-stripped paths match a document rooted at NaturalObjectsToGKN; "Лес" must be coded as
// 233001000000, while the empty second cell and the "-" third cell leave no Use or Type element
// and no message.
TEST_F(TableRows, CodesListValuesAndPrunesEmptyOptionalColumns) {
    XmlNode container = Container(QStringLiteral(
        "<NaturalObjectsToGKN><NaturalObjects><NaturalObject><Name/><Use/><Type/></NaturalObject></NaturalObjects>"
        "</NaturalObjectsToGKN>"));
    // The paths of the test document sit one level higher.
    for (QString& p : Export().ColumnXmlPaths)
        p.replace(QStringLiteral("Request_NaturalObjects/Parcels/Parcel/"), QString());
    MakeGrid(QStringLiteral("ЗУПриродОб"), {QStringLiteral("Лес"), QString(), QStringLiteral("-")});
    // Row 1 of the grid goes into the container's first NaturalObject, under the table found by
    // its key.
    AddStroka(QStringLiteral("NaturalObjectsToGKN/"), grid, 1, QStringLiteral("Parcel"), container, 1,
              editor::НомерЗакладки(QStringLiteral("ЗУПриродОб")));
    EXPECT_TRUE(Entries().isEmpty());
    const QByteArray xml = doc.Serialize();
    // The serialized form shows the exact indentation, so the check proves that Use and Type were
    // removed rather than left empty.
    EXPECT_TRUE(xml.contains("<NaturalObject>\n      <Name>233001000000</Name>\n    </NaturalObject>"))
        << xml.constData();
}

// The document holds two NaturalObject lists, one under NaturalObjects and one under Other, so a
// row shows which paths AddStroka used.
TEST_F(TableRows, ColumnPathsChangedBetweenRowsAreFollowed) {
    const QString text = QStringLiteral(
        "<NaturalObjectsToGKN><NaturalObjects><NaturalObject><Name/><Use/><Type/></NaturalObject></NaturalObjects>"
        "<Other><NaturalObject><Name/><Use/><Type/></NaturalObject></Other></NaturalObjectsToGKN>");
    const int table = editor::НомерЗакладки(QStringLiteral("ЗУПриродОб"));
    MakeGrid(QStringLiteral("ЗУПриродОб"), {QStringLiteral("Лес"), QStringLiteral("защитные"), QString()});
    for (QString& p : Export().ColumnXmlPaths)
        p.replace(QStringLiteral("Request_NaturalObjects/Parcels/Parcel/"), QString());
    // Kept to restore the shared paths at the end, since later tests expect them unchanged.
    const std::vector<QString> first = Export().ColumnXmlPaths;
    XmlNode container = Container(text);
    AddStroka(QStringLiteral("NaturalObjectsToGKN/"), grid, 1, QStringLiteral("Parcel"), container, 1, table);
    // ChildAt(1) is Use; the first row is written through the original paths.
    EXPECT_EQ(container.FirstChild().ChildAt(1).Text(), QStringLiteral("защитные"));
    // The same columns now write below "Other", and a changed caption makes the second column a date.
    for (QString& p : Export().ColumnXmlPaths) p.replace(QStringLiteral("/NaturalObjects/"), QStringLiteral("/Other/"));
    grid.SetTextMatrix(0, 2, QStringLiteral("ДАТА"));
    // Reloading gives an unfilled document; container is NaturalObjects again and its next sibling
    // is the Other list.
    container = Container(text);
    XmlNode other = container.NextSibling();
    grid.SetTextMatrix(1, 2, QStringLiteral("01.02.2003"));
    AddStroka(QStringLiteral("NaturalObjectsToGKN/"), grid, 1, QStringLiteral("Parcel"), other, 1, table);
    // The date column turns 01.02.2003 (day.month.year) into 2003-02-01.
    EXPECT_EQ(other.FirstChild().ChildAt(1).Text(), QStringLiteral("2003-02-01"));
    // The NaturalObjects list stays empty, so the changed paths were read again rather than reused
    // from the first row.
    EXPECT_EQ(container.FirstChild().ChildAt(1).Text(), QString());
    Export().ColumnXmlPaths = first;
}

// The document has no Type element, and the caption "Дата учета" makes column 2 a date column, so
// both cells fail.
TEST_F(TableRows, RequiredColumnOutsideItsListKeepsItsElementAndIsAnError) {
    XmlNode container = Container(QStringLiteral(
        "<NaturalObjectsToGKN><NaturalObjects><NaturalObject><Name/><Use/></NaturalObject></NaturalObjects>"
        "</NaturalObjectsToGKN>"));
    for (QString& p : Export().ColumnXmlPaths)
        p.replace(QStringLiteral("Request_NaturalObjects/Parcels/Parcel/"), QString());
    MakeGrid(QStringLiteral("ЗУПриродОб"), {QStringLiteral("Луна"), QStringLiteral("2015")});
    grid.SetTextMatrix(0, 2, QStringLiteral("Дата учета"));
    AddStroka(QStringLiteral("NaturalObjectsToGKN/"), grid, 1, QStringLiteral("Parcel"), container, 1,
              editor::НомерЗакладки(QStringLiteral("ЗУПриродОб")));
    // The date error comes first and the list error second, numbered 1 and 2; the date message
    // names the column's defined field name, not the grid caption.
    const QStringList expected{
        QStringLiteral("Ошибка: 1. Некорректно заполнена таблица \"Природные объекты\" в разделе \"Участки\". "
                       "Значение \"2015\" поля \"Целевое назначение лесов или вид водного объекта\" в строке 1 не "
                       "соответствует формату даты."),
        QStringLiteral("Ошибка: 2. Некорректно заполнена таблица \"Природные объекты\" на вкладке \"Участки\". "
                       "Значение \"Луна\" поля \"Вид объекта\" в строке 1 не найдено в классификаторе и не записано."),
    };
    EXPECT_EQ(Entries(), expected);
    // Name is required, so its element stays though its value was not written; Use is removed.
    EXPECT_FALSE(
        FindXmlNode(doc.DocumentElement(), QStringLiteral("NaturalObjectsToGKN/NaturalObjects/NaturalObject/Name"), 0)
            .IsNull());
    EXPECT_TRUE(
        FindXmlNode(doc.DocumentElement(), QStringLiteral("NaturalObjectsToGKN/NaturalObjects/NaturalObject/Use"), 0)
            .IsNull());
}

// A list cell whose text is not in its list: the protocol names the value as not found in the list (an
// error when the column is required, which keeps its empty element; a warning when it is optional, whose
// element goes); a value in the list, or a cell left empty, says nothing of the list.
TEST_F(TableRows, AListCellOutsideItsListIsNamedAsNotFoundInTheList) {
    const int table = editor::НомерЗакладки(QStringLiteral("ЗУПриродОб"));
    // Index of the kind column in ColumnRequiredFlags, switched per case below.
    const int kindColumn = editor::НомерНачальныйТаблицы(QStringLiteral("ЗУПриродОб"), true).value();
    const std::vector<QString> flags = Export().ColumnRequiredFlags;
    for (QString& p : Export().ColumnXmlPaths)
        p.replace(QStringLiteral("Request_NaturalObjects/Parcels/Parcel/"), QString());
    // Row 2 appears in the text because the cases write the grid's second data row.
    const QString notFound = QStringLiteral(
        "Некорректно заполнена таблица \"Природные объекты\" на вкладке \"Участки\". Значение \"Луна\" поля \"Вид "
        "объекта\" в строке 2 не найдено в классификаторе и не записано.");
    // One case: the kind cell, whether the column is required, the expected protocol entries,
    // whether Name survives and its text.
    struct Case {
        QString kind;
        bool required;
        QStringList entries;
        bool nameKept;
        QString name;
    };
    // The warning case reuses notFound with its first letter lowered after "Возможно, н"; the
    // empty-kind case expects the missing-required-field error instead of the list message.
    const std::vector<Case> cases{
        {QStringLiteral("Луна"), true, {QStringLiteral("Ошибка: 1. ") + notFound}, true, QString()},
        {QStringLiteral("Луна"),
         false,
         {QStringLiteral("Предупреждение: 1. Возможно, н") + notFound.mid(1)},
         false,
         {}},
        {QStringLiteral("Лес"), true, {}, true, QStringLiteral("233001000000")},
        {QString(),
         true,
         {QStringLiteral("Ошибка: 1. Некорректно заполнена таблица \"Природные объекты\" на вкладке \"Участки\". Не "
                         "заполнено обязательное поле \"Вид объекта\" в строке 2.")},
         true,
         QString()},
    };
    for (const Case& k : cases) {
        // Restarting the protocol per case keeps each case's numbering at 1.
        startup::WriteProtocol(true, QString(), 0, 0, false, true, QString(), false, false, false);
        // "1" marks the column required; an empty flag makes it optional.
        Export().ColumnRequiredFlags[kindColumn] = k.required ? QStringLiteral("1") : QString();
        XmlNode container = Container(
            QStringLiteral("<NaturalObjectsToGKN><NaturalObjects><NaturalObject><Name/><Use/></NaturalObject>"
                           "<NaturalObject><Name/><Use/></NaturalObject></NaturalObjects></NaturalObjectsToGKN>"));
        // Row 1 holds a valid row; only row 2, with the case's kind, is written, into the second
        // NaturalObject.
        MakeGrid(QStringLiteral("ЗУПриродОб"), {QStringLiteral("Озеро"), QStringLiteral("пруд")});
        grid.SetRows(3);
        grid.SetTextMatrix(2, 1, k.kind);
        grid.SetTextMatrix(2, 2, QStringLiteral("пруд"));
        AddStroka(QStringLiteral("NaturalObjectsToGKN/"), grid, 2, QStringLiteral("Parcel"), container, 2, table);
        EXPECT_EQ(Entries(), k.entries) << k.kind.toStdString() << k.required;
        // Index 1 selects the second NaturalObject, the one row 2 was written to.
        const XmlNode name = FindXmlNode(doc.DocumentElement(),
                                         QStringLiteral("NaturalObjectsToGKN/NaturalObjects/NaturalObject/Name"), 1);
        EXPECT_EQ(!name.IsNull(), k.nameKept) << k.kind.toStdString() << k.required;
        if (!name.IsNull()) {
            EXPECT_EQ(name.Text(), k.name);
        }
    }
    // Restores the required flags changed by the cases.
    Export().ColumnRequiredFlags = flags;
}

TEST_F(TableRows, AttachedFilesWarnAboutFullPathsAndFormatsOrTakeTheArchivePath) {
    const QString images =
        QStringLiteral("<NaturalObjectsToGKN><Request_NaturalObjects><Applied_Documents><Applied_Document>"
                       "<Images><Image Name=\"\" URL=\"\"/></Images></Applied_Document></Applied_Documents>"
                       "</Request_NaturalObjects></NaturalObjectsToGKN>");
    const int table = editor::НомерЗакладки(QStringLiteral("ДокументИзоТ"));
    // Each run reloads the document, refills the grid with a full Windows path to a .docx file and
    // writes it under the Images element.
    auto run = [&] {
        EXPECT_TRUE(doc.LoadXml(images));
        const XmlNode container = FindXmlNode(
            doc.DocumentElement(),
            QStringLiteral("NaturalObjectsToGKN/Request_NaturalObjects/Applied_Documents/Applied_Document/Images"), 0);
        MakeGrid(QStringLiteral("ДокументИзоТ"), {QStringLiteral("C:\\scans\\a.docx"), QString()});
        startup::Protocol().MessageSection = QStringLiteral("Документы");
        AddStroka(QStringLiteral("NaturalObjectsToGKN/"), grid, 1, QStringLiteral("Applied_Document"), container, 1,
                  table);
        return container.FirstChild();
    };
    // With relative paths off, Name keeps the full path, URL is removed and two warnings are
    // logged: one about the full path and one about the file format.
    XmlNode image = run();
    EXPECT_EQ(image.Attribute(QStringLiteral("Name")), QStringLiteral("C:\\scans\\a.docx"));
    EXPECT_FALSE(image.HasAttribute(QStringLiteral("URL")));
    ASSERT_EQ(Entries().size(), 2);
    EXPECT_TRUE(
        Entries()[0].startsWith(QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнена таблица "
                                               "\"Изображения документа\" на вкладке \"Документы\". При выгрузке")));
    EXPECT_TRUE(Entries()[1].endsWith(QStringLiteral("Значение \"C:\\scans\\a.docx\" поля \"Имя файла\" в строке 1 не "
                                                     "соответствует данным рекомендациям, так как формат файла не "
                                                     "соответствует указанным.")));
    Export().ZipRelativePaths = true;
    startup::WriteProtocol(true, QString(), 0, 0, false, true, QString(), false, false, false);
    // With relative paths on, Name becomes ZipFolderPrefix plus the file name ("Images/a.docx"),
    // so the full-path warning no longer appears.
    image = run();
    EXPECT_EQ(image.Attribute(QStringLiteral("Name")), QStringLiteral("Images/a.docx"));
    EXPECT_EQ(Entries().size(), 1); // the format warning alone
}
