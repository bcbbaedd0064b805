// The classifier search reached from a field's own list, as the user reaches it: the list opened by its
// arrow or by the keyboard, "Найти..." chosen in it with the mouse or Enter, the search window called off
// with Esc or "Отмена". The field keeps the text typed, and the next key goes where the caret was.
#include "dialogs/dialog_windows.h"
#include "dialogs/classifier_filler.h"
#include "form1_user_edits_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class ListSearchCalledOff : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        form->bezvopr = -1;
        dialogs::InstallDialogWindows();
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
        combo = dynamic_cast<platform::ComboBox*>(Field("ТЛЦель"));
        ASSERT_NE(combo, nullptr);
        view = qobject_cast<QComboBox*>(combo->View());
        ASSERT_NE(view, nullptr);
        ASSERT_GT(combo->ListCount(), 1);
        ASSERT_EQ(combo->List(0), dialogs::SearchItemText());
    }
    void TearDown() override {
        dialogs::SetClassifierSearchWindow(nullptr);
        UserEditsTest::TearDown();
    }

    static bool Activate(QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void Type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }

    // The user clicks into the field and types "ab", Home, Right, "1": "a1b" with the caret after "1".
    void TypeTheStart() {
        QLineEdit* edit = view->lineEdit();
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), view);
        Type(QStringLiteral("ab"));
        Key(Qt::Key_Home);
        Key(Qt::Key_Right);
        Type(QStringLiteral("1"));
        ASSERT_EQ(combo->Text(), QStringLiteral("a1b"));
        ASSERT_EQ(edit->cursorPosition(), 2);
    }
    void OpenByArrow() {
        QStyleOptionComboBox option;
        option.initFrom(view);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow = view->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, view);
        QTest::mouseClick(view, Qt::LeftButton, {}, arrow.center());
    }
    void OpenByKey() { Key(Qt::Key_Down, Qt::AltModifier); }
    bool ListShown() {
        return QTest::qWaitFor([this] { return view->view()->isVisible(); });
    }
    // Chooses an entry in the open list as the user does, on the list's own view.
    void ChooseByClick(int row) {
        QAbstractItemView* list = view->view();
        const QRect item = list->visualRect(list->model()->index(row, 0));
        // The hand comes over the entry from elsewhere in the list: the entry under it becomes current.
        QTest::mouseMove(list->viewport(), list->viewport()->rect().bottomLeft() + QPoint(4, -4));
        QTest::mouseMove(list->viewport(), item.center());
        // The list takes no click as quick as a double click after it opened: the user's hand is slower.
        QTest::qWait(QApplication::doubleClickInterval());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }
    void ChooseByKeys(int row) {
        QAbstractItemView* list = view->view();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    }

    // When the search window comes up, `callOff` calls it off; found notes that it came.
    void WhenTheSearchShows(std::function<void(QWidget&)> callOff) {
        searchShown = false;
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [this, poll, callOff] {
            QWidget* search = QApplication::activeModalWidget();
            if (!search || !search->isVisible() || !search->windowTitle().startsWith(QStringLiteral("Найти: "))) return;
            poll->stop();
            poll->deleteLater();
            searchShown = true;
            if (!QTest::qWaitForWindowActive(search)) Activate(search);
            callOff(*search);
        });
        poll->start();
    }
    static void PressEsc(QWidget& search) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == &search ? focused : &search, Qt::Key_Escape);
    }
    static void ClickCancel(QWidget& search) {
        for (QPushButton* button : search.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Отмена")) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                return;
            }
        ADD_FAILURE() << "no button Отмена";
    }
    // The main window has the keys again, as the window manager gives them back.
    bool BackInTheWindow() {
        QWidget* w = form->View();
        if (!QTest::qWaitFor([w] { return !QApplication::activeModalWidget() && QApplication::activeWindow() == w; },
                             2000))
            return Activate(w);
        return true;
    }

    // The user clicks into the combo's edit box.
    void ClickIntoTheBox() {
        QLineEdit* edit = view->lineEdit();
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), view);
    }
    // The entry of the list with this text chosen as the user chooses it: the list opened by its arrow, the
    // entry reached with the keys and taken with Enter.
    void ChooseEntry(const QString& text) {
        int row = -1;
        for (int i = 0; i < combo->ListCount() && row < 0; ++i)
            if (combo->List(i) == text) row = i;
        ASSERT_GT(row, 0) << text.toStdString();
        OpenByArrow();
        ASSERT_TRUE(ListShown());
        ChooseByKeys(row);
        ASSERT_EQ(combo->Text(), text);
        ASSERT_EQ(QApplication::focusWidget(), view);
    }
    // The ways to the search and out of it.
    struct Way {
        const char* name;
        bool byArrow;    // the list opened by a click on its arrow, else by Alt+Down
        bool chooseKeys; // "Найти..." chosen with the keys, else with the mouse
        bool escape;     // the search called off with Esc, else with "Отмена"
    };
    static constexpr Way kWays[] = {{"arrow, click, Esc", true, false, true},
                                    {"arrow, click, Отмена", true, false, false},
                                    {"Alt+Down, Enter, Esc", false, true, true},
                                    {"Alt+Down, Enter, Отмена", false, true, false}};
    // The list opened, "Найти..." chosen, the search called off; the window has the keys again.
    void SearchCalledOff(const Way& way) {
        way.byArrow ? OpenByArrow() : OpenByKey();
        ASSERT_TRUE(ListShown());
        WhenTheSearchShows(way.escape ? PressEsc : ClickCancel);
        way.chooseKeys ? ChooseByKeys(0) : ChooseByClick(0);
        ASSERT_TRUE(searchShown);
        ASSERT_TRUE(BackInTheWindow());
        ASSERT_EQ(QApplication::focusWidget(), view);
    }

    platform::ComboBox* combo = nullptr;
    QComboBox* view = nullptr;
    bool searchShown = false;
};

const QString kPurpose = QStringLiteral("Кадастровый учет земельного участка");

// "a1b" typed with the caret after "1"; the list opened, "Найти..." chosen, the search called off; "2"
// goes in after "1".
TEST_F(ListSearchCalledOff, TheNextKeyGoesWhereTheCaretWas) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(TypeTheStart());
        ASSERT_NO_FATAL_FAILURE(SearchCalledOff(way));
        EXPECT_EQ(combo->Text(), QStringLiteral("a1b"));
        Type(QStringLiteral("2"));
        EXPECT_EQ(combo->Text(), QStringLiteral("a12b"));
        combo->SetText(QString());
    }
}

// The list opened and closed with Esc leaves the caret where it was; an entry chosen in it becomes the
// field's value.
TEST_F(ListSearchCalledOff, TheListAloneKeepsTheCaretAndAnEntryChosenIsTheValue) {
    ASSERT_NO_FATAL_FAILURE(TypeTheStart());
    OpenByArrow();
    ASSERT_TRUE(ListShown());
    QTest::keyClick(view->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->view()->isVisible(); }));
    Type(QStringLiteral("2"));
    EXPECT_EQ(combo->Text(), QStringLiteral("a12b"));

    const QString entry = combo->List(2);
    OpenByKey();
    ASSERT_TRUE(ListShown());
    ChooseByKeys(2);
    EXPECT_EQ(combo->Text(), entry);
    EXPECT_EQ(combo->ListIndex(), 2);
    OpenByArrow();
    ASSERT_TRUE(ListShown());
    ChooseByClick(1);
    EXPECT_EQ(combo->Text(), combo->List(1));
    EXPECT_EQ(combo->ListIndex(), 1);
}

// An entry of the list chosen, the caret put after its third letter, the search called off: the next key
// goes in after the third letter, not over the whole value.
TEST_F(ListSearchCalledOff, TheCaretInAnEntryOfTheListComesBack) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(ClickIntoTheBox());
        ASSERT_NO_FATAL_FAILURE(ChooseEntry(kPurpose));
        Key(Qt::Key_Home);
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Right);
        ASSERT_NO_FATAL_FAILURE(SearchCalledOff(way));
        EXPECT_EQ(combo->Text(), kPurpose);
        Type(QStringLiteral("Z"));
        EXPECT_EQ(combo->Text(), QStringLiteral("КадZастровый учет земельного участка"));
        combo->SetText(QString());
    }
}

// A selection made leftwards keeps its caret at its left end through the round trip, in a typed text and
// in an entry of the list: one more Shift+Left widens it by one character.
TEST_F(ListSearchCalledOff, ASelectionKeepsItsDirection) {
    for (const bool entry : {false, true}) {
        for (const Way& way : {kWays[0], kWays[3]}) {
            SCOPED_TRACE(std::string(entry ? "an entry, " : "a typed text, ") + way.name);
            ASSERT_NO_FATAL_FAILURE(ClickIntoTheBox());
            if (entry)
                ASSERT_NO_FATAL_FAILURE(ChooseEntry(kPurpose));
            else
                Type(QStringLiteral("abcd"));
            const QString text = combo->Text();
            Key(Qt::Key_End);
            Key(Qt::Key_Left, Qt::ShiftModifier);
            Key(Qt::Key_Left, Qt::ShiftModifier);
            ASSERT_NO_FATAL_FAILURE(SearchCalledOff(way));
            EXPECT_EQ(combo->Text(), text);
            EXPECT_EQ(combo->SelText(), text.right(2));
            Key(Qt::Key_Left, Qt::ShiftModifier);
            EXPECT_EQ(combo->SelStart(), text.size() - 3);
            EXPECT_EQ(combo->SelText(), text.right(3));
            EXPECT_EQ(view->lineEdit()->selectedText(), text.right(3));
            Type(QStringLiteral("Z"));
            EXPECT_EQ(combo->Text(), text.chopped(3) + QStringLiteral("Z"));
            combo->SetText(QString());
        }
    }
}

// The same in a list cell of a table: the cell's list editor keeps the caret in the entry chosen, and the
// cell takes the text as typed.
TEST_F(ListSearchCalledOff, TheCaretInAListCellComesBack) {
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    const int columnRow = editor::Form1::ColumnRowByIndex(IdOf("ТЛИзмененияТ"), 1);
    const QString entry = QStringLiteral("Сведения о вещных правах");
    for (const Way& way : {kWays[0], kWays[3]}) {
        SCOPED_TRACE(way.name);
        ClickCell(g, 1, 1);
        combo = form->CmT.at(columnRow);
        ASSERT_TRUE(combo && combo->Visible());
        view = qobject_cast<QComboBox*>(combo->View());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(combo->List(0), dialogs::SearchItemText());
        ASSERT_NO_FATAL_FAILURE(ClickIntoTheBox());
        ASSERT_NO_FATAL_FAILURE(ChooseEntry(entry));
        Key(Qt::Key_Home);
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Right);
        ASSERT_NO_FATAL_FAILURE(SearchCalledOff(way));
        Type(QStringLiteral("Z"));
        const QString typed = QStringLiteral("СвеZдения о вещных правах");
        EXPECT_EQ(combo->Text(), typed);
        EXPECT_EQ(g.TextMatrix(1, 1), typed);
        combo->SetText(QString());
        g.SetTextMatrix(1, 1, QString());
    }
}

} // namespace
