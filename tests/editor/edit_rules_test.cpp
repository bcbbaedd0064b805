// The decisions of the editing engine: number formats of fields and cells, the moves of the keys, the
// questions of the row commands, filled cells of a block and the clipboard text of a block.
#include "editor/engine/edit_rules.h"

#include "platform/prompter.h"

#include <gtest/gtest.h>

using namespace editor::engine;

namespace {

// One row of the format tables gives the text, the format string, and the text expected back.
struct FormatCase {
    const char* text;
    const char* format;
    const char* expected;
};

// An empty format leaves the text as given. "-1" turns the comma into a point (12,5 to 12.5), and
// "-2" rounds to a whole number (12,5 to 13, 12,4 to 12). "00" gives two decimals (12.456 to
// 12.46, 12.996 to 13.00, 0.5 to 0.50). Empty text and a lone "-" come back unchanged, and a text
// with no number becomes 0.00 under "00".
TEST(EditRules, FieldNumberFormats) {
    const FormatCase cases[] = {
        {"12,5", "", "12,5"},      {"12,5", "-1", "12.5"},      {"12,5", "-2", "13"},
        {"12,4", "-2", "12"},      {"12.456", "00", "12.46"},   {"0.5", "00", "0.50"},
        {"12.996", "00", "13.00"}, {"-12.456", "00", "-12.46"}, {"", "00", ""},
        {"-", "-2", "-"},          {"abc", "00", "0.00"},       {"7", "-2", "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFieldNumber(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.format;
}

// Unlike a field, a cell keeps a non-number under "-1" ("abc" stays), while "-2,6" under "-2"
// rounds to "-3". Under "00" a leading number is kept ("12abc" to 12.00), and a bare "0" stays "0"
// while "0,00" becomes "0.00". A run of minus signs, with or without blanks, becomes one "-", and
// blanks alone stay as they are.
TEST(EditRules, CellTextsAreNormalisedByTheirColumnFormat) {
    const FormatCase cases[] = {
        {"1,5", "-1", "1.5"},
        {"0,0", "-1", "0.0"},
        {"abc", "-1", "abc"},
        {"2,5", "-2", "3"},
        {"2,45", "-2", "2"},
        {"7", "-2", "7"},
        {"-2,6", "-2", "-3"},
        {"3", "00", "3.00"},
        {"1,234", "00", "1.23"},
        {"12abc", "00", "12.00"},
        {"0", "00", "0"},
        {"0,00", "00", "0.00"},
        {"- -", "", "-"},
        {"---", "00", "-"},
        {"   ", "", "   "},
        {"-", "00", "-"},
        {"", "00", ""},
        {"1,5", "", "1,5"},
        {"Интернет", "", "Интернет"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseCellText(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.format;
}

TEST(EditRules, KeysMoveTheCurrentCell) {
    // A grid of rows 0..3 and columns 0..3.
    const int rows = 4, cols = 4;
    // Enter moves one column right, and from the last column (3) to column 1 of the next row.
    EXPECT_EQ(EnterMove(1, 1, rows, cols), (CellMove{CellMove::MoveTo, 1, 2}));
    EXPECT_EQ(EnterMove(1, 3, rows, cols), (CellMove{CellMove::MoveTo, 2, 1}));
    // At the last cell, Enter appends a row, while Right goes nowhere.
    EXPECT_EQ(EnterMove(3, 3, rows, cols).kind, CellMove::AppendRow);
    EXPECT_EQ(RightMove(3, 3, rows, cols).kind, CellMove::None);
    EXPECT_EQ(RightMove(2, 3, rows, cols), (CellMove{CellMove::MoveTo, 3, 1}));
    // With 1 as the last argument, Left and Up never go above row 1 or left of column 1. Left from
    // column 1 goes to the previous row's column 3.
    EXPECT_EQ(LeftMove(1, 1, rows, cols, 1).kind, CellMove::None);
    EXPECT_EQ(LeftMove(2, 1, rows, cols, 1), (CellMove{CellMove::MoveTo, 1, 3}));
    EXPECT_EQ(LeftMove(2, 2, rows, cols, 1), (CellMove{CellMove::MoveTo, 2, 1}));
    EXPECT_EQ(UpMove(1, 2, 1).kind, CellMove::None);
    EXPECT_EQ(UpMove(2, 2, 1), (CellMove{CellMove::MoveTo, 1, 2}));
    EXPECT_EQ(DownMove(3, 2, rows).kind, CellMove::None);
    EXPECT_EQ(DownMove(2, 2, rows), (CellMove{CellMove::MoveTo, 3, 2}));
    // Tab in a picture combo never appends a row.
    EXPECT_EQ(ComboNextMove(1, 3, rows, cols), (CellMove{CellMove::MoveTo, 2, 1}));
    // Where Enter would append a row, the combo's move goes to column 1 of the same row.
    EXPECT_EQ(ComboNextMove(3, 3, rows, cols), (CellMove{CellMove::MoveTo, 3, 1}));
}

// Blocks are given as {r1, c1, r2, c2}. A single cell asks One, followed by Whole when the grid
// has only 2 columns. Columns 1 to 3 of a 4-column grid count as whole rows, while columns 1 to 2
// are a block.
TEST(EditRules, RowCommandsAskByTheShapeOfTheBlock) {
    struct Case {
        Block block;
        int cols;
        std::vector<RowQuestion> asked;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, 4, {RowQuestion::One}},
        {{1, 1, 1, 1}, 2, {RowQuestion::One, RowQuestion::Whole}}, // one data column: a cell is the whole row
        {{2, 1, 4, 3}, 4, {RowQuestion::Whole}},
        {{2, 1, 4, 2}, 4, {RowQuestion::Block}},
    };
    for (const auto& c : cases) EXPECT_EQ(RowQuestionsFor(c.block, c.cols), c.asked);
    // OrderedBlock sorts each pair: from (4, 3, 2, 1), r1 is the smaller row 2 and c2 the larger
    // column 3.
    EXPECT_EQ(OrderedBlock(4, 3, 2, 1).r1, 2);
    EXPECT_EQ(OrderedBlock(4, 3, 2, 1).c2, 3);
    // The two flags choose between the insert and the delete wording, shown here with both true
    // and both false.
    EXPECT_EQ(RowQuestionText(RowQuestion::Whole, true, true),
              QStringLiteral("Вставить строку - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?"));
    EXPECT_EQ(RowQuestionText(RowQuestion::Whole, false, false),
              QStringLiteral("Удалить строки - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?"));
    // OK and Yes both mean whole rows, No means cells only, and Cancel cancels.
    EXPECT_EQ(ModeOfAnswer(platform::vbOK), RowMode::Rows);
    EXPECT_EQ(ModeOfAnswer(platform::vbYes), RowMode::Rows);
    EXPECT_EQ(ModeOfAnswer(platform::vbNo), RowMode::Cells);
    EXPECT_EQ(ModeOfAnswer(platform::vbCancel), RowMode::Cancel);
}

// "нет" and "черный" count as blank in any case and any number, but only as whole words:
// "Интернет" and "черный лес" are filled.
TEST(EditRules, ACellIsFilledUnlessBlanksAreAllThatIsLeftWithoutItsStyleWords) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},        {"   ", false},       {"нет", false},        {"Черный", false},
        {" НЕТ ", false},   {"нет нет", false},   {"нет черный", false}, {"Черный нет ", false},
        {"Интернет", true}, {"черный лес", true}, {"-", true},           {"x", true},
    };
    for (const auto& [text, filled] : cases) EXPECT_EQ(CellCountsAsFilled(QString::fromUtf8(text)), filled) << text;
}

TEST(EditRules, ABlockIsWrittenWithTabsAndCrLfAndNothingAfterTheLastCell) {
    const QString cells[2][3] = {{"1", "2", "3"}, {"a", "", "c"}};
    // Cells are read through the callback with 1-based row and column. The empty middle cell shows
    // up as two tabs in a row.
    const QString text = BlockText({1, 1, 2, 3}, [&](int r, int c) { return cells[r - 1][c - 1]; });
    EXPECT_EQ(text, QStringLiteral("1\t2\t3\r\na\t\tc"));
}

// CR LF, a lone LF and a lone CR each end a line, giving the same two lines of two cells.
TEST(EditRules, ATextIsReadAsLinesOfCellsWhateverItsLineEnds) {
    for (const QString& text :
         {QStringLiteral("1\t2\r\n3\t4"), QStringLiteral("1\t2\n3\t4"), QStringLiteral("1\t2\r3\t4")}) {
        const TextBlock block = ParseBlockText(text);
        ASSERT_EQ(block.LineCount(), 2);
        EXPECT_EQ(block.columns, 2);
        EXPECT_EQ(block.lines[1], (QStringList{"3", "4"}));
    }
    // One line end after the last line ends it; a second one is an empty line.
    for (const QString& text : {QStringLiteral("x\ty\r\n"), QStringLiteral("x\ty\n")}) {
        const TextBlock trailing = ParseBlockText(text);
        ASSERT_EQ(trailing.LineCount(), 1);
        EXPECT_EQ(trailing.lines[0], (QStringList{"x", "y"}));
    }
    const TextBlock twice = ParseBlockText(QStringLiteral("x\ty\r\n\r\n"));
    ASSERT_EQ(twice.LineCount(), 2);
    EXPECT_EQ(twice.lines[1], QStringList{QString()});
    // A trailing tab makes an empty last cell, so "a\t" has 2 columns.
    EXPECT_EQ(ParseBlockText(QStringLiteral("a\t")).columns, 2);
}

TEST(EditRules, ABlockIsRepeatedAsOftenAsItFitsWhole) {
    // 4 and 5 against a 2 by 2 block repeat it twice each way, since 5 / 2 rounds down to 2.
    const PasteFit twice = FitBlock(4, 5, 2, 2);
    EXPECT_EQ(twice.across, 2);
    EXPECT_EQ(twice.down, 2);
    EXPECT_FALSE(twice.smaller);
    // Where the block does not fit whole, smaller is set, yet across still counts the copies that
    // go in: 1 here and 2 below.
    const PasteFit smaller = FitBlock(1, 1, 2, 1);
    EXPECT_TRUE(smaller.smaller);
    EXPECT_EQ(smaller.across, 1);
    const PasteFit wideNotTall = FitBlock(4, 1, 2, 3);
    EXPECT_TRUE(wideNotTall.smaller);
    EXPECT_EQ(wideNotTall.across, 2);
}

} // namespace
