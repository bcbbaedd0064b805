// Blocks of grid cells on the clipboard: the copy of a selection and the paste of a block with its
// questions, repetition, appended rows, cut columns, foreign line ends and blocks that do not fit.
#include "editor/form1_editing_fixture.h"

#include "platform/clipboard.h"

using namespace editor;

namespace {

const QString kLarger = QStringLiteral("Выделенная Вами область меньше вставляемой.");
const QString kInto = QStringLiteral("Вставить данные в выделенную область?");

class Clipboard : public testsupport::EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        NewDocument();
        Fill({{"1", "2", "3"}, {"a", "", "c"}, {"x", "y", "z"}, {"", "", ""}, {"", "", ""}});
    }
    void Select(int r1, int c1, int r2, int c2) {
        Flags().Busy = true;
        Grid().SetRow(r1);
        Grid().SetCol(c1);
        Grid().SetRowSel(r2);
        Grid().SetColSel(c2);
        Flags().Busy = false;
    }
    void Paste(const QString& text) {
        Flags().Busy = true;
        form->PasteClipboard(Grid(), text);
        Flags().Busy = false;
        Grid().SetRedraw(true);
    }
};

TEST_F(Clipboard, ABlockIsCopiedWithTabsAndCrLfOrOnlyItsCurrentCell) {
    Select(1, 1, 2, 3);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Скопировать все выделенные ячейки"));
    form->CopyClipboard(Grid());
    EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("1\t2\t3\r\na\t\tc"));
    Select(3, 3, 1, 1);
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Скопировать все выделенные ячейки"));
    form->CopyClipboard(Grid());
    EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("z"));
}

TEST_F(Clipboard, ASmallBlockIsRepeatedOverALargerSelection) {
    Select(1, 1, 5, 3);
    prompts->ExpectMsgBox(platform::vbYes, kInto);
    Paste(QStringLiteral("p\tq\r\nr\ts"));
    EXPECT_EQ(Column(1), (QStringList{"p", "r", "p", "r", ""}));
    EXPECT_EQ(Column(2), (QStringList{"q", "s", "q", "s", ""}));
    EXPECT_EQ(Column(3), (QStringList{"3", "c", "z", "", ""})); // a third column holds no whole block
    EXPECT_EQ(Grid().RowSel(), 4);
    EXPECT_EQ(Grid().ColSel(), 2);
}

TEST_F(Clipboard, TheAnswersToTheFirstQuestionWidenCutOrRefuse) {
    struct Case {
        int answer;
        QStringList row1;
        QString status;
    };
    const Case cases[] = {
        {platform::vbYes, {"x", "y", "3"}, QString()},
        {platform::vbNo, {"x", "2", "3"}, QString()},
        {platform::vbCancel, {"1", "2", "3"}, QStringLiteral("Вставка не выполнена.")},
    };
    for (const auto& c : cases) {
        Fill({{"1", "2", "3"}});
        form->SB1.Panels(1)->SetText(QString());
        Select(1, 1, 1, 1);
        prompts->ExpectMsgBox(c.answer, kLarger);
        Paste(QStringLiteral("x\ty"));
        EXPECT_EQ((QStringList{Grid().TextMatrix(1, 1), Grid().TextMatrix(1, 2), Grid().TextMatrix(1, 3)}), c.row1)
            << c.answer;
        EXPECT_EQ(form->SB1.Panels(1)->Text(), c.status) << c.answer;
    }
}

TEST_F(Clipboard, ABlockPastWideIsCutAtTheLastColumnAndPastTheLastRowAppendsRows) {
    Select(5, 2, 5, 2);
    prompts->ExpectMsgBox(platform::vbYes, kLarger);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Не хватает столбцов для вставки."));
    Paste(QStringLiteral("k1\tk2\tk3\r\nl1\tl2\tl3\r\nm1\tm2\tm3"));
    EXPECT_EQ(Grid().Rows(), 8);
    EXPECT_EQ(Column(2).mid(4), (QStringList{"k1", "l1", "m1"}));
    EXPECT_EQ(Column(3).mid(4), (QStringList{"k2", "l2", "m2"}));
    EXPECT_EQ(Column(0).last(), QStringLiteral("7"));
}

// Rows end at CR LF, LF or CR alone, as other programs write them; a line end after the last row adds no empty row,
// so the third row keeps its cells. Within a cell every other line break (a word processor's line break in a table
// cell, a line or paragraph separator, ...) is a blank, as the cell's editor takes it, and none at its ends is kept.
TEST_F(Clipboard, RowsEndAtAnyLineEndAndOtherLineBreaksInACellAreBlanks) {
    const struct {
        QString text;
        QStringList column1, column2;
    } cases[] = {
        {QStringLiteral("n1\tn2\nm1\tm2\n"), {"n1", "m1", "x"}, {"n2", "m2", "y"}},
        {QStringLiteral("n1\tn2\rm1\tm2"), {"n1", "m1", "x"}, {"n2", "m2", "y"}},
        {QStringLiteral("a\u2028b\tc\vd"), {"a b", "a", "x"}, {"c d", "", "y"}},
        {QStringLiteral("a\u2029b\fc\td\u0085e\r\nf\tg"), {"a b c", "f", "x"}, {"d e", "g", "y"}},
        {QStringLiteral("\va\v\t\u2028b\u2028"), {"a", "a", "x"}, {"b", "", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Fill({{"1", "2", "3"}, {"a", "", "c"}, {"x", "y", "z"}, {"", "", ""}, {"", "", ""}});
        Select(1, 1, 1, 1);
        prompts->ExpectMsgBox(platform::vbYes, kLarger);
        Paste(c.text);
        EXPECT_EQ(Column(1).mid(0, 3), c.column1);
        EXPECT_EQ(Column(2).mid(0, 3), c.column2);
    }
}

TEST_F(Clipboard, ABlockTooLongForAnyTableIsRefusedAndTheTableKeepsItsContent) {
    QString huge;
    huge.reserve(300000);
    for (int i = 0; i < 100000; ++i) huge += QStringLiteral("v\tw\r\n");
    Select(1, 1, 1, 1);
    prompts->ExpectMsgBox(platform::vbYes, kLarger);
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("не помещается в таблицу"));
    Paste(huge);
    EXPECT_EQ(Grid().Rows(), 6);
    EXPECT_EQ(Column(1), (QStringList{"1", "a", "x", "", ""}));
    EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Вставка не выполнена."));
}

TEST_F(Clipboard, RaggedLinesLeaveTheCellsTheyDoNotHave) {
    Select(1, 1, 1, 1);
    prompts->ExpectMsgBox(platform::vbYes, kLarger);
    Paste(QStringLiteral("r1\tr2\tr3\r\ns1\r\nt1\tt2\tt3\tt4"));
    EXPECT_EQ(Column(2).mid(0, 3), (QStringList{"r2", "", "t2"}));
    EXPECT_EQ(Column(3).mid(0, 3), (QStringList{"r3", "c", "t3"}));
}

} // namespace
