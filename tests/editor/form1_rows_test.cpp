// The row commands of the main window's tables with their questions, the row numbers and the visible
// rows of a table.
#include "editor/form1_editing_fixture.h"

#include "editor/engine/edit_rules.h"

using namespace editor;
using editor::engine::RowQuestion;
using editor::engine::RowQuestionText;

namespace {

class RowCommands : public testsupport::EditingTest {
protected:
    // Each test starts from a new document with the section offer answered Yes and four filled
    // rows. Rows() counts a header row, so four data rows give 5, and Column(c) lists rows 1
    // onward. The events are processed so that the engine has a working grid before any command
    // runs.
    void SetUp() override {
        EditingTest::SetUp();
        NewDocument();
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Участки")));
        Fill({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}, {"a4", "b4", "c4"}});
        Grid().SetFocus();
        QApplication::processEvents();
        ASSERT_NE(Engine().WorkingGrid(), nullptr);
    }
    // (r1, c1) becomes the current cell and (r2, c2) the far corner of the selection. Busy is
    // raised only while the four setters run.
    void Select(int r1, int c1, int r2, int c2) {
        Flags().Busy = true;
        Grid().SetRow(r1);
        Grid().SetCol(c1);
        Grid().SetRowSel(r2);
        Grid().SetColSel(c2);
        Flags().Busy = false;
    }
};

// One cell, answered No: only column 2 moves down from row 2. The other columns gain an empty
// fifth row, numbered 5, and the current cell stays at (2, 2).
TEST_F(RowCommands, InsertingOneCellShiftsItsColumnDown) {
    Select(2, 2, 2, 2);
    prompts->ExpectMsgBox(platform::vbNo, RowQuestionText(RowQuestion::One, true, true));
    form->InsertRows();
    EXPECT_EQ(Grid().Rows(), 6);
    EXPECT_EQ(Column(2), (QStringList{"b1", "", "b2", "b3", "b4"}));
    EXPECT_EQ(Column(1), (QStringList{"a1", "a2", "a3", "a4", ""}));
    EXPECT_EQ(Column(0).last(), QStringLiteral("5"));
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 2);
}

// Answering Yes inserts two whole empty rows above the block and renumbers 1 to 6. Cancel then
// leaves the seven rows, header included, as they are.
TEST_F(RowCommands, InsertingRowsAboveABlockAndCancelling) {
    Select(2, 1, 3, 2);
    prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::Block, true, false));
    form->RunButtonCommand(QStringLiteral("RowAdd"));
    EXPECT_EQ(Column(1), (QStringList{"a1", "", "", "a2", "a3", "a4"}));
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Grid().RowSel(), 3);
    prompts->ExpectMsgBox(platform::vbCancel, RowQuestionText(RowQuestion::Block, true, false));
    form->InsertRows();
    EXPECT_EQ(Grid().Rows(), 7);
}

// With every row selected and OK, one empty row numbered 1 stays, so Rows() is 2.
TEST_F(RowCommands, DeletingEveryRowLeavesOneEmptyNumberedRow) {
    Select(1, 1, 4, 3);
    prompts->ExpectMsgBox(platform::vbOK, RowQuestionText(RowQuestion::Whole, false, false));
    EXPECT_TRUE(form->DeleteRows(false));
    EXPECT_EQ(Grid().Rows(), 2);
    EXPECT_EQ(Grid().TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(Column(1), QStringList{QString()});
    EXPECT_EQ(Column(3), QStringList{QString()});
}

// The No answers shift only the selected columns. A cell deleted at row 2 pulls b3 and b4 up, and
// a block on the last two rows just empties them, so the row count stays 5.
TEST_F(RowCommands, DeletingCellsPullsTheColumnUpOrEmptiesTheLastRows) {
    Select(2, 2, 2, 2);
    prompts->ExpectMsgBox(platform::vbNo, RowQuestionText(RowQuestion::One, false, true));
    EXPECT_TRUE(form->DeleteRows(false));
    EXPECT_EQ(Column(2), (QStringList{"b1", "b3", "b4", ""}));
    Select(3, 1, 4, 2);
    prompts->ExpectMsgBox(platform::vbNo, RowQuestionText(RowQuestion::Block, false, false));
    EXPECT_TRUE(form->DeleteRows(false));
    EXPECT_EQ(Column(1), (QStringList{"a1", "a2", "", ""}));
    EXPECT_EQ(Grid().Rows(), 5);
}

TEST_F(RowCommands, ABlockIsClearedOnlyWhenACellHoldsAWholeValue) {
    // Words that stand for no style count as empty: the deletion questions come instead.
    Fill({{"нет", "Черный", " "}, {"Интернет", "", ""}});
    Grid().SetFocus();
    Select(1, 1, 1, 2);
    prompts->ExpectMsgBox(platform::vbCancel, RowQuestionText(RowQuestion::Block, false, true));
    EXPECT_FALSE(form->DeleteRows(true));
    // A cell whose value merely contains such letters holds a value.
    Select(1, 1, 2, 2);
    prompts->ExpectMsgBox(platform::vbNo, engine::kClearQuestion);
    EXPECT_FALSE(form->DeleteRows(true));
    EXPECT_EQ(Grid().TextMatrix(2, 1), QStringLiteral("Интернет"));
    prompts->ExpectMsgBox(platform::vbYes, engine::kClearQuestion);
    // Yes empties columns 1 and 2 of both rows but keeps the header plus two rows.
    EXPECT_TRUE(form->DeleteRows(true));
    EXPECT_EQ(Column(1), (QStringList{"", ""}));
    EXPECT_EQ(Grid().Rows(), 3);
    // A single cell with the block flag: nothing, and the key goes on.
    Select(1, 3, 1, 3);
    EXPECT_FALSE(form->DeleteRows(true));
}

// The count of 2 includes the section offer answered in SetUp; No leaves a1 in place.
TEST_F(RowCommands, TheDeleteKeyOnABlockGoesToTheRowCommandAndIsSwallowed) {
    Select(1, 1, 2, 1);
    prompts->ExpectMsgBox(platform::vbNo, engine::kClearQuestion);
    QTest::keyClick(Grid().View(), Qt::Key_Delete);
    EXPECT_EQ(prompts->Shown().size(), 2u); // the section offer and the clearing question
    EXPECT_EQ(Grid().TextMatrix(1, 1), QStringLiteral("a1"));
}

// The middle "x" survives while row 4 still reads "4"; a wrong last number renumbers the whole
// column, "x" included.
TEST_F(RowCommands, RowsAreRenumberedOnlyWhereTheLastNumberIsWrong) {
    Grid().SetTextMatrix(2, 0, QStringLiteral("x"));
    form->RenumberAllGrids();
    EXPECT_EQ(Grid().TextMatrix(2, 0), QStringLiteral("x"));
    Grid().SetTextMatrix(4, 0, QStringLiteral("9"));
    form->RenumberAllGrids();
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4"}));
}

// The search is case-sensitive and returns 0 when nothing matches. A single blank makes a column
// non-empty. Two empty cells go in at the top of column 2, yet the grid grows by one row only, so
// its trailing empty cell is gone.
TEST_F(RowCommands, ColumnRoutines) {
    platform::FlexGrid& g = Grid();
    Fill({{"", "текст"}, {"", "Текст"}, {"", "третий"}, {"", ""}});
    EXPECT_EQ(engine::EditEngine::НайтиВСтолбце(g, 2, QStringLiteral("Текст")), 2);
    EXPECT_EQ(engine::EditEngine::НайтиВСтолбце(g, 2, QStringLiteral("ТЕКСТ")), 0);
    EXPECT_TRUE(engine::EditEngine::ПустойСтолбец(g, 1));
    g.SetTextMatrix(4, 1, QStringLiteral(" "));
    EXPECT_FALSE(engine::EditEngine::ПустойСтолбец(g, 1));
    engine::EditEngine::ВставитьВСтолбец(g, 2, 1, 2);
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(Column(2), (QStringList{"", "", "текст", "Текст", "третий"}));
}

// The table's shown height in Defs().iH is read at GridId() % 1000. Forty steps up the scroll bar
// stop it at 25, and forty steps back down stop it at 3.
TEST_F(RowCommands, TheVisibleRowsOfATableStayBetweenThreeAndTwentyFive) {
    Current(1, 1);
    Engine().FG_EnterCell(GridId());
    const int row = GridId() % 1000;
    int value = 16384;
    for (int i = 0; i < 40; ++i) form->VSFg.SetValue(++value);
    EXPECT_EQ(Defs().iH[row], QStringLiteral("25"));
    for (int i = 0; i < 40; ++i) form->VSFg.SetValue(--value);
    EXPECT_EQ(Defs().iH[row], QStringLiteral("3"));
}

} // namespace

namespace {

// RowDel with Yes on a single cell removes row 4 whole. Ctrl+Shift+Insert on the focused grid then
// inserts a whole row at row 1 and renumbers the rows.
TEST_F(RowCommands, TheToolbarAndTheInsertKeyReachTheRowCommands) {
    Select(4, 1, 4, 1);
    prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, false, true));
    form->RunButtonCommand(QStringLiteral("RowDel"));
    EXPECT_EQ(Grid().Rows(), 4);
    Grid().SetFocus();
    QApplication::processEvents();
    Select(1, 2, 1, 2);
    prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, true, true));
    QTest::keyClick(form->ActiveControl()->View(), Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Grid().Rows(), 5);
    EXPECT_EQ(Column(1), (QStringList{"", "a1", "a2", "a3"}));
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "4"}));
}

} // namespace
