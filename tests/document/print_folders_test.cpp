// Where printing and joining start: the print dialog proposes a PDF file in the document's folder, and
// the join's folder picker opens there; a new document, not yet saved, uses the program's documents
// folder.
#include "document/print_commands.h"
#include "document/instance_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/printer.h"
#include "startup/program_names.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Opens a new document and replaces the print dialog with a chooser. The chooser records the
// output file it is offered and then cancels, so no print is made.
class PrintFolders : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
        form->bezvopr = -1;
        // Returning false acts like Отмена, so PrintSections reports failure and the tests check
        // only the proposed name.
        platform::SetPrintTargetChooser([this](platform::PrintTarget& t) {
            proposed = t.OutputFile;
            return false;
        });
    }
    void TearDown() override {
        platform::SetPrintTargetChooser(nullptr);
        EditorTest::TearDown();
    }
    // The application folder joined with the documents folder name from startup::Names; a new
    // document prints here.
    QString DocumentsFolder() const {
        return platform::AppFolder() + QLatin1Char('/') + startup::Names().DocumentsFolder;
    }
    // A document in a folder of its own, opened in the window.
    QString OpenIn(const QString& folder) {
        // Every missing level is made first, because QFile::open does not create folders.
        QDir().mkpath(folder);
        QString path = folder + QStringLiteral("/Участки леса.qdx");
        QFile file(path);
        // An empty result tells the caller that the file could not be written; the tests assert on
        // this.
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(platform::EncodeText(QStringLiteral("\"Раздел\",\"Физлицо\",\"1\",\"1\"\r\n"),
                                        platform::TextEncoding::Ansi));
        file.close();
        form->Открыть(path, false);
        return path;
    }
    QString proposed;
};

TEST_F(PrintFolders, ANewDocumentPrintsIntoTheProgramsDocumentsFolder) {
    document::Instances().SetPrinted(1, 0, true);
    // Returns false because the chooser cancels, but proposed still shows where the print would
    // have gone.
    EXPECT_FALSE(document::PrintSections(*form, true));
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), DocumentsFolder());
    EXPECT_TRUE(proposed.endsWith(QStringLiteral(".pdf")));
}

TEST_F(PrintFolders, ASavedDocumentPrintsAndJoinsInItsOwnFolder) {
    const QString folder = HomePath() + QStringLiteral("/Дела/2026");
    // The document lives in a nested folder under the home path, so the checks can tell it apart
    // from the documents folder.
    ASSERT_FALSE(OpenIn(folder).isEmpty());
    ASSERT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Файл успешно открыт."));
    document::Instances().SetPrinted(1, 0, true);
    document::PrintSections(*form, true);
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), folder);

    // The folder picker is cancelled, which ends the join; only the folder it opened in matters
    // here.
    prompts->ExpectFolder(std::nullopt);
    document::JoinDocuments(*form, false);
    ASSERT_FALSE(prompts->Shown().empty());
    // The last question shown was the join's folder picker, and it started in the document's own
    // folder.
    EXPECT_EQ(prompts->Shown().back().initialFolder, folder);
}

TEST_F(PrintFolders, ThePrintDialogProposesTheFile) {
    const QString file = DocumentsFolder() + QStringLiteral("/Реестр 1.pdf");
    QPrinter printer;
    // MakePrintDialog is given the file to propose.
    std::unique_ptr<QPrintDialog> dialog = platform::MakePrintDialog(printer, {file, {}});
    bool shown = false;
    // The test looks for the file name in any line edit of the dialog, so it depends on the dialog
    // showing the name in one.
    for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>(QString()))
        shown = shown || edit->text() == file;
    EXPECT_TRUE(shown);
}

} // namespace
