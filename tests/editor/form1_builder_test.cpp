// The form builder: the controls of every field kind, the grid columns, the list editors and the tabs.
#include "support/form1_fixture.h"

#include "platform/runtime.h"
#include "platform/units.h"

#include <QDate>
#include <cmath>

using namespace editor;

namespace {

class Form1Builder : public testsupport::Form1Test {
protected:
    // Row looks a UTF-8 definitions key up with НомерЗакладки; the tests then reach a control as
    // Элемент(row, slot), where slot 0 holds the field, 1 its caption label, 2 its hint label and
    // 3 its button.
    int Row(const char* key) { return НомерЗакладки(QString::fromUtf8(key)); }
};

// A new document's tab strip is checked against the section tables: Item is 1-based, so tab s + 1
// carries SectionCaptions[s] as its caption and SectionKeys[s] as its Tag.
TEST_F(Form1Builder, NewDocumentGetsOneTabPerSectionTaggedWithItsKey) {
    BuildNewDocument();
    const Definitions& d = Defs();
    ASSERT_EQ(form().TS1.Count(), 7);
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(form().TS1.Item(s + 1)->Caption(), d.SectionCaptions[s]);
        EXPECT_EQ(form().TS1.Item(s + 1)->Tag, d.SectionKeys[s]);
    }
    // Instance 1 of every section has its controls, and nothing more.
    EXPECT_NE(form().Элемент(Row("ЗУНомер"), 0), nullptr);
    // ElementIdOf(2, row) addresses instance 2 of the same row; a new document builds instance 1
    // only, so the lookup yields nullptr.
    EXPECT_EQ(form().Элемент(ElementIdOf(2, Row("ЗУНомер")), 0), nullptr);
}

TEST_F(Form1Builder, ControlsOfEachFieldKind) {
    BuildNewDocument();
    Form1& f = form();
    // "Текст" with a length: a one-line box limited to it; a multi-line one for several lines.
    auto* autoFile = dynamic_cast<platform::TextBox*>(f.Элемент(Row("МПАвтоФайл"), 0));
    ASSERT_NE(autoFile, nullptr);
    EXPECT_FALSE(autoFile->MultiLine());
    auto* notes = dynamic_cast<platform::TextBox*>(f.Элемент(Row("ТЛОтметки"), 0));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->MultiLine());
    // The multi-line notes box takes its limit of 4000 from the row's definition, and it is placed
    // in Frame1 and starts hidden.
    EXPECT_EQ(notes->MaxLength(), 4000);
    EXPECT_EQ(notes->Container(), &f.Frame1);
    EXPECT_FALSE(notes->Visible());
    EXPECT_EQ(f.Элемент(Row("ТЛОтметки"), 3), nullptr); // no button
    // Check boxes start as their kind says.
    EXPECT_EQ(f.Элемент(Row("МПГУИД"), 0)->Value(), 1);
    EXPECT_EQ(f.Элемент(Row("МПXMLДатаУказ"), 0)->Value(), 0);
    // A combo keeps its length in its Tag, -1 without one, and holds its classifier list.
    auto* name = dynamic_cast<platform::ComboBox*>(f.Элемент(Row("ЮЛНазвание"), 0));
    ASSERT_NE(name, nullptr);
    // The Tag is a string; ЮЛОПФ below has no length and so gets "-1", while its list comes filled
    // from its classifier and ЮЛНазвание's stays empty.
    EXPECT_EQ(name->Tag, QStringLiteral("500"));
    EXPECT_EQ(name->ListCount(), 0);
    auto* opf = dynamic_cast<platform::ComboBox*>(f.Элемент(Row("ЮЛОПФ"), 0));
    ASSERT_NE(opf, nullptr);
    EXPECT_EQ(opf->Tag, QStringLiteral("-1"));
    EXPECT_GT(opf->ListCount(), 0);
    // "Обзор": a text box and a button "Обзор..."; a calculated one is light yellow.
    auto* kladr = f.Элемент(Row("ПутьККладр"), 0);
    ASSERT_NE(kladr, nullptr);
    // The calculated path box is compared with an ordinary text box, which keeps the system window
    // background.
    EXPECT_EQ(kladr->BackColor(), 0xC0FFFF);
    EXPECT_EQ(f.Элемент(Row("МПАвтоФайл"), 0)->BackColor(), platform::vbWindowBackground);
    ASSERT_NE(f.Элемент(Row("ПутьККладр"), 3), nullptr);
    EXPECT_EQ(f.Элемент(Row("ПутьККладр"), 3)->Caption(), QStringLiteral("Обзор..."));
    // "Исправить": a hidden box, an empty caption and a button "Заполнить".
    const int address = Row("ЮЛАдресЮЛXML");
    ASSERT_NE(f.Элемент(address, 0), nullptr);
    EXPECT_FALSE(f.Элемент(address, 0)->Visible());
    EXPECT_EQ(f.Элемент(address, 1)->Caption(), QString());
    EXPECT_EQ(f.Элемент(address, 3)->Caption(), QStringLiteral("Заполнить"));
    // A separator is a line; its label carries the caption.
    EXPECT_NE(dynamic_cast<platform::Line*>(f.Элемент(Row("ТЛИзмененияР"), 0)), nullptr);
    EXPECT_EQ(f.Элемент(Row("ТЛИзмененияР"), 1)->Caption(), Defs().sC[Row("ТЛИзмененияР")]);
    // A hint label only where there is a hint.
    EXPECT_EQ(f.Элемент(Row("XMLВложПапка"), 2)->Caption(), QStringLiteral("(по умолчанию Images)"));
    EXPECT_EQ(f.Элемент(Row("ТЛОтметки"), 2), nullptr);
}

TEST_F(Form1Builder, ReadOnlyRowsDisableButtonsAndHints) {
    Definitions& d = Defs();
    const int row = Row("ПутьККладр");
    // The raw definition tables are edited first, then ParseTypes re-parses them, then the
    // document is built; the build reads only the parsed result.
    d.red[row] = QStringLiteral("1");
    d.ParseTypes();
    BuildNewDocument();
    EXPECT_FALSE(form().Элемент(row, 3)->Enabled());
    // Only the button of a read-only row is disabled; its text box and the check box of another
    // row stay enabled.
    EXPECT_TRUE(form().Элемент(row, 0)->Enabled()); // the text box is not locked by the builder
    const int check = Row("МПГУИД");
    EXPECT_TRUE(form().Элемент(check, 0)->Enabled());
}

TEST_F(Form1Builder, KindsTheBuiltInRowsDoNotUse) {
    Definitions& d = Defs();
    const int date = Row("МПXMLДата");
    const int time = Row("МПXMLПрефикс");
    const int calc = Row("МПАвтоФайл");
    const int caption = Row("XMLВложПапка");
    // None of the built-in rows has these four kinds, so four rows are given them here before
    // parsing and building.
    d.sE[date] = QStringLiteral("Дата");
    d.sE[time] = QStringLiteral("Время");
    d.sE[calc] = QStringLiteral("Расчет");
    d.sE[caption] = QStringLiteral("Надпись");
    d.ParseTypes();
    BuildNewDocument();
    auto* picker = dynamic_cast<platform::DatePicker*>(form().Элемент(date, 0));
    ASSERT_NE(picker, nullptr);
    // Format 1 is the date picker and 2 the time picker; the date picker starts on today's date.
    EXPECT_EQ(picker->Format(), 1);
    EXPECT_EQ(picker->DateValue().date(), QDate::currentDate());
    auto* clock = dynamic_cast<platform::DatePicker*>(form().Элемент(time, 0));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Format(), 2);
    // "Расчет": a caption label and a stored text, no control of its own.
    EXPECT_EQ(form().Text[1].at(calc), nullptr);
    EXPECT_NE(form().Элемент(calc, 1), nullptr);
    // "Надпись": the centred label is the field.
    auto* label = dynamic_cast<platform::Label*>(form().Элемент(caption, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Alignment(), 2);
}

TEST_F(Form1Builder, GridColumnsFollowTheColumnTable) {
    // Width includes the borders, so adding Width() - ScaleWidth() to 12000 makes the inner width
    // exactly 12000, which the width formula below relies on.
    form().SetWidth(12000 + (form().Width() - form().ScaleWidth()));
    ASSERT_EQ(form().ScaleWidth(), 12000);
    BuildNewDocument();
    const Definitions& d = Defs();
    const int row = Row("ЗУПриродОб");
    auto* grid = dynamic_cast<platform::FlexGrid*>(form().Элемент(row, 0));
    ASSERT_NE(grid, nullptr);
    const int first = d.iIt[row];
    int columns = 0;
    // A grid's columns are the column-table rows from iIt[row] onward whose sRt equals the row's
    // sI; a width of "-1" adds no grid column and is not counted.
    for (int c = first; c < d.ColumnCount() && d.sRt[c] == d.sI[row]; ++c) {
        if (d.iWt[c] == QStringLiteral("-1")) continue;
        ++columns;
        EXPECT_EQ(grid->TextMatrix(0, columns), d.sCt[c]);
        // Each width is rounded to nearest with nearbyint, for example a width of 25 gives 11025 ×
        // 25 / 100 = 2756.25, rounded to 2756.
        EXPECT_EQ(grid->ColWidth(columns), static_cast<int>(std::nearbyint(11025.0 * platform::Val(d.iWt[c]) / 100)));
    }
    // Column 0 is the fixed row-number column, so Cols is one more than the counted columns.
    EXPECT_EQ(grid->Cols(), columns + 1);
    EXPECT_EQ(grid->ColWidth(0), 1102); // 1102.5, halves to even
    EXPECT_EQ(grid->FixedCols(), 1);
    // A new grid has the caption row 0 and one data row, numbered "1" in the fixed column.
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
    // The instance is not present: captions in the button-shadow colour; a present one in button text.
    EXPECT_EQ(grid->ForeColorFixed(), platform::vbButtonShadow);
    auto* titleGrid = dynamic_cast<platform::FlexGrid*>(form().Элемент(Row("ТЛИзмененияТ"), 0));
    ASSERT_NE(titleGrid, nullptr);
    EXPECT_EQ(titleGrid->ForeColorFixed(), platform::vbButtonText);
}

TEST_F(Form1Builder, WidthMinusOneAddsNoColumnAndZeroAHiddenOne) {
    Definitions& d = Defs();
    const int row = Row("ЗУПриродОб");
    const int first = d.iIt[row];
    // The first column is dropped and the second gets width 0: that second column becomes grid
    // column 1, keeping its caption, at width 0.
    d.iWt[first] = QStringLiteral("-1");
    d.iWt[first + 1] = QStringLiteral("0");
    BuildNewDocument();
    auto* grid = dynamic_cast<platform::FlexGrid*>(form().Элемент(row, 0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(0, 1), d.sCt[first + 1]);
    EXPECT_EQ(grid->ColWidth(1), 0);
}

TEST_F(Form1Builder, ListEditorsOncePerListColumn) {
    BuildNewDocument();
    const Definitions& d = Defs();
    int lists = 0;
    for (int c = 0; c < d.ColumnCount(); ++c) {
        // A list editor exists for each column whose ICm is "10" and whose width is not "-1";
        // index 0 of CmT is expected to exist whatever its column is.
        const bool list = d.ICm[c] == QStringLiteral("10") && d.iWt[c] != QStringLiteral("-1");
        EXPECT_EQ(form().CmT.exists(c), list || c == 0) << c;
        if (list) {
            ++lists;
            EXPECT_FALSE(form().CmT.at(c)->Visible());
            // The list editors hang on the form itself rather than a frame, and they stay hidden
            // until a cell needs them.
            EXPECT_EQ(form().CmT.at(c)->Container(), &form());
        }
    }
    EXPECT_GT(lists, 0);
}

TEST_F(Form1Builder, AddedInstanceGetsItsControlsAndTabFirstInTabOrder) {
    BuildNewDocument();
    document::SectionInstanceState& state = document::Instances();
    const int s = НомерРаздела(QStringLiteral("Физлицо"));
    // Instances 1 and 3 are present and instance 2 is not, so building section s adds controls for
    // instance 3 only.
    state.SetPresent(1, s, true);
    state.SetCount(s, 3);
    state.SetPresent(3, s, true);
    const int tabIndexBefore = form().Элемент(Row("МПГУИД"), 0)->TabIndex();
    form().BuildControls(true, s);
    const int firstRow = Defs().FirstFieldRow[s];
    EXPECT_NE(form().Элемент(ElementIdOf(3, firstRow + 1), 1), nullptr);
    EXPECT_EQ(form().Элемент(ElementIdOf(2, firstRow + 1), 1), nullptr);
    ASSERT_EQ(form().TS1.Count(), 8);
    EXPECT_EQ(form().TS1.Item(3)->Caption(), QStringLiteral("Физлицо"));
    // The tab of an added instance goes right after its section's tab, with the instance number in
    // its caption and the plain section key as its Tag.
    EXPECT_EQ(form().TS1.Item(4)->Caption(), QStringLiteral("Физлицо (3)"));
    EXPECT_EQ(form().TS1.Item(4)->Tag, QStringLiteral("Физлицо"));
    EXPECT_GT(form().Элемент(Row("МПГУИД"), 0)->TabIndex(), tabIndexBefore);
    // The tab strip alone.
    state.SetPresent(3, s, false);
    // With instance 3 no longer present, building with -1 rebuilds the tab strip alone and drops
    // its tab again.
    form().BuildControls(true, -1);
    EXPECT_EQ(form().TS1.Count(), 7);
}

// The window has one tab order. The fields of an added instance come first, in their order, before
// every control that was there, whose order among themselves is kept; no two share a place.
TEST_F(Form1Builder, AddedInstanceFieldsComeFirstInTheOneTabOrder) {
    BuildNewDocument();
    document::SectionInstanceState& state = document::Instances();
    const int s = НомерРаздела(QStringLiteral("Физлицо"));
    // All controls except the form, stable-sorted by TabIndex, so controls that share an index
    // keep the order Controls() gives them.
    auto byTabIndex = [this] {
        std::vector<platform::Control*> all = form().Controls();
        std::erase(all, static_cast<platform::Control*>(&form()));
        std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->TabIndex() < b->TabIndex(); });
        return all;
    };
    const std::vector<platform::Control*> before = byTabIndex();
    state.SetCount(s, 2);
    state.SetPresent(2, s, true);
    form().BuildControls(true, s);
    const std::vector<platform::Control*> after = byTabIndex();
    // After the build the tab indexes run 0, 1, 2 … with no gap and no duplicate.
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i]->TabIndex(), static_cast<int>(i));

    // Label and Line controls are left out by name, since only the input controls are checked for
    // their place in the tab order.
    std::vector<platform::Control*> fields; // the new instance's field controls, in row order
    for (int r = Defs().FirstFieldRow[s]; r < Defs().FirstFieldRow[s + 1]; ++r) {
        platform::Control* c = form().Элемент(ElementIdOf(2, r), 0);
        if (c && !c->Name.startsWith(QStringLiteral("Label")) && !c->Name.startsWith(QStringLiteral("Line")))
            fields.push_back(c);
    }
    ASSERT_GE(fields.size(), 2u);
    // The position of the first control that existed before the build; every new field must come
    // before it.
    const int firstOld = [&] {
        for (size_t i = 0; i < after.size(); ++i)
            if (std::find(before.begin(), before.end(), after[i]) != before.end()) return static_cast<int>(i);
        return -1;
    }();
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_LT(fields[i]->TabIndex(), firstOld) << fields[i]->Name.toStdString();
        if (i > 0) {
            EXPECT_GT(fields[i]->TabIndex(), fields[i - 1]->TabIndex());
        }
    }
    std::vector<platform::Control*> oldOrder;
    for (platform::Control* c : after)
        if (std::find(before.begin(), before.end(), c) != before.end()) oldOrder.push_back(c);
    // Filtering the new order down to the old controls must give back the old sequence unchanged.
    EXPECT_EQ(oldOrder, before);
}

TEST_F(Form1Builder, KeptColumnWidthsComeFromTheLastPresentInstance) {
    BuildNewDocument();
    document::SectionInstanceState& state = document::Instances();
    const int s = НомерРаздела(QStringLiteral("Участки"));
    const int row = Row("ЗУПриродОб");
    state.SetPresent(1, s, true);
    auto* grid1 = dynamic_cast<platform::FlexGrid*>(form().Элемент(row, 0));
    ASSERT_NE(grid1, nullptr);
    // Column 1 is made 2000 of a grid width of 8000; with the МПШиринаГраф box set, building
    // instance 4 stores 2000 / 8000 × 100 = 25 as the first column's width.
    grid1->SetWidth(8000);
    grid1->SetColWidth(1, 2000);
    form().Элемент(Row("МПШиринаГраф"), 0)->SetValue(1);
    state.SetCount(s, 4);
    state.SetPresent(4, s, true);
    form().BuildControls(true, s);
    EXPECT_EQ(Defs().iWt[Defs().iIt[row]], QStringLiteral("25"));
    // With the box clear the new grid takes the table's width unchanged.
    form().Элемент(Row("МПШиринаГраф"), 0)->SetValue(0);
    // With the box cleared, widening the column to 4000 is not stored: the table keeps "25".
    grid1->SetColWidth(1, 4000);
    state.SetCount(s, 5);
    state.SetPresent(5, s, true);
    form().BuildControls(true, s);
    EXPECT_EQ(Defs().iWt[Defs().iIt[row]], QStringLiteral("25"));
}

TEST_F(Form1Builder, InstanceThirtyOneUsesTheTemplatesOfSetTwo) {
    document::SectionInstanceState& state = document::Instances();
    const int s = НомерРаздела(QStringLiteral("Титульный"));
    // Instance 31 of the first section: its row 0 is id 30000, the template of set 2.
    state.SetCount(s, 31);
    state.SetPresent(31, s, true);
    form().BuildControls(true, s);
    EXPECT_EQ(form().Элемент(30000, 0), &form().Line[2].Template());
    EXPECT_EQ(form().Элемент(30001, 1), form().Label[2].at(1));
    // Label set 2's caption label is created inside Frame1, as set 1's are.
    EXPECT_EQ(form().Label[2].at(1)->Container(), &form().Frame1);
}

} // namespace

namespace {

TEST_F(Form1Builder, BuildingAnInstanceAgainKeepsItsGridColumns) {
    BuildNewDocument();
    const int s = НомерРаздела(QStringLiteral("Участки"));
    auto* grid = dynamic_cast<platform::FlexGrid*>(form().Элемент(НомерЗакладки(QStringLiteral("ЗУПриродОб")), 0));
    ASSERT_NE(grid, nullptr);
    const int cols = grid->Cols();
    // Building section s again with a count of 1 must not append columns to the existing grid.
    document::Instances().SetCount(s, 1);
    form().BuildControls(true, s);
    EXPECT_EQ(grid->Cols(), cols);
}

} // namespace

namespace {

TEST_F(Form1Builder, TabStripFollowsTheInstancesAfterEachBuild) {
    BuildNewDocument();
    document::SectionInstanceState& state = document::Instances();
    const int s = НомерРаздела(QStringLiteral("Участки"));
    state.SetPresent(1, s, true);
    for (int n = 2; n <= 4; ++n) {
        state.SetCount(s, n);
        state.SetPresent(n, s, true);
        form().BuildControls(true, s);
    }
    // Instance 3 is removed after instances 1 to 4 were built; the remaining tabs keep their
    // numbers, so "Участки (4)" is not renumbered.
    state.SetPresent(3, s, false);
    form().BuildControls(true, -1);
    QStringList captions;
    for (int i = 1; i <= form().TS1.Count(); ++i) captions << form().TS1.Item(i)->Caption();
    EXPECT_EQ(captions, (QStringList{"Титульный", "Настройки", "Физлицо", "Юрлицо", "ОрганВласти", "Участки",
                                     "Участки (2)", "Участки (4)", "Документы"}));
    // Item 8 is "Участки (4)", whose Tag is the plain section key, and the following section's tab
    // moves to item 9.
    EXPECT_EQ(form().TS1.Item(8)->Tag, QStringLiteral("Участки"));
    EXPECT_EQ(form().TS1.Item(9)->Tag, QStringLiteral("Документы"));
}

} // namespace
