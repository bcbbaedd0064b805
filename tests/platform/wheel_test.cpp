// The mouse wheel over the value controls of a window: a combo, a picture combo or a date picker keeps its
// value, whether it holds the focus or not, and takes no focus; the wheel goes on to what lies under it (the
// frame that holds it, a grid that an editor stands over). An open list scrolls its own entries. The wheel
// over a strip of tabs selects no tab.
#include "gui_fixture.h"

#include "controls/fields/combobox.h"
#include "controls/fields/datepicker.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/textbox.h"
#include "controls/bars/tabstrip.h"
#include "controls/grid/flexgrid.h"
#include "support/wheel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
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

// The value controls, each under the wheel without the focus and then holding it (as after a click, or when
// the program has put the focus there): none steps its value or raises an event, the focus stays where it
// was, and the frame takes every notch.
TEST_F(WheelTest, AValueControlKeepsItsValueUnderTheWheelFocusedOrNotAndTheFrameScrolls) {
    DatePicker time{"DT2"};
    time.SetContainer(&frame);
    time.Move(240, 3120, 3000, 315);
    time.SetFormat(DatePicker::dtpTime);
    time.SetDateValue(QDateTime(QDate(2024, 5, 17), QTime(10, 30)));
    QApplication::processEvents();
    int events = 0;
    combo.Click = combo.Change = empty.Change = pictures.Click = [&] { ++events; };
    date.Change = time.Change = [&] { ++events; };
    struct Case {
        Control* control;
        std::function<QString()> value;
    };
    const Case cases[] = {{&combo, [&] { return combo.Text() + QString::number(combo.ListIndex()); }},
                          {&empty, [&] { return empty.Text(); }},
                          {&pictures, [&] { return pictures.Text() + QString::number(pictures.ListIndex()); }},
                          {&date, [&] { return date.Text(); }},
                          {&time, [&] { return time.Text(); }}};
    for (const bool focused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control->Name.toStdString() + (focused ? " focused" : " unfocused"));
            ASSERT_TRUE(c.control->View() && c.control->View()->isVisible());
            Control* holder = focused ? c.control : static_cast<Control*>(&text);
            ASSERT_TRUE(holder->SetFocus());
            QApplication::processEvents();
            ASSERT_EQ(form.ActiveControl(), holder);
            const QString before = c.value();
            frameSteps = 0;
            // Delivered to the widget under the pointer, as the window system does: the line edit of an
            // editable combo or of a date field.
            QWidget* view = c.control->View();
            QWidget* at = view->childAt(view->rect().center());
            testsupport::TurnWheel(at ? at : view, -120);
            EXPECT_EQ(c.value(), before);
            EXPECT_EQ(form.ActiveControl(), holder) << "the wheel moves no focus";
            EXPECT_EQ(frameSteps, -1) << "the frame takes the wheel";
            testsupport::TurnWheel(at ? at : view, 120);
            EXPECT_EQ(c.value(), before);
            EXPECT_EQ(frameSteps, 0);
        }
    }
    EXPECT_EQ(events, 0);
}

// An open list is the list's own: the wheel over it scrolls its entries, and the combo keeps its item
// until one is chosen.
TEST_F(WheelTest, AnOpenListScrollsItsOwnEntries) {
    for (int i = 0; i < 60; ++i) combo.AddItem(QStringLiteral("Пункт %1").arg(i));
    combo.SetFocus();
    QApplication::processEvents();
    auto* box = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(box);
    box->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list && list->isVisible());
    list->scrollToTop();
    QApplication::processEvents();
    const int index = combo.ListIndex();
    const int top = list->verticalScrollBar()->value();
    testsupport::TurnWheel(list->viewport(), -120);
    EXPECT_GT(list->verticalScrollBar()->value(), top) << "the entries scroll";
    EXPECT_EQ(combo.ListIndex(), index);
    EXPECT_EQ(frameSteps, 0);
    box->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(combo.ListIndex(), index);
}

// An editor standing on the window over a grid cell (as the in-cell editors do), focused or not, leaves
// the wheel to the grid under it, which scrolls its rows.
TEST_F(WheelTest, AnEditorOverAGridLeavesTheWheelToTheGridFocusedOrNot) {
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
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "unfocused");
        grid.SetTopRow(1);
        scrolls = 0;
        Control* holder = focused ? static_cast<Control*>(&editor) : static_cast<Control*>(&text);
        ASSERT_TRUE(holder->SetFocus());
        QApplication::processEvents();
        testsupport::TurnWheel(editor.View(), -120);
        EXPECT_EQ(editor.ListIndex(), 0);
        EXPECT_EQ(form.ActiveControl(), holder);
        EXPECT_GT(grid.TopRow(), 1) << "the grid under the editor scrolled";
        EXPECT_EQ(scrolls, 1);
    }
}

// The wheel over the strip of tabs selects no tab and raises no event; the tabs are chosen by a click or
// the keys.
TEST_F(WheelTest, TheWheelOverATabStripSelectsNoTab) {
    TabStrip strip("TS1");
    strip.SetContainer(&form);
    strip.Move(240, 6200, 8000, 700);
    for (const char* t : {"Один", "Два", "Три"}) strip.Add(-1, {}, QString::fromUtf8(t));
    strip.SetSelectedItem(strip.Item(2));
    int events = 0;
    strip.BeforeClick = [&](int&) { ++events; };
    strip.Click = [&] { ++events; };
    QApplication::processEvents();
    QTabBar* bar = strip.View() ? strip.View()->findChild<QTabBar*>() : nullptr;
    ASSERT_TRUE(bar && bar->isVisible());
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "unfocused");
        if (focused) bar->setFocus();
        QApplication::processEvents();
        for (const int delta : {-120, -120, 120, 120, 120}) {
            testsupport::TurnWheel(bar, delta);
            EXPECT_EQ(strip.SelectedItem(), strip.Item(2));
            EXPECT_EQ(bar->currentIndex(), 1);
        }
    }
    EXPECT_EQ(events, 0);
    EXPECT_EQ(frameSteps, 0);
}

} // namespace
