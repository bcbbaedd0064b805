#include "gui_fixture.h"

#include "controls/fields/combobox.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/textbox.h"
#include "platform/clipboard.h"
#include "support/text_caret.h"
#include "support/user_mouse.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWheelEvent>
#include <functional>
#include <tuple>
#include <vector>

#include <malloc.h>

using namespace platform;

namespace {

class ComboBoxTest : public GuiTest {
protected:
    static void Fill(ComboBox& c) {
        for (const char* t : {"Один", "Два", "Три"}) c.AddItem(QString::fromUtf8(t));
    }
};

TEST_F(ComboBoxTest, ListIndexWriteRaisesClickInsideTheWriteAndNoChange) {
    ComboBox combo("Cm1");
    Fill(combo);
    std::vector<QString> events;
    combo.Click = [&] { events.push_back("Click:" + combo.Text()); };
    combo.Change = [&] { events.push_back("Change"); };
    EXPECT_TRUE(combo.SetListIndex(1));
    EXPECT_EQ(events, (std::vector<QString>{QString::fromUtf8("Click:Два")}));
    EXPECT_TRUE(combo.SetListIndex(1)); // the same item: nothing more
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(combo.SetListIndex(3));
    EXPECT_FALSE(combo.SetListIndex(-2));
    EXPECT_EQ(combo.ListIndex(), 1);
}

TEST_F(ComboBoxTest, EditableTextRaisesChangeOnlyWhenItDiffers) {
    ComboBox combo("Cm1", 0);
    Fill(combo);
    int changes = 0, clicks = 0;
    combo.Change = [&] { ++changes; };
    combo.Click = [&] { ++clicks; };
    combo.SetText(QString::fromUtf8("Три"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(combo.ListIndex(), -1); // the text write selects nothing
    combo.SetText(QString::fromUtf8("Три"));
    EXPECT_EQ(changes, 1);
    combo.SetText("other");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "other");
}

// A list cell is entered by writing the combo's text and then selecting the item equal to it: the
// text write raises Change only, and the selection that follows raises Click, as a user's choice.
TEST_F(ComboBoxTest, TextWriteThenItsItemRaisesChangeThenClick) {
    ComboBox combo("CmT", 0);
    Fill(combo);
    std::vector<QString> events;
    combo.Click = [&] { events.push_back("Click:" + combo.Text()); };
    combo.Change = [&] { events.push_back("Change:" + combo.Text()); };
    struct Case {
        int selectedBefore;
        const char* text;
    };
    for (const Case& c : {Case{-1, "Два"}, Case{0, "Два"}, Case{2, "Два"}}) {
        SCOPED_TRACE(c.selectedBefore);
        combo.SetListIndex(c.selectedBefore);
        combo.SetText("");
        events.clear();
        const QString text = QString::fromUtf8(c.text);
        combo.SetText(text);
        EXPECT_EQ(combo.ListIndex(), -1);
        combo.SetListIndex(1);
        EXPECT_EQ(events, (std::vector<QString>{"Change:" + text, "Click:" + text}));
        EXPECT_EQ(combo.ListIndex(), 1);
    }
    // Writing the text the selected item already shows keeps the item.
    events.clear();
    combo.SetText(QString::fromUtf8("Два"));
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_TRUE(events.empty());
}

// A picture combo raises Click for the user's choice only. Entering a colour cell that holds "255"
// selects the last item "палитра..." by code and shows the number: no Click, so no colour dialog;
// the user's choice of the same item opens it.
TEST_F(ComboBoxTest, PictureComboRaisesClickForTheUsersChoiceOnly) {
    Form form;
    ImageCombo colours("ICm1");
    colours.SetContainer(&form);
    for (const char* t : {"черный", "белый", "палитра..."}) colours.Add(0, {}, QString::fromUtf8(t));
    int dialogs = 0;
    colours.Click = [&] {
        if (colours.ListIndex() + 1 == colours.Count()) ++dialogs;
    };
    // Entering the cell.
    colours.SetListIndex(0);
    colours.SetSelectedItem(colours.Item(colours.Count()));
    colours.SetText("255");
    EXPECT_EQ(dialogs, 0);
    colours.SetListIndex(1);
    colours.SetListIndex(2);
    EXPECT_EQ(dialogs, 0);
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QComboBox*>(colours.View());
    ASSERT_NE(view, nullptr);
    colours.SetListIndex(0);
    EXPECT_EQ(dialogs, 0);
    emit view->activated(2);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(colours.ChooseItem(2)); // chosen again: the user's choice raises Click again
    EXPECT_EQ(dialogs, 2);
    form.Unload();
}

TEST_F(ComboBoxTest, DropDownListTextSelectsTheMatchingItemOrFailsQuietly) {
    ComboBox combo("CmT", 2);
    Fill(combo);
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    EXPECT_TRUE(combo.SetText(QString::fromUtf8("два")));
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(combo.Text(), QString::fromUtf8("Два"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(combo.SetText("nothing"));
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComboBoxTest, ItemsAddedRemovedAndClearedKeepTheSelectionRight) {
    ComboBox combo;
    Fill(combo);
    combo.SetListIndex(1);
    EXPECT_TRUE(combo.AddItem("first", 0));
    EXPECT_EQ(combo.NewIndex(), 0);
    EXPECT_EQ(combo.ListIndex(), 2);
    EXPECT_EQ(combo.List(2), QString::fromUtf8("Два"));
    EXPECT_FALSE(combo.AddItem("far", 10));
    combo.SetItemData(2, 42);
    EXPECT_EQ(combo.ItemData(2), 42);
    EXPECT_TRUE(combo.RemoveItem(0));
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_TRUE(combo.RemoveItem(1));
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.ListCount(), 2);
    EXPECT_EQ(combo.List(5), "");
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.Text(), "");
}

// Many items added at once land as the same items added one by one: at the end, or in order when
// sorted, the current item staying the same item and a shown view listing them all.
TEST_F(ComboBoxTest, ItemsAddedAtOnceLandAsItemsAddedOneByOne) {
    const QStringList more{QString::fromUtf8("Бета"), QString::fromUtf8("альфа"), QString::fromUtf8("Яр"),
                           QString::fromUtf8("два")};
    for (const bool sorted : {false, true}) {
        Form form;
        ComboBox one("Cm1", 0), all("Cm2", 0);
        for (ComboBox* c : {&one, &all}) {
            c->SetContainer(&form);
            c->SetSorted(sorted);
            Fill(*c);
            c->SetListIndex(1);
        }
        form.Show();
        for (const QString& t : more) one.AddItem(t);
        all.AddItems(more);
        ASSERT_EQ(all.ListCount(), one.ListCount()) << sorted;
        for (int i = 0; i < one.ListCount(); ++i) EXPECT_EQ(all.List(i), one.List(i)) << sorted << " " << i;
        EXPECT_EQ(all.ListIndex(), one.ListIndex()) << sorted;
        EXPECT_EQ(all.NewIndex(), one.NewIndex()) << sorted;
        EXPECT_EQ(all.Text(), one.Text()) << sorted;
        auto* view = qobject_cast<QComboBox*>(all.View());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->count(), one.ListCount());
        EXPECT_EQ(view->currentIndex(), one.ListIndex());
        form.Unload();
    }
}

// Combos filled from one list (each instance's field of one classifier) share its items until one of them
// changes its own: the change is that combo's alone.
TEST_F(ComboBoxTest, CombosFilledFromOneListKeepTheirChangesToThemselves) {
    const QStringList texts{QString::fromUtf8("Бета"), QString::fromUtf8("альфа"), QString::fromUtf8("Яр")};
    Form form;
    ComboBox one("Cm1", 2), a("Cm2", 2), b("Cm3", 2);
    for (const QString& t : texts) one.AddItem(t);
    for (ComboBox* c : {&a, &b}) {
        c->SetContainer(&form);
        c->AddItems(texts);
        ASSERT_EQ(c->ListCount(), one.ListCount());
        for (int i = 0; i < one.ListCount(); ++i) EXPECT_EQ(c->List(i), one.List(i)) << i;
        EXPECT_EQ(c->NewIndex(), one.NewIndex());
        EXPECT_EQ(c->ListIndex(), -1);
    }
    form.Show();
    a.SetListIndex(2);
    a.SetList(0, QString::fromUtf8("Гамма"));
    a.SetItemData(1, 7);
    b.RemoveItem(2);
    b.AddItem(QString::fromUtf8("Новый"));
    EXPECT_EQ(a.Text(), QString::fromUtf8("Яр"));
    EXPECT_EQ(a.List(0), QString::fromUtf8("Гамма"));
    EXPECT_EQ(a.ListCount(), 3);
    EXPECT_EQ(b.List(0), QString::fromUtf8("Бета"));
    EXPECT_EQ(b.ItemData(1), 0);
    EXPECT_EQ(b.List(2), QString::fromUtf8("Новый"));
    EXPECT_EQ(b.ListIndex(), -1);
    // A third combo filled from the list now has the list's items, not the others' changes.
    ComboBox c("Cm4", 2);
    c.AddItems(texts);
    ASSERT_EQ(c.ListCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.List(i), texts[i]) << i;
    EXPECT_EQ(c.ItemData(1), 0);
    auto* view = qobject_cast<QComboBox*>(a.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->itemText(0), QString::fromUtf8("Гамма"));
    EXPECT_EQ(view->currentIndex(), 2);
    form.Unload();
}

// The lists kept for sharing are forgotten when asked (at the pause after a large delete): what no combo
// holds any more goes, and combos filled later from the same list still share one copy of it.
TEST_F(ComboBoxTest, ForgottenListsAreGivenBackAndCombosStillShare) {
    auto heapInUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return static_cast<long long>(heap.uordblks + heap.hblkhd);
    };
    ComboBox::ForgetSharedItems();
    const long long before = heapInUse();
    {
        QStringList texts;
        for (int i = 0; i < 20000; ++i) texts << QString("Пункт классификатора %1").arg(i);
        ComboBox a("Cm1", 2), b("Cm2", 2);
        a.AddItems(texts);
        b.AddItems(texts);
        EXPECT_EQ(b.List(19999), texts[19999]);
    }
    ComboBox::ForgetSharedItems();
    EXPECT_LT(heapInUse() - before, 64 * 1024);
}

TEST_F(ComboBoxTest, ViewMadeLateShowsItemsAndSelection) {
    Form form;
    ComboBox combo("Cm1", 0);
    combo.SetVisible(false);
    combo.SetContainer(&form);
    Fill(combo);
    combo.SetListIndex(2);
    form.Show();
    combo.SetVisible(true);
    auto* view = qobject_cast<QComboBox*>(combo.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->count(), 3);
    EXPECT_EQ(view->currentIndex(), 2);
    EXPECT_EQ(view->currentText(), QString::fromUtf8("Три"));
    form.Unload();
}

TEST_F(ComboBoxTest, UserChoiceAndTypingRaiseTheSameEvents) {
    Form form;
    ComboBox list("CmList", 2), edit("CmEdit", 0);
    list.SetContainer(&form);
    edit.SetContainer(&form);
    edit.Move(0, 600, 2000, 315);
    Fill(list);
    Fill(edit);
    int listClicks = 0, editChanges = 0, dropDowns = 0;
    list.Click = [&] { ++listClicks; };
    list.DropDown = [&] { ++dropDowns; };
    edit.Change = [&] { ++editChanges; };
    ASSERT_TRUE(ShowActive(form));
    auto* listView = qobject_cast<QComboBox*>(list.View());
    listView->setFocus();
    QTest::keyClick(listView, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(listClicks, 1);
    listView->showPopup();
    EXPECT_EQ(dropDowns, 1);
    listView->hidePopup();

    auto* editView = qobject_cast<QComboBox*>(edit.View());
    editView->setFocus();
    QTest::keyClicks(editView, "ab");
    EXPECT_EQ(edit.Text(), "ab");
    EXPECT_EQ(editChanges, 2);
    form.Unload();
}

// A locked combo keeps its item: keys and the wheel change neither the control nor what its view
// shows, for the picture combo as for the plain one.
TEST_F(ComboBoxTest, LockedCombosDoNotChangeByKeysOrWheel) {
    Form form;
    ComboBox list("CmList", 2);
    ImageCombo pictures("ICm1");
    list.SetContainer(&form);
    pictures.SetContainer(&form);
    pictures.Move(0, 600, 2000, 315);
    Fill(list);
    for (const char* t : {"Один", "Два", "Три"}) pictures.Add(0, {}, QString::fromUtf8(t));
    list.SetListIndex(1);
    pictures.SetListIndex(1);
    list.SetLocked(true);
    pictures.SetLocked(true);
    int clicks = 0;
    list.Click = pictures.Click = [&] { ++clicks; };
    ASSERT_TRUE(ShowActive(form));
    for (Control* combo : {static_cast<Control*>(&list), static_cast<Control*>(&pictures)}) {
        SCOPED_TRACE(combo->Name.toStdString());
        auto* view = qobject_cast<QComboBox*>(combo->View());
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_End);
        QWheelEvent wheel(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        EXPECT_EQ(combo->ListIndex(), 1);
        EXPECT_EQ(view->currentIndex(), 1);
    }
    EXPECT_EQ(clicks, 0);
    form.Unload();
}

// A selection the user made leftwards keeps its caret at its start when the combo shows its state again
// (its list opened and closed, an item added): the next Shift+Left widens it.
TEST_F(ComboBoxTest, ASelectionMadeLeftwardsKeepsItsCaretAtItsStart) {
    Form form;
    ComboBox combo("Cm1", 0);
    combo.SetContainer(&form);
    Fill(combo);
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(view && view->lineEdit());
    view->setFocus();
    QTest::keyClicks(view, "abcd");
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(combo.SelStart(), 2);
    EXPECT_EQ(combo.SelLength(), 2);
    view->showPopup();
    QTest::keyClick(view->view(), Qt::Key_Escape);
    combo.AddItem(QStringLiteral("Четыре"));
    EXPECT_EQ(view->lineEdit()->cursorPosition(), 2);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(combo.SelText(), QStringLiteral("bcd"));
    EXPECT_EQ(view->lineEdit()->selectedText(), QStringLiteral("bcd"));
    form.Unload();
}

// A choice called off gives back the text, the item and the caret, a selection with its direction: made
// leftwards, its caret stays at its start. A text that was no item comes back as typed; a drop-down list
// selects again the item it had, or none.
TEST_F(ComboBoxTest, AChoiceCalledOffGivesBackTheTextTheItemAndTheCaret) {
    Form form;
    ComboBox combo("Cm1", 0), list("CmList", 2);
    combo.SetContainer(&form);
    list.SetContainer(&form);
    list.Move(0, 600, 2000, 315);
    Fill(combo);
    Fill(list);
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(view && view->lineEdit());
    struct Case {
        bool entry;     // the text is the entry "Три", else "abcd" typed
        bool leftwards; // End, Shift+Left twice; else Home, Shift+Right twice
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.entry ? "entry" : "typed") + (c.leftwards ? ", leftwards" : ", rightwards"));
        combo.SetText(QString());
        view->setFocus();
        if (c.entry)
            combo.ChooseItem(2);
        else
            QTest::keyClicks(view, "abcd");
        const QString text = combo.Text();
        const int index = combo.ListIndex();
        QTest::keyClick(view, c.leftwards ? Qt::Key_End : Qt::Key_Home);
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(view, c.leftwards ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
        const int start = combo.SelStart();
        ASSERT_EQ(combo.SelLength(), 2);
        int clicks = 0;
        combo.Click = [&] { ++clicks; };
        combo.ChooseItem(0);
        EXPECT_EQ(combo.Text(), combo.List(0));
        combo.CallOffChoice();
        combo.Click = nullptr;
        EXPECT_EQ(combo.Text(), text);
        EXPECT_EQ(combo.ListIndex(), index);
        EXPECT_EQ(clicks, c.entry ? 2 : 1) << "the item selected again raises Click";
        EXPECT_EQ(combo.SelStart(), start);
        EXPECT_EQ(combo.SelLength(), 2);
        EXPECT_EQ(view->lineEdit()->selectedText(), text.mid(start, 2));
        EXPECT_EQ(view->lineEdit()->cursorPosition(), c.leftwards ? start : start + 2);
    }
    for (const int before : {1, -1}) {
        list.SetListIndex(before);
        list.ChooseItem(2);
        list.CallOffChoice();
        EXPECT_EQ(list.ListIndex(), before);
    }
    form.Unload();
}

// A choice from the list ends the text held for output, as typing does: Text gives the item chosen.
TEST_F(ComboBoxTest, AChoiceFromTheListEndsTheTextHeldForOutput) {
    ComboBox combo("Cm1", 0);
    Fill(combo);
    combo.SetText(QStringLiteral("  Два "));
    combo.StandInForOutput(QStringLiteral("Два"));
    EXPECT_TRUE(combo.ChooseItem(0));
    EXPECT_EQ(combo.Text(), combo.List(0));
}

// While the text that leaving would give is held for output, the selection members of a combo work on the
// text the user typed, as those of a text box do: the caret and the selection stay in the text shown.
TEST_F(ComboBoxTest, SelectionMembersReadTheTypedTextAsTheTextBoxDoes) {
    const QString typed = QStringLiteral("  ab   cd  ");
    const QString left = QStringLiteral("ab cd");
    struct Case {
        int start, length;       // written to SelStart, then to SelLength
        int selStart, selLength; // read back
        const char* selText;
    };
    const Case cases[] = {{5, 4, 5, 4, "  cd"}, {9, 5, 9, 2, "  "}, {20, 1, 11, 0, ""}, {0, 3, 0, 3, "  a"}};
    auto check = [&](auto& field, const Case& c) {
        SCOPED_TRACE(field.TypeName().toStdString() + " " + std::to_string(c.start));
        field.SetText(typed);
        field.StandInForOutput(left);
        EXPECT_TRUE(field.SetSelStart(c.start));
        EXPECT_TRUE(field.SetSelLength(c.length));
        EXPECT_EQ(field.SelStart(), c.selStart);
        EXPECT_EQ(field.SelLength(), c.selLength);
        EXPECT_EQ(field.SelText(), QString::fromUtf8(c.selText));
        EXPECT_EQ(field.Text(), left) << "the stand-in is still held";
        field.StandInForOutput(std::nullopt);
    };
    TextBox box("Text1");
    ComboBox combo("Cm1", 0);
    for (const Case& c : cases) {
        check(box, c);
        check(combo, c);
    }
}

// One rule holds what the user puts into a text box and into a combo's edit box: a text put in at once that
// does not fit MaxLength is refused whole (the control and its view keep their text) and the window is told
// its length and the room there was; keys go in up to the limit and the rest are not taken, untold. A text
// that went in by the view's own ways (the paste keys where the window has no paste command of its own, the edit
// menu, the middle button) is told to the window.
TEST_F(ComboBoxTest, EveryWayInMeetsMaxLengthAsInATextBox) {
    struct Way {
        const char* name;
        bool viewsOwn; // the window hears that a text went in this way
        std::function<bool(QWidget* view, QWidget* surface, const QString& text)> put; // false: not here
    };
    const Way ways[] = {
        {"keys", false,
         [](QWidget* view, QWidget*, const QString& text) {
             QTest::keyClicks(view, text);
             return true;
         }},
        {"Ctrl+V", true,
         [](QWidget* view, QWidget*, const QString& text) {
             platform::ClipboardSetText(text);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
        {"the edit menu", true,
         [](QWidget*, QWidget* surface, const QString& text) {
             platform::ClipboardSetText(text);
             EXPECT_TRUE(testsupport::ChooseFromEditMenu(surface, QPoint(5, 5), QKeySequence::Paste));
             return true;
         }},
        {"the middle button", true,
         [](QWidget*, QWidget* surface, const QString& text) {
             if (!testsupport::HasMouseSelection()) return false;
             testsupport::SetMouseSelection(text);
             QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(5, 5));
             return true;
         }},
    };
    Form form;
    TextBox box("Text1");
    ComboBox combo("Cm1", 0);
    Fill(combo);
    box.SetContainer(&form);
    combo.SetContainer(&form);
    box.Move(0, 0, 4000, 315);
    combo.Move(0, 600, 4000, 315);
    box.SetMaxLength(12);
    combo.SetMaxLength(12);
    std::vector<std::tuple<Control*, int, int>> told;
    std::vector<Control*> pasted;
    form.TextTooLong = [&](Control& field, int length, int room) { told.emplace_back(&field, length, room); };
    form.TextPasted = [&](Control& field) { pasted.push_back(&field); };
    ASSERT_TRUE(ShowActive(form));
    auto* comboView = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(comboView && comboView->lineEdit() && qobject_cast<QLineEdit*>(box.View()));
    struct Field {
        Control* control;
        QWidget* view;
        QLineEdit* edit; // the edit box that takes the mouse
        std::function<void()> caretAtEnd;
    };
    const Field fields[] = {
        {&box, box.View(), qobject_cast<QLineEdit*>(box.View()), [&] { box.SetSelStart(5); }},
        {&combo, comboView, comboView->lineEdit(), [&] { combo.SetSelStart(5); }},
    };
    for (const Field& f : fields) {
        for (const Way& way : ways) {
            SCOPED_TRACE(f.control->TypeName().toStdString() + ", " + way.name);
            f.control->SetFocus();
            QApplication::processEvents();
            f.control->SetText("ab 12");
            f.caretAtEnd();
            told.clear();
            pasted.clear();
            // Eight characters where seven are free.
            if (!way.put(f.view, f.edit, QStringLiteral("cdefghij"))) continue;
            QApplication::processEvents();
            if (way.name == std::string("keys")) {
                EXPECT_EQ(f.control->Text(), "ab 12cdefghi");
                EXPECT_TRUE(told.empty());
            } else {
                EXPECT_EQ(f.control->Text(), "ab 12");
                EXPECT_EQ(f.edit->text(), "ab 12");
                EXPECT_EQ(told, (std::vector<std::tuple<Control*, int, int>>{{f.control, 8, 7}}));
            }
            EXPECT_TRUE(pasted.empty());
            // Seven fit.
            f.control->SetText("ab 12");
            f.caretAtEnd();
            told.clear();
            way.put(f.view, f.edit, QStringLiteral("cdefghi"));
            QApplication::processEvents();
            EXPECT_EQ(f.control->Text().size(), 12) << f.control->Text().toStdString();
            EXPECT_TRUE(told.empty());
            EXPECT_EQ(pasted, way.viewsOwn ? std::vector<Control*>{f.control} : std::vector<Control*>{});
        }
    }
    form.Unload();
}

// A combo's limit holds keys and SelText, not an assignment of Text; a cut at the limit never keeps half of a
// character of two UTF-16 units, and a key of such a character with one unit of room is not taken.
TEST_F(ComboBoxTest, MaxLengthHoldsKeysAndSelTextNotTheTextWrittenByCode) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    Form form;
    ComboBox combo("Cm1", 0);
    combo.SetContainer(&form);
    combo.Move(0, 0, 3000, 315);
    EXPECT_FALSE(combo.SetMaxLength(-1));
    ASSERT_TRUE(combo.SetMaxLength(3));
    combo.SetText("12345");
    EXPECT_EQ(combo.Text(), "12345");
    combo.SetText("ab");
    combo.SetSelStart(2);
    EXPECT_TRUE(combo.SetSelText(emoji));
    EXPECT_EQ(combo.Text(), "ab");
    EXPECT_TRUE(combo.SetSelText("cd"));
    EXPECT_EQ(combo.Text(), "abc");

    int changes = 0;
    combo.Change = [&] { ++changes; };
    int told = 0;
    form.TextTooLong = [&](Control&, int, int) { ++told; };
    ASSERT_TRUE(ShowActive(form));
    combo.SetFocus();
    auto* view = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(view && view->lineEdit());
    combo.SetText("ab");
    combo.SetSelStart(2);
    changes = 0;
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, emoji, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(combo.Text(), "ab");
    EXPECT_EQ(view->lineEdit()->text(), "ab");
    QTest::keyClicks(view, "cd");
    QApplication::processEvents();
    EXPECT_EQ(combo.Text(), "abc");
    EXPECT_EQ(view->lineEdit()->text(), "abc");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(told, 0);
    // Keys that take nothing in still work.
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(combo.Text(), "ab");
    form.Unload();
}

// A text dragged from a box onto a combo's edit box, or onto a text box, that has no room for it is refused
// before the drop takes place: the target keeps its text, the source its own, and the window is told. A text
// that fits moves, the window hears that it went in, and the user is in the control it went to.
TEST_F(ComboBoxTest, ADroppedTextIsHeldToTheLimitOfACombo) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    Form form;
    TextBox source("TextM1", true), box("Text2");
    ComboBox combo("Cm1", 0);
    source.SetContainer(&form);
    box.SetContainer(&form);
    combo.SetContainer(&form);
    source.Move(0, 0, 6000, 1200);
    box.Move(0, 1500, 6000, 315);
    combo.Move(0, 2100, 6000, 315);
    box.SetMaxLength(20);
    combo.SetMaxLength(20);
    std::vector<std::tuple<Control*, int, int>> told;
    std::vector<Control*> pasted;
    form.TextTooLong = [&](Control& field, int length, int room) { told.emplace_back(&field, length, room); };
    form.TextPasted = [&](Control& field) { pasted.push_back(&field); };
    ASSERT_TRUE(ShowActive(form));
    auto* comboView = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(comboView && comboView->lineEdit());
    const std::pair<Control*, QWidget*> targets[] = {{&box, box.View()}, {&combo, comboView->lineEdit()}};
    const QString thirty = QStringLiteral("контакт 0123456789 abcdefghijk");
    ASSERT_EQ(thirty.size(), 30);
    for (const auto& [target, surface] : targets) {
        SCOPED_TRACE(target->TypeName().toStdString());
        target->SetText("ab 12");
        source.SetText(thirty);
        source.SetFocus();
        source.SetSelStart(0);
        source.SetSelLength(30);
        told.clear();
        pasted.clear();
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(source.View(), 4), surface,
                                             surface->rect().center()));
        QApplication::processEvents();
        EXPECT_EQ(told, (std::vector<std::tuple<Control*, int, int>>{{target, 30, 15}}));
        EXPECT_TRUE(pasted.empty());
        EXPECT_EQ(target->Text(), "ab 12");
        EXPECT_EQ(source.Text(), thirty);
        EXPECT_EQ(form.ActiveControl(), &source);

        told.clear();
        source.SetText(QStringLiteral("0123456789abcde + rest"));
        source.SetSelStart(0);
        source.SetSelLength(15);
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(source.View(), 4), surface,
                                             surface->rect().center()));
        QApplication::processEvents();
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(target->Text().size(), 20) << target->Text().toStdString();
        EXPECT_EQ(source.Text(), " + rest");
        EXPECT_EQ(pasted, std::vector<Control*>{target});
        EXPECT_EQ(form.ActiveControl(), target);
    }
    form.Unload();
}

// The ways a text comes into a box at once that the view itself handles: the paste keys, the edit menu, the middle
// button's paste of the selection, a text of another program dropped. The text goes to the clipboard as given, line
// breaks and all, as another program may put it there.
struct PutWay {
    const char* name;
    std::function<bool(QWidget* view, QWidget* surface, const QString& text)> put; // false: not here
};
std::vector<PutWay> PutWays() {
    return {
        {"Ctrl+V",
         [](QWidget* view, QWidget*, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
        {"the edit menu",
         [](QWidget*, QWidget* surface, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             EXPECT_TRUE(testsupport::ChooseFromEditMenu(surface, QPoint(5, 5), QKeySequence::Paste));
             return true;
         }},
        {"the middle button",
         [](QWidget*, QWidget* surface, const QString& text) {
             if (!testsupport::HasMouseSelection()) return false;
             testsupport::SetMouseSelection(text);
             // At the end of the text: the middle button pastes where it is clicked.
             QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(surface->width() - 5, surface->height() / 2));
             return true;
         }},
        {"a drop",
         [](QWidget*, QWidget* surface, const QString& text) {
             testsupport::DropFromOutside(surface, surface->rect().center(), text);
             return true;
         }},
    };
}

// A form with a one-line box, a multi-line box and a combo, each holding at most `limit` characters, shown and
// active.
class ThreeBoxes {
public:
    explicit ThreeBoxes(int limit) {
        for (Control* c : {static_cast<Control*>(&line), static_cast<Control*>(&memo), static_cast<Control*>(&combo),
                           static_cast<Control*>(&other), static_cast<Control*>(&picture)})
            c->SetContainer(&form);
        line.Move(0, 0, 4000, 315);
        memo.Move(0, 500, 4000, 900);
        combo.Move(0, 1600, 4000, 315);
        other.Move(0, 2100, 4000, 315);
        picture.Move(0, 2600, 4000, 315);
        line.SetMaxLength(limit);
        memo.SetMaxLength(limit);
        combo.SetMaxLength(limit);
        form.TextTooLong = [this](Control& field, int length, int room) { told.emplace_back(&field, length, room); };
    }
    ~ThreeBoxes() { form.Unload(); }
    ThreeBoxes(const ThreeBoxes&) = delete;
    ThreeBoxes& operator=(const ThreeBoxes&) = delete;

    struct Target {
        Control* control;
        QWidget* view;
        QWidget* surface; // the widget that takes the mouse
    };
    // The view of each box and the widget of it that takes the mouse; `withMemo`: the multi-line box too.
    std::vector<Target> Targets(bool withMemo) {
        auto* comboView = qobject_cast<QComboBox*>(combo.View());
        auto* memoView = qobject_cast<QPlainTextEdit*>(memo.View());
        std::vector<Target> targets{{&line, line.View(), line.View()}};
        if (withMemo && memoView) targets.push_back({&memo, memoView, memoView->viewport()});
        if (comboView) targets.push_back({&combo, comboView, comboView->lineEdit()});
        return targets;
    }
    // The picture combo (without a limit of its own), as a target.
    Target Picture() {
        auto* view = qobject_cast<QComboBox*>(picture.View());
        return {&picture, view, view ? view->lineEdit() : nullptr};
    }

    Form form;
    TextBox line{"Text1"}, memo{"TextM1", true}, other{"Text9"};
    ComboBox combo{"Cm1", 0};
    ImageCombo picture{"ICm1"};
    std::vector<std::tuple<Control*, int, int>> told;
};

// A text of several lines put into a one-line box or a combo's edit box goes in as one line, each line break (CR
// LF, a lone CR or LF) a blank, as the paste command joins them, whichever way it comes; the limit counts the text
// so joined. "Xy" CR LF "zw" is six characters, five joined: exactly the room after "ab 12" in a box of ten.
TEST_F(ComboBoxTest, LinesPutIntoAOneLineBoxGoInJoinedAndTheLimitCountsThemJoined) {
    ThreeBoxes boxes(10);
    ASSERT_TRUE(ShowActive(boxes.form));
    // A line break at an end of the text is no character: "12345" with it fits the room of five.
    const std::pair<QString, QString> texts[] = {{QStringLiteral("Xy\r\nzw"), QStringLiteral("Xy zw")},
                                                 {QStringLiteral("1\n2\r3"), QStringLiteral("1 2 3")},
                                                 {QStringLiteral("12345\r\n"), QStringLiteral("12345")},
                                                 {QStringLiteral("\n12345"), QStringLiteral("12345")},
                                                 {QStringLiteral("Xy\u2028zw"), QStringLiteral("Xy zw")},
                                                 {QStringLiteral("Xy\u2029zw"), QStringLiteral("Xy zw")},
                                                 {QStringLiteral("Xy\vzw"), QStringLiteral("Xy zw")},
                                                 {QStringLiteral("Xy\fzw"), QStringLiteral("Xy zw")},
                                                 {QStringLiteral("Xy\u0085zw"), QStringLiteral("Xy zw")}};
    for (const ThreeBoxes::Target& t : boxes.Targets(false)) {
        for (const PutWay& way : PutWays()) {
            for (const auto& [text, joined] : texts) {
                SCOPED_TRACE(t.control->TypeName().toStdString() + ", " + way.name + ", " +
                             QString(text).replace('\r', "\\r").replace('\n', "\\n").toStdString());
                t.control->SetFocus();
                QApplication::processEvents();
                t.control->SetText("ab 12");
                if (auto* box = dynamic_cast<TextBox*>(t.control)) box->SetSelStart(5);
                if (auto* combo = dynamic_cast<ComboBox*>(t.control)) combo->SetSelStart(5);
                boxes.told.clear();
                if (!way.put(t.view, t.surface, text)) continue;
                QApplication::processEvents();
                EXPECT_EQ(t.control->Text().toStdString(), (QStringLiteral("ab 12") + joined).toStdString());
                auto* edit = qobject_cast<QLineEdit*>(t.surface);
                ASSERT_TRUE(edit);
                EXPECT_EQ(edit->text().toStdString(), (QStringLiteral("ab 12") + joined).toStdString());
                EXPECT_TRUE(boxes.told.empty());
            }
        }
    }
}

// A text put at once into a one-line box, a combo's edit box or a picture combo's is joined into one line as a whole
// before it goes in, whichever way it comes, at the caret or over a selection: a text that shares its first or last
// characters with the text it replaces, or with the text beside the caret, keeps the blank its line break becomes. A
// text of nothing but line breaks changes nothing, a selection included, and the window hears that nothing was pasted;
// a text that goes in is told, even when it is the very text it replaced. An input method's text is joined alike; it is
// typed, and told to nobody.
TEST_F(ComboBoxTest, APasteIsJoinedAsAWholeBeforeItGoesIn) {
    ThreeBoxes boxes(40);
    std::vector<Control*> pasted, nothing;
    boxes.form.TextPasted = [&pasted](Control& field) { pasted.push_back(&field); };
    boxes.form.NothingPasted = [&nothing](Control& field) { nothing.push_back(&field); };
    ASSERT_TRUE(ShowActive(boxes.form));
    struct Way {
        const char* name;
        bool overSelection; // it puts its text in place of the selection; else in front of the text
        std::function<bool(QWidget* view, QWidget* surface, const QString& text)> put; // false: not here
        bool told = true;                                                              // the window hears of it
    };
    const Way ways[] = {
        {"Ctrl+V", true,
         [](QWidget* view, QWidget*, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
        {"Shift+Insert", true,
         [](QWidget* view, QWidget*, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QTest::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier);
             return true;
         }},
        {"the edit menu", true,
         [](QWidget*, QWidget* surface, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             EXPECT_TRUE(testsupport::ChooseFromEditMenu(surface, QPoint(5, 5), QKeySequence::Paste));
             return true;
         }},
        {"the middle button", false,
         [](QWidget*, QWidget* surface, const QString& text) {
             if (!testsupport::HasMouseSelection()) return false;
             testsupport::SetMouseSelection(text);
             QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(1, surface->height() / 2));
             return true;
         }},
        {"a drop", false,
         [](QWidget*, QWidget* surface, const QString& text) {
             testsupport::DropFromOutside(surface, QPoint(1, surface->height() / 2), text);
             return true;
         }},
        {"an input method", true,
         [](QWidget* view, QWidget*, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(view, &commit);
             return true;
         },
         false},
    };
    enum class Told { Pasted, Nothing };
    struct Case {
        QString holds;
        int selStart, selLength; // the selection a way that pastes over it replaces
        QString text;
        QString overSelection, inFront; // what the box then holds
        Told told;
    };
    const QString docI1 = QStringLiteral("Doc I1");
    const Case cases[] = {
        {docI1, 0, 6, QStringLiteral("Doc\r\nI2"), QStringLiteral("Doc I2"), QStringLiteral("Doc I2Doc I1"),
         Told::Pasted},
        {QStringLiteral("ab"), 0, 2, QStringLiteral("a\r\nb"), QStringLiteral("a b"), QStringLiteral("a bab"),
         Told::Pasted},
        {QStringLiteral("Doc"), 0, 3, QStringLiteral("X\r\nDoc"), QStringLiteral("X Doc"), QStringLiteral("X DocDoc"),
         Told::Pasted},
        {QStringLiteral("ab"), 0, 2, QStringLiteral("b\nab"), QStringLiteral("b ab"), QStringLiteral("b abab"),
         Told::Pasted},
        {QStringLiteral("ab"), 0, 2, QStringLiteral("ab\u2028a"), QStringLiteral("ab a"), QStringLiteral("ab aab"),
         Told::Pasted},
        {QStringLiteral("ab"), 0, 2, QStringLiteral("ab"), QStringLiteral("ab"), QStringLiteral("abab"), Told::Pasted},
        {QStringLiteral("xabcx"), 1, 3, QStringLiteral("\r\n"), QStringLiteral("xabcx"), QStringLiteral("xabcx"),
         Told::Nothing},
    };
    std::vector<ThreeBoxes::Target> targets = boxes.Targets(false);
    targets.push_back(boxes.Picture());
    for (const ThreeBoxes::Target& t : targets) {
        auto* edit = qobject_cast<QLineEdit*>(t.surface);
        ASSERT_TRUE(edit);
        for (const Way& way : ways) {
            for (const Case& c : cases) {
                // A drop of nothing but line breaks is refused before it takes place.
                if (c.told == Told::Nothing && std::string(way.name) == "a drop") continue;
                SCOPED_TRACE(t.control->TypeName().toStdString() + ", " + way.name + ", " + c.holds.toStdString() +
                             " with " + QString(c.text).replace('\r', "\\r").replace('\n', "\\n").toStdString());
                t.control->SetFocus();
                QApplication::processEvents();
                t.control->SetText(c.holds);
                if (auto* box = dynamic_cast<TextBox*>(t.control)) {
                    box->SetSelStart(c.selStart);
                    box->SetSelLength(c.selLength);
                } else if (auto* combo = dynamic_cast<ComboBox*>(t.control)) {
                    combo->SetSelStart(c.selStart);
                    combo->SetSelLength(c.selLength);
                } else {
                    edit->setSelection(c.selStart, c.selLength);
                }
                pasted.clear();
                nothing.clear();
                if (!way.put(t.view, t.surface, c.text)) continue;
                QApplication::processEvents();
                const QString gives = way.overSelection ? c.overSelection : c.inFront;
                EXPECT_EQ(t.control->Text().toStdString(), gives.toStdString());
                EXPECT_EQ(edit->text().toStdString(), gives.toStdString());
                const std::vector<Control*> field{t.control}, none;
                EXPECT_EQ(pasted, way.told && c.told == Told::Pasted ? field : none);
                EXPECT_EQ(nothing, way.told && c.told == Told::Nothing ? field : none);
                EXPECT_TRUE(boxes.told.empty());
            }
        }
    }
}

// A drop of nothing but line breaks puts nothing into a one-line box or a combo's edit box: it is refused, so that the
// source of a move keeps its line breaks, and the window is told that nothing was pasted. A multi-line box takes them.
TEST_F(ComboBoxTest, ADropOfNothingButLineBreaksIsRefusedByAOneLineBox) {
    ThreeBoxes boxes(10);
    std::vector<Control*> nothing;
    boxes.form.NothingPasted = [&nothing](Control& field) { nothing.push_back(&field); };
    ASSERT_TRUE(ShowActive(boxes.form));
    for (const ThreeBoxes::Target& t : boxes.Targets(true)) {
        SCOPED_TRACE(t.control->TypeName().toStdString() + " " + t.control->Name.toStdString());
        t.control->SetText("ab");
        nothing.clear();
        const bool taken = testsupport::DropFromOutside(t.surface, t.surface->rect().center(), "\r\n\r\n");
        QApplication::processEvents();
        const bool multiLine = t.control == &boxes.memo;
        EXPECT_EQ(taken, multiLine);
        EXPECT_EQ(t.control->Text().contains(QStringLiteral("\r\n")), multiLine);
        EXPECT_EQ(nothing, multiLine ? std::vector<Control*>{} : std::vector<Control*>{t.control});
        EXPECT_TRUE(boxes.told.empty());
    }
}

// A text of several lines put into a multi-line box keeps each line break as a line break of the box (CR LF), whatever
// its kind (a word processor's manual line break is the vertical tab), whichever way it comes; the limit counts the
// line break so taken. "Xy" CR LF "zw" after "ab 12" is eleven characters: exactly the room of the box.
TEST_F(ComboBoxTest, LinesPutIntoAMultiLineBoxKeepEveryKindOfLineBreak) {
    ThreeBoxes boxes(11);
    ASSERT_TRUE(ShowActive(boxes.form));
    auto* view = qobject_cast<QPlainTextEdit*>(boxes.memo.View());
    ASSERT_TRUE(view);
    std::vector<PutWay> ways = PutWays();
    ways.push_back(
        {"the program's paste", [&boxes](QWidget*, QWidget*, const QString& text) { return boxes.memo.Paste(text); }});
    ways.push_back({"the program's insert",
                    [&boxes](QWidget*, QWidget*, const QString& text) { return boxes.memo.InsertText(text); }});
    const QString kinds[] = {QStringLiteral("\r\n"),   QStringLiteral("\n"),    QStringLiteral("\r"),
                             QStringLiteral("\v"),     QStringLiteral("\f"),    QStringLiteral("\u0085"),
                             QStringLiteral("\u2028"), QStringLiteral("\u2029")};
    for (const PutWay& way : ways) {
        for (const QString& kind : kinds) {
            SCOPED_TRACE(std::string(way.name) + ", U+" + QString::number(kind.back().unicode(), 16).toStdString());
            boxes.memo.SetFocus();
            QApplication::processEvents();
            boxes.memo.SetText("ab 12");
            boxes.memo.SetSelStart(5);
            boxes.told.clear();
            if (!way.put(view, view->viewport(), QStringLiteral("Xy") + kind + QStringLiteral("zw"))) continue;
            QApplication::processEvents();
            EXPECT_EQ(boxes.memo.Text().toStdString(), "ab 12Xy\r\nzw");
            EXPECT_EQ(view->toPlainText().toStdString(), "ab 12Xy\nzw");
            EXPECT_EQ(view->document()->blockCount(), 2);
            EXPECT_TRUE(boxes.told.empty());
        }
    }
}

// The program's own paste into a one-line box takes the text as the user's ways do: one line, the line breaks at its
// ends no characters.
TEST_F(ComboBoxTest, TheProgramsPasteIntoAOneLineBoxTakesOneLineAsTheUsersWaysDo) {
    TextBox line("Text1"), memo("TextM1", true);
    line.SetMaxLength(10);
    line.SetText("ab");
    line.SetSelStart(2);
    EXPECT_TRUE(line.Paste(QStringLiteral("Xy\r\nzw\u2028")));
    EXPECT_EQ(line.Text(), "abXy zw");
    line.SetText("ab");
    line.SetSelStart(2);
    EXPECT_TRUE(line.Paste(QStringLiteral("12345678\r\n")));
    EXPECT_EQ(line.Text(), "ab12345678");
    EXPECT_FALSE(line.Paste(QStringLiteral("\r\n"))); // nothing to paste
    EXPECT_EQ(line.Text(), "ab12345678");
    // A box of several lines keeps the lines.
    memo.SetSelStart(0);
    EXPECT_TRUE(memo.Paste(QStringLiteral("Xy\nzw\r\n")));
    EXPECT_EQ(memo.Text(), "Xy\r\nzw\r\n");
    // The program's insert keeps the box's own rule, whoever calls it.
    line.SetText("ab");
    line.SetSelStart(2);
    EXPECT_TRUE(line.InsertText(QStringLiteral("Xy\r\nzw\v")));
    EXPECT_EQ(line.Text(), "abXy zw");
    ComboBox combo("Cm1", 0);
    combo.SetText("ab");
    combo.SetSelStart(2);
    EXPECT_TRUE(combo.InsertText(QStringLiteral("\nXy\u2029zw\r\n")));
    EXPECT_EQ(combo.Text(), "abXy zw");
}

// The cleaning of a field when it is left ends what can be redone: a step taken back does not come again over the
// cleaned text, neither by Redo nor by a second Undo. After a step the user made, Redo brings the cleaned text back.
// A combo cleared of its list and text has nothing to undo.
TEST_F(ComboBoxTest, TheCleaningEndsWhatCanBeRedoneAndAClearedComboHasNothingToUndo) {
    TextBox box("Text1");
    box.SetText("x");
    box.SetSelStart(1);
    box.SetSelText("  bc");
    ASSERT_TRUE(box.Undo());
    ASSERT_EQ(box.Text(), "x");
    ASSERT_TRUE(box.CanRedo());
    box.SetCleanedText(box.Text());
    EXPECT_FALSE(box.CanRedo());
    EXPECT_FALSE(box.Redo());
    EXPECT_FALSE(box.Undo());
    EXPECT_EQ(box.Text(), "x");

    box.SetSelStart(1);
    box.SetSelText("  bc");
    box.SetCleanedText("x bc");
    ASSERT_TRUE(box.Undo());
    EXPECT_EQ(box.Text(), "x");
    ASSERT_TRUE(box.Redo());
    EXPECT_EQ(box.Text(), "x bc");

    ComboBox combo("Cm1", 0);
    combo.AddItem("one");
    combo.SetText("m");
    combo.SetSelStart(1);
    combo.SetSelText("ir");
    ASSERT_TRUE(combo.CanUndo());
    combo.Clear();
    EXPECT_FALSE(combo.CanUndo());
    EXPECT_FALSE(combo.Undo());
    EXPECT_EQ(combo.Text(), "");
}

// A key as the user presses it.
void Press(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(view, key, modifiers);
    QApplication::processEvents();
}

// The undo and redo of a box, a box of several lines and a combo's edit box: the keys and the edit menu's entries.
struct UndoWay {
    const char* name;
    std::function<bool(const ThreeBoxes::Target&)> press; // false: the menu's entry could not be chosen
};
const UndoWay kUndo{"Ctrl+Z", [](const ThreeBoxes::Target& t) {
                        Press(t.view, Qt::Key_Z, Qt::ControlModifier);
                        return true;
                    }};
const UndoWay kRedoKeys[] = {{"Ctrl+Shift+Z",
                              [](const ThreeBoxes::Target& t) {
                                  Press(t.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                                  return true;
                              }},
                             {"Ctrl+Y", [](const ThreeBoxes::Target& t) {
                                  Press(t.view, Qt::Key_Y, Qt::ControlModifier);
                                  return true;
                              }}};
const UndoWay kMenuUndo{"the menu's undo", [](const ThreeBoxes::Target& t) {
                            return testsupport::ChooseFromEditMenu(t.surface, QPoint(5, 5), QKeySequence::Undo);
                        }};
const UndoWay kMenuRedo{"the menu's redo", [](const ThreeBoxes::Target& t) {
                            return testsupport::ChooseFromEditMenu(t.surface, QPoint(5, 5), QKeySequence::Redo);
                        }};

// Undo takes back the last step and a second Undo brings it again; Ctrl+Shift+Z, Ctrl+Y and the edit menu's redo
// bring back a step taken back and change nothing while nothing is: the menu's redo is greyed then.
TEST_F(ComboBoxTest, RedoBringsBackAStepTakenBackAndChangesNothingElse) {
    ThreeBoxes boxes(0);
    ASSERT_TRUE(ShowActive(boxes.form));
    struct Step {
        const UndoWay& way;
        const char* holds; // after the step
        bool chosen = true;
    };
    const Step steps[] = {{kRedoKeys[0], "abcd"}, {kRedoKeys[1], "abcd"}, {kMenuRedo, "abcd", false},
                          {kUndo, "ab"},          {kRedoKeys[0], "abcd"}, {kRedoKeys[1], "abcd"},
                          {kUndo, "ab"},          {kRedoKeys[1], "abcd"}, {kMenuUndo, "ab"},
                          {kMenuRedo, "abcd"},    {kUndo, "ab"},          {kUndo, "abcd"},
                          {kRedoKeys[0], "abcd"}};
    for (const ThreeBoxes::Target& t : boxes.Targets(true)) {
        SCOPED_TRACE(t.control->Name.toStdString());
        t.control->SetFocus();
        QApplication::processEvents();
        t.control->SetText("ab");
        QTest::keyClick(t.view, Qt::Key_End);
        QTest::keyClicks(t.view, "cd");
        ASSERT_EQ(t.control->Text(), "abcd");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.way.name);
            EXPECT_EQ(step.way.press(t), step.chosen);
            EXPECT_EQ(t.control->Text(), step.holds);
        }
    }
    EXPECT_TRUE(boxes.told.empty());
}

// A text refused for want of room leaves nothing to bring back: no redo puts any of it in, and Undo still takes back
// what was typed before it. A text whose lines were joined on the way in is taken back by Undo as any paste is.
TEST_F(ComboBoxTest, ARefusedPasteLeavesNothingToRedoAndAJoinedOneIsUndone) {
    ThreeBoxes boxes(10);
    ASSERT_TRUE(ShowActive(boxes.form));
    for (const ThreeBoxes::Target& t : boxes.Targets(true)) {
        for (const PutWay& way : PutWays()) {
            SCOPED_TRACE(t.control->Name.toStdString() + ", " + way.name);
            t.control->SetFocus();
            QApplication::processEvents();
            t.control->SetText("ab 12");
            QTest::keyClick(t.view, Qt::Key_End);
            QTest::keyClicks(t.view, "3");
            boxes.told.clear();
            if (!way.put(t.view, t.surface, QStringLiteral("123456789"))) continue;
            QApplication::processEvents();
            EXPECT_EQ(boxes.told.size(), 1u);
            for (const UndoWay* redo : {&kRedoKeys[0], &kRedoKeys[1], &kMenuRedo}) {
                SCOPED_TRACE(redo->name);
                EXPECT_EQ(redo->press(t), redo != &kMenuRedo); // the menu's entry is greyed
                EXPECT_EQ(t.control->Text(), "ab 123");
            }
            EXPECT_TRUE(kUndo.press(t));
            EXPECT_EQ(t.control->Text(), "ab 12");
            EXPECT_EQ(boxes.told.size(), 1u);
            if (t.control == &boxes.memo) continue;

            // Two lines joined: Undo takes them back, and brings them again.
            t.control->SetText(QString());
            QTest::keyClicks(t.view, "ab");
            if (!way.put(t.view, t.surface, QStringLiteral("x\r\ny"))) continue;
            QApplication::processEvents();
            EXPECT_EQ(t.control->Text(), "abx y");
            EXPECT_TRUE(kUndo.press(t));
            EXPECT_EQ(t.control->Text(), "ab");
            EXPECT_TRUE(kRedoKeys[0].press(t));
            EXPECT_EQ(t.control->Text(), "abx y");
        }
    }
}

// One character put in at once where there is no room is refused and told as a longer text is, whichever way it
// comes; only a key typed past the limit is not taken, untold.
TEST_F(ComboBoxTest, OneCharacterPutInAtOnceWithoutRoomIsToldAsAnyPaste) {
    ThreeBoxes boxes(5);
    ASSERT_TRUE(ShowActive(boxes.form));
    std::vector<PutWay> ways = PutWays();
    ways.insert(ways.begin(), {"a key", [](QWidget* view, QWidget*, const QString& text) {
                                   QTest::keyClicks(view, text);
                                   return true;
                               }});
    for (const ThreeBoxes::Target& t : boxes.Targets(true)) {
        for (const PutWay& way : ways) {
            SCOPED_TRACE(t.control->Name.toStdString() + ", " + way.name);
            t.control->SetFocus();
            QApplication::processEvents();
            t.control->SetText("ab 12");
            boxes.told.clear();
            if (!way.put(t.view, t.surface, QStringLiteral("x"))) continue;
            QApplication::processEvents();
            EXPECT_EQ(t.control->Text(), "ab 12");
            using Told = std::vector<std::tuple<Control*, int, int>>;
            const Told expected = way.name == std::string("a key") ? Told{} : Told{{t.control, 1, 0}};
            EXPECT_EQ(boxes.told, expected);
        }
    }
}

// A drop refused for want of room ends the drag's visit as a drop the view does not take: the view of a box the user
// is not in looks as it did before the drag, with no caret where the drop would have gone, and shows the caret where
// the keys go when the user comes back into it; the box the user is in goes on showing its caret where the keys go.
TEST_F(ComboBoxTest, ARefusedDropLeavesNoCaretBehind) {
    const testsupport::SteadyCaret steady;
    {
        ThreeBoxes boxes(5);
        ASSERT_TRUE(ShowActive(boxes.form));
        for (const ThreeBoxes::Target& t : boxes.Targets(true)) {
            SCOPED_TRACE(t.control->Name.toStdString());
            t.control->SetText("ab 12");
            auto* box = dynamic_cast<TextBox*>(t.control);
            auto* combo = dynamic_cast<ComboBox*>(t.control);
            auto picture = [&] {
                QApplication::processEvents();
                return t.view->grab().toImage();
            };
            // The user comes into the box, the caret put at a place; the box as it shows then.
            auto enter = [&](int caret) {
                t.control->SetFocus();
                QApplication::processEvents();
                if (box) box->SetSelStart(caret);
                if (combo) combo->SetSelStart(caret);
                return picture();
            };
            auto leave = [&] {
                boxes.other.SetFocus();
                return picture();
            };
            auto refuse = [&] {
                boxes.told.clear();
                EXPECT_FALSE(testsupport::DropFromOutside(t.surface, t.surface->rect().center(), "xyz"));
                QApplication::processEvents();
                EXPECT_EQ(boxes.told, (std::vector<std::tuple<Control*, int, int>>{{t.control, 3, 0}}));
                EXPECT_EQ(t.control->Text(), "ab 12");
            };
            const QImage inBefore = enter(0);
            const QImage outBefore = leave();
            refuse();
            EXPECT_TRUE(picture() == outBefore) << "a caret stays where the drop would have gone";
            EXPECT_TRUE(enter(0) == inBefore) << "the caret shown is not where the keys go";
            // The user in the box: it shows its caret as it does when the user comes into it with the caret there.
            refuse();
            const QImage inAfter = picture();
            leave();
            EXPECT_TRUE(enter(box ? box->SelStart() : combo->SelStart()) == inAfter)
                << "the box the user is in shows no caret where the keys go";
        }
    }
}

// A drag that puts nothing into a box, a drop refused for want of room or a drag that only passes over, leaves the
// caret and the selection as the drag found them, in the box and in its view, whether the user is in the box or not:
// the view looks as it did, and the next key the user types goes where it would have gone before the drag.
TEST_F(ComboBoxTest, ADragThatPutsNothingInLeavesTheCaretAndTheSelection) {
    const testsupport::SteadyCaret steady;
    ThreeBoxes boxes(5);
    ASSERT_TRUE(ShowActive(boxes.form));
    const std::pair<const char*, std::function<void(QWidget*)>> drags[] = {
        {"a drop refused",
         [](QWidget* s) { EXPECT_FALSE(testsupport::DropFromOutside(s, s->rect().center(), "xyz")); }},
        {"a drag passing over", [](QWidget* s) { testsupport::DragOverFromOutside(s, s->rect().center(), "xyz"); }},
    };
    struct Caret {
        int start, length;
        const char* typed; // the text after a key typed there
    };
    const Caret carets[] = {{1, 2, "aq1"}, {3, 0, "ab q1"}};
    for (const ThreeBoxes::Target& t : boxes.Targets(true)) {
        for (const auto& [name, drag] : drags) {
            for (const bool userIn : {true, false}) {
                for (const Caret& c : carets) {
                    SCOPED_TRACE(t.control->Name.toStdString() + ", " + name + (userIn ? ", in it" : ", elsewhere") +
                                 ", " + c.typed);
                    t.control->SetText("ab 1");
                    t.control->SetFocus();
                    QApplication::processEvents();
                    if (auto* box = dynamic_cast<TextBox*>(t.control)) {
                        box->SetSelStart(c.start);
                        box->SetSelLength(c.length);
                    } else if (auto* combo = dynamic_cast<ComboBox*>(t.control)) {
                        combo->SetSelStart(c.start);
                        combo->SetSelLength(c.length);
                    }
                    if (!userIn) boxes.other.SetFocus();
                    QApplication::processEvents();
                    const QString before = testsupport::CaretOf(*t.control);
                    const QImage picture = t.view->grab().toImage();
                    drag(t.surface);
                    EXPECT_EQ(t.control->Text().toStdString(), "ab 1");
                    EXPECT_EQ(testsupport::CaretOf(*t.control).toStdString(), before.toStdString());
                    EXPECT_TRUE(t.view->grab().toImage() == picture) << "the view does not look as it did";
                    if (!userIn) continue;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
                    EXPECT_EQ(t.control->Text().toStdString(), c.typed);
                }
            }
        }
    }
}

} // namespace
