// Readable texts, address texts, classifier lists, the stored text form and its safe load, and the
// field and table checks with their protocol lines.
#include "support/fresh_env.h"
#include "subdoc/subdoc_fragment_fixture.h"

#include "editor/definitions.h"
#include "platform/filesystem.h"
#include "startup/protocol.h"
#include "subdoc/subdoc_checks.h"
#include "subdoc/subdoc_fragment.h"
#include "subdoc/subdoc_text.h"
#include "subdoc/subdoc_text_lists.h"

using namespace subdoc;

class SubdocTextTest : public testsupport::FreshEnvironment {
protected:
    // The base environment is set up first, then the editor definitions are built.
    void SetUp() override {
        FreshEnvironment::SetUp();
        editor::BuildDefinitions();
    }
    // Reads the save protocol file that the checks below write their lines to.
    static QString Protocol() {
        return platform::FileSystem().ReadAll(startup::ProtocolFilePath(startup::ProtocolJob::Save));
    }
    // Called before each run of checks, so their error and warning lines go to the save protocol.
    static void StartProtocol() {
        startup::WriteProtocol(true, QString(), 0, 0, false, false, QStringLiteral("Документ"), false, true, false);
    }
};

TEST_F(SubdocTextTest, ReadableTextOfValues) {
    const struct {
        const char* xml;
        const char* text;
    } cases[] = {
        {"", ""},
        {"<R><A>A</A><B>B</B><C>C</C></R>", "A, B, C"},
        {"<R><A>A</A><B>-</B><C Kind=\"x\"/><D>D</D></R>", "A, D"},
        {"<R>только текст</R>", "только текст"},
        {"<R>-</R>", "добавлены сведения"},
        {"<R><A><B>1</B><C>2</C></A><D>3</D></R>", "1, 2, 3"},
        {"<R><Doc1:A>x</Doc1:A></R>", "x"},
        {"<R><A>x</A>", "добавлены сведения"},
        {"<R><A>x</A></R><ENTER>", "x"},
    };
    // Traced from the cases: element texts are joined with ", " in document order, and "-" values
    // and empty elements are skipped. Nested texts are taken depth first, and prefixed names are
    // read. A bare "-" or unclosed markup gives "добавлены сведения", and a trailing <ENTER>
    // marker is accepted.
    for (const auto& c : cases)
        EXPECT_EQ(ReadableFragmentText(QString::fromUtf8(c.xml)), QString::fromUtf8(c.text)) << c.xml;
    // Where ReadableFragmentText falls back to a phrase for unclosed markup, ReadableNodeText
    // gives an empty string.
    EXPECT_EQ(ReadableNodeText(QStringLiteral("<R><A>x</A>")), QString());
}

// Mixed content gives the texts around its elements, but never the text of a hidden (password) element.
TEST_F(SubdocTextTest, MixedContentLeavesOutTheTextOfAHiddenElement) {
    const QStringList hidden{QStringLiteral("Document/Password")};
    const struct {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<Document>Акт <Password>тайна</Password></Document>", "Акт"},
        {"<Document>Акт <Password>тайна</Password> от мая</Document>", "Акт  от мая"},
        {"<Document>Акт <Kind>5</Kind></Document>", "Акт 5"},
        {"<Document>Акт <Password><Inner>тайна</Inner></Password></Document>", "Акт"},
    };
    // In mixed content the text pieces are joined as they stand, not with ", ". Only the ends of
    // the result are trimmed: "Акт " plus " от мая" keeps both spaces.
    for (const auto& c : cases)
        EXPECT_EQ(ReadableFragmentText(QString::fromUtf8(c.xml), hidden), QString::fromUtf8(c.text)) << c.xml;
}

TEST_F(SubdocTextTest, AddressTextOfALocation) {
    // Fifteen apostrophes separate sixteen empty parts, the result for a Location with nothing in
    // it.
    const QString empty15 = QString(15, QLatin1Char('\''));
    const struct {
        const char* xml;
        QString text;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"-", ""},
        {"<Location", ""},
        {"<Address><City>x</City></Address>", ""},
        {"<Location/>", empty15},
        {"<Location><Region>77</Region></Location>", QStringLiteral("'''Г. Москва") + QString(12, QLatin1Char('\''))},
        {"<Location><Region>00</Region></Location>", empty15},
        {"<Location><Street Type=\"ул\" Name=\"Тверская\"/><Level1 Value=\"1\" Type=\"д\"/></Location>",
         QStringLiteral("'''''''Тверская ул'1 д'''''''")},
        {"<Location><Code_KLADR>  770 </Code_KLADR><Other><City>глубоко</City></Other></Location>",
         QStringLiteral("770'''''глубоко") + QString(10, QLatin1Char('\'')) + QStringLiteral("глубоко")},
        {"7700'45'101000'г Москва''''ул Тверская'д 1''''''''",
         QStringLiteral("7700'45'101000'г Москва''''ул Тверская'д 1''''''''")},
    };
    // Input that is not a Location element, or is broken, gives an empty string; input that is
    // already an address string comes back unchanged. From the cases: region 77 fills part 4,
    // while region 00 adds nothing; the street goes to part 8 and Level1 to part 9. The trimmed
    // KLADR code goes to part 1, and a City found deep inside fills both part 6 and part 16.
    for (const auto& c : cases) EXPECT_EQ(LocationText(QString::fromUtf8(c.xml)), c.text) << c.xml;
}

TEST_F(SubdocTextTest, ClassifierListsOfTheWindow) {
    std::vector<QString> ids, codes, texts, flags;
    auto add = [&](const char* list, const char* code, const char* text, const char* flag) {
        ids.push_back(QString::fromUtf8(list));
        codes.push_back(QString::fromUtf8(code));
        texts.push_back(QString::fromUtf8(text));
        flags.push_back(QString::fromUtf8(flag));
    };
    // Eight rows in dAllDocuments: four with code 5581 and four with 5582.
    for (int i = 1; i <= 8; ++i) add("dAllDocuments", i <= 4 ? "5581" : "5582", "Документ", "");
    add("dCurrentChanges", "01", "Изменение", "1");
    add("dCurrentChanges", "02", "Другое", "");
    const ClassifierView view{ids, codes, texts, flags};
    QStringList items = ClassifierItems(view, QStringLiteral("dAllDocuments"), QStringLiteral("5582"));
    // Only the rows of code 5582 are listed, after the "Найти..." entry: 1 plus 4 gives 5.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.first(), QStringLiteral("Найти..."));
    EXPECT_EQ(items.at(1), QStringLiteral("Документ (5582)"));
    items = ClassifierItems(view, QStringLiteral("dCurrentChanges"), QStringLiteral("5582"));
    // Here the code argument filters nothing. The flagged row shows "code - text", and the
    // unflagged row shows its text alone.
    EXPECT_EQ(items, (QStringList{QStringLiteral("01 - Изменение"), QStringLiteral("Другое")}));
    // ClassifierItems does not trim the list id, so a padded id gives no items. FindClassifierCode
    // below accepts a padded id.
    EXPECT_TRUE(ClassifierItems(view, QStringLiteral(" dCurrentChanges "), QString()).isEmpty());
    EXPECT_TRUE(ClassifierItems(ClassifierView{}, QStringLiteral("dCurrentChanges"), QString()).isEmpty());
    // The match ignores padding and case, and accepts "code - text", "text (code)" or the bare
    // code.
    for (const char* text : {"  ИЗМЕНЕНИЕ ", "01 - изменение", "изменение (01)", "01"})
        EXPECT_EQ(FindClassifierCode(view, QString::fromUtf8(text), QStringLiteral(" dCurrentChanges")),
                  QStringLiteral("01"))
            << text;
    EXPECT_EQ(FindClassifierCode(view, QStringLiteral("нет такого"), QStringLiteral("dCurrentChanges")), QString());
    EXPECT_EQ(FindClassifierText(view, QStringLiteral(" 02 "), QStringLiteral("dCurrentChanges")),
              QStringLiteral("Другое"));
    EXPECT_EQ(FindClassifierText(view, QStringLiteral("5582"), QStringLiteral("dAllDocuments")),
              QStringLiteral("Документ (5582)"));
}

TEST_F(SubdocTextTest, DeclarationsComeOutOfTheStoredTextAndBackForReading) {
    const QString stored = QStringLiteral("<R><Doc1:A/><DocI3:B/><Doc2:C/></R>");
    // A declaration is added to the root for each prefix, with the prefix name as its value, in
    // the order shown. RemoveDeclarations takes them out again exactly.
    EXPECT_EQ(RestoreDeclarations(stored, false),
              QStringLiteral("<R xmlns:Doc2=\"Doc2\" xmlns:DocI3=\"DocI3\" xmlns:Doc1=\"Doc1\"><Doc1:A/><DocI3:B/>"
                             "<Doc2:C/></R>"));
    EXPECT_EQ(RemoveDeclarations(RestoreDeclarations(stored, false)), stored);
    platform::XmlDocument document;
    ASSERT_EQ(LoadFragment(stored, document), FragmentLoad::Loaded);
    // The stored text loads without its declarations and is written back without them, plus CR LF.
    EXPECT_EQ(FragmentText(document), stored + QStringLiteral("\r\n"));
}

TEST_F(SubdocTextTest, BadStoredTextsAreRefusedInWords) {
    platform::XmlDocument document;
    EXPECT_EQ(LoadFragment(QString(), document), FragmentLoad::Empty);
    EXPECT_EQ(LoadFragment(QStringLiteral("не XML"), document), FragmentLoad::NotXml);
    EXPECT_EQ(
        LoadFragment(QStringLiteral("<!DOCTYPE R [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><R>&x;</R>"), document),
        FragmentLoad::Doctype);
    // MaxFragmentBytes letters alone reach the limit, so with the tags around them the text is
    // over it.
    const QString big = QStringLiteral("<R>") + QString(MaxFragmentBytes, QLatin1Char('a')) + QStringLiteral("</R>");
    EXPECT_EQ(LoadFragment(big, document), FragmentLoad::TooLarge);
    // After a refused load the document has no root element.
    EXPECT_FALSE(document.DocumentElement());
    // The three failures share the message prefix; Empty is not among them.
    for (FragmentLoad outcome : {FragmentLoad::NotXml, FragmentLoad::Doctype, FragmentLoad::TooLarge})
        EXPECT_TRUE(FragmentLoadMessage(outcome).startsWith(QStringLiteral("Возникла ошибка при открытии: ")));
}

TEST_F(SubdocTextTest, SnilsAndDigits) {
    // Only the form of three digit groups joined by hyphens, a space, then two digits passes.
    EXPECT_TRUE(IsSnilsFormat(QStringLiteral("123-456-789 01")));
    for (const char* bad : {"123-456-789-01", "12345678901", "123-456-789 0", "123-456-78a 01"})
        EXPECT_FALSE(IsSnilsFormat(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(HasNonDigit(QString()));
    EXPECT_FALSE(HasNonDigit(QStringLiteral("0123")));
    EXPECT_TRUE(HasNonDigit(QStringLiteral("01 23")));
}

TEST_F(SubdocTextTest, FieldAndTableChecksWriteTheirLines) {
    testsupport::SubdocModelFixture f;
    // From the checks below: format "-2" rejects "1,5" as not a whole number, and rule "11="
    // requires exactly 11 characters, which "1.2.20" lacks.
    f.model.fields[f.model.FieldRow(QStringLiteral("Document/Note"))].numberFormat = QStringLiteral("-2");
    f.model.fields[f.model.FieldRow(QStringLiteral("Document/Date"))].lengthRule = QStringLiteral("11=");
    f.model.fields[f.model.FieldRow(QStringLiteral("Document/Number/@Value"))].lengthRule = QStringLiteral("3");
    f.Field("Document/Note")->SetText(QStringLiteral("1,5"));
    f.Field("Document/Date", 2)->SetText(QStringLiteral("1.2.20"));
    f.Field("Document/Number/@Value")->SetText(QStringLiteral("12345"));
    f.Field("Document/Kind")->SetText(QStringLiteral("Нет в списке"));
    // Row 1 lacks its required Kind. Row 2, filled with "-", gives no line.
    f.SetRows("Document/AppliedFiles", {{"", "a.pdf", ""}, {"-", "", "-"}});
    StartProtocol();
    for (const char* key :
         {"Document/Name", "Document/Note", "Document/Number/@Value", "Document/Kind", "Document/AppliedFiles"})
        ValidateElement(f.model, f.model.FieldRow(QString::fromUtf8(key)), {});
    // Adding 1000 to the row checks the field of instance 2, whose line names the tab
    // "Документ(2)".
    ValidateElement(f.model, 1000 + f.model.FieldRow(QStringLiteral("Document/Date")), {});
    const QString p = Protocol();
    const QString s = QStringLiteral("\" на вкладке \"Документ\"");
    // Errors are numbered in the order the checks ran, six in all.
    for (const QString& line : {
             QStringLiteral("Ошибка: 1. Не заполнено обязательное поле \"! Document/Name") + s + QStringLiteral("."),
             QStringLiteral("Ошибка: 2. Некорректно заполнено поле \"! Document/Note") + s +
                 QStringLiteral(". Введите целое число."),
             QStringLiteral("Ошибка: 3. Некорректно заполнено поле \"! Document/Number/@Value") + s +
                 QStringLiteral(". Количество символов в строке должно быть не более 3."),
             QStringLiteral("Ошибка: 4. Некорректно заполнено поле \"! Document/Kind") + s +
                 QStringLiteral(". Введенное значение не соответствует ни одному из списка. Выберите значение из "
                                "списка."),
             QStringLiteral("Ошибка: 5. Некорректно заполнена таблица \"! Document/AppliedFiles") + s +
                 QStringLiteral(". В строке 1 не заполнено обязательное поле \"Document/AppliedFiles/AppliedFile/"
                                "@Kind\"."),
             QStringLiteral("Ошибка: 6. Некорректно заполнено поле \"! Document/Date\" на вкладке \"Документ(2)\". "
                            "Количество символов в строке должно быть равно 11."),
         })
        EXPECT_TRUE(p.contains(line)) << line.toStdString() << "\n" << p.toStdString();
    EXPECT_EQ(startup::Protocol().ErrorCount, 6);
}

// The checks count characters as the schema counts them: a character made of two UTF-16 units is one.
TEST_F(SubdocTextTest, LengthChecksCountCharactersAsTheSchemaDoes) {
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    testsupport::SubdocModelFixture f;
    f.model.fields[f.model.FieldRow(QStringLiteral("Document/Name"))].lengthRule = QStringLiteral("3");
    f.model.fields[f.model.FieldRow(QStringLiteral("Document/Note"))].lengthRule = QStringLiteral("2=");
    f.model.columns[2].maxLength = QStringLiteral("2");
    const struct {
        QString name, note, cell;
        int errors;
    } cases[] = {
        {pair + pair + pair, pair + pair, QStringLiteral("a") + pair, 0},
        {pair + pair + pair + QStringLiteral("a"), pair, QStringLiteral("a") + pair + pair, 3},
    };
    for (const auto& c : cases) {
        f.Field("Document/Name")->SetText(c.name);
        f.Field("Document/Note")->SetText(c.note);
        f.SetRows("Document/AppliedFiles", {{"Договор", "a.pdf", ""}});
        // The text cell is written straight into the grid after SetRows.
        dynamic_cast<platform::FlexGrid*>(f.Field("Document/AppliedFiles"))->SetTextMatrix(1, 3, c.cell);
        StartProtocol();
        for (const char* key : {"Document/Name", "Document/Note", "Document/AppliedFiles"})
            ValidateElement(f.model, f.model.FieldRow(QString::fromUtf8(key)), {});
        EXPECT_EQ(startup::Protocol().ErrorCount, c.errors) << Protocol().toStdString();
    }
}

TEST_F(SubdocTextTest, ConsistencyWarningsCompareThePrintFieldWithItsValue) {
    testsupport::SubdocModelFixture f;
    f.Field("NotXML_СДНаимДокумента")->SetText(QStringLiteral("  Акт  "));
    f.Field("Document/Name")->SetText(QStringLiteral("Акт"));
    StartProtocol();
    // This section name is the one the warning line gives after "в разделе".
    startup::Protocol().MessageSection = QStringLiteral("Документ");
    WriteConsistencyWarnings(f.model, true, true, QString());
    // Padding alone on the print field is no difference, so nothing is warned.
    EXPECT_EQ(startup::Protocol().WarningCount, 0);
    WriteConsistencyWarnings(f.model, true, false, QString()); // not opened from the main editor
    f.Field("Document/Name")->SetText(QStringLiteral("акт"));
    WriteConsistencyWarnings(f.model, true, false, QString());
    // A difference in letter case is still no warning while the window was not opened from the
    // main editor.
    EXPECT_EQ(startup::Protocol().WarningCount, 0);
    WriteConsistencyWarnings(f.model, true, true, QString());
    // Opened from the main editor, the same case difference gives one warning.
    EXPECT_EQ(startup::Protocol().WarningCount, 1);
    const QString p = Protocol();
    EXPECT_TRUE(p.contains(QStringLiteral(
        "Предупреждение: 1. Возможно, некорректно заполнено поле \"! NotXML_СДНаимДокумента\" в разделе \"Документ\". "
        "Значение реквизита печатного документа \"! NotXML_СДНаимДокумента\" отличается от сведений, внесенных в поле "
        "электронного документа \"! Document/Name\". Сведения о наименовании для печатного и электронного документов "
        "должны совпадать.")))
        << p.toStdString();
    // The protocol ends with a blank line and the warning total.
    EXPECT_TRUE(p.contains(QStringLiteral("\r\n\r\nПредупреждений: 1. Предупреждения не являются ошибками")));
}
