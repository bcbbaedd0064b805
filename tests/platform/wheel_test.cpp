// The mouse wheel over the value controls of a window: a combo, a picture combo or a date picker that
// the user has not put the focus in keeps its value and takes no focus; the wheel goes on to what lies
// under it (the frame that holds it, a grid that an editor stands over). A focused combo steps through
// its items.
#include "gui_fixture.h"

#include "controls/fields/combobox.h"
#include "controls/fields/datepicker.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/textbox.h"
#include "controls/grid/flexgrid.h"
#include "support/wheel.h"

#include <QComboBox>
#include <functional>

using namespace platform;

namespace {

class WheelTest : public GuiTest {
protected:
    Form form{"frmWheel"};
    Frame frame{"Frame1"};
    TextBox text{"Text1"};
    ComboBox combo{"Cm1"};
    ComboBox empty{"Cm2"};
    ImageCombo pictures{"ICm1"};
    DatePicker date{"DT1"};
    int frameSteps = 0;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        form.Move(0, 0, 9000, 7000);
        frame.SetContainer(&form);
        frame.Move(0, 0, 8000, 6000);
        frame.MouseWheel = [this](int steps) { frameSteps += steps; };
        int top = 120;
        for (Control* c : std::initializer_list<Control*>{&text, &combo, &empty, &pictures, &date}) {
            c->SetContainer(&frame);
            c->Move(240, top, 3000, 315);
            top += 600;
        }
        for (const char* t : {"Один", "Два", "Три"}) {
            combo.AddItem(QString::fromUtf8(t));
            pictures.Add(0, {}, QString::fromUtf8(t));
        }
        combo.SetListIndex(1);
        pictures.SetListIndex(1);
        date.SetDateValue(QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
        ASSERT_TRUE(ShowActive(form));
        text.SetFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        form.Unload();
        GuiTest::TearDown();
    }
};

TEST_F(WheelTest, AnUnfocusedValueControlKeepsItsValueAndTheFrameScrolls) {
    int events = 0;
    combo.Click = combo.Change = empty.Change = pictures.Click = [&] { ++events; };
    date.Change = [&] { ++events; };
    struct Case {
        Control* control;
        std::function<QString()> value;
    };
    const Case cases[] = {{&combo, [&] { return combo.Text() + QString::number(combo.ListIndex()); }},
                          {&empty, [&] { return empty.Text(); }},
                          {&pictures, [&] { return pictures.Text(); }},
                          {&date, [&] { return date.Text(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->Name.toStdString());
        ASSERT_TRUE(c.control->View() && c.control->View()->isVisible());
        const QString before = c.value();
        frameSteps = 0;
        testsupport::TurnWheel(c.control->View(), -120);
        EXPECT_EQ(c.value(), before);
        EXPECT_EQ(form.ActiveControl(), &text) << "the wheel gives no focus";
        EXPECT_EQ(frameSteps, -1) << "the frame takes the wheel";
        testsupport::TurnWheel(c.control->View(), 120);
        EXPECT_EQ(c.value(), before);
        EXPECT_EQ(frameSteps, 0);
    }
    EXPECT_EQ(events, 0);
}

TEST_F(WheelTest, AFocusedComboStepsThroughItsItems) {
    combo.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(form.ActiveControl(), &combo);
    testsupport::TurnWheel(combo.View(), -120);
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_EQ(frameSteps, 0);
}

// An editor standing on the window over a grid cell (as the in-cell editors do): unfocused, it leaves
// the wheel to the grid under it, which scrolls its rows.
TEST_F(WheelTest, AnUnfocusedEditorOverAGridLeavesTheWheelToTheGrid) {
    FlexGrid grid("FG1");
    grid.SetContainer(&frame);
    grid.Move(4000, 120, 3500, 2000);
    grid.SetRows(40);
    grid.SetCols(2);
    ComboBox editor("CmT");
    editor.SetContainer(&form);
    for (const char* t : {"Один", "Два", "Три"}) editor.AddItem(QString::fromUtf8(t));
    editor.SetListIndex(0);
    QApplication::processEvents();
    editor.Move(4000 + grid.ColWidth(0) + 60, 120 + grid.RowHeight(0) + 60, 2000, 315);
    editor.SetVisible(true);
    QApplication::processEvents();
    ASSERT_TRUE(editor.View() && editor.View()->isVisible());
    int scrolls = 0;
    grid.Scroll = [&] { ++scrolls; };
    testsupport::TurnWheel(editor.View(), -120);
    EXPECT_EQ(editor.ListIndex(), 0);
    EXPECT_EQ(form.ActiveControl(), &text);
    EXPECT_GT(grid.TopRow(), 1) << "the grid under the editor scrolled";
    EXPECT_EQ(scrolls, 1);
}

} // namespace
