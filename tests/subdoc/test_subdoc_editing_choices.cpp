// The choices of the second editor's list cells: files into the cell and new rows, a cancelled choice,
// pictures and a folder, and items that call for no chooser.
#include "subdoc/subdoc_editing_choices.h"

#include "controls/grid/flexgrid.h"
#include "settings/choosers.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The chooser's host window: it records the status text and reports no field text or key.
struct Window : settings::ChooserWindow {
    QString status;
    void ShowStatus(const QString& text) override { status = text; }
    QString FieldText(int) override { return {}; }
    QString FieldKey(int) override { return {}; }
};

// Each test starts with a 3 by 3 grid whose cell (1,2) holds "old.pdf", the text the chooser is
// told was there before.
class ListCellChoices : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        grid.SetCols(3);
        grid.SetRows(3);
        grid.SetTextMatrix(1, 2, QStringLiteral("old.pdf"));
    }
    // Creates an empty file so the chooser is handed paths that exist. A failure to open is not
    // checked.
    QString MakeFile(const QString& name) {
        const QString path = QDir::tempPath() + QStringLiteral("/zel_w22_") + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    // Chooses for cell (1,2), passing "old.pdf" as the text the cell held when it was entered.
    bool Choose(const QString& list, const QString& item) {
        return subdoc::ChooseInSubdocListCell(window, grid, 1, 2, list, item, QStringLiteral("old.pdf"), codeOf);
    }
    // Maps an item's text and its list to a classifier code. The file item has code "1" in both
    // lists and the folder item "2" only in dFXMLVibrat. Any other pair gives no code, and such an
    // item opens no chooser.
    subdoc::ClassifierCodeOf codeOf = [](const QString& text, const QString& list) -> QString {
        if (text == QStringLiteral("Выбрать файл…") && list == QStringLiteral("dVibrat")) return "1";
        if (text == QStringLiteral("Выбрать файл…") && list == QStringLiteral("dFXMLVibrat")) return "1";
        if (text == QStringLiteral("Выбрать папку…") && list == QStringLiteral("dFXMLVibrat")) return "2";
        return {};
    };
    Window window;
    platform::FlexGrid grid{"FG1"};
    testsupport::ScopedPrompter prompts;
};

// The choice is handled, so the result is true, but with no file picked the cell keeps its entered
// text and no row is added.
TEST_F(ListCellChoices, ACancelledFileChoiceLeavesTheCellAsItWasEntered) {
    prompts->ExpectOpenFile({});
    EXPECT_TRUE(Choose("dVibrat", "Выбрать файл…"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("old.pdf"));
    EXPECT_EQ(grid.Rows(), 3);
}

// The first file goes into the current cell. Each further file adds a row at the end, so 3 rows
// become 5, and row 2 stays empty. The No fallback answers any question shown on the way.
TEST_F(ListCellChoices, SeveralFilesGoIntoTheCellAndNewRowsAtTheEndOfTheGrid) {
    grid.SetTextMatrix(1, 2, QString());
    const QStringList files{MakeFile("a.pdf"), MakeFile("b.pdf"), MakeFile("c.pdf")};
    prompts->ExpectOpenFile(files);
    prompts->SetMsgBoxFallback(platform::vbNo);
    EXPECT_TRUE(subdoc::ChooseInSubdocListCell(window, grid, 1, 2, "dVibrat", "Выбрать файл…", QString(), codeOf));
    ASSERT_EQ(grid.Rows(), 5);
    EXPECT_TRUE(grid.TextMatrix(1, 2).endsWith("a.pdf"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QString()) << "the rows below the current one are not written";
    EXPECT_TRUE(grid.TextMatrix(3, 2).endsWith("b.pdf"));
    EXPECT_TRUE(grid.TextMatrix(4, 2).endsWith("c.pdf"));
}

// The folder item writes the chosen folder into the cell. The help item, and the file item in a
// list where codeOf gives no code, return false and leave the restored cell as it is.
TEST_F(ListCellChoices, AFolderItemChoosesAFolderAndOtherItemsChooseNothing) {
    const QString folder = QDir::tempPath();
    prompts->ExpectFolder(folder);
    prompts->SetMsgBoxFallback(platform::vbYes); // the chooser asks before it replaces a filled value
    EXPECT_TRUE(Choose("dFXMLVibrat", "Выбрать папку…"));
    EXPECT_EQ(QDir::cleanPath(grid.TextMatrix(1, 2)), QDir::cleanPath(folder));
    grid.SetTextMatrix(1, 2, QStringLiteral("old.pdf"));
    EXPECT_FALSE(Choose("dVibrat", "Справка"));
    EXPECT_FALSE(Choose("dList", "Выбрать файл…"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("old.pdf"));
    EXPECT_LE(prompts->Shown().size(), 2u) << "nothing is asked for an item without a chooser";
}

} // namespace
