// Pastes and clears of blocks of cells touch only the cells the user chose, and say honestly how they
// ended; copy of one cell from the focused grid copies its text. Driven on the shown window with keys.
#include "editor/form1_user_edits_fixture.h"

#include "platform/clipboard.h"

using namespace editor;

namespace {

// The question a paste asks when the clipboard's block is larger than the selection; the tests
// expect it by this text and answer it with Да, Нет or Отмена.
const QString kLarger = QStringLiteral("Выделенная Вами область меньше вставляемой.");

// Each test starts from a new document with the tab "Титульный" shown. In FillGrid the first
// string of a row lands in column 1, so blocks of text sit in columns 2 and 3.
class BlockCommands : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    }
    platform::FlexGrid& Changes() { return GridOf("ТЛИзмененияТ"); }
    QString Status() { return form->SB1.Panels(1)->Text(); }
};

// A two-cell copy asks whether to copy all the selected cells, and Да puts "A1\tB1" on the
// clipboard. Pasted into one cell from the open editor, Да widens the target to (2,2)–(2,3).
TEST_F(BlockCommands, ABlockPastedWithCtrlVFromTheCellEditorGoesCellByCell) {
    platform::FlexGrid& g = Changes();
    FillGrid(g, {{"", "A1", "B1"}, {"", "", ""}});
    SelectBlock(g, 1, 2, 1, 3);
    g.SetFocus();
    QApplication::processEvents();
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Скопировать все выделенные ячейки"));
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(platform::ClipboardGetText(), QStringLiteral("A1\tB1"));
    ClickCell(g, 2, 2);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    prompts->ExpectMsgBox(platform::vbYes, kLarger);
    Key(Qt::Key_V, Qt::ControlModifier);
    ClickCell(g, 1, 2); // the cell is left
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("A1"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("B1"));
    // The source cell keeps its own text: leaving the editor writes back only into the cell it was
    // open over.
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("A1"));
}

// The selection is three rows by one column and the clipboard holds one row by two columns. Нет
// writes only what fits: "a" lands in (1,2), and "b" and the rows below stay as they were.
TEST_F(BlockCommands, ABlockCutToANarrowerSelectionLeavesTheCellsItDoesNotCover) {
    platform::FlexGrid& g = Changes();
    FillGrid(g, {{"", "x1", "y1"}, {"", "x2", "y2"}, {"", "x3", "y3"}});
    SelectBlock(g, 1, 2, 3, 2);
    g.SetFocus();
    QApplication::processEvents();
    platform::ClipboardSetText(QStringLiteral("a\tb"));
    prompts->ExpectMsgBox(platform::vbNo, kLarger);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ColumnOf(g, 2), (QStringList{"a", "x2", "x3"}));
    EXPECT_EQ(ColumnOf(g, 3), (QStringList{"y1", "y2", "y3"}));
}

// Both start rows are tried. From row 2 a trailing line end taken as a second, empty line would
// add a row.
TEST_F(BlockCommands, OneLineEndAfterTheBlockEndsItAndIsNoEmptyRow) {
    platform::FlexGrid& g = Changes();
    for (int start : {1, 2}) {
        FillGrid(g, {{"", "x1", "y1"}, {"", "x2", "y2"}});
        SelectBlock(g, start, 2, start, 2);
        g.SetFocus();
        QApplication::processEvents();
        platform::ClipboardSetText(QStringLiteral("k\tl\r\n"));
        prompts->ExpectMsgBox(platform::vbYes, kLarger);
        Key(Qt::Key_V, Qt::ControlModifier);
        // After FillGrid with two rows the grid has 3 rows, so 3 means the pasted "\r\n" added
        // none.
        EXPECT_EQ(g.Rows(), 3) << "from row " << start;
        EXPECT_EQ(g.TextMatrix(start, 2), QStringLiteral("k"));
        EXPECT_EQ(g.TextMatrix(start, 3), QStringLiteral("l"));
        if (start == 1) {
            EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("x2")) << "the row below keeps its cell";
        }
    }
}

// Delete clears in the grid that holds the focus, not in the grid whose cell was last typed into.
TEST_F(BlockCommands, ClearingABlockTouchesNoOtherGridAndNoClearsNothing) {
    platform::FlexGrid& changes = Changes();
    platform::FlexGrid& files = GridOf("XMLДопФайлы");
    FillGrid(files, {{"f1"}, {"f2"}, {"f3"}});
    ClickCell(changes, 1, 2);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    Type(QStringLiteral("http://a"));
    ASSERT_EQ(changes.TextMatrix(1, 2), QStringLiteral("http://a"));
    // The attached-files grid takes the focus without a cell entered, and a block is selected in it.
    files.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveControl(), &files);
    SelectBlock(files, 1, 1, 2, 1);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Очистить выделенные ячейки?"));
    Key(Qt::Key_Delete);
    // Only rows 1 and 2 of the block are emptied; "f3" lies outside it.
    EXPECT_EQ(ColumnOf(files, 1), (QStringList{"", "", "f3"}));
    EXPECT_EQ(changes.TextMatrix(1, 2), QStringLiteral("http://a")) << "a grid the command does not target";

    // "Нет" with the cell editor open over the block's first cell changes nothing.
    FillGrid(changes, {{"", "c1", "d1"}, {"", "c2", "d2"}});
    ClickCell(changes, 1, 2);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    SelectBlock(changes, 1, 2, 2, 3);
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Очистить выделенные ячейки?"));
    Key(Qt::Key_Delete);
    EXPECT_EQ(ColumnOf(changes, 2), (QStringList{"c1", "c2"}));
    EXPECT_EQ(ColumnOf(changes, 3), (QStringList{"d1", "d2"}));
}

// The block holds only the words "нет" and "Черный" and blanks, so it counts as empty. Delete then
// goes straight to the question about removing rows, and Отмена keeps the text.
TEST_F(BlockCommands, StyleWordsAndBlanksAloneLeaveABlockEmptyForTheDeleteKey) {
    platform::FlexGrid& g = Changes();
    FillGrid(g, {{"", "нет нет", " Черный нет "}, {"", "", "  "}});
    SelectBlock(g, 1, 2, 2, 3);
    g.SetFocus();
    QApplication::processEvents();
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("Удалить строки"));
    Key(Qt::Key_Delete);
    // A count of one shows that no clearing question came before the row-removal one.
    EXPECT_EQ(prompts->MsgBoxPrompts().size(), 1) << "no clearing question";
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("нет нет"));
}

// The same paste is made twice. Отмена leaves the cell at "x1" with the failure status; Да then
// writes "a" with the success status.
TEST_F(BlockCommands, ARefusedOrCancelledPasteSaysSo) {
    platform::FlexGrid& g = Changes();
    FillGrid(g, {{"", "x1", "y1"}});
    SelectBlock(g, 1, 2, 1, 2);
    g.SetFocus();
    QApplication::processEvents();
    platform::ClipboardSetText(QStringLiteral("a\tb"));
    for (int answer : {platform::vbCancel, platform::vbYes}) {
        prompts->ExpectMsgBox(answer, kLarger);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Status(), answer == platform::vbCancel ? QStringLiteral("Вставка не выполнена.")
                                                         : QStringLiteral("Вставка успешно выполнена."));
    }
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("a"));
}

// Two lines pasted while a cell's editor is open go into the table as rows, whether they come with the paste keys
// or the toolbar's button: "Да" widens the one cell selected to both rows, "Нет" puts the first line into that cell
// alone, "Отмена" writes nothing. The status says how it ended, as after any paste.
TEST_F(BlockCommands, LinesPastedFromACellsEditorGoInAsRowsAndTheStatusSaysSo) {
    platform::FlexGrid& g = Changes();
    // Each entry pairs a label for SCOPED_TRACE with the action that pastes.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Ctrl+V", [] { Key(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [] { Key(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the toolbar", [this] { PressButton(QStringLiteral("Вставить (Ctrl+V)")); }},
    };
    struct Answer {
        int answer;
        QStringList columns[2]; // columns 2 and 3 afterwards
        QString status;
    };
    // With Да the single cell widens to two rows: row 2 is added, getting "l" in column 2 and an
    // empty column 3. With Нет only "k" goes into (1,2). With Отмена "x1" stays.
    const Answer answers[] = {
        {platform::vbYes, {{"k", "l"}, {"y1", ""}}, QStringLiteral("Вставка успешно выполнена.")},
        {platform::vbNo, {{"k"}, {"y1"}}, QStringLiteral("Вставка успешно выполнена.")},
        {platform::vbCancel, {{"x1"}, {"y1"}}, QStringLiteral("Вставка не выполнена.")},
    };
    for (const auto& [name, paste] : ways) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(name) + ", answer " + std::to_string(a.answer));
            FillGrid(g, {{"", "x1", "y1"}});
            ClickCell(g, 1, 2);
            ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
            // The status is preset, so a message left over from an earlier paste cannot pass the
            // check.
            form->SB1.Panels(1)->SetText(QStringLiteral("Выберите ячейку."));
            platform::ClipboardSetText(QStringLiteral("k\r\nl"));
            prompts->ExpectMsgBox(a.answer, kLarger);
            paste();
            // Nothing pending means the paste asked the expected question exactly once.
            EXPECT_EQ(prompts->Pending(), 0u);
            EXPECT_EQ(ColumnOf(g, 2), a.columns[0]);
            EXPECT_EQ(ColumnOf(g, 3), a.columns[1]);
            EXPECT_EQ(Status(), a.status);
        }
    }
}

// One selected cell is copied without a question. The clipboard is preset so that the check proves
// the copy replaced it.
TEST_F(BlockCommands, CopyOfOneCellFromTheFocusedGridCopiesItsText) {
    platform::FlexGrid& g = Changes();
    FillGrid(g, {{"", "x1", "y1"}});
    SelectBlock(g, 1, 3, 1, 3);
    g.SetFocus();
    QApplication::processEvents();
    platform::ClipboardSetText(QStringLiteral("прежнее"));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("y1"));
    EXPECT_EQ(Status(), QStringLiteral("Копирование в буфер обмена выполнено."));
}

} // namespace
