// Choices of files, pictures, folders and addresses in list cells of the main editor's tables:
// several files into new rows, the questions before a filled cell is replaced, cancels that give the
// cell its text from entry back, and the address dialog over a cell pair.
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "settings/browse_address.h"
#include "settings/choosers.h"
#include "settings/list_cell_choices.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Resets User and the chooser state before the new document, so picks from one test cannot reach
// the next. app is the folder under which the picked files are made.
class ListCellTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        editor::User() = editor::UserValues{};
        settings::Choosers() = settings::ChooserState{};
        NewDocument();
        app = platform::AppFolder();
    }
    // The grid of a table field in instance 1 and the column whose list is the given one.
    platform::FlexGrid* Grid(const QString& key, const QString& list, int& col) {
        gridId = editor::НомерЗакладки(key);
        auto* grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(gridId, 0));
        col = -1;
        // Column 0 is skipped because it holds the row numbers.
        for (int c = 1; grid && c < grid->Cols(); ++c) {
            const int k = editor::Form1::ColumnRowByIndex(gridId, c);
            if (k >= 0 && editor::Defs().idCST[k] == list) col = c;
        }
        return grid;
    }
    // Makes an empty file, creating any parent folders first, and returns its full path for the
    // scripted picker to return.
    QString File(const QString& relative) {
        const QString path = app + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // text is the list item picked, either its caption or its number. entered is the cell's text
    // from when editing began, which a cancel puts back.
    void Choose(int row, int col, const QString& list, const QString& text, const QString& entered) {
        form->Routines.ChooseInListCell(gridId, row, col, list, text, entered);
    }

    QString app;
    int gridId = -1;
};

TEST_F(ListCellTest, ThreeFilesIntoAColumnWithAMaximumLengthGoIntoTheCellAndNewRows) {
    int col = 0;
    platform::FlexGrid* grid = Grid("ДокументИзоТ", "dVibrat", col);
    ASSERT_TRUE(grid);
    ASSERT_GT(col, 0);
    const int rows = grid->Rows();
    const QString a = File("Растры/a.tif"), b = File("Растры/b.tif"), c = File("Растры/c.tif");
    // NoSave starts cleared so the test can see the choice mark the document modified.
    editor::Flags().NoSave = false;
    prompts->ExpectOpenFile({a, b, c});
    // The cell is empty, so the first file fills row 1 and the other two are appended: three files
    // add two rows.
    Choose(1, col, "dVibrat", "Выбрать файл…", "");
    ASSERT_EQ(grid->Rows(), rows + 2);
    EXPECT_EQ(grid->TextMatrix(1, col), a);
    EXPECT_EQ(grid->TextMatrix(rows, col), b);
    EXPECT_EQ(grid->TextMatrix(rows + 1, col), c);
    // After rows are added, column 0 numbers every row from 1.
    for (int r = 1; r < grid->Rows(); ++r) EXPECT_EQ(grid->TextMatrix(r, 0), QString::number(r));
    EXPECT_TRUE(editor::Flags().NoSave);
}

TEST_F(ListCellTest, FilledCellAnsweredNoKeepsItsPathAndAllFilesGoIntoNewRows) {
    int col = 0;
    platform::FlexGrid* grid = Grid("ДокументИзоТ", "dVibrat", col);
    ASSERT_TRUE(grid && col > 0);
    const int rows = grid->Rows();
    const QString a = File("Растры/a.tif"), b = File("Растры/b.tif"), c = File("Растры/c.tif");
    grid->SetTextMatrix(1, col, "/old.tif");
    prompts->ExpectOpenFile({a, b, c});
    // A filled cell asks before overwriting. "No" keeps "/old.tif" and sends all three files into
    // new rows, so c lands in row rows+2.
    prompts->ExpectMsgBox(platform::vbNo, "В эту строку уже был добавлен файл. Перезаписать?");
    // The item is picked by its number "1" rather than its caption.
    Choose(1, col, "dVibrat", "1", "/old.tif");
    ASSERT_EQ(grid->Rows(), rows + 3);
    EXPECT_EQ(grid->TextMatrix(1, col), "/old.tif");
    EXPECT_EQ(grid->TextMatrix(rows + 2, col), c);
}

TEST_F(ListCellTest, ColumnWithoutMaximumLengthJoinsTwoFilesInOneCell) {
    int col = 0;
    platform::FlexGrid* grid = Grid("ДокументИзоТ", "dVibrat", col);
    ASSERT_TRUE(grid && col > 0);
    // An empty kolSimvT removes the column's maximum length. Both paths are then joined by "|" in
    // one cell, and no row is added.
    editor::Defs().kolSimvT[editor::Form1::ColumnRowByIndex(gridId, col)] = "";
    const int rows = grid->Rows();
    const QString a = File("Растры/a.tif"), b = File("Растры/b.tif");
    prompts->ExpectOpenFile({a, b});
    Choose(1, col, "dVibrat", "Выбрать файл…", "");
    EXPECT_EQ(grid->TextMatrix(1, col), a + "|" + b);
    EXPECT_EQ(grid->Rows(), rows);
}

TEST_F(ListCellTest, CancelGivesTheCellItsTextFromEntryBack) {
    int col = 0;
    platform::FlexGrid* grid = Grid("ДокументИзоТ", "dVibrat", col);
    ASSERT_TRUE(grid && col > 0);
    grid->SetTextMatrix(1, col, "typed after entry");
    // An empty list from the file picker counts as a cancel, and the cell gets "on entry" back,
    // not its later text.
    prompts->ExpectOpenFile({});
    Choose(1, col, "dVibrat", "Выбрать файл…", "on entry");
    EXPECT_EQ(grid->TextMatrix(1, col), "on entry");
    // A text that names no item of the list does nothing.
    Choose(1, col, "dVibrat", "что-то своё", "x");
    EXPECT_EQ(grid->TextMatrix(1, col), "on entry");
}

TEST_F(ListCellTest, PicturesIntoAFilledCellByTheAnswer) {
    int col = 0;
    platform::FlexGrid* grid = Grid("XMLДопФайлы", "dFXMLVibrat", col);
    ASSERT_TRUE(grid && col > 0);
    const QString a = File("Растры/a.jpg"), b = File("Растры/b.jpg");
    // This list asks its own question: "Yes" overwrites the cell and "No" adds rows.
    const QString question = "Перезаписать? \"Да\" - перезаписать, \"Нет\" - добавить строку.";
    for (int answer : {platform::vbNo, platform::vbYes}) {
        while (grid->Rows() > 2) grid->SetRows(grid->Rows() - 1);
        grid->SetTextMatrix(1, col, "held");
        prompts->ExpectOpenFile({a, b});
        prompts->ExpectMsgBox(answer, question);
        Choose(1, col, "dFXMLVibrat", "Выбрать файл…", "held");
        // "No" keeps "held" and puts each picture in a new row, 4 rows in all. "Yes" puts a into
        // row 1 and b into one new row, 3 rows in all.
        if (answer == platform::vbNo) {
            ASSERT_EQ(grid->Rows(), 4);
            EXPECT_EQ(grid->TextMatrix(1, col), "held");
            EXPECT_EQ(grid->TextMatrix(2, col), a);
            EXPECT_EQ(grid->TextMatrix(3, col), b);
        } else {
            ASSERT_EQ(grid->Rows(), 3);
            EXPECT_EQ(grid->TextMatrix(1, col), a);
            EXPECT_EQ(grid->TextMatrix(2, col), b);
        }
    }
}

TEST_F(ListCellTest, FolderPickerCancelledGivesTheTextFromEntryBack) {
    int col = 0;
    platform::FlexGrid* grid = Grid("XMLДопФайлы", "dFXMLVibrat", col);
    ASSERT_TRUE(grid && col > 0);
    // The cell shows the item's caption, as it would right after the list choice. The cancelled
    // folder picker must replace it with "/was/here".
    grid->SetTextMatrix(1, col, "Выбрать папку…");
    prompts->ExpectFolder(std::nullopt);
    Choose(1, col, "dFXMLVibrat", "Выбрать папку…", "/was/here");
    EXPECT_EQ(grid->TextMatrix(1, col), "/was/here");
    QDir().mkpath(app + "/Сканы");
    prompts->ExpectFolder(app + "/Сканы");
    // For this list the filled-cell question also names folders, and "Yes" writes the chosen
    // folder's path into the cell.
    prompts->ExpectMsgBox(platform::vbYes, "В эту строку уже был добавлен файл или папка. Перезаписать?");
    Choose(1, col, "dFXMLVibrat", "2", "/was/here");
    EXPECT_EQ(grid->TextMatrix(1, col), app + "/Сканы");
}

// shownOver records the window the address dialog was opened over, and answerOk decides whether it
// answers OK.
editor::Form1* shownOver = nullptr;
bool answerOk = false;
// Checks that the value and text elements point at the same cell. On OK it sets both results and
// DialogResult. Its own write into the element does not last, because the cells are then filled
// from the results.
void FakeAddressDialog(const QString&, editor::Form1* main) {
    shownOver = main;
    auto& x = editor::AddressValues();
    EXPECT_EQ(x.AddressValueElement, x.AddressTextElement);
    if (!answerOk) return;
    x.AddressResult = "'''Тверь г'''";
    x.AddressTextResult = " Тверь г, ";
    main->Элемент(x.AddressValueElement, 0)->SetText("written by the dialog");
    editor::Dialogs().DialogResult = true;
}

TEST_F(ListCellTest, AddressDialogFillsTheCellPairOnOkOnly) {
    auto& d = editor::Defs();
    // The four lists are pushed together to keep them the same length. This adds a list "dAddress"
    // with one item, "Адрес...".
    d.sIdSpr.push_back("dAddress");
    d.sKodXML.push_back("1");
    d.sTSpr.push_back("Адрес...");
    d.sKT.push_back("");
    int col = 0;
    platform::FlexGrid* grid = Grid("ДокументИзоТ", "dVibrat", col);
    ASSERT_TRUE(grid && col > 0 && col + 1 < grid->Cols());
    // Row and column are selected, so the dialog works on the cell being chosen.
    grid->SetRow(1);
    grid->SetCol(col);
    grid->SetTextMatrix(1, col, "old text");
    grid->SetTextMatrix(1, col + 1, "old string");
    settings::SetAddressDialogShower(&FakeAddressDialog);
    answerOk = false;
    // Without OK, the address source is read from the right-hand cell col+1, and both cells keep
    // their old texts.
    Choose(1, col, "dAddress", "Адрес...", "old text");
    EXPECT_EQ(shownOver, form.get());
    EXPECT_EQ(editor::AddressValues().AddressSource, "old string");
    EXPECT_EQ(grid->TextMatrix(1, col), "old text");
    EXPECT_EQ(grid->TextMatrix(1, col + 1), "old string");
    answerOk = true;
    Choose(1, col, "dAddress", "Адрес...", "old text");
    settings::SetAddressDialogShower(nullptr);
    // On OK the left cell gets the text result trimmed of spaces and the trailing comma (" Тверь
    // г, " becomes "Тверь г"). The right cell gets AddressResult as it is.
    EXPECT_EQ(grid->TextMatrix(1, col), "Тверь г");
    EXPECT_EQ(grid->TextMatrix(1, col + 1), "'''Тверь г'''");
}

} // namespace
