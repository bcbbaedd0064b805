// Style cells: colour, line-type and point-mark columns of a grid.
#include "support/form1_fixture.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "startup/colours.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using editor::Form1;

namespace {

// Fixture that gives each test a window and a 3×6 grid whose header row holds the style captions;
// row 0 is the header, and rows 1 and 2 take the cell texts.
class StyleTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        MakeWindow();
        grid.SetRows(3);
        grid.SetCols(6);
        // Column 5 repeats column 1's caption in lower case, so the tests can show that captions
        // are matched with their case.
        const char* captions[] = {"", "Цвет точки", "Цвет линии", "Тип линии", "Тип точки", "цвет точки"};
        for (int c = 0; c < 6; ++c) grid.SetTextMatrix(0, c, QString::fromUtf8(captions[c]));
        // Counts EnterCell calls so that a test can check styling a cell goes through the grid's
        // enter-cell handler.
        grid.EnterCell = [this] { ++entered; };
    }
    platform::FlexGrid grid{"FG1"};
    int entered = 0;
};

} // namespace

TEST_F(StyleTest, ColourColumnsTakeTheNamedColourAndAContrastingText) {
    // back and fore are the expected cell background and text colours. An empty text gets the same
    // colours as "ЧЕРНЫЙ", and a numeric text is taken as the colour itself.
    struct Case {
        int col;
        const char* text;
        long back, fore;
    } cases[] = {{2, "КРАСНЫЙ", 255, 16777215},
                 {1, "", 1, 16777215},
                 {1, "ЧЕРНЫЙ", 1, 16777215},
                 {2, "желтый", 65535, 0},
                 {1, "16777215", 16777215, 0}};
    for (const auto& c : cases) {
        grid.SetTextMatrix(1, c.col, QString::fromUtf8(c.text));
        form->ПокраситьЯчейку(&grid, 1, c.col);
        EXPECT_EQ(grid.CellBackColor(1, c.col), c.back) << c.text;
        EXPECT_EQ(grid.CellForeColor(1, c.col), c.fore) << c.text;
        EXPECT_EQ(grid.TextMatrix(1, c.col), QString::fromUtf8(c.text)) << "the cell's text is not changed";
    }
}

TEST_F(StyleTest, LineTypeAndPointMarkColumnsGetTheirPictureAlignedRight) {
    grid.SetTextMatrix(1, 3, "Сплошная");
    form->ПокраситьЯчейку(&grid, 1, 3);
    EXPECT_FALSE(grid.CellPicture(1, 3).isNull());
    EXPECT_EQ(grid.CellPictureAlignment(1, 3), platform::flexAlignRightCenter);
    // The picture for "Сплошная" is line-type picture 1, so name lookup ignores case, as
    // "сплошная" in the name table below shows.
    EXPECT_EQ(grid.CellPicture(1, 3).toImage(), startup::LineTypePicture(1).toImage());

    grid.SetTextMatrix(2, 4, "окружн. зал. 3 мм");
    form->ПокраситьЯчейку(&grid, 2, 4);
    EXPECT_EQ(grid.CellPicture(2, 4).toImage(), startup::PointMarkPicture(12).toImage());

    // A trailing blank is no name: the old picture goes and none comes.
    grid.SetTextMatrix(1, 3, "сплошная ");
    form->ПокраситьЯчейку(&grid, 1, 3);
    EXPECT_TRUE(grid.CellPicture(1, 3).isNull());
}

TEST_F(StyleTest, OtherColumnsOnlyLoseTheirPicture) {
    grid.SetCellPicture(1, 5, startup::LineTypePicture(2));
    grid.SetTextMatrix(1, 5, "КРАСНЫЙ");
    form->ПокраситьЯчейку(&grid, 1, 5); // "цвет точки" in lower case is no style caption
    EXPECT_TRUE(grid.CellPicture(1, 5).isNull());
    // The background stays at the grid's default 0, because no colour is applied outside the style
    // columns.
    EXPECT_EQ(grid.CellBackColor(1, 5), 0);
}

TEST_F(StyleTest, StyledCellBecomesCurrentAndBusyIsCleared) {
    // Busy is set first so that clearing it is observable. The flag is cleared even when no grid
    // is passed.
    editor::Flags().Busy = true;
    form->ПокраситьЯчейку(&grid, 2, 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_FALSE(editor::Flags().Busy);
    EXPECT_GT(entered, 0);
    form->ПокраситьЯчейку(nullptr, 1, 1); // no grid: nothing but the flag
    EXPECT_FALSE(editor::Flags().Busy);
}

// The flag picks which list a name is looked up in: line types or point marks. An unknown name, a
// name with a trailing blank, or an empty name gives -1.
TEST(LineNumber, NamesOfLineTypesAndPointMarks) {
    struct Case {
        const char* name;
        bool line;
        int picture;
    } cases[] = {{"сплошная", true, 1},
                 {"СТРЕЛКА ВПРАВО", true, 10},
                 {"пунктир 2 т.", true, 8},
                 {"сплошная ", true, -1},
                 {"точка", true, -1},
                 {"окружн.", false, 1},
                 {"окружн. зал. 1 мм", false, 15},
                 {"Окруж. 1 мм с точкой", false, 16},
                 {"станция", false, 8},
                 {"", false, -1}};
    for (const auto& c : cases) EXPECT_EQ(Form1::ЛинияЧисло(QString::fromUtf8(c.name), c.line), c.picture) << c.name;
}
