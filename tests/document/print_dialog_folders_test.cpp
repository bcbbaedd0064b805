// Printing through the real print dialog into a folder of printed files that is not there yet: the dialog makes the
// folder's missing levels for the file it proposes, and a print that fails after it leaves none of them behind.
#include "document/instance_state.h"
#include "document/print_commands.h"
#include "platform/printer.h"
#include "print_fixture.h"
#include "support/print_dialog_driver.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

class PrintDialogFolders : public PrintFixture {
protected:
    void TearDown() override {
        platform::SimulatePrintIntoFileFailing(false);
        PrintFixture::TearDown();
    }
};

TEST_F(PrintDialogFolders, APrintThatFailsAfterTheDialogLeavesNoFolderTheDialogMade) {
    const QString outer = HomePath() + QStringLiteral("/Печать");
    const QString inner = outer + QStringLiteral("/2024");
    const struct {
        const char* what;
        bool outerThere;
    } cases[] = {{"both levels missing", false}, {"the outer level there", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(outer).removeRecursively();
        if (c.outerThere) {
            ASSERT_TRUE(QDir().mkpath(outer));
        }
        Field("МППутьДокументы")->SetText(inner);
        document::Instances().SetPrinted(1, 0, true);
        platform::SimulatePrintIntoFileFailing(true);
        QString proposed;
        testsupport::PrintDialogDriver driver([&](QPrintDialog& dialog) {
            // The dialog takes the file it proposes: its folder is there while the dialog is open.
            proposed = dialog.printer()->outputFileName();
            EXPECT_TRUE(QFileInfo(inner).isDir());
            testsupport::ChoosePdf(dialog);
            dialog.accept();
        });
        prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Печать не выполнена."));
        EXPECT_FALSE(document::PrintSections(*form, true));
        EXPECT_TRUE(driver.acted);
        EXPECT_FALSE(driver.closedByForce);
        EXPECT_TRUE(proposed.startsWith(inner + QLatin1Char('/'))) << proposed.toStdString();
        EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Печать не выполнена."));
        EXPECT_FALSE(QFileInfo::exists(inner));
        EXPECT_EQ(QFileInfo(outer).isDir(), c.outerThere);
    }
}

} // namespace
