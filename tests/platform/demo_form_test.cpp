// A small window with one control of every kind: key preview and the active control through the
// views, and a picture of the window for a look at the layout.
#include "gui_fixture.h"

#include "controls/fields/button.h"
#include "platform/clipboard.h"
#include "controls/fields/combobox.h"
#include "controls/control_array.h"
#include "controls/fields/datepicker.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/label.h"
#include "controls/fields/line.h"
#include "controls/fields/listbox.h"
#include "controls/fields/scrollbar.h"
#include "controls/bars/statusbar.h"
#include "controls/bars/tabstrip.h"
#include "controls/fields/textbox.h"
#include "controls/bars/toolbar.h"
#include "platform/units.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>

using namespace platform;

namespace {

// A form that holds one control of each kind as members. The members are constructed before the
// constructor body runs, so the body can place and fill them although they are declared after it.
// Most controls sit in Frame1, in twips from its corner; the toolbar and status bar only join the
// form and take no Move.
struct DemoForm : Form {
    DemoForm() : Form("frmDemo") {
        SetCaption("Демонстрация");
        Move(0, 0, 9630, 6255);
        KeyPreview = true;
        auto place = [this](Control& c, int l, int t, int w, int h) {
            c.SetContainer(this);
            c.Move(l, t, w, h);
        };
        Toolbar1.SetContainer(this);
        for (const char* key : {"New", "Open", "Save"})
            Toolbar1.Buttons().Add(-1, key, "", key[0] == 'O' ? tbrDropdown : 0);
        Toolbar1.Buttons().Add(-1, "", "", tbrSeparator);
        Toolbar1.Buttons().Add(-1, "keyPod", "", tbrCheck);
        SB1.SetContainer(this);
        SB1.Panels(1)->SetText("Готово");
        SB1.Panels(1)->SetAutoSize(1);
        place(TS1, 100, 520, 9400, 5000);
        TS1.Add(-1, "", "Раздел");
        TS1.Add(-1, "", "Раздел (2)");
        place(Frame1, 200, 900, 9000, 4500);
        Frame1.SetCaption("Поля");
        auto inFrame = [this](Control& c, int l, int t, int w, int h) {
            c.SetContainer(&Frame1);
            c.Move(l, t, w, h);
        };
        inFrame(Label1, 100, 300, 2000, 315);
        Label1.SetCaption("Номер:");
        Text1.Template().SetContainer(&Frame1);
        // Loads element 3 of the array; it is moved, filled and made visible only after the Load.
        TextBox* t = Text1.Load(3);
        t->Move(2200, 300, 3000, 315);
        t->SetText("123");
        t->SetVisible(true);
        inFrame(TextM1, 2200, 700, 3000, 630);
        TextM1.SetScrollBars(2);
        TextM1.SetText("первая строка\r\nвторая строка");
        inFrame(Cm1, 2200, 1450, 3000, 315);
        for (const char* s : {"Москва", "Тверь"}) Cm1.AddItem(QString::fromUtf8(s));
        Cm1.SetListIndex(0);
        inFrame(Ch1, 2200, 1850, 3000, 315);
        Ch1.SetCaption("Галочка");
        Ch1.SetValue(1);
        inFrame(DT1, 2200, 2250, 1335, 315);
        DT1.SetDateValue(QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
        inFrame(Cmd1, 5300, 300, 975, 315);
        Cmd1.SetCaption("Обзор...");
        Frame1.SetContainer(this);
        Line1.SetContainer(&Frame1);
        Line1.SetPoints(100, 2750, 8800, 2750);
        Line1.SetBorderColor(0x808080);
        Line1.SetBorderWidth(3);
        QPixmap red(16, 16);
        red.fill(Qt::red);
        ImageToch.Add(0, "", red);
        inFrame(ICm1, 2200, 2900, 3000, 330);
        ICm1.SetImageList(&ImageToch);
        ICm1.Add(0, "", "красный", 1);
        // Item(1) is the only item added.
        ICm1.SetSelectedItem(ICm1.Item(1));
        inFrame(List1, 6500, 300, 2200, 1200);
        for (const char* s : {"один", "два", "три"}) List1.AddItem(QString::fromUtf8(s));
        inFrame(HS1, 2200, 3400, 3000, 255);
        HS1.SetMax(10);
        HS1.SetValue(4);
        place(VS1, 9250, 900, 255, 4500);
        // ZOrder(1) puts the tab strip first in the form's children, in the order the control test
        // checks.
        TS1.ZOrder(1);
    }
    Toolbar Toolbar1{"Toolbar1"};
    StatusBar SB1{"SB1"};
    TabStrip TS1{"TS1"};
    Frame Frame1{"Frame1"};
    Label Label1{"Label1"};
    ControlArray<TextBox> Text1{"Text1"};
    TextBox TextM1{"TextM1", true};
    ComboBox Cm1{"Cm1"};
    CheckBox Ch1{"Ch1"};
    DatePicker DT1{"DT1"};
    CommandButton Cmd1{"Cmd1"};
    Line Line1{"Line1"};
    ImageList ImageToch{"ImageToch"};
    ImageCombo ICm1{"ICm1"};
    ListBox List1{"List1"};
    HScrollBar HS1{"HS1"};
    VScrollBar VS1{"VS1"};
};

class DemoFormTest : public GuiTest {};

TEST_F(DemoFormTest, KeyPreviewSeesKeysFirstAndSwallowsThem) {
    DemoForm form;
    std::vector<QString> seen;
    form.KeyDown = [&](int& code, int& shift) {
        if (code == vbKeyShift || code == vbKeyControl) return; // the modifier keys' own presses
        seen.push_back(QString("form %1/%2").arg(code).arg(shift));
        if (code == vbKeyF1 + 8 || (code == 'V' && shift == vbCtrlMask)) code = 0; // F9, Ctrl+V
    };
    form.Text1.KeyDown = [&](int index, int& code, int&) {
        if (code != vbKeyShift && code != vbKeyControl) seen.push_back(QString("Text1(%1) %2").arg(index).arg(code));
    };
    ASSERT_TRUE(ShowActive(form));
    QWidget* edit = form.Text1(3)->View();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F9);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // F9 comes in as 120 and is zeroed by the form, so Text1 never sees it; Delete (46) reaches
    // both; Ctrl+Shift+C is 67 with shift 3, the Shift and Ctrl masks combined. The form always
    // comes first because of KeyPreview.
    EXPECT_EQ(seen, (std::vector<QString>{"form 120/0", "form 46/0", "Text1(3) 46", "form 67/3", "Text1(3) 67"}));
    // Ctrl+V swallowed by the window still reaches the control's own paste.
    form.Text1(3)->SetText("");
    ClipboardSetText("из буфера");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.Text1(3)->Text(), QString::fromUtf8("из буфера"));
    form.Unload();
}

TEST_F(DemoFormTest, ActiveControlNamesTheFocusedElementAndFocusEventsFollow) {
    DemoForm form;
    std::vector<QString> events;
    form.Text1.GotFocus = [&](int i) { events.push_back(QString("Got Text1(%1)").arg(i)); };
    form.Text1.LostFocus = [&](int i) { events.push_back(QString("Lost Text1(%1)").arg(i)); };
    form.Cm1.GotFocus = [&] { events.push_back("Got Cm1"); };
    ASSERT_TRUE(ShowActive(form));
    ASSERT_TRUE(form.Text1(3)->SetFocus());
    ASSERT_NE(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.ActiveControl()->Name, "Text1");
    EXPECT_EQ(form.ActiveControl()->Index, 3);
    ASSERT_TRUE(form.Cm1.SetFocus());
    EXPECT_EQ(form.ActiveControl(), &form.Cm1);
    // Moving the focus from Text1(3) to Cm1 raises the element's LostFocus, with its index, before
    // Cm1's GotFocus.
    EXPECT_EQ(events, (std::vector<QString>{"Got Text1(3)", "Lost Text1(3)", "Got Cm1"}));
    // An element unloaded while it has the focus is no longer the active control.
    TextBox* gone = form.Text1(3);
    gone->SetFocus();
    EXPECT_EQ(form.ActiveControl(), gone);
    // Unloads element 3 while it still has the focus.
    form.Text1.Unload(3);
    EXPECT_NE(form.ActiveControl(), gone);
    form.Unload();
}

TEST_F(DemoFormTest, PictureOfTheWindow) {
    DemoForm form;
    // Shown without ShowActive; processEvents handles the pending events before the views and
    // their geometry are checked.
    form.Show();
    QCoreApplication::processEvents();
    ASSERT_NE(form.Toolbar1.View(), nullptr);
    ASSERT_NE(form.ICm1.View(), nullptr);
    EXPECT_EQ(form.Toolbar1.Top(), 0);
    // The toolbar sits at the top and spans the whole inner width.
    EXPECT_EQ(form.Toolbar1.Width(), form.ScaleWidth());
    // Controls of a frame lie in twips from the frame's corner.
    ASSERT_NE(form.Label1.View(), nullptr);
    EXPECT_EQ(form.Label1.View()->parentWidget(), form.Frame1.View());
    EXPECT_EQ(form.Label1.View()->pos(), QPoint(TwipsToPixelsX(100), TwipsToPixelsY(300)));
    QPixmap shot = form.View()->grab();
    // The picture is saved in the temporary folder so the layout can be looked at by eye.
    QString path = QDir::temp().filePath("zelentar_demo_form.png");
    EXPECT_TRUE(shot.save(path));
    form.Unload();
}

} // namespace
