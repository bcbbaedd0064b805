// The real print dialog, driven as a user drives it: the file it proposes may lie in a folder that does not
// exist yet; the dialog takes it, a print into it writes the file, and a dialog closed without a print into that
// folder leaves no folder behind.
#include "platform/printer.h"

#include "support/fresh_env.h"
#include "support/print_dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::Button;
using testsupport::ChoosePdf;
using testsupport::FileBox;
using testsupport::PrintDialogDriver;

namespace {

class PrintDialogTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        ASSERT_TRUE(root_.isValid());
        outer = root_.path() + QStringLiteral("/Документы ЗЛТ");
        inner = outer + QStringLiteral("/Печать");
        proposed = inner + QStringLiteral("/Реестр (1-1).pdf");
    }
    QStringList Entries() const {
        QStringList all;
        QDirIterator it(root_.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) all << QDir(root_.path()).relativeFilePath(it.next());
        all.sort();
        return all;
    }
    QTemporaryDir root_;
    QString outer, inner, proposed;
};

// Printed into a PDF file: the folders that hold the file are made and the file is written; the folders made for
// the dialog that do not hold it are gone.
TEST_F(PrintDialogTest, APdfIntoAFolderThatDidNotExistIsWritten) {
    enum class Close { PrintButton, Accept };
    const struct {
        const char* what;
        Close close;
        QString file;      // typed into the file box; "" keeps the file proposed
        QStringList after; // what the folder holds after the print
        QStringList made;  // the levels the dialog made that stay for the print
    } cases[] = {
        {"the file proposed, with the print button",
         Close::PrintButton,
         "",
         {"Документы ЗЛТ", "Документы ЗЛТ/Печать", "Документы ЗЛТ/Печать/Реестр (1-1).pdf"},
         {"Документы ЗЛТ", "Документы ЗЛТ/Печать"}},
        {"the file proposed, the dialog accepted",
         Close::Accept,
         "",
         {"Документы ЗЛТ", "Документы ЗЛТ/Печать", "Документы ЗЛТ/Печать/Реестр (1-1).pdf"},
         {"Документы ЗЛТ", "Документы ЗЛТ/Печать"}},
        {"a file in the outer folder made",
         Close::PrintButton,
         "Документы ЗЛТ/Свой.pdf",
         {"Документы ЗЛТ", "Документы ЗЛТ/Свой.pdf"},
         {"Документы ЗЛТ"}},
        {"a file in a folder that was there", Close::PrintButton, "Свой.pdf", {"Свой.pdf"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(outer).removeRecursively();
        for (const QString& entry : Entries()) QFile::remove(root_.path() + QLatin1Char('/') + entry);
        ASSERT_FALSE(QFileInfo::exists(outer));
        const QString typed = c.file.isEmpty() ? QString() : root_.path() + QLatin1Char('/') + c.file;
        PrintDialogDriver driver([&](QPrintDialog& dialog) {
            ChoosePdf(dialog);
            QLineEdit* file = FileBox(dialog, proposed);
            ASSERT_NE(file, nullptr);
            EXPECT_TRUE(file->isEnabled());
            if (!typed.isEmpty()) file->setText(typed);
            if (c.close == Close::Accept) {
                dialog.accept();
            } else {
                QAbstractButton* print = Button(dialog, QDialogButtonBox::Ok);
                ASSERT_NE(print, nullptr);
                print->click();
            }
        });
        PrintTarget target;
        target.OutputFile = proposed;
        const bool chosen = ChoosePrintTarget(target);
        EXPECT_TRUE(driver.acted);
        EXPECT_FALSE(driver.closedByForce);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(target.OutputFile, typed.isEmpty() ? proposed : typed);
        QStringList made;
        for (const QString& level : target.MadeFolders) made << QDir(root_.path()).relativeFilePath(level);
        EXPECT_EQ(made, c.made);
        QString error;
        EXPECT_TRUE(PrintPages({PrintPage{QStringLiteral("Раздел"), {}}}, target, QStringLiteral("Реестр"), &error))
            << error.toStdString();
        EXPECT_GT(QFileInfo(target.OutputFile).size(), 0);
        EXPECT_EQ(Entries(), c.after);
    }
}

// Closed without a print, by Отмена or otherwise: no folder is left behind, and a folder that was there stays.
TEST_F(PrintDialogTest, ACancelledDialogLeavesNoFolder) {
    ASSERT_TRUE(QDir().mkpath(root_.path() + QStringLiteral("/Было")));
    for (bool button : {true, false}) {
        SCOPED_TRACE(button ? "Отмена" : "closed");
        PrintDialogDriver driver([&](QPrintDialog& dialog) {
            ChoosePdf(dialog);
            if (!button) {
                dialog.reject();
                return;
            }
            QAbstractButton* cancel = Button(dialog, QDialogButtonBox::Cancel);
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        });
        PrintTarget target;
        target.OutputFile = proposed;
        EXPECT_FALSE(ChoosePrintTarget(target));
        EXPECT_TRUE(driver.acted);
        EXPECT_FALSE(driver.closedByForce);
        EXPECT_EQ(Entries(), QStringList{"Было"});
    }
}

} // namespace
