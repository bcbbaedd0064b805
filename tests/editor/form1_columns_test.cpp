// Column widths in percent of the grid width, and the column routines.
#include "support/form1_fixture.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/runtime.h"
#include "support/scripted_prompter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using editor::Form1;

namespace {

// Fixture for the column-width checks: it finds the first table of a section present in a new
// document, its grid and the definition row of the table's first column, so that grid column c
// (from 1) maps to definition row firstColumn + c - 1.
class ColumnsTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
        const auto& d = editor::Defs();
        // The first table of a section that is present in a new document.
        for (int r = 0; r < d.FieldCount() && tableRow < 0; ++r)
            if (d.sE[r] == "Таблица" && document::Instances().Present(1, editor::НомерРаздела(d.sR[r]))) tableRow = r;
        ASSERT_GE(tableRow, 0);
        grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(tableRow, 0));
        ASSERT_NE(grid, nullptr);
        // A table with no first column gives -1 here, so the next assertion stops the test.
        firstColumn = editor::НомерНачальныйТаблицы(d.sI[tableRow], true).value_or(-1);
        ASSERT_GE(firstColumn, 0);
    }
    void TearDown() override { form.reset(); }
    // Ticks or unticks the width box; Flags().Loading is true only while the value changes.
    void Tick(bool on) {
        platform::Control* box = form->Элемент(editor::НомерЗакладки("МПШиринаГраф"), 0);
        ASSERT_NE(box, nullptr);
        editor::Flags().Loading = true;
        box->SetValue(on ? 1 : 0);
        editor::Flags().Loading = false;
    }
    // The column's saved percent, read as a number by Val and truncated to an int; Default reads
    // the starting percent the same way.
    int Percent(int c) const { return static_cast<int>(platform::Val(editor::Defs().iWt[firstColumn + c - 1])); }
    int Default(int c) const { return static_cast<int>(platform::Val(editor::Defs().iWtStart[firstColumn + c - 1])); }

    platform::FlexGrid* grid = nullptr;
    int tableRow = -1;
    int firstColumn = -1;
};

} // namespace

// Unticked box with reset: each column gets 10000 * default / 100 (a 20 % default gives 2000),
// replacing the 123 set by hand, and column 0 gets 1000 at this width.
TEST_F(ColumnsTest, ResetAppliesTheDefaultPercentages) {
    Tick(false);
    grid->SetWidth(10000);
    grid->SetColWidth(1, 123);
    form->FitColumnWidths(-1, true, false);
    for (int c = 1; c < grid->Cols(); ++c) EXPECT_EQ(grid->ColWidth(c), 10000 * Default(c) / 100) << c;
    EXPECT_EQ(grid->ColWidth(0), 1000);
}

TEST_F(ColumnsTest, TickedBoxKeepsTheColumnsAndFollowsAResize) {
    Tick(true);
    grid->SetWidth(10000);
    form->FitColumnWidths(-1, true, true); // the saved (here default) widths applied
    grid->SetColWidth(1, 2503);            // the user widened a column
    std::vector<int> before;
    for (int c = 0; c < grid->Cols(); ++c) before.push_back(grid->ColWidth(c));
    // A given width only resizes the grids.
    form->FitColumnWidths(12000, false, false);
    EXPECT_EQ(grid->Width(), 12000);
    EXPECT_EQ(grid->ColWidth(1), 2503);
    // The grid became 20 % wider: every visible column keeps its share, rounded to a whole percent.
    form->GridWidthBeforeResize = 10000;
    form->FitColumnWidths(-1, false, false);
    form->GridWidthBeforeResize = 0;
    // 2503 of 10000 is 25.03 %, rounded to 25, and 25 % of the new 12000 is 3000.
    EXPECT_EQ(Percent(1), 25);
    EXPECT_EQ(grid->ColWidth(1), 3000);
    for (int c = 2; c < grid->Cols(); ++c) {
        if (before[c] == 0) {
            EXPECT_EQ(grid->ColWidth(c), 0) << "a hidden column stays hidden";
            continue;
        }
        // The share comes from the width before the resize, e.g. 1500 of 10000 gives 15, then 1800
        // of 12000.
        const int share = static_cast<int>(platform::CIntRound(before[c] * 100.0 / 10000));
        EXPECT_EQ(Percent(c), share) << c;
        EXPECT_EQ(grid->ColWidth(c), static_cast<int>(platform::CIntRound(12000.0 * share / 100))) << c;
    }
    // Column 0 follows the width too: 1200 at 12000, as 1000 at 10000 above.
    EXPECT_EQ(grid->ColWidth(0), 1200);
}

TEST_F(ColumnsTest, HeightOnlyResizeChangesNoColumn) {
    Tick(true);
    grid->SetWidth(10000);
    form->FitColumnWidths(-1, true, true);
    grid->SetColWidth(1, 777);
    // Old and new widths are equal, so no column is rescaled and the hand-set 777 stays.
    form->GridWidthBeforeResize = form->CurrentGridWidth();
    form->FitColumnWidths(-1, false, false);
    EXPECT_EQ(grid->ColWidth(1), 777);
}

// Unticked, even a saved 55 and a width change from 8000 end in the default percent and its width.
TEST_F(ColumnsTest, UntickedBoxAlwaysRestoresTheDefaults) {
    Tick(false);
    editor::Defs().iWt[firstColumn] = "55";
    grid->SetWidth(10000);
    form->GridWidthBeforeResize = 8000;
    form->FitColumnWidths(-1, false, false);
    EXPECT_EQ(Percent(1), Default(1));
    EXPECT_EQ(grid->ColWidth(1), 10000 * Default(1) / 100);
}

TEST_F(ColumnsTest, CurrentGridWidthIsThatOfTheFirstPresentTable) {
    grid->SetWidth(4321);
    EXPECT_EQ(form->CurrentGridWidth(), 4321);
    // No present instance of a section with a table: -1, and a rescale does nothing.
    auto& state = document::Instances();
    // The presence state is copied so that hiding every section can be undone at the end of the
    // test.
    const auto saved = state;
    for (int s = 0; s < editor::Defs().SectionCount(); ++s) state.SetPresent(1, s, false);
    EXPECT_EQ(form->CurrentGridWidth(), -1);
    state = saved;
}

// Columns are counted as the sRt entries equal to the table's key; with 3 of them, indices 1 to 3
// give firstColumn to firstColumn + 2, while 0, 4 and table row -1 give -1.
TEST_F(ColumnsTest, ColumnRowByIndexCountsTheTableColumns) {
    const int columns = [&] {
        int n = 0;
        for (const QString& key : editor::Defs().sRt)
            if (key == editor::Defs().sI[tableRow]) ++n;
        return n;
    }();
    EXPECT_EQ(Form1::ColumnRowByIndex(tableRow, 0), -1);
    EXPECT_EQ(Form1::ColumnRowByIndex(tableRow, 1), firstColumn);
    EXPECT_EQ(Form1::ColumnRowByIndex(tableRow, columns), firstColumn + columns - 1);
    EXPECT_EQ(Form1::ColumnRowByIndex(tableRow, columns + 1), -1);
    EXPECT_EQ(Form1::ColumnRowByIndex(-1, 1), -1);
}

// Пустая ignores column 1: text there alone leaves the row empty, text in column 3 does not, and a
// null grid counts as empty.
TEST_F(ColumnsTest, EmptyRowLooksFromTheSecondColumnOn) {
    platform::FlexGrid g("FG1");
    g.SetRows(2);
    g.SetCols(4);
    g.SetTextMatrix(1, 1, "только в первой");
    EXPECT_TRUE(Form1::Пустая(&g, 1));
    g.SetTextMatrix(1, 3, "x");
    EXPECT_FALSE(Form1::Пустая(&g, 1));
    EXPECT_TRUE(Form1::Пустая(nullptr, 1));
}
