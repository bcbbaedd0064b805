// The element model of the main window: the control of an ElementId and back, and the small grid and
// in-cell editor routines.
#include "support/form1_fixture.h"

#include "platform/runtime.h"
#include "startup/colours.h"

using namespace editor;

namespace {

class Form1Elements : public testsupport::Form1Test {};

// The seven cases fit Set = id / 30000 + 1, Index = id mod 30000 and Row = Index mod 1000: 30021
// gives set 2, index 21, row 21, and 299999 gives set 10, index 29999, row 999.
TEST_F(Form1Elements, AddressOfAnElementIsItsSetAndIndex) {
    struct Case {
        int id, set, index, row;
    };
    for (const Case& c : {Case{0, 1, 0, 0}, Case{21, 1, 21, 21}, Case{29999, 1, 29999, 999}, Case{30000, 2, 0, 0},
                          Case{30021, 2, 21, 21}, Case{2220, 1, 2220, 220}, Case{299999, 10, 29999, 999}}) {
        const ElementAddress a = AddressOfElement(c.id);
        EXPECT_EQ(a.Set, c.set) << c.id;
        EXPECT_EQ(a.Index, c.index) << c.id;
        EXPECT_EQ(a.Row, c.row) << c.id;
    }
}

// Every part of every set maps to the element of its index, and the element maps back to the id.
TEST_F(Form1Elements, ElementAndElementIdRoundTripOverTheTenSets) {
    // For each of the ten sets this loads one control of every family and checks that Элемент (id,
    // part) and ЭлементНомер (control) lead to each other. Part 0 is the field itself; parts 1, 2
    // and 3 are the Label, LabelH and Cmd beside it.
    Form1& f = form();
    const int textRow = НомерЗакладки(QStringLiteral("МПАвтоФайл")); // one-line text
    const int memoRow = НомерЗакладки(QStringLiteral("ТЛОтметки"));  // five lines
    const int comboRow = НомерЗакладки(QStringLiteral("ТЛЦель"));
    const int checkRow = НомерЗакладки(QStringLiteral("МПГУИД"));
    const int gridRow = НомерЗакладки(QStringLiteral("ЗУПриродОб"));
    const int lineRow = НомерЗакладки(QStringLiteral("ТЛИзмененияР"));
    // These two rows are what the other tests use as literal ids: 21 for a one-line text and 220
    // for the grid.
    ASSERT_EQ(textRow, 21);
    ASSERT_EQ(gridRow, 220);
    for (int k = 1; k <= 10; ++k) {
        const int instance = (k - 1) * 30 + 2; // an instance whose ids lie in set k
        auto check = [&](int row, platform::Control* made, int part) {
            const int id = ElementIdOf(instance, row);
            ASSERT_EQ(AddressOfElement(id).Set, k);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(f.Элемент(id, part), made) << "set " << k << " row " << row << " part " << part;
            EXPECT_EQ(f.ЭлементНомер(made), id) << "set " << k << " row " << row << " part " << part;
        };
        // Subtracting (k - 1) * 30000 takes the id back to an index inside set k. Load(base + row)
        // then makes exactly the control that ElementIdOf(instance, row) names.
        const int base = ElementIdOf(instance, 0) - (k - 1) * 30000;
        check(textRow, f.Text[k].Load(base + textRow), 0);
        check(memoRow, f.TextM[k].Load(base + memoRow), 0);
        check(comboRow, f.Cm[k].Load(base + comboRow), 0);
        check(checkRow, f.Ch[k].Load(base + checkRow), 0);
        check(gridRow, f.FG[k].Load(base + gridRow), 0);
        check(lineRow, f.Line[k].Load(base + lineRow), 0);
        check(textRow, f.Label[k].Load(base + textRow), 1);
        check(textRow, f.LabelH[k].Load(base + textRow), 2);
        check(textRow, f.Cmd[k].Load(base + textRow), 3);
    }
}

// Элемент gives null for a negative id, for a part outside 0 to 3, and for an index with no loaded
// control. A control that is unloaded stops being found.
TEST_F(Form1Elements, ElementGivesNothingWhereThereIsNoControl) {
    Form1& f = form();
    f.Text[1].Load(21);
    EXPECT_EQ(f.Элемент(-1, 0), nullptr);
    EXPECT_EQ(f.Элемент(21, 4), nullptr);
    EXPECT_EQ(f.Элемент(21, -1), nullptr);
    EXPECT_EQ(f.Элемент(1021, 0), nullptr); // instance 2 has no control yet
    EXPECT_NE(f.Элемент(21, 0), nullptr);
    f.Text[1].Unload(21);
    EXPECT_EQ(f.Элемент(21, 0), nullptr);
    // Index 0 of a set is its template.
    EXPECT_EQ(f.Элемент(30000, 1), &f.Label[2].Template());
    EXPECT_EQ(f.Элемент(0, 1), &f.Label[1].Template());
}

// Whether part 0 is the Text or the TextM control is decided again after ParseTypes, from the
// current line count in iH. With iH = "3" the memo is chosen, but the kind ТекстН keeps the
// one-line control whatever iH holds.
TEST_F(Form1Elements, TextFieldIsOneLineOrMultiLineByItsCurrentNumberOfLines) {
    Form1& f = form();
    Definitions& d = Defs();
    f.Text[1].Load(21);
    f.TextM[1].Load(21);
    EXPECT_EQ(f.Элемент(21, 0), f.Text[1].at(21));
    d.iH[21] = QStringLiteral("3");
    d.ParseTypes();
    EXPECT_EQ(f.Элемент(21, 0), f.TextM[1].at(21));
    d.sE[21] = QStringLiteral("ТекстН"); // always one line
    d.ParseTypes();
    EXPECT_EQ(f.Элемент(21, 0), f.Text[1].at(21));
}

// The kind decides what part 0 is. For Надпись it is the label of part 1. For Расчет it is a
// stored value that writes into Calculations and belongs to no set, so ЭлементНомер gives -1. For
// an unknown kind it is null. Calculations is cleared at the end because it is shared between
// tests.
TEST_F(Form1Elements, KindsWithoutAControlOfTheirOwn) {
    Form1& f = form();
    Definitions& d = Defs();
    f.Label[1].Load(21);
    d.sE[21] = QStringLiteral("Надпись");
    d.ParseTypes();
    EXPECT_EQ(f.Элемент(21, 0), f.Элемент(21, 1)); // the label is the field
    d.sE[21] = QStringLiteral("Расчет");
    d.ParseTypes();
    platform::Control* stored = f.Элемент(21, 0);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->SetText(QStringLiteral("12,5")));
    EXPECT_EQ(Calculations().Text(21), QStringLiteral("12,5"));
    EXPECT_EQ(f.Элемент(21, 0)->Text(), QStringLiteral("12,5"));
    EXPECT_EQ(f.ЭлементНомер(stored), -1);
    d.sE[21] = QStringLiteral("Неизвестно");
    d.ParseTypes();
    EXPECT_EQ(f.Элемент(21, 0), nullptr);
    Calculations().Clear();
}

// The tbl flag is set by reaching row 220, which is a grid, and also by a row past the last
// definition. A plain text row leaves the flag false.
TEST_F(Form1Elements, ReachingAGridSetsTheSheetFlag) {
    Flags().tbl = false;
    form().Элемент(21, 0);
    EXPECT_FALSE(Flags().tbl);
    form().Элемент(220, 0);
    EXPECT_TRUE(Flags().tbl);
    Flags().tbl = false;
    form().Элемент(999, 0); // a row beyond the table
    EXPECT_TRUE(Flags().tbl);
}

// Only controls loaded into a field set get an id. A stray TextBox with the name and index of a
// set member still gives -1. Text[10] index 5 gives 9 * 30000 + 5 = 270005.
TEST_F(Form1Elements, ElementIdOfControlsOutsideTheFieldSets) {
    Form1& f = form();
    EXPECT_EQ(f.ЭлементНомер(nullptr), -1);
    EXPECT_EQ(f.ЭлементНомер(&f.TS1), -1);
    EXPECT_EQ(f.ЭлементНомер(&f.txtEdit), -1);
    platform::TextBox stray(QStringLiteral("Text1"));
    stray.Index = 5;
    EXPECT_EQ(f.ЭлементНомер(&stray), -1); // named like a set, but no element of it
    EXPECT_EQ(f.ЭлементНомер(f.Text[10].Load(5)), 270005);
    EXPECT_EQ(f.ЭлементНомер(f.Label[2].Load(21)), 30021);
}

// Cells keeps the current cell inside the data area, rows 1 to Rows - 1 and columns 1 to Cols - 1.
// With 5 rows and 3 columns, (9, 9) becomes (4, 2) and (-3, 2) becomes (1, 2). GetCellIndex counts
// row by row: row 2, column 1 of a 3-column grid gives 2 * 3 + 1 = 7.
TEST_F(Form1Elements, CellsKeepsTheCurrentCellInsideTheData) {
    platform::FlexGrid grid(QStringLiteral("FG1"));
    grid.SetRows(5);
    grid.SetCols(3);
    struct Case {
        int row, col, wantRow, wantCol;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{9, 9, 4, 2}, Case{-3, 2, 1, 2}, Case{3, 1, 3, 1}}) {
        form().Cells(grid, c.row, c.col);
        EXPECT_EQ(grid.Row(), c.wantRow);
        EXPECT_EQ(grid.Col(), c.wantCol);
    }
    grid.SetCols(3);
    grid.SetRows(3);
    EXPECT_EQ(Form1::GetCellIndex(grid, 2, 1), 7);
}

// Clearing a grid keeps the header row, leaves one empty data row numbered "1", puts the current
// cell at (1, 2) and ends with Busy off. An argument that is not a grid is ignored.
TEST_F(Form1Elements, ClearingAGridLeavesOneNumberedEmptyRow) {
    Form1& f = form();
    platform::FlexGrid* grid = f.FG[1].Load(220);
    grid->SetRows(6);
    grid->SetCols(3);
    for (int r = 1; r < 6; ++r)
        for (int c = 0; c < 3; ++c) grid->SetTextMatrix(r, c, QStringLiteral("x"));
    grid->SetTextMatrix(0, 1, QStringLiteral("Заголовок"));
    f.ОчиститьТаблицу(grid);
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
    EXPECT_EQ(grid->TextMatrix(1, 2), QString());
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Заголовок"));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_FALSE(Flags().Busy);
    f.ОчиститьТаблицу(&f.txtEdit); // not a grid: nothing happens
}

// ПронумероватьСтроки writes 1..Rows - 1 into column 0 and returns the grid's element id through
// its second argument. FG[3] index 2220 gives 2 * 30000 + 2220 = 62220. A grid outside the sets
// gives -1.
TEST_F(Form1Elements, RowNumbersAndTheGridsElementId) {
    Form1& f = form();
    platform::FlexGrid* grid = f.FG[3].Load(2220);
    grid->SetRows(4);
    int id = 0;
    f.ПронумероватьСтроки(*grid, id);
    EXPECT_EQ(id, 62220);
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("3"));
    platform::FlexGrid loose(QStringLiteral("Grid"));
    f.ПронумероватьСтроки(loose, id);
    EXPECT_EQ(id, -1);
}

// With 10 as the first argument, the second selects a loaded CmT. With 1 to 3 it selects ICm1 of
// that kind. Every other case falls back to CmU2: another first argument such as 0, 4 or 30, a CmT
// index that is not loaded (6), or one out of range (40000).
TEST_F(Form1Elements, CellEditorOfAColumnKind) {
    Form1& f = form();
    f.CmT.Load(5);
    EXPECT_EQ(f.GetCellCombo(10, 5), f.CmT.at(5));
    EXPECT_EQ(f.GetCellCombo(10, 6), &f.CmU2);
    EXPECT_EQ(f.GetCellCombo(0, 5), &f.CmU2);
    EXPECT_EQ(f.GetCellCombo(30, 5), &f.CmU2);
    EXPECT_EQ(f.GetCellCombo(4, 5), &f.CmU2);
    EXPECT_EQ(f.GetCellCombo(2, 0), f.ICm1.at(2));
    EXPECT_EQ(f.GetCellCombo(10, 40000), &f.CmU2);
}

// УбратьКомбо hides every cell editor and txtEdit. It also undoes disabling, locking and a short
// MaxLength, leaving the default 32767, so the next cell edit starts from a writable editor.
TEST_F(Form1Elements, HidingTheCellEditorsLeavesTheTextEditorWritable) {
    Form1& f = form();
    f.CmT.Load(5)->SetVisible(true);
    f.ICm1.at(1)->SetVisible(true);
    f.CmU2.SetVisible(true);
    f.txtEdit.SetVisible(true);
    f.txtEdit.SetEnabled(false);
    f.txtEdit.SetLocked(true);
    f.txtEdit.SetMaxLength(10);
    f.УбратьКомбо();
    EXPECT_FALSE(f.CmT.at(5)->Visible());
    EXPECT_FALSE(f.ICm1.at(1)->Visible());
    EXPECT_FALSE(f.CmU2.Visible());
    EXPECT_FALSE(f.txtEdit.Visible());
    EXPECT_TRUE(f.txtEdit.Enabled());
    EXPECT_FALSE(f.txtEdit.Locked());
    EXPECT_EQ(f.txtEdit.MaxLength(), 32767);
}

// Browse buttons are looked up and hidden only in Cmd[1]; the button in Cmd[2] stays visible.
TEST_F(Form1Elements, BrowseButtonsOfTheFirstSetOnly) {
    Form1& f = form();
    platform::CommandButton* first = f.Cmd[1].Load(5);
    platform::CommandButton* second = f.Cmd[2].Load(5);
    first->SetVisible(true);
    second->SetVisible(true);
    EXPECT_EQ(f.BrowseButtonByIndex(5), first);
    EXPECT_EQ(f.BrowseButtonByIndex(6), nullptr);
    f.HideBrowseButtons();
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(second->Visible());
}

} // namespace

namespace {

// Picture combo kinds 1 to 3 each show the ImageToch list of the same kind, whose sizes are fixed
// by the startup constants.
TEST_F(Form1Elements, PictureCombosShowTheirPictureLists) {
    Form1& f = form();
    for (int kind = 1; kind <= 3; ++kind) {
        ASSERT_NE(f.ICm1.at(kind), nullptr);
        EXPECT_EQ(f.ICm1.at(kind)->GetImageList(), f.ImageToch.at(kind));
    }
    EXPECT_EQ(f.ImageToch.at(1)->Count(), startup::kPointMarkPictures);
    EXPECT_EQ(f.ImageToch.at(2)->Count(), startup::kLineTypePictures);
    EXPECT_EQ(f.ImageToch.at(3)->Count(), startup::kColorPictures);
}

// A click passes the element id of the field beside the button: Cmd[3] index 5 gives 60005 and
// Cmd[1] index 24 gives 24.
TEST_F(Form1Elements, ButtonBesideAFieldHandsOnItsElementId) {
    Form1& f = form();
    QList<int> clicked;
    f.Routines.Cmd_Click = [&](int id) { clicked << id; };
    f.Cmd[3].Load(5)->RaiseClick();
    f.Cmd[1].Load(24)->RaiseClick();
    EXPECT_EQ(clicked, (QList<int>{60005, 24}));
}

} // namespace
