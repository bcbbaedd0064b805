// A field is left only when the focus moves to another control of its window. While another window has
// the keys (a window of the program, a message box of another program, a switch to another program) the
// field hears neither a lost nor a got focus and keeps its text, caret and selection.
#include "gui_fixture.h"

#include "controls/fields/combobox.h"
#include "controls/fields/textbox.h"
#include "controls/focused_control.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

using namespace platform;

namespace {

struct FieldsForm : Form {
    FieldsForm() : Form("frmFields") {
        Move(0, 0, 6000, 3000);
        int top = 100;
        for (TextBox* box : {&Text1, &Notes, &Other}) {
            box->SetContainer(this);
            box->Move(100, top, 4000, box == &Notes ? 900 : 315);
            top += box == &Notes ? 1000 : 400;
        }
        // Leaving cleans the text as the editor's fields do: the trailing blanks go and the text is set anew.
        for (TextBox* box : {&Text1, &Notes, &Other}) {
            box->GotFocus = [this, box] { events.push_back("Got " + box->Name); };
            box->LostFocus = [this, box] {
                events.push_back("Lost " + box->Name + " for " + (FocusedControl() ? FocusedControl()->Name : "-"));
                const QString cleaned = box->Text().trimmed();
                if (cleaned != box->Text()) box->SetText(cleaned);
            };
        }
    }
    TextBox Text1{"Text1"};
    TextBox Notes{"Notes", true};
    TextBox Other{"Other"};
    std::vector<QString> events;
};

// Ways another window takes the keys and gives them back.
struct OtherWindow {
    const char* name;
    std::function<bool(FieldsForm&)> takeAndGiveBack;
};

void PrintTo(const OtherWindow& window, std::ostream* out) {
    *out << window.name;
}

bool Activate(QWidget* w) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// A window of another program coming over the window and going.
bool SeparateWindow(FieldsForm& form) {
    QWidget other;
    other.setWindowTitle(QStringLiteral("другая программа"));
    other.resize(300, 200);
    other.show();
    if (!Activate(&other)) return false;
    other.hide();
    return Activate(form.View());
}

// A message box that comes up and is answered.
bool MessageBox(FieldsForm& form) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Сообщение"), QStringLiteral("Готово"), QMessageBox::Ok);
    bool shown = false;
    QTimer::singleShot(0, &box, [&] {
        shown = Activate(&box);
        box.accept();
    });
    box.exec();
    return shown && Activate(form.View());
}

// A window of the program shown modally and closed.
bool ModalForm(FieldsForm& form) {
    Form picker("frmPicker");
    picker.Move(0, 0, 3000, 2000);
    TextBox list("List1");
    list.SetContainer(&picker);
    list.Move(100, 100, 2000, 315);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = Activate(picker.View());
        picker.Hide();
    });
    picker.Show(true);
    return shown && Activate(form.View());
}

class WindowFocusTest : public GuiTest, public ::testing::WithParamInterface<OtherWindow> {
protected:
    // The user is in a field with "abc 12 " typed, the caret or the selection where given.
    void TypeInto(TextBox& box, int selStart = -1, int selLength = 0) {
        ASSERT_TRUE(ShowActive(form));
        ASSERT_TRUE(box.SetFocus());
        QTest::keyClicks(box.View(), QStringLiteral("abc 12 "));
        if (selStart >= 0) {
            box.SetSelStart(selStart);
            box.SetSelLength(selLength);
        }
        form.events.clear();
    }
    static void Type(TextBox&, const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    FieldsForm form;
};

TEST_P(WindowFocusTest, TheFieldKeepsItsTextCaretAndSelection) {
    for (TextBox* box : {&form.Text1, &form.Notes}) {
        SCOPED_TRACE(box->Name.toStdString());
        // The caret at the end.
        TypeInto(*box);
        ASSERT_TRUE(GetParam().takeAndGiveBack(form));
        EXPECT_EQ(form.events, std::vector<QString>{});
        EXPECT_EQ(QApplication::focusWidget(), box->View());
        EXPECT_EQ(box->Text(), QStringLiteral("abc 12 "));
        Type(*box, QStringLiteral("x"));
        EXPECT_EQ(box->Text(), QStringLiteral("abc 12 x"));
        // "12" selected: the next key takes its place.
        box->SetText(QString());
        Type(*box, QStringLiteral("abc 12 "));
        box->SetSelStart(4);
        box->SetSelLength(2);
        form.events.clear();
        ASSERT_TRUE(GetParam().takeAndGiveBack(form));
        EXPECT_EQ(form.events, std::vector<QString>{});
        EXPECT_EQ(box->SelStart(), 4);
        EXPECT_EQ(box->SelLength(), 2);
        Type(*box, QStringLiteral("x"));
        EXPECT_EQ(box->Text(), QStringLiteral("abc x "));
        // Left for another control afterwards, it is left as ever: cleaned, and the other one entered.
        ASSERT_TRUE(form.Other.SetFocus());
        EXPECT_EQ(form.events, (std::vector<QString>{"Lost " + box->Name + " for Other", "Got Other"}));
        EXPECT_EQ(box->Text(), QStringLiteral("abc x"));
        box->SetText(QString());
    }
}

TEST_P(WindowFocusTest, AFocusMovedWhileAnotherWindowHasTheKeysLeavesTheFieldBeforeTheNextIsEntered) {
    TypeInto(form.Text1);
    QWidget other;
    other.show();
    ASSERT_TRUE(Activate(&other));
    ASSERT_TRUE(form.Other.SetFocus());
    other.hide();
    ASSERT_TRUE(Activate(form.View()));
    EXPECT_EQ(form.events, (std::vector<QString>{"Lost Text1 for Other", "Got Other"}));
    EXPECT_EQ(form.Text1.Text(), QStringLiteral("abc 12"));
    EXPECT_EQ(form.ActiveControl(), &form.Other);
    // And the round trip of the window again changes nothing.
    form.events.clear();
    ASSERT_TRUE(GetParam().takeAndGiveBack(form));
    EXPECT_EQ(form.events, std::vector<QString>{});
}

// A window of the program whose own field is given the focus as it comes up, before the window system has
// made it the active one: the focus leaves the field for another window without saying so.
bool WindowThatTakesTheFocusItself(FieldsForm& form) {
    QWidget other;
    QLineEdit search(&other);
    other.resize(300, 200);
    other.show();
    QApplication::setActiveWindow(&other);
    search.setFocus(Qt::OtherFocusReason);
    if (!Activate(&other) || QApplication::focusWidget() != &search) return false;
    other.hide();
    return Activate(form.View());
}

INSTANTIATE_TEST_SUITE_P(OtherWindows, WindowFocusTest,
                         ::testing::Values(OtherWindow{"SeparateWindow", SeparateWindow},
                                           OtherWindow{"MessageBox", MessageBox}, OtherWindow{"ModalForm", ModalForm},
                                           OtherWindow{"WindowThatTakesTheFocusItself", WindowThatTakesTheFocusItself}),
                         [](const ::testing::TestParamInfo<OtherWindow>& info) { return info.param.name; });

class WindowFocusLeaving : public WindowFocusTest {};

// The field hidden or disabled while another window is active is left then and there.
TEST_F(WindowFocusLeaving, AFieldHiddenOrDisabledWhileAnotherWindowIsActiveIsLeft) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        form.Text1.SetVisible(true);
        form.Text1.SetEnabled(true);
        form.Text1.SetText(QString());
        TypeInto(form.Text1);
        QWidget other;
        other.show();
        ASSERT_TRUE(Activate(&other));
        if (hide)
            form.Text1.SetVisible(false);
        else
            form.Text1.SetEnabled(false);
        EXPECT_EQ(form.events, std::vector<QString>{"Lost Text1 for -"});
        EXPECT_EQ(form.Text1.Text(), QStringLiteral("abc 12"));
        other.hide();
        ASSERT_TRUE(Activate(form.View()));
        EXPECT_EQ(form.events, std::vector<QString>{"Lost Text1 for -"});
    }
}

// A click on another control and Tab leave the field as before.
TEST_F(WindowFocusLeaving, AClickOnAnotherControlAndTabLeaveTheField) {
    TypeInto(form.Text1);
    QTest::mouseClick(form.Other.View(), Qt::LeftButton);
    EXPECT_EQ(form.events, (std::vector<QString>{"Lost Text1 for Other", "Got Other"}));
    EXPECT_EQ(form.Text1.Text(), QStringLiteral("abc 12"));
    form.events.clear();
    QTest::keyClicks(form.Other.View(), QStringLiteral("de "));
    QTest::keyClick(form.Other.View(), Qt::Key_Tab);
    ASSERT_FALSE(form.events.empty());
    EXPECT_EQ(form.events.front(), QStringLiteral("Lost Other for Text1"));
    EXPECT_EQ(form.Other.Text(), QStringLiteral("de"));
}

// A combo's own list, opened for the first time and closed again, leaves the user in the combo: its text,
// caret and selection stay, and it hears neither a lost nor a got focus.
TEST_F(WindowFocusLeaving, AComboKeepsItsTextWhileItsOwnListIsOpen) {
    ComboBox combo("Cm1", 0);
    combo.SetContainer(&form);
    combo.Move(100, 2600, 4000, 315);
    for (const char* item : {"первый", "второй"}) combo.AddItem(QString::fromUtf8(item));
    std::vector<QString> events;
    combo.GotFocus = [&] { events.push_back(QStringLiteral("Got")); };
    combo.LostFocus = [&] {
        events.push_back(QStringLiteral("Lost"));
        const QString cleaned = combo.Text().trimmed();
        if (cleaned != combo.Text()) combo.SetText(cleaned);
    };
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(view);
    ASSERT_TRUE(combo.SetFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc 12 "));
    events.clear();
    view->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(view->view()->isVisible());
    view->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(events, std::vector<QString>{});
    EXPECT_EQ(combo.Text(), QStringLiteral("abc 12 "));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(combo.Text(), QStringLiteral("abc 12 x"));
    form.Unload();
}

} // namespace
