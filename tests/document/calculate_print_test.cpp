// The calculate command by key, and printing of section instances to a PDF file.
#include "dialogs/frm_join_dial.h"
#include "dialogs/frm_ur_dial.h"
#include "dialogs/small_dialogs.h"
#include "document/calculate.h"
#include "document/instance_state.h"
#include "document/print_commands.h"
#include "editor/edit_commands.h"
#include "platform/app.h"
#include "platform/printer.h"
#include "print_fixture.h"
#include "startup/program_names.h"
#include "support/form1_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

class CalculatePrint : public PrintFixture {};

// Focus goes to the tab strip TS1 rather than to a field, so the calculate command has no field to
// work on; the expected box is queued before the command runs so that the prompts can answer it.
TEST_F(CalculatePrint, WithoutAFieldTheCommandAsksForOne) {
    form->TS1.RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Сначала выберите показатель для расчета."));
    form->RunButtonCommand(QStringLiteral("Calculate"));
    // Panel 1 of the status bar is where every calculation reports how it ended; the later tests
    // read the same panel.
    EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Расчет не выполнен."));
}

TEST_F(CalculatePrint, KladrPathTakesTheFirstExistingCandidateOrSaysNoneWasFound) {
    SelectTab(QStringLiteral("Настройки"));
    platform::Control* path = Field("ПутьККладр");
    ASSERT_NE(path, nullptr);
    path->SetText(QStringLiteral("old"));
    path->RaiseGotFocus();
    // Removes any "kladr" entry in the program folder so that the program folder cannot hold a
    // candidate of that name.
    QFile::remove(platform::AppFolder() + QStringLiteral("/kladr"));
    // Only a "kladr.mdb" in the program folder: not a candidate.
    QFile(platform::AppFolder() + QStringLiteral("/kladr.mdb")).open(QIODevice::WriteOnly);
    // ProgramFiles is emptied before the candidate list is taken, so the list reflects the
    // variable as empty.
    qputenv("ProgramFiles", QByteArray());
    const QStringList candidates = document::KladrCalculationCandidates();
    bool anyExists = false;
    for (const QString& c : candidates) anyExists = anyExists || QFile::exists(c);
    // The "not found" branch can only be checked when no candidate exists on this machine;
    // otherwise it is skipped and only the found case runs. When nothing is found, the path box
    // keeps "old".
    if (!anyExists) {
        prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Адресный классификатор (КЛАДР) не найден."));
        form->RunButtonCommand(QStringLiteral("Calculate"));
        EXPECT_EQ(path->Text(), QStringLiteral("old"));
    }
    // Creating the last candidate makes sure at least one exists; when none before it exists, it
    // is the first existing one, and the command writes it into the path box.
    const QString store = candidates.last();
    QFile(store).open(QIODevice::WriteOnly);
    // NoSave is cleared first so that the check after the command shows it was the calculation
    // that set it.
    editor::Flags().NoSave = false;
    form->RunButtonCommand(QStringLiteral("Calculate"));
    EXPECT_EQ(path->Text(), store);
    EXPECT_TRUE(editor::Flags().NoSave);
}

TEST_F(CalculatePrint, ZipRuleTakesExistingImageFilesOnceAndListsTheMissing) {
    // Image names are looked up under the "Растры" folder of the program folder, and only a.tif is
    // created there.
    QDir(platform::AppFolder()).mkpath(QStringLiteral("Растры"));
    const QString a = platform::AppFolder() + QStringLiteral("/Растры/a.tif");
    QFile(a).open(QIODevice::WriteOnly);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    auto* images = dynamic_cast<platform::FlexGrid*>(Field("ИДДокументИзоТ"));
    // One cell holds two names joined by "|". a.tif exists and missing.tif does not, so one
    // becomes a row and the other is reported.
    images->SetTextMatrix(1, 1, QStringLiteral("a.tif|missing.tif"));
    auto* zip = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
    ASSERT_NE(zip, nullptr);
    SelectTab(QStringLiteral("Титульный"));
    zip->RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("missing.tif"));
    form->RunButtonCommand(QStringLiteral("Calculate"));
    // Two rows means the header row plus one row for a.tif. That row holds the full path in column
    // 1 and the number "1" in column 0.
    EXPECT_EQ(zip->Rows(), 2);
    EXPECT_EQ(zip->TextMatrix(1, 1), a);
    EXPECT_EQ(zip->TextMatrix(1, 0), QStringLiteral("1"));
    // Again with No: nothing new.
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("не пуста"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("missing.tif"));
    form->RunButtonCommand(QStringLiteral("Calculate"));
    EXPECT_EQ(zip->Rows(), 2);
}

// An image named with a relative folder lies beside the document's file, as the archive reads it, also when the name
// box shows the document by its bare name: it is taken as it is named.
TEST_F(CalculatePrint, ZipRuleFindsAnImageNamedRelativeBesideTheDocument) {
    // The image lies in an "Images" folder inside the registers folder of the program folder,
    // while the name box below holds only the bare name "Отчет".
    const QString registers = platform::AppFolder() + QLatin1Char('/') + startup::Names().RegistersFolder;
    ASSERT_TRUE(QDir(registers).mkpath(QStringLiteral("Images")));
    QFile(registers + QStringLiteral("/Images/scan.tif")).open(QIODevice::WriteOnly);
    form->TextFile.SetText(QStringLiteral("Отчет"));
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    auto* images = dynamic_cast<platform::FlexGrid*>(Field("ИДДокументИзоТ"));
    images->SetTextMatrix(1, 1, QStringLiteral("Images/scan.tif"));
    auto* zip = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
    ASSERT_NE(zip, nullptr);
    SelectTab(QStringLiteral("Титульный"));
    zip->RaiseGotFocus();
    form->RunButtonCommand(QStringLiteral("Calculate"));
    // No prompt at all means scan.tif was found. The streamed first prompt is evaluated only when
    // the check fails, so the empty list is never indexed on success.
    EXPECT_TRUE(prompts->Shown().empty()) << prompts->Shown()[0].prompt.toStdString();
    EXPECT_EQ(zip->Rows(), 2);
    // The row keeps the relative name as written, unlike the bare name in the test above, which
    // became a full path.
    EXPECT_EQ(zip->TextMatrix(1, 1), QStringLiteral("Images/scan.tif"));
}

// The status tells how each calculation ended, whatever the command before left there: a calculation done
// says "Готово.", one without a field or without a rule "Расчет не выполнен.".
TEST_F(CalculatePrint, TheStatusTellsHowTheCalculationEnded) {
    form->TS1.RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Сначала выберите показатель для расчета."));
    form->RunButtonCommand(QStringLiteral("Calculate"));
    EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Расчет не выполнен."));

    auto* zip = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
    ASSERT_NE(zip, nullptr);
    SelectTab(QStringLiteral("Титульный"));
    zip->RaiseGotFocus();
    form->RunButtonCommand(QStringLiteral("Calculate"));
    // The one prompt counted is the box from the first step, so a finished calculation shows none
    // of its own, and the status turns from the earlier failure to "Готово.".
    EXPECT_TRUE(prompts->Shown().size() == 1u);
    EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Готово."));

    // ИДМестоРождения has no calculation rule, so after a success the status goes back to the
    // failure text.
    Field("ИДМестоРождения")->RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен."));
    form->RunButtonCommand(QStringLiteral("Calculate"));
    EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Расчет не выполнен."));
}

TEST_F(CalculatePrint, AFieldWithoutARuleIsRefused) {
    platform::Control* box = Field("ИДМестоРождения");
    box->RaiseGotFocus();
    // NoSave is cleared so that the check shows a refused calculation leaves it untouched, unlike
    // the found path in the КЛАДР test.
    editor::Flags().NoSave = false;
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен."));
    form->RunButtonCommand(QStringLiteral("Calculate"));
    EXPECT_FALSE(editor::Flags().NoSave);
}

TEST_F(CalculatePrint, OfficeRoutines) {
    // Backslashes in an input that is already a file URL become forward slashes, and the space is
    // left as it is.
    EXPECT_EQ(document::ConvertToUrl(QStringLiteral("file:///C:\\a b")), QStringLiteral("file:///C:/a b"));
    // The space, "#" and "%" are encoded, so QUrl reads back exactly the original local path.
    const QString url = document::ConvertToUrl(QStringLiteral("/home/u/Мой #1 100%.pdf"));
    EXPECT_TRUE(url.startsWith(QStringLiteral("file:///home/u/")));
    EXPECT_FALSE(url.contains(QLatin1Char(' ')));
    EXPECT_FALSE(url.contains(QStringLiteral("#1")));
    EXPECT_EQ(QUrl(url).toLocalFile(), QStringLiteral("/home/u/Мой #1 100%.pdf"));
    EXPECT_EQ(document::GetFileNameWithoutExtension(QStringLiteral("a.b.c")), QStringLiteral("a.b"));
    // A trailing dot with nothing after it is not taken as an extension, while "a.b.c" loses only
    // its last part.
    EXPECT_EQ(document::GetFileNameWithoutExtension(QStringLiteral("a.")), QStringLiteral("a."));
    // A name with no folder separator gives an empty string rather than the name itself.
    EXPECT_EQ(document::GetFileNameFromPath(QStringLiteral("name.doc")), QString());
    EXPECT_EQ(document::GetFileNameFromPath(QStringLiteral("C:\\x\\name.doc")), QStringLiteral("name.doc"));
}

TEST_F(CalculatePrint, PrintSelectionPrintsTheTickedInstancesToPdfAndCurrentPrintRestoresTheFlags) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    // Field(key, n) addresses instance n; each instance gets its own town so the PDF text shows
    // which instances were printed.
    Field("ИДМестоРождения", 1)->SetText(QStringLiteral("Тверь"));
    Field("ИДМестоРождения", 2)->SetText(QStringLiteral("Псков"));
    const QString pdf = platform::AppFolder() + QStringLiteral("/out.pdf");
    // This replaces the print dialog: the chooser sends output to out.pdf and returns true to go
    // ahead.
    platform::SetPrintTargetChooser([&](platform::PrintTarget& t) {
        t.OutputFile = pdf;
        return true;
    });
    // The selection dialog is driven in code. It calls Отметить_Click(0), ticks every box whose
    // caption starts with "Физлицо", and confirms with OK.
    dialogs::SetModalShower([](platform::Form& window) {
        auto& w = dynamic_cast<dialogs::frmUrDial&>(window);
        w.Отметить_Click(0);
        for (int k = 0; k < w.BoxCount(); ++k)
            if (w.Ch1.at(k)->Caption().startsWith(QStringLiteral("Физлицо"))) w.Ch1.at(k)->SetValue(1);
        w.OKButton_Click();
    });
    // The menu command goes through the selection dialog, whereas the button command at the end
    // asks only about the current section.
    form->RunMenuCommand(QStringLiteral("Print"));
    // A file named by the user takes the page of each ticked instance.
    EXPECT_EQ(platform::PdfPageCount(pdf), 2);
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Тверь")));
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Псков")));

    // The current instance alone; the earlier marks come back.
    const auto before = document::Instances().PrintFlags;
    SelectTab(QStringLiteral("Физлицо (2)"));
    // The earlier file is removed so the page count below comes from the new print alone.
    QFile::remove(pdf);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Печатать текущий раздел?"));
    form->RunButtonCommand(QStringLiteral("Print"));
    EXPECT_EQ(platform::PdfPageCount(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Псков")));
    EXPECT_EQ(document::Instances().PrintFlags, before);
}

// The natural objects' table is printed under the caption of what it holds, not under the program's name.
TEST_F(CalculatePrint, TheNaturalObjectsTableIsPrintedUnderItsCaption) {
    // The "Участки" instance is added only if it is absent, so the grid exists with at least one
    // data row either way.
    if (!document::Instances().Present(1, editor::НомерРаздела(QStringLiteral("Участки"))))
        form->ДобавитьРаздел(QStringLiteral("Участки"), true);
    auto* grid = dynamic_cast<platform::FlexGrid*>(Field("ЗУПриродОб"));
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->Rows(), 2);
    grid->SetTextMatrix(1, 2, QStringLiteral("Лес у реки"));
    const QString pdf = platform::AppFolder() + QStringLiteral("/out.pdf");
    platform::SetPrintTargetChooser([&](platform::PrintTarget& t) {
        t.OutputFile = pdf;
        return true;
    });
    SelectTab(QStringLiteral("Участки"));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Печатать текущий раздел?"));
    form->RunButtonCommand(QStringLiteral("Print"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Лес у реки"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Природные объекты"))) << text.toStdString();
    // The printed text must hold both the cell value and the table's caption, and must not hold
    // the other name.
    EXPECT_FALSE(text.contains(QStringLiteral("Зелентарь"))) << text.toStdString();
}

TEST_F(CalculatePrint, TwoInstancesPrintedToPdfGoIntoOneFileEachWhereTheJoinFindsAndJoinsThem) {
    const QString folder = HomePath() + QStringLiteral("/Документы");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The document is named "Заявка" inside a "Документы" folder under the home path; the
    // expectations below show that the PDFs are not written there.
    form->TextFile.SetText(folder + QStringLiteral("/Заявка"));
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    Field("ИДМестоРождения", 1)->SetText(QStringLiteral("Тверь"));
    Field("ИДМестоРождения", 2)->SetText(QStringLiteral("Псков"));
    QStringList proposed;
    // The chooser keeps the proposed file and records it. Only one proposal is recorded for two
    // instances, because the second file, with " 2" added, is written without asking.
    platform::SetPrintTargetChooser([&](platform::PrintTarget& t) {
        proposed << t.OutputFile; // the user takes the proposed file
        return true;
    });
    dialogs::SetModalShower([](platform::Form& window) {
        auto& w = dynamic_cast<dialogs::frmUrDial&>(window);
        w.Отметить_Click(0);
        for (int k = 0; k < w.BoxCount(); ++k)
            if (w.Ch1.at(k)->Caption().startsWith(QStringLiteral("Физлицо"))) w.Ch1.at(k)->SetValue(1);
        w.OKButton_Click();
    });
    form->RunMenuCommand(QStringLiteral("Print"));
    // The printed files go to the documents folder under the document's name, not beside the document.
    const QString docs = platform::AppFolder() + QStringLiteral("/Документы ЗЛТ");
    const QString first = docs + QStringLiteral("/Заявка Физлицо.pdf");
    ASSERT_EQ(proposed, QStringList{first});
    ASSERT_EQ(platform::PdfPageCount(first), 1);
    ASSERT_EQ(platform::PdfPageCount(docs + QStringLiteral("/Заявка Физлицо 2.pdf")), 1);

    // One instance alone, again: its next copy is proposed and written.
    SelectTab(QStringLiteral("Физлицо (2)"));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Печатать текущий раздел?"));
    form->RunButtonCommand(QStringLiteral("Print"));
    // "Заявка Физлицо 2.pdf" already exists, so the new print of instance 2 is proposed with "
    // (1)" added.
    const QString second = docs + QStringLiteral("/Заявка Физлицо 2 (1).pdf");
    EXPECT_EQ(proposed.value(1), second);
    ASSERT_EQ(platform::PdfPageCount(second), 1);

    // The join starts in the printed files' folder, offers the newest file of each instance and joins them.
    prompts->ExpectFolder(docs);
    QStringList offered;
    dialogs::SetModalShower([&](platform::Form& window) {
        auto& w = dynamic_cast<dialogs::frmJoinDial&>(window);
        // The offered captions are collected in dialog order, and OK joins all of them.
        for (int k = 0; k < w.BoxCount(); ++k) offered << w.Ch1.at(k)->Caption();
        w.OKButton_Click();
    });
    const QString joined = docs + QStringLiteral("/Заявка все.pdf");
    prompts->ExpectSaveFile(joined);
    form->Routines.JoinDocuments(false);
    // Only the newest file of each instance is offered, so "Заявка Физлицо 2.pdf" gives way to its
    // " (1)" copy.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Заявка Физлицо.pdf"), QStringLiteral("Заявка Физлицо 2 (1).pdf")}));
    EXPECT_EQ(platform::PdfPageCount(joined), 2);
    // pdfinfo counts the pages as a check independent of PdfPageCount; it must be on the PATH for
    // this check to pass.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {joined});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    const QString text = PdfText(joined);
    // Тверь comes before Псков, so the pages keep the order in which they were offered. The next
    // check rules out Тверь being absent (-1), which would also satisfy this comparison.
    EXPECT_LT(text.indexOf(QStringLiteral("Тверь")), text.indexOf(QStringLiteral("Псков")));
    EXPECT_GE(text.indexOf(QStringLiteral("Тверь")), 0);
    for (const testsupport::ShownQuestion& q : prompts->Shown()) {
        if (q.kind == testsupport::QuestionKind::Folder) {
            EXPECT_EQ(q.initialFolder, docs);
        }
    }
}

TEST_F(CalculatePrint, APrinterThatFailsGivesAClearMessage) {
    // Marking instance 1 of section 0 gives PrintSections something to print.
    document::Instances().SetPrinted(1, 0, true);
    platform::SetPrintTargetChooser([](platform::PrintTarget& t) {
        // The folder does not exist, so the writing fails; the failure is reported as "Печать не
        // выполнена." and PrintSections returns false.
        t.OutputFile = QStringLiteral("/nonexistent-folder/x.pdf");
        return true;
    });
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Печать не выполнена."));
    EXPECT_FALSE(document::PrintSections(*form, true));
}

TEST_F(CalculatePrint, JoinedPdfHasThePagesOfBoth) {
    const QString a = platform::AppFolder() + QStringLiteral("/a.pdf");
    const QString b = platform::AppFolder() + QStringLiteral("/b.pdf");
    // Each page has the title "T" and no body. a.pdf gets two pages and b.pdf gets one, so the
    // joined file must have 3.
    platform::PrintPage page{QStringLiteral("T"), {}};
    QString error;
    ASSERT_TRUE(platform::PrintPages({page, page}, {a, {}}, QStringLiteral("a"), &error)) << error.toStdString();
    ASSERT_TRUE(platform::PrintPages({page}, {b, {}}, QStringLiteral("b"), &error));
    const QString out = platform::AppFolder() + QStringLiteral("/all.pdf");
    ASSERT_TRUE(platform::JoinPdfFiles({a, b}, out, &error)) << error.toStdString();
    EXPECT_EQ(platform::PdfPageCount(out), 3);
    // A file holding non-PDF bytes makes the join fail, and out.pdf still counts 3 pages
    // afterwards, so a failed join leaves the earlier output as it was.
    const QString bad = platform::AppFolder() + QStringLiteral("/bad.pdf");
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write("not a pdf");
    f.close();
    EXPECT_FALSE(platform::JoinPdfFiles({a, bad}, out, &error));
    EXPECT_EQ(platform::PdfPageCount(out), 3);
}

} // namespace
