// Where printed section files go and under which names: the folder the "Настройки" section names, the
// numbered copies kept at each new print, the file the print dialog proposes, and the join that finds them.
#include "dialogs/frm_join_dial.h"
#include "dialogs/frm_ur_dial.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "document/print_commands.h"
#include "platform/app.h"
#include "platform/printer.h"
#include "startup/paths.h"
#include "print_fixture.h"
#include "support/form1_fixture.h"
#include "support/permissions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class PrintedFiles : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        base = QFileInfo(form->TextFile.Text().trimmed()).fileName();
        docs = platform::AppFolder() + QStringLiteral("/Документы ЗЛТ");
        // The user takes the file the print dialog proposes.
        platform::SetPrintTargetChooser([this](platform::PrintTarget& t) {
            // Each print adds to this list, so comparing the whole list checks both the names and
            // how many prints asked for one.
            proposed << t.OutputFile;
            return true;
        });
    }
    // Prints the instance on the tab through the toolbar's print button, answering Yes.
    void PrintTab(const QString& caption) {
        // Selects the tab, expects the "print current section" question and answers Yes.
        // VerifyAllAnswered fails the test if that question never came.
        SelectTab(caption);
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Печатать текущий раздел?"));
        form->RunButtonCommand(QStringLiteral("Print"));
        prompts->VerifyAllAnswered();
    }
    // Prints every "Физлицо" instance through the print selection window.
    void PrintPersons() {
        // Stands in for the print selection window. It calls Отметить_Click(0), ticks every box
        // whose caption starts with Физлицо, and presses OK.
        dialogs::SetModalShower([](platform::Form& window) {
            auto& w = dynamic_cast<dialogs::frmUrDial&>(window);
            w.Отметить_Click(0);
            for (int k = 0; k < w.BoxCount(); ++k)
                if (w.Ch1.at(k)->Caption().startsWith(QStringLiteral("Физлицо"))) w.Ch1.at(k)->SetValue(1);
            w.OKButton_Click();
        });
        form->RunMenuCommand(QStringLiteral("Print"));
        // Cleared so that this handler does not answer a later modal window.
        dialogs::SetModalShower(nullptr);
    }
    QString In(const QString& folder, const QString& rest) const {
        // The expected path is the folder, the base name, a space and the rest. For example, base
        // "Реестр 1" and rest "Титульный.pdf" give "<folder>/Реестр 1 Титульный.pdf".
        return folder + QLatin1Char('/') + base + QLatin1Char(' ') + rest;
    }
    QStringList PdfFiles(const QString& folder) const {
        // Sorted by name so that listings and counts are stable.
        return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    QString base, docs;
    QStringList proposed;
};

// One row of the folder table: three Настройки field values and the folder the printed file must
// land in.
struct FolderCase {
    const char* name;
    QString documentsPath; // "МППутьДокументы"
    bool onePath;          // "МПВсеФайлыОдинПуть"
    QString planPath;      // "МППутьПлана"
    QString expected;      // the folder the file goes to
};

TEST_F(PrintedFiles, GoToTheFolderTheSettingsName) {
    const QString app = platform::AppFolder();
    const QString own = app + QStringLiteral("/Мои печатные формы/2024");
    const QString plan = app + QStringLiteral("/Папка плана");
    const std::vector<FolderCase> cases = {
        {"an empty path: the documents folder", QString(), false, QString(), docs},
        {"a folder of its own, made when missing", own, false, QString(), own},
        {"a relative folder lies in the program folder", QStringLiteral("Печать"), false, QString(),
         app + QStringLiteral("/Печать")},
        {"one folder for all files: the folder it names", own, true, plan, plan},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three fields are set in every round, so a case never inherits the previous case's
        // switch or paths.
        Field("МПВсеФайлыОдинПуть")->SetValue(c.onePath ? 1 : 0);
        // The plan folder is made beforehand; when the one-path switch is on, it wins over the
        // documents path.
        if (c.onePath) QDir().mkpath(c.planPath);
        Field("МППутьПлана")->SetText(c.planPath);
        Field("МППутьДокументы")->SetText(c.documentsPath);
        proposed.clear();
        PrintTab(QStringLiteral("Титульный"));
        const QString file = In(c.expected, QStringLiteral("Титульный.pdf"));
        EXPECT_EQ(proposed, QStringList{file});
        // The file was really written, with one page.
        EXPECT_EQ(platform::PdfPageCount(file), 1);
        // In every case, nothing is printed into the Реестры ЗЛТ folder.
        EXPECT_TRUE(PdfFiles(app + QStringLiteral("/Реестры ЗЛТ")).isEmpty());
    }
}

// The name box shows a document's file with its extension when the usual name would lead to another file;
// the printed files are named after the document all the same.
TEST_F(PrintedFiles, AreNamedAfterTheDocumentWithoutItsExtension) {
    // The one-path switch is off, and the documents path is left as a new document has it, so the
    // file is expected in docs.
    Field("МПВсеФайлыОдинПуть")->SetValue(0);
    // Only the last extension is removed, whatever its case: Верхний.QDX gives Верхний, and
    // Двойное.qdx.qdx keeps Двойное.qdx. A bare name with no folder is used as it stands.
    const std::vector<std::pair<QString, QString>> cases = {
        {HomePath() + QStringLiteral("/Прочие/Верхний.QDX"), QStringLiteral("Верхний")},
        {HomePath() + QStringLiteral("/Прочие/Двойное.qdx.qdx"), QStringLiteral("Двойное.qdx")},
        {QStringLiteral("Реестр 7"), QStringLiteral("Реестр 7")},
    };
    for (const auto& [name, printedBase] : cases) {
        SCOPED_TRACE(name.toStdString());
        form->TextFile.SetText(name);
        proposed.clear();
        PrintTab(QStringLiteral("Титульный"));
        // The folder of the name box plays no part here; every case lands in docs.
        EXPECT_EQ(proposed, QStringList{docs + QLatin1Char('/') + printedBase + QStringLiteral(" Титульный.pdf")});
    }
}

TEST_F(PrintedFiles, APrintToAPrinterOrACancelledPrintMakesNoFolder) {
    // A deep path under a folder that does not exist. The check is that not even its top level
    // gets created.
    const QString top = platform::AppFolder() + QStringLiteral("/Нет");
    Field("МППутьДокументы")->SetText(top + QStringLiteral("/такой/папки"));
    struct Case {
        const char* name;
        platform::PrintTargetChooser chooser;
        QString status; // empty: whatever the printer gives
    };
    const std::vector<Case> cases = {
        {"Отмена in the print dialog", [](platform::PrintTarget&) { return false; },
         QStringLiteral("Печать отменена.")},
        {"a printer",
         [](platform::PrintTarget& t) {
             t.OutputFile.clear();
             t.PrinterName = QStringLiteral("Принтер");
             return true;
         },
         QString()},
    };
    // Whether a printer is there or not is this machine's business.
    prompts->SetMsgBoxFallback(platform::vbOK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetPrintTargetChooser(c.chooser);
        PrintTab(QStringLiteral("Титульный"));
        // Neither a cancel nor a print to a printer writes a file, so the missing folder must stay
        // missing.
        EXPECT_FALSE(QFileInfo::exists(top));
        // The printer case has no fixed status text.
        if (!c.status.isEmpty()) {
            EXPECT_EQ(form->SB1.Panels(1)->Text(), c.status);
        }
    }
}

TEST_F(PrintedFiles, AFolderThatCannotBeMadeIsToldInTheStatusBarAndNothingIsWritten) {
    const QString locked = platform::AppFolder() + QStringLiteral("/Закрытая");
    const QString folder = locked + QStringLiteral("/Печать");
    ASSERT_TRUE(QDir().mkpath(locked));
    Field("МППутьДокументы")->SetText(folder);
    {
        // PermissionsApply limits the change to this block. Inside it, the locked folder can only
        // be read and entered, and the test first confirms it really refuses new files.
        testsupport::PermissionsApply permissions;
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(testsupport::FolderRefusesNewFiles(locked));
        PrintTab(QStringLiteral("Титульный"));
    }
    // Restores write permission so the folder can be inspected and cleaned up.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The file was still proposed; the failure comes afterwards, when the folder cannot be made.
    EXPECT_EQ(proposed, QStringList{In(folder, QStringLiteral("Титульный.pdf"))});
    EXPECT_EQ(form->SB1.Panels(1)->Text(),
              QStringLiteral("Печать не выполнена: не удалось создать папку \"") + folder + QStringLiteral("\"."));
    // The failure left nothing behind in the locked folder, not even the Печать subfolder.
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PrintedFiles, APrintAgainKeepsTheEarlierFileAndWritesTheNextNumberedCopy) {
    // Keeping copies is on in a new document, so each new print must add a numbered copy instead
    // of overwriting.
    ASSERT_NE(Field("МПСохранятьКопии")->Value(), 0); // ticked in a new document
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    const QStringList places = {QStringLiteral("Тверь"), QStringLiteral("Псков"), QStringLiteral("Омск")};
    // Each print uses a different birthplace, so each file's text shows which print wrote it.
    for (const QString& place : places) {
        Field("ИДМестоРождения")->SetText(place);
        PrintTab(QStringLiteral("Физлицо"));
    }
    // The first print gets the plain name, and later prints get (1), then (2).
    const QStringList files = {In(docs, QStringLiteral("Физлицо.pdf")), In(docs, QStringLiteral("Физлицо (1).pdf")),
                               In(docs, QStringLiteral("Физлицо (2).pdf"))};
    EXPECT_EQ(proposed, files);
    ASSERT_EQ(PdfFiles(docs).size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PdfText(files[i]).contains(places[i])) << files[i].toStdString();

    // The join offers the newest copy.
    dialogs::frmJoinDial w;
    w.sdir = docs;
    w.sfl = base;
    // PrintedFileName gives the plain name for instance 1 of Физлицо. LatestNumberedCopy replaces
    // it with the highest numbered copy on disk, (2) here.
    QString newest = w.PrintedFileName(editor::НомерРаздела(QStringLiteral("Физлицо")), 1);
    ASSERT_TRUE(startup::LatestNumberedCopy(newest));
    EXPECT_EQ(newest, files[2]);
}

TEST_F(PrintedFiles, WithoutKeptCopiesAPrintAgainOverwritesTheNewestFile) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    Field("ИДМестоРождения")->SetText(QStringLiteral("Тверь"));
    PrintTab(QStringLiteral("Физлицо"));
    // With copies kept, two prints give the plain file and copy (1).
    PrintTab(QStringLiteral("Физлицо"));
    // With copies off, the third print reuses the newest name, (1). That copy is overwritten with
    // Псков, the plain file keeps Тверь, and there are still two files.
    Field("МПСохранятьКопии")->SetValue(0);
    Field("ИДМестоРождения")->SetText(QStringLiteral("Псков"));
    PrintTab(QStringLiteral("Физлицо"));
    const QString plain = In(docs, QStringLiteral("Физлицо.pdf"));
    const QString copy = In(docs, QStringLiteral("Физлицо (1).pdf"));
    EXPECT_EQ(proposed, (QStringList{plain, copy, copy}));
    EXPECT_EQ(PdfFiles(docs).size(), 2);
    EXPECT_TRUE(PdfText(plain).contains(QStringLiteral("Тверь")));
    EXPECT_TRUE(PdfText(copy).contains(QStringLiteral("Псков")));
}

TEST_F(PrintedFiles, SeveralInstancesProposeTheFirstFileWrittenAndTheJoinStartsInTheirFolder) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    Field("ИДМестоРождения", 1)->SetText(QStringLiteral("Тверь"));
    Field("ИДМестоРождения", 2)->SetText(QStringLiteral("Псков"));
    // A document joined earlier under the document's name: the print neither proposes nor touches it.
    ASSERT_TRUE(QDir().mkpath(docs));
    // A file named with just the base and .pdf, as a join writes. The prints must leave it byte
    // for byte as it was.
    const QString joinedBefore = docs + QLatin1Char('/') + base + QStringLiteral(".pdf");
    {
        QFile f(joinedBefore);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("joined before");
    }
    // Each round prints both instances. The dialog is asked only once per round, for the first
    // instance's file, so two names are recorded.
    PrintPersons();
    PrintPersons();
    EXPECT_EQ(proposed,
              (QStringList{In(docs, QStringLiteral("Физлицо.pdf")), In(docs, QStringLiteral("Физлицо (1).pdf"))}));
    const QString first = In(docs, QStringLiteral("Физлицо (1).pdf"));
    // The second instance's number comes before the copy number: "Физлицо 2 (1).pdf".
    const QString second = In(docs, QStringLiteral("Физлицо 2 (1).pdf"));
    // Five PDFs: the earlier joined file plus two files for each of the two rounds.
    EXPECT_EQ(PdfFiles(docs).size(), 5);
    EXPECT_TRUE(PdfText(first).contains(QStringLiteral("Тверь")));
    EXPECT_TRUE(PdfText(second).contains(QStringLiteral("Псков")));
    QFile f(joinedBefore);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("joined before"));

    // The join's folder picker starts there, and offers the newest copies.
    prompts->ExpectFolder(docs);
    QStringList offered;
    dialogs::SetModalShower([&](platform::Form& window) {
        auto& w = dynamic_cast<dialogs::frmJoinDial&>(window);
        for (int k = 0; k < w.BoxCount(); ++k) offered << w.Ch1.at(k)->Caption();
        w.OKButton_Click();
    });
    const QString joined = docs + QStringLiteral("/Все разделы.pdf");
    prompts->ExpectSaveFile(joined);
    form->Routines.JoinDocuments(false);
    prompts->VerifyAllAnswered();
    // Only the newest copy of each instance is offered, by bare file name, and the joined file has
    // one page from each.
    EXPECT_EQ(offered, (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName()}));
    EXPECT_EQ(platform::PdfPageCount(joined), 2);
    // Every folder question shown during the test started in docs.
    for (const testsupport::ShownQuestion& q : prompts->Shown()) {
        if (q.kind == testsupport::QuestionKind::Folder) {
            EXPECT_EQ(q.initialFolder, docs);
        }
    }
}

TEST_F(PrintedFiles, ANameChangedInThePrintDialogTakesEveryPage) {
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    Field("ИДМестоРождения", 1)->SetText(QStringLiteral("Тверь"));
    Field("ИДМестоРождения", 2)->SetText(QStringLiteral("Псков"));
    const QString chosen = platform::AppFolder() + QStringLiteral("/Заявители.pdf");
    // The user changes the name in the dialog, so every selected instance goes into that one file
    // instead of a file per instance.
    platform::SetPrintTargetChooser([&](platform::PrintTarget& t) {
        t.OutputFile = chosen;
        return true;
    });
    PrintPersons();
    EXPECT_EQ(platform::PdfPageCount(chosen), 2);
    const QString text = PdfText(chosen);
    // Pages follow instance order, Тверь before Псков. The next check makes sure Тверь was found
    // at all, since a missing text gives -1.
    EXPECT_LT(text.indexOf(QStringLiteral("Тверь")), text.indexOf(QStringLiteral("Псков")));
    EXPECT_GE(text.indexOf(QStringLiteral("Тверь")), 0);
    // The chosen file is the only PDF in the application folder, and docs got nothing.
    EXPECT_TRUE(PdfFiles(platform::AppFolder()).size() == 1 && PdfFiles(docs).isEmpty());
}

} // namespace
