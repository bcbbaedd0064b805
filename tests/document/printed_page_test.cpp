// What a printed page of a section instance says: the separators' captions as headings of their blocks, and
// the empty cells of its tables, dashed or blank as "Настройки" asks.
#include "document/instance_state.h"
#include "document/print_commands.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/printer.h"
#include "print_fixture.h"

#include <gtest/gtest.h>

namespace {

// Pairs two views of one printed section: PageOf builds the page model directly and Lines turns it
// into comparable strings, while PrintTab goes through the toolbar button to a PDF and returns its
// text, so a test can check both the model and the paper.
class PrintedPage : public PrintFixture {
protected:
    // Prints the instance on the tab into a PDF file through the toolbar's print button; its text.
    QString PrintTab(const QString& caption) {
        // Every call writes to the same file in the application folder, so a second print replaces
        // the first and PdfText reads the latest one.
        const QString pdf = platform::AppFolder() + QStringLiteral("/page.pdf");
        // Returning true lets the print go on with OutputFile set to the PDF path; the lambda
        // holds its own copy of that path.
        platform::SetPrintTargetChooser([pdf](platform::PrintTarget& t) {
            t.OutputFile = pdf;
            return true;
        });
        // The tab is selected first because the confirmation that follows asks about the current
        // section.
        SelectTab(caption);
        // The Yes answer is registered before the button is pressed; VerifyAllAnswered afterwards
        // fails the test if that prompt was never shown.
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Печатать текущий раздел?"));
        form->RunButtonCommand(QStringLiteral("Print"));
        prompts->VerifyAllAnswered();
        return PdfText(pdf);
    }
    platform::PrintPage PageOf(const char* section, int instance = 1) {
        // The output reader lives until the function returns, so the reading handed to PrintedPage
        // stays valid while the page is built.
        const editor::WindowCore::ReadForOutput output(*form);
        return document::PrintedPage(*form, editor::НомерРаздела(QString::fromUtf8(section)), instance,
                                     output.Reading());
    }
    // The page's items as lines: "# caption" a heading, "---" a line across, "label: value" a field, "[n] label"
    // a table of n rows.
    static QStringList Lines(const platform::PrintPage& page) {
        QStringList lines;
        for (const platform::PrintItem& item : page.Items) {
            // A heading with an empty label is a separator without a caption and becomes "---".
            // For a table, trimming removes the space left by an empty label: one row and no label
            // give "[1]".
            if (item.IsHeading)
                lines << (item.Label.isEmpty() ? QStringLiteral("---") : QStringLiteral("# ") + item.Label);
            else if (item.IsTable)
                lines << (QStringLiteral("[%1] ").arg(item.Rows.size()) + item.Label).trimmed();
            else
                lines << item.Label + QStringLiteral(": ") + item.Value;
        }
        return lines;
    }
    // The suffix is appended to the key stems, so "" fills the applicant's fields and "Дов" the
    // authorised person's; the key is built as bytes because Field takes a const char*.
    void FillPerson(const char* surname, const char* name, const char* sex, const char* suffix) {
        const QByteArray s(suffix);
        Field(QByteArray("ИДФамилия" + s).constData())->SetText(QString::fromUtf8(surname));
        Field(QByteArray("ИДИмя" + s).constData())->SetText(QString::fromUtf8(name));
        Field(QByteArray("ИДПол" + s).constData())->SetText(QString::fromUtf8(sex));
    }
};

TEST_F(PrintedPage, AnAuthorisedPersonIsPrintedUnderTheHeadingsOfItsBlockAfterTheApplicant) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    FillPerson("Иванов", "Пётр", "Мужской", "");
    Field("ИДДокументНомер")->SetText(QStringLiteral("123456"));
    // Filling the Дов fields is what brings the authorised person's headings onto the page; the
    // next test leaves them empty and expects those headings gone.
    FillPerson("Сидорова", "Анна", "Женский", "Дов");

    // Headings stand only over blocks that hold a printed value, and captions keep their leading
    // "! " as the definitions give them.
    const QStringList expected = {
        QStringLiteral("# Фамилия, имя, отчество физического лица"),
        QStringLiteral("! Фамилия: Иванов"),
        QStringLiteral("! Имя: Пётр"),
        QStringLiteral("# ! Документ, удостоверяющий личность"),
        QStringLiteral("! Номер документа: 123456"),
        QStringLiteral("# Изображения документа"), // the editor shows the rest of the person's fields under it
        QStringLiteral("Пол: Мужской"),
        QStringLiteral("# Сведения о доверенном лице"),
        QStringLiteral("# Фамилия, имя, отчество доверенного лица"),
        QStringLiteral("! Фамилия: Сидорова"),
        QStringLiteral("! Имя: Анна"),
        QStringLiteral("# Изображения документа"),
        QStringLiteral("Пол: Женский"),
    };
    const QStringList lines = Lines(PageOf("Физлицо"));
    QStringList withoutChecks; // the check boxes of the section print "Да" or "Нет" wherever they stand
    for (const QString& line : lines)
        if (!line.endsWith(QStringLiteral(": Да")) && !line.endsWith(QStringLiteral(": Нет"))) withoutChecks << line;
    // The unfiltered lines go into the failure message, so the dropped check-box lines can be seen
    // as well.
    EXPECT_EQ(withoutChecks, expected) << lines.join(QLatin1Char('\n')).toStdString();

    // On paper the headings stand between the two persons, in the editor's order.
    const QString text = PrintTab(QStringLiteral("Физлицо"));
    // Each search starts where the previous match ended, so the parts must occur in this order;
    // "Изображения документа" is listed twice and must therefore be found twice.
    int at = 0;
    for (const QString& part :
         {QStringLiteral("Фамилия, имя, отчество физического лица"), QStringLiteral("Иванов"),
          QStringLiteral("Документ, удостоверяющий личность"), QStringLiteral("123456"),
          QStringLiteral("Изображения документа"), QStringLiteral("Мужской"),
          QStringLiteral("Сведения о доверенном лице"), QStringLiteral("Фамилия, имя, отчество доверенного лица"),
          QStringLiteral("Сидорова"), QStringLiteral("Изображения документа"), QStringLiteral("Женский")}) {
        const int found = text.indexOf(part, at);
        // The ASSERT stops at the first part not found and reports the position searched from and
        // the whole text.
        ASSERT_GE(found, 0) << part.toStdString() << " after " << at << " in\n" << text.toStdString();
        at = found + part.size();
    }
}

// Only the applicant's name is filled, so neither the group heading over the authorised person nor
// the headings inside it may print; the identity-document heading is absent as well, since no
// document number is set.
TEST_F(PrintedPage, AnApplicantAlonePrintsNoHeadingOfTheAuthorisedPerson) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    FillPerson("Иванов", "Пётр", "Мужской", "");
    const QStringList lines = Lines(PageOf("Физлицо"));
    EXPECT_TRUE(lines.contains(QStringLiteral("# Фамилия, имя, отчество физического лица")))
        << lines.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : lines) {
        EXPECT_NE(line, QStringLiteral("# Сведения о доверенном лице"));
        EXPECT_NE(line, QStringLiteral("# Фамилия, имя, отчество доверенного лица"));
        EXPECT_NE(line, QStringLiteral("# ! Документ, удостоверяющий личность"));
    }
}

// A separator without a caption is a line across the page in the editor, and on paper between printed values.
TEST_F(PrintedPage, ASeparatorWithoutACaptionPrintsALineBetweenValues) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    FillPerson("Иванов", "Пётр", "Мужской", "");
    // The template file is the last printed value; the captionless separator before it must be the
    // only "---", so the other captionless separators with no values around them are dropped.
    Field("ШБФизлицо")->SetText(QStringLiteral("/tmp/шаблон.odt"));
    const QStringList lines = Lines(PageOf("Физлицо"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("---"), QStringLiteral("Файл шаблона документа: /tmp/шаблон.odt")}))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("---")), 1);
}

TEST_F(PrintedPage, EmptyCellsOfAPrintedTableShowADashWhenTheSettingIsTicked) {
    // Each case sets МППечататьПрочерки to dashes, writes first, second and third into cells 1 to
    // 3 of grid row 1 and expects printed as the table's only row. Cells of spaces or a tab count
    // as empty, so they are dashed or blank; a full cell keeps its own spaces, as " у реки "
    // shows.
    struct Case {
        const char* what;
        int dashes; // "МППечататьПрочерки"
        QString first, second, third;
        QStringList printed;
    };
    const Case cases[] = {
        {"ticked: empty cells dashed",
         1,
         QString(),
         QStringLiteral("Лес у реки"),
         QString(),
         {QStringLiteral("-"), QStringLiteral("Лес у реки"), QStringLiteral("-")}},
        {"ticked: a cell of spaces is empty",
         1,
         QStringLiteral("  "),
         QStringLiteral("Лес у реки"),
         QStringLiteral("\t"),
         {QStringLiteral("-"), QStringLiteral("Лес у реки"), QStringLiteral("-")}},
        {"ticked: full cells as they are",
         1,
         QStringLiteral("Лес"),
         QStringLiteral(" у реки "),
         QStringLiteral("1"),
         {QStringLiteral("Лес"), QStringLiteral(" у реки "), QStringLiteral("1")}},
        {"clear: empty cells blank",
         0,
         QString(),
         QStringLiteral("Лес у реки"),
         QString(),
         {QString(), QStringLiteral("Лес у реки"), QString()}},
        {"clear: a cell of spaces is blank",
         0,
         QStringLiteral("  "),
         QStringLiteral("Лес у реки"),
         QString(),
         {QString(), QStringLiteral("Лес у реки"), QString()}},
    };
    // The section is added only when instance 1 is absent, so the test works whether or not it
    // already exists.
    if (!document::Instances().Present(1, editor::НомерРаздела(QStringLiteral("Участки"))))
        form->ДобавитьРаздел(QStringLiteral("Участки"), true);
    // dynamic_cast yields null if the field is not a FlexGrid; the ASSERT stops before it is used.
    auto* grid = dynamic_cast<platform::FlexGrid*>(Field("ЗУПриродОб"));
    ASSERT_NE(grid, nullptr);
    // Rows 1 and 2 are written below, so at least three rows are needed.
    if (grid->Rows() < 3) {
        ASSERT_TRUE(grid->SetRows(3));
    }
    // Four columns are the three written ones plus column 0, which the caption count below shows
    // is not printed.
    ASSERT_EQ(grid->Cols(), 4);
    for (const Case& c : cases) {
        // The grid is shared by all cases; each case rewrites all three cells of row 1, so nothing
        // carries over from the previous case.
        Field("МППечататьПрочерки")->SetValue(c.dashes);
        grid->SetTextMatrix(1, 1, c.first);
        grid->SetTextMatrix(1, 2, c.second);
        grid->SetTextMatrix(1, 3, c.third);
        // Row 2 holds only a space in every case, so the single printed row checked below shows
        // that such a row is dropped.
        grid->SetTextMatrix(2, 1, QStringLiteral(" ")); // a row of nothing but spaces is not printed
        const platform::PrintPage page = PageOf("Участки");
        const platform::PrintItem* table = nullptr;
        for (const platform::PrintItem& item : page.Items)
            if (item.IsTable) table = &item;
        ASSERT_NE(table, nullptr) << c.what;
        EXPECT_EQ(table->Captions.size(), 3) << c.what; // neither the row numbers nor the captions are dashed
        EXPECT_EQ(table->Captions.value(0), QStringLiteral("! Вид объекта")) << c.what;
        ASSERT_EQ(table->Rows.size(), 1u) << c.what;
        EXPECT_EQ(table->Rows[0], c.printed) << c.what;
    }
}

TEST_F(PrintedPage, ADashedCellIsOnThePaper) {
    if (!document::Instances().Present(1, editor::НомерРаздела(QStringLiteral("Участки"))))
        form->ДобавитьРаздел(QStringLiteral("Участки"), true);
    auto* grid = dynamic_cast<platform::FlexGrid*>(Field("ЗУПриродОб"));
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(1, 2, QStringLiteral("Лес у реки"));
    // Only cell 2 of row 1 is filled here, so the two other cells are expected as two lines of "-"
    // when ticked and none when cleared; this counts on each dash standing on a line of its own in
    // the PDF text.
    for (int dashes : {1, 0}) {
        Field("МППечататьПрочерки")->SetValue(dashes);
        const QStringList lines = PrintTab(QStringLiteral("Участки")).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.count(QStringLiteral("-")), dashes ? 2 : 0) << lines.join(QLatin1Char('\n')).toStdString();
    }
}

// In the editor a table hides its own caption, the separator over it shows the same words: the page says them once.
TEST_F(PrintedPage, ATableUnderAHeadingOfItsCaptionDoesNotRepeatIt) {
    if (!document::Instances().Present(1, editor::НомерРаздела(QStringLiteral("Участки"))))
        form->ДобавитьРаздел(QStringLiteral("Участки"), true);
    Field("ЗУНомер")->SetText(QStringLiteral("50:01:0000000:1"));
    auto* grid = dynamic_cast<platform::FlexGrid*>(Field("ЗУПриродОб"));
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(1, 2, QStringLiteral("Лес у реки"));
    // The table's label is empty under the heading that carries its caption, so its line is just
    // "[1]"; the PDF check then finds the caption once on paper too.
    EXPECT_EQ(Lines(PageOf("Участки")), (QStringList{QStringLiteral("! Кадастровый номер: 50:01:0000000:1"),
                                                     QStringLiteral("# ! Природные объекты"), QStringLiteral("[1]")}));
    EXPECT_EQ(PrintTab(QStringLiteral("Участки")).count(QStringLiteral("Природные объекты")), 1);
}

} // namespace
