// The tab layout: the window frame, the two columns of labels and controls, the rows that fit, scrolling
// by rows and the hiding of every tab but the selected one.
#include "support/form1_fixture.h"

#include "platform/runtime.h"

#include <cmath>

using namespace editor;

namespace {

class Form1Layout : public testsupport::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form().SetWidth(12000);
        form().SetHeight(9000);
        BuildNewDocument();
        // The tab strip's own handlers stay out: each test lays out what it names.
        form().TS1.Click = nullptr;
        form().TS1.BeforeClick = nullptr;
        form().VS1.Change = nullptr;
        form().VS1.Scroll = nullptr;
    }
    int Row(const char* key) { return НомерЗакладки(QString::fromUtf8(key)); }
    // Selects the tab of a section and lays out one of its instances.
    void Show(const char* section, int instance = 1, int tab = 0) {
        const int s = НомерРаздела(QString::fromUtf8(section));
        SelectTab(tab > 0 ? tab : s + 1);
        Lay(section, instance);
    }
    void Lay(const char* section, int instance = 1) {
        QString key = QString::fromUtf8(section);
        form().LayoutTab(key, instance);
    }
    platform::Control* E(int row, int part, int instance = 1) {
        return form().Элемент(ElementIdOf(instance, row), part);
    }
};

TEST_F(Form1Layout, WindowFrameFollowsTheWindowSize) {
    Show("Титульный");
    Form1& f = form();
    EXPECT_EQ(f.TS1.Left(), 100);
    EXPECT_EQ(f.TS1.Top(), 520);
    EXPECT_EQ(f.TS1.Width(), 12000 - 200);
    EXPECT_EQ(f.TS1.Height(), 9000 - 945);
    EXPECT_EQ(f.Frame1.Left(), 200);
    EXPECT_EQ(f.Frame1.Top(), 900);
    EXPECT_EQ(f.Frame1.Width(), 12000 - 775);
    EXPECT_EQ(f.Frame1.Height(), f.TS1.Height() - 475);
    EXPECT_EQ(f.VS1.Left(), f.Frame1.Left() + f.Frame1.Width() + 60);
    EXPECT_EQ(f.VS1.Top(), f.Frame1.Top() + 80);
    EXPECT_EQ(f.VS1.Width(), 275);
    EXPECT_EQ(f.VS1.Height() + f.VSFg.Height(), f.Frame1.Height() - 80);
    EXPECT_EQ(f.VSFg.Top(), f.VS1.Top() + f.VS1.Height());
    EXPECT_FALSE(f.Frm2.Visible());
}

TEST_F(Form1Layout, LabelsAndControlsStandInTwoColumns) {
    Show("Титульный");
    const double w = form().Frame1.Width();
    const int labelWidth = static_cast<int>(std::lround(w * 0.5 - 200));
    const int controlLeft = static_cast<int>(std::lround(w * 0.5 + 100));
    const int controlWidth = static_cast<int>(std::lround(w * 0.5 - 200));
    const Definitions& d = Defs();
    // A text field with a hint.
    const int folder = Row("XMLВложПапка");
    platform::Control* label = E(folder, 1);
    platform::Control* box = E(folder, 0);
    platform::Control* hint = E(folder, 2);
    ASSERT_TRUE(label && box && hint);
    EXPECT_TRUE(label->Visible() && box->Visible() && hint->Visible());
    EXPECT_EQ(label->Left(), 100);
    EXPECT_EQ(label->Width(), labelWidth);
    EXPECT_EQ(box->Left(), controlLeft);
    EXPECT_EQ(box->Width(), controlWidth);
    EXPECT_EQ(box->Top(), label->Top());
    EXPECT_EQ(box->Height(), 315);
    EXPECT_EQ(hint->Left(), controlLeft);
    EXPECT_EQ(hint->Top(), box->Top() + 315 + 50);
    EXPECT_EQ(label->Height(), d.iHt[folder].toInt());
    // A browse field: the box and its button share the control column.
    const int archive = Row("XMLПапкаДляАрхива");
    EXPECT_EQ(E(archive, 0)->Width(), controlWidth - 975);
    EXPECT_EQ(E(archive, 3)->Left(), controlLeft + controlWidth - 975);
    EXPECT_EQ(E(archive, 3)->Width(), 975);
    EXPECT_TRUE(E(archive, 3)->Visible());
    // A grid takes the full width, as high as its lines.
    const int files = Row("XMLДопФайлы");
    EXPECT_EQ(E(files, 0)->Left(), 100);
    EXPECT_EQ(E(files, 0)->Width(), static_cast<int>(std::lround(w - 200)));
    EXPECT_EQ(E(files, 0)->Height(), 3 * 315);
    // Rows follow each other with a gap of 100 below each.
    EXPECT_EQ(E(0, 1)->Top(), 300);
    EXPECT_EQ(E(1, 1)->Top(), 300 + d.iHt[0].toInt() + 100);
}

TEST_F(Form1Layout, SeparatorLinesWithAndWithoutCaption) {
    Show("Титульный");
    const int w = form().Frame1.Width();
    auto* captioned = dynamic_cast<platform::Line*>(E(0, 0));
    ASSERT_NE(captioned, nullptr);
    EXPECT_NEAR(captioned->X1(), w * 0.5 + 100, 1);
    EXPECT_NEAR(captioned->X2(), w - 100, 1);
    EXPECT_NEAR(captioned->Y1(), E(0, 1)->Top() + 157.5, 1);
    auto* bare = dynamic_cast<platform::Line*>(E(12, 0));
    ASSERT_NE(bare, nullptr);
    if (bare->Visible()) {
        EXPECT_EQ(bare->X1(), 100);
        EXPECT_NEAR(bare->X2(), w - 100, 1);
    }
}

TEST_F(Form1Layout, ScrollRangeCountsTheRowsThatFitFromTheEnd) {
    Show("Титульный");
    const Definitions& d = Defs();
    int bottom = 300, fitting = 0;
    for (int r = 15; r >= 0; --r) {
        bottom += d.iHt[r].toInt() + 100;
        if (bottom > form().Frame1.Height()) break;
        ++fitting;
    }
    ASSERT_LT(fitting, 16);
    EXPECT_EQ(form().VS1.Min(), 0);
    EXPECT_EQ(form().VS1.Max(), 16 - fitting);
    EXPECT_EQ(form().VS1.LargeChange(), fitting > 1 ? fitting - 1 : 1);
}

TEST_F(Form1Layout, ScrollingShowsFromTheRowAtTheScrollPosition) {
    Show("Титульный");
    ASSERT_GE(form().VS1.Max(), 2);
    form().VS1.SetValue(2);
    Lay("Титульный");
    EXPECT_FALSE(E(0, 1)->Visible());
    EXPECT_FALSE(E(1, 1)->Visible());
    EXPECT_TRUE(E(2, 1)->Visible());
    EXPECT_EQ(E(2, 1)->Top(), 300);
    // Everything from the first row that no longer fits is hidden, and the last shown is remembered.
    const int last = form().LastShownElement;
    EXPECT_TRUE(E(last, 1)->Visible());
    for (int r = last + 1; r <= 15; ++r) EXPECT_FALSE(E(r, 1)->Visible()) << r;
    EXPECT_LE(E(last, 1)->Top() + Defs().iHt[last].toInt() + 100, form().Frame1.Height());
}

TEST_F(Form1Layout, ARowWhoseBottomMeetsTheFrameIsShownOneTwipMoreHidesIt) {
    Show("Титульный");
    const int h0 = Defs().iHt[0].toInt();
    // Frame height = window height - 945 - 475.
    form().SetHeight(1420 + 300 + h0 + 100);
    Lay("Титульный");
    EXPECT_TRUE(E(0, 1)->Visible());
    EXPECT_FALSE(E(1, 1)->Visible());
    form().SetHeight(1420 + 300 + h0 + 99);
    Lay("Титульный");
    EXPECT_FALSE(E(0, 1)->Visible());
}

TEST_F(Form1Layout, LabelsAndHintsGetEveryLineTheirWordsWrapTo) {
    Show("Титульный");
    const int column = static_cast<int>(std::lround(form().Frame1.Width() * 0.5 - 200));
    // A word a little wider than half a column: each word of a text made of them takes a line of its own,
    // while the text's width divided by the column counts far fewer lines.
    QString word;
    while (form().TextWidth(word) * 10 < column * 6) word += QChar(u'ж');
    ASSERT_LT(form().TextWidth(word), column);
    const int lineHeight = form().TextHeight(word);
    const int row = Row("XMLВложПапка");
    Definitions& d = Defs();
    for (int words : {3, 5, 8}) {
        const QString text = QStringList(words, word).join(QLatin1Char(' '));
        d.sC[row] = text;
        d.sh[row].clear();
        Lay("Титульный");
        EXPECT_GE(d.iHt[row].toInt(), lineHeight * words) << words << " words in the label";
        d.sC[row] = QStringLiteral("Папка");
        d.sh[row] = text;
        Lay("Титульный");
        EXPECT_GE(d.iHt[row].toInt(), 315 + 50 + lineHeight * words) << words << " words in the hint";
        EXPECT_GE(E(row, 2)->Height(), lineHeight * words) << words << " words in the hint";
    }
    // A short label keeps the count of its width: one line.
    d.sC[row] = word;
    d.sh[row].clear();
    Lay("Титульный");
    EXPECT_EQ(d.iHt[row].toInt(), 315);
}

TEST_F(Form1Layout, OnlyTheSelectedTabsSectionIsShown) {
    Show("Титульный");
    ASSERT_TRUE(E(3, 0)->Visible());
    SelectTab(2); // "Настройки"
    Lay("Титульный");
    for (int r = 0; r <= 15; ++r) {
        EXPECT_FALSE(E(r, 1)->Visible()) << r;
        if (platform::Control* c = E(r, 0)) {
            EXPECT_FALSE(c->Visible()) << r;
        }
    }
    Lay("Настройки");
    EXPECT_TRUE(E(Row("МПШиринаГраф"), 0)->Visible());
}

TEST_F(Form1Layout, HidingAnInstanceStillSetsTheFrame) {
    Show("Титульный");
    form().SetWidth(14000);
    Layout().nadomne = -1;
    Lay("Титульный");
    Layout().nadomne = 0;
    EXPECT_EQ(form().Frame1.Width(), 14000 - 775);
    for (int r = 0; r <= 15; ++r) EXPECT_FALSE(E(r, 1)->Visible()) << r;
}

TEST_F(Form1Layout, AbsentInstanceIsShownDisabledAndHiddenAddressFieldsStayHidden) {
    Show("Юрлицо");
    const int addressXml = Row("ЮЛАдресЮЛXML");
    const int addressText = Row("ЮЛАдресЮЛ");
    const int name = Row("ЮЛНазвание");
    // Scroll so that the address rows are in view.
    form().VS1.SetValue(addressXml - Defs().FirstFieldRow[3]);
    Lay("Юрлицо");
    EXPECT_FALSE(E(addressXml, 0)->Visible());
    EXPECT_TRUE(E(addressXml, 1)->Visible());
    EXPECT_TRUE(E(addressXml, 3)->Visible());
    // Read-only text: locked; the instance is not present: everything disabled.
    EXPECT_TRUE(E(addressText, 0)->Locked());
    EXPECT_FALSE(E(addressText, 1)->Enabled());
    form().VS1.SetValue(0);
    Lay("Юрлицо");
    EXPECT_TRUE(E(name, 0)->Visible());
    EXPECT_FALSE(E(name, 0)->Enabled());
    EXPECT_FALSE(E(name, 1)->Enabled());
    // Present: enabled.
    document::Instances().SetPresent(1, 3, true);
    Lay("Юрлицо");
    EXPECT_TRUE(E(name, 0)->Enabled());
    EXPECT_TRUE(E(name, 1)->Enabled());
}

TEST_F(Form1Layout, AbsentLaterInstanceIsLeftAloneUnlessAskedFor) {
    const int s = НомерРаздела(QStringLiteral("Участки"));
    document::SectionInstanceState& state = document::Instances();
    state.SetPresent(1, s, true);
    state.SetCount(s, 2);
    state.SetPresent(2, s, true);
    form().BuildControls(true, s);
    state.SetPresent(2, s, false);
    const int number = Row("ЗУНомер");
    E(number, 0, 2)->SetLeft(-5);
    Layout().ybrat = 0;
    Show("Участки", 2, 6);
    EXPECT_EQ(E(number, 0, 2)->Left(), -5);
    Layout().ybrat = -1;
    Lay("Участки", 2);
    EXPECT_NE(E(number, 0, 2)->Left(), -5);
    EXPECT_FALSE(E(number, 0, 2)->Enabled());
    auto* grid = dynamic_cast<platform::FlexGrid*>(E(Row("ЗУПриродОб"), 0, 2));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ForeColorFixed(), platform::vbButtonShadow);
    // An instance above the count of a section with several instances: nothing placed.
    E(number, 0, 2)->SetLeft(-5);
    Lay("Участки", 5);
    EXPECT_EQ(E(number, 0, 2)->Left(), -5);
}

TEST_F(Form1Layout, InstanceZeroIsInstanceOne) {
    SelectTab(1);
    QString key = QStringLiteral("Титульный");
    int instance = 0;
    form().LayoutTab(key, instance);
    EXPECT_EQ(instance, 1);
    EXPECT_TRUE(E(3, 0)->Visible());
}

TEST_F(Form1Layout, AMinimisedWindowIsLeftAsItIs) {
    Show("Титульный");
    const int width = form().TS1.Width();
    form().SetWindowState(1);
    form().SetWidth(15000);
    Lay("Титульный");
    EXPECT_EQ(form().TS1.Width(), width);
    form().SetWindowState(0);
}

TEST_F(Form1Layout, EnterScrollsUntilTheNextFieldIsShown) {
    form().SetHeight(1420 + 1600);
    Show("Настройки");
    form().VS1.Change = [this] {
        QString key = QStringLiteral("Настройки");
        int instance = 1;
        form().LayoutTab(key, instance);
    };
    const int last = form().LastShownElement;
    ASSERT_LT(last, Defs().FirstFieldRow[2] - 1);
    form().FocusNextField(last);
    EXPECT_GT(form().VS1.Value(), 0);
    EXPECT_GT(form().LastShownElement, last);
    // In the last field of the section the tab scrolls to its end.
    form().FocusNextField(Defs().FirstFieldRow[2] - 1);
    EXPECT_EQ(form().VS1.Value(), form().VS1.Max());
}

} // namespace
