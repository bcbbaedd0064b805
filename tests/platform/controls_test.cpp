/*
 * Tests for the concrete controls: check box, scroll bar, date picker, list box, image list and
 * image combo, label, line, timer, menus, tab order, text measuring and command buttons. Most
 * tests first drive a control by code, before any view exists, then show the form with ShowActive
 * and drive the Qt view with mouse and key events, checking that values and events agree in both
 * directions. Events are recorded into vectors so their order and count are checked, not just
 * whether they happened.
 */
#include "gui_fixture.h"

#include "controls/fields/button.h"
#include "controls/control_array.h"
#include "controls/fields/datepicker.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/label.h"
#include "controls/fields/line.h"
#include "controls/fields/listbox.h"
#include "controls/menu.h"
#include "controls/fields/scrollbar.h"
#include "controls/fields/textbox.h"
#include "controls/timer.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

using namespace platform;

namespace {

class ControlsTest : public GuiTest {};

TEST_F(ControlsTest, CheckBoxValueRaisesClickOnChangeByCodeAndByUser) {
    Form form;
    CheckBox box("Ch1");
    box.SetContainer(&form);
    std::vector<int> clicks;
    box.Click = [&] { clicks.push_back(box.Value()); };
    EXPECT_TRUE(box.SetValue(1));
    // Writing the value it already has returns true but raises no Click, as the expected list {1,
    // 2} shows.
    EXPECT_TRUE(box.SetValue(1));
    // Only 0, 1 and 2 are accepted; 3 is refused and the value stays 1.
    EXPECT_FALSE(box.SetValue(3));
    EXPECT_TRUE(box.SetValue(2));
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QCheckBox*>(box.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->checkState(), Qt::PartiallyChecked); // the view shows the grey state made before it
    // The point 8 pixels in from the left lands on the box indicator; a click moves the grey state
    // 2 to 1.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(8, view->height() / 2));
    EXPECT_EQ(box.Value(), 1);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(box.Value(), 0);
    EXPECT_EQ(view->checkState(), Qt::Unchecked);
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 1, 0}));
    form.Unload();
}

TEST_F(ControlsTest, ScrollBarValueRangeChangeAndScroll) {
    Form form;
    VScrollBar bar("VS1");
    bar.SetContainer(&form);
    bar.SetMax(10);
    std::vector<QString> events;
    bar.Change = [&] { events.push_back("Change " + QString::number(bar.Value())); };
    bar.Scroll = [&] { events.push_back("Scroll " + QString::number(bar.Value())); };
    // 11 lies above the maximum of 10, so the write is refused and raises no Change.
    EXPECT_FALSE(bar.SetValue(11));
    EXPECT_TRUE(bar.SetValue(8));
    // Same value again: true, yet the expected events hold only one Change 8.
    EXPECT_TRUE(bar.SetValue(8));
    bar.SetMax(5); // the value follows the maximum inside the write
    EXPECT_EQ(bar.Value(), 5);
    EXPECT_EQ(events, (std::vector<QString>{"Change 8", "Change 5"}));
    events.clear();
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QScrollBar*>(bar.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->maximum(), 5);
    EXPECT_EQ(view->value(), 5);
    // A single step down from 5 gives 4 and raises Change, not Scroll.
    view->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.Value(), 4);
    // While the slider is held, each value change raises Scroll; releasing it raises one Change
    // with the last value, 1.
    view->setSliderDown(true);
    view->setValue(2);
    view->setValue(1);
    view->setSliderDown(false);
    EXPECT_EQ(events, (std::vector<QString>{"Change 4", "Scroll 2", "Scroll 1", "Change 1"}));
    form.Unload();
}

TEST_F(ControlsTest, DatePickerValueFormatsAndNull) {
    Form form;
    DatePicker dt("DT1");
    dt.SetContainer(&form);
    int changes = 0;
    dt.Change = [&] { ++changes; };
    EXPECT_TRUE(dt.SetDateValue(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    EXPECT_TRUE(dt.SetDateValue(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    // Setting the same date and time twice counts as a single change.
    EXPECT_EQ(changes, 1);
    // The default format shows only the date, as dd.MM.yyyy.
    EXPECT_EQ(dt.Text(), "05.03.2024");
    dt.SetFormat(DatePicker::dtpTime);
    EXPECT_EQ(dt.Text(), "14:07:09");
    dt.SetFormat(DatePicker::dtpCustom);
    dt.SetCustomFormat("yyyy-MM-dd HH:mm");
    EXPECT_EQ(dt.Text(), "2024-03-05 14:07");
    EXPECT_FALSE(dt.SetDateValue(QDateTime())); // no null without the box
    dt.SetCheckBox(true);
    // With the check box on, a null value is accepted and the text becomes empty.
    EXPECT_TRUE(dt.SetDateValue(QDateTime()));
    EXPECT_EQ(dt.Text(), "");
    EXPECT_TRUE(dt.SetText("31.12.2023"));
    EXPECT_EQ(dt.DateValue().date(), QDate(2023, 12, 31));
    EXPECT_FALSE(dt.SetText("no date"));
    dt.SetFormat(DatePicker::dtpShortDate);
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QDateTimeEdit*>(dt.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->date(), QDate(2023, 12, 31));
    view->setDate(QDate(2022, 1, 2));
    EXPECT_EQ(dt.DateValue().date(), QDate(2022, 1, 2));
    // Four changes: the first SetDateValue, the null value, SetText and the view's setDate; the
    // repeated value and the format changes add none.
    EXPECT_EQ(changes, 4);
    form.Unload();
}

TEST_F(ControlsTest, ListBoxSelectionClickAndDoubleClick) {
    Form form;
    ListBox list("List1");
    list.SetContainer(&form);
    for (const char* t : {"a", "b", "c"}) list.AddItem(t);
    int clicks = 0, doubles = 0;
    list.Click = [&] { ++clicks; };
    list.DblClick = [&] { ++doubles; };
    // Selecting by code raises Click here, unlike ImageCombo below.
    EXPECT_TRUE(list.SetListIndex(2));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.Text(), "c");
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QListWidget*>(list.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentRow(), 2);
    QRect r = view->visualItemRect(view->item(0));
    // The click goes to the viewport at the centre of row 0, where QListWidget takes mouse input.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(clicks, 2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(doubles, 1);
    form.Unload();

    // Built with a second argument of 1 and never put on a form, it holds two selected rows at
    // once; ListIndex follows the row selected last.
    ListBox multi("List2", 1);
    for (const char* t : {"a", "b", "c"}) multi.AddItem(t);
    multi.SetSelected(0, true);
    multi.SetSelected(2, true);
    EXPECT_EQ(multi.SelCount(), 2);
    EXPECT_EQ(multi.ListIndex(), 2);
}

TEST_F(ControlsTest, ImageComboItemsPicturesSelectionAndText) {
    Form form;
    ImageList images("ImageToch");
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    images.Add(0, "red", red);
    images.Add(0, "blue", blue);
    EXPECT_EQ(images.Count(), 2);
    // Images are numbered from 1, so the second one added has Index 2.
    EXPECT_EQ(images.Item("blue")->Index, 2);
    EXPECT_EQ(images.ImageWidth(), 16);
    // A key already in the list is refused with nullptr.
    EXPECT_EQ(images.Add(0, "red", red), nullptr);

    ImageCombo combo("ICm1");
    combo.SetContainer(&form);
    combo.SetImageList(&images);
    // The last argument is the image's Index, so this row shows red and the third row has no
    // image.
    combo.Add(0, "", "красный", 1);
    combo.Add(0, "", "синий", 2);
    combo.Add(0, "", "палитра...");
    std::vector<QString> events;
    combo.Click = [&] { events.push_back("Click " + combo.Text()); };
    combo.Change = [&] { events.push_back("Change " + combo.Text()); };
    EXPECT_TRUE(combo.SetSelectedItem(combo.Item(2)));
    EXPECT_TRUE(combo.SetSelectedItem(combo.Item(2)));
    // Item numbers start at 1 and ListIndex at 0, so Item(2) is ListIndex 1.
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_TRUE(combo.SetText("255"));
    // Text that matches no row leaves nothing selected.
    EXPECT_EQ(combo.SelectedItem(), nullptr);
    EXPECT_EQ(events, (std::vector<QString>{"Change 255"})); // selecting by code raises no Click
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QComboBox*>(combo.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->count(), 3);
    EXPECT_FALSE(view->itemIcon(0).isNull());
    EXPECT_EQ(view->lineEdit()->text(), "255");
    // activated(2) is the third row, Item(3); a choice made in the view does raise Click.
    emit view->activated(2);
    EXPECT_EQ(combo.SelectedItem(), combo.Item(3));
    EXPECT_EQ(events.back(), "Click палитра...");
    form.Unload();
}

TEST_F(ControlsTest, LabelSizesItselfAndLineCoversItsPoints) {
    Form form;
    Label label("Label1");
    label.SetContainer(&form);
    // With AutoSize on, a longer caption must widen the label.
    label.SetAutoSize(true);
    label.SetCaption("short");
    int narrow = label.Width();
    label.SetCaption("a much longer caption than before");
    EXPECT_GT(label.Width(), narrow);
    int clicks = 0;
    label.Click = [&] { ++clicks; };

    Line line("Line1");
    line.SetContainer(&form);
    line.SetPoints(300, 600, 3300, 600);
    line.SetBorderColor(0x808080);
    line.SetBorderWidth(3);
    // A line is placed by its end points, so SetLeft is refused.
    EXPECT_FALSE(line.SetLeft(10));
    ASSERT_TRUE(ShowActive(form));
    ASSERT_NE(line.View(), nullptr);
    // The view may be thicker than the line, so only its covering both end points is checked.
    EXPECT_LE(line.View()->x(), TwipsToPixelsX(300));
    EXPECT_GE(line.View()->geometry().right(), TwipsToPixelsX(3300));
    QTest::mouseClick(label.View(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(qobject_cast<QLabel*>(label.View())->text(), "a much longer caption than before");
    form.Unload();
}

TEST_F(ControlsTest, TimerTicksWhileEnabledWithAnInterval) {
    Timer timer("Timer1");
    int ticks = 0;
    timer.TimerEvent = [&] { ++ticks; };
    EXPECT_FALSE(timer.Running()); // no interval
    timer.SetInterval(5);
    EXPECT_TRUE(timer.Running());
    // Waits up to 5000 ms for two ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
}

TEST_F(ControlsTest, PopupMenuRaisesTheChosenEntrysClick) {
    Form form;
    Menu menu("КРНаименование", "КРНаименование");
    menu.SetVisible(false);
    Menu& first = menu.Add("КРНаименование1", "");
    // A caption of "-" makes the entry a separator, which still counts in Entries().
    Menu& sep = menu.Add("sep", "-");
    Menu& other = menu.Add("other", "Другое");
    EXPECT_TRUE(sep.IsSeparator());
    int firstClicks = 0, otherClicks = 0;
    first.Click = [&] { ++firstClicks; };
    other.Click = [&] { ++otherClicks; };
    EXPECT_EQ(menu.Entries().size(), 3u);
    EXPECT_EQ(menu.Entry("other"), &other);
    // PopupHandler stands in for the real popup and picks the third entry, other; it is cleared
    // afterwards so this static hook does not reach other tests.
    Menu::PopupHandler = [](Menu& shown) { shown.Entries()[2]->Trigger(); };
    form.PopupMenu(menu);
    Menu::PopupHandler = nullptr;
    EXPECT_EQ(otherClicks, 1);
    other.SetEnabled(false);
    // A disabled entry's Trigger raises no Click.
    other.Trigger();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(firstClicks, 0);
}

TEST_F(ControlsTest, MenuEntriesOfAControlArrayJoinTheirMenu) {
    Menu menu("ОУВидИспользования", "ОУВидИспользования");
    ControlArray<Menu> items("ОУВидИспользования1");
    // The template joins the menu too, which is why Entries() holds two entries after one Load.
    items.Template().SetContainer(&menu);
    std::vector<int> clicked;
    items.Click = [&](int index) { clicked.push_back(index); };
    Menu* second = items.Load(1);
    ASSERT_NE(second, nullptr);
    second->SetCaption("второй");
    second->SetVisible(true);
    ASSERT_EQ(menu.Entries().size(), 2u);
    EXPECT_EQ(menu.Entries()[1], second);
    Menu::PopupHandler = [](Menu& shown) { shown.Entries()[1]->Trigger(); };
    menu.Popup(nullptr);
    Menu::PopupHandler = nullptr;
    // The array's Click gets the element's index, 1.
    EXPECT_EQ(clicked, (std::vector<int>{1}));
}

TEST_F(ControlsTest, TabMovesTheFocusInTheOrderOfTabIndex) {
    Form form;
    TextBox a("a"), b("b"), c("c"), hidden("hidden");
    Label label("label");
    int y = 0;
    for (Control* x : std::initializer_list<Control*>{&a, &b, &c, &hidden, &label}) {
        x->SetContainer(&form);
        // Stacked 400 twips apart so each control has its own place.
        x->Move(0, y, 1500, 315);
        y += 400;
    }
    a.SetTabIndex(2);
    b.SetTabIndex(0);
    c.SetTabIndex(1);
    hidden.SetTabIndex(1);
    ASSERT_TRUE(ShowActive(form));
    // Hidden after the form is shown, so the tab order must skip it even though it shares TabIndex
    // 1 with c.
    hidden.SetVisible(false);
    ASSERT_TRUE(b.SetFocus());
    std::vector<QString> order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(form.ActiveControl()->Name);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    order.push_back(form.ActiveControl()->Name);
    // From b, Tab goes to c, a and then wraps around to b; Shift+Tab goes back to a. The label
    // never takes the focus.
    EXPECT_EQ(order, (std::vector<QString>{"c", "a", "b", "a"}));
    // A handler that swallows Tab keeps the focus.
    a.KeyDown = [](int& code, int&) {
        if (code == vbKeyTab) code = 0;
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.ActiveControl(), &a);
    form.Unload();
}

TEST_F(ControlsTest, WindowMeasuresTextInItsFont) {
    Form form;
    int one = form.TextWidth("абв");
    EXPECT_GT(one, 0);
    EXPECT_GT(form.TextWidth("абвабв"), one);
    // A text with "\r\n" is two lines high.
    EXPECT_EQ(form.TextHeight("a\r\nb"), 2 * form.TextHeight("a"));
    form.SetFontSize(20);
    EXPECT_GT(form.TextWidth("абв"), one);
}

TEST_F(ControlsTest, CommandButtonClicksByMouseEnterOnItAndCancelByEsc) {
    Form form;
    CommandButton ok("cmdOK"), cancel("cmdCancel");
    ok.SetContainer(&form);
    cancel.SetContainer(&form);
    cancel.Move(1500, 0, 1200, 375);
    cancel.SetCancel(true);
    int okClicks = 0, cancelClicks = 0;
    ok.Click = [&] { ++okClicks; };
    cancel.Click = [&] { ++cancelClicks; };
    // Setting Value to 1 by code raises Click.
    ok.SetValue(1);
    EXPECT_EQ(okClicks, 1);
    ASSERT_TRUE(ShowActive(form));
    QTest::mouseClick(ok.View(), Qt::LeftButton);
    EXPECT_EQ(okClicks, 2);
    ok.SetFocus();
    QTest::keyClick(ok.View(), Qt::Key_Return);
    EXPECT_EQ(okClicks, 3);
    // Escape reaches the Cancel button although the focus is on ok.
    QTest::keyClick(ok.View(), Qt::Key_Escape);
    EXPECT_EQ(cancelClicks, 1);
    form.Unload();
}

} // namespace
