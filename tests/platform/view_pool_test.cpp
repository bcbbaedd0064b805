// Views that exist only while their control is shown: a hidden control gives its view back to the
// pool of its kind, the next control of that kind shown takes it, and the model keeps everything the
// user saw, so showing the control again shows the same.
#include "gui_fixture.h"

#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/grid/flexgrid.h"
#include "controls/fields/frame.h"
#include "controls/fields/label.h"
#include "controls/fields/textbox.h"
#include "controls/view_pool.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace platform;

namespace {

class ViewPool : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        form.SetWidth(9000);
        form.SetHeight(7000);
        frame.SetContainer(&form);
        frame.Move(0, 0, 8000, 6000);
        form.Show();
    }
    // Places a control in the frame, shown, with views only while it is shown.
    void Place(Control& c, int top) {
        c.SetReleasesHiddenView(true);
        c.SetContainer(&frame);
        c.Move(200, top, 3000, 400);
        c.SetVisible(true);
    }
    Form form{QStringLiteral("F")};
    Frame frame{QStringLiteral("Fr")};
};

TEST_F(ViewPool, HiddenControlGivesItsViewBackAndShowsTheSameWhenShownAgain) {
    TextBox text(QStringLiteral("T"));
    ComboBox combo(QStringLiteral("C"));
    CheckBox check(QStringLiteral("K"));
    Place(text, 100);
    Place(combo, 600);
    Place(check, 1100);
    text.SetText(QStringLiteral("Иванов"));
    text.SetSelStart(1);
    text.SetSelLength(3);
    text.SetBackColor(0x00FFFF);
    text.SetToolTipText(QStringLiteral("подсказка"));
    combo.AddItem(QStringLiteral("один"));
    combo.AddItem(QStringLiteral("два"));
    combo.SetListIndex(1);
    combo.SetEnabled(false);
    check.SetValue(1);
    ASSERT_TRUE(text.HasView() && combo.HasView() && check.HasView());

    for (Control* c : std::initializer_list<Control*>{&text, &combo, &check}) c->SetVisible(false);
    EXPECT_FALSE(text.HasView());
    EXPECT_FALSE(combo.HasView());
    EXPECT_FALSE(check.HasView());
    EXPECT_EQ(text.Text(), QStringLiteral("Иванов"));
    EXPECT_EQ(text.SelStart(), 1);
    EXPECT_EQ(text.SelLength(), 3);

    for (Control* c : std::initializer_list<Control*>{&text, &combo, &check}) c->SetVisible(true);
    auto* le = qobject_cast<QLineEdit*>(text.View());
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->text(), QStringLiteral("Иванов"));
    EXPECT_EQ(le->selectionStart(), 1);
    EXPECT_EQ(le->selectedText(), QStringLiteral("ван"));
    EXPECT_EQ(le->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(le->toolTip(), QStringLiteral("подсказка"));
    auto* cb = qobject_cast<QComboBox*>(combo.View());
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->count(), 2);
    EXPECT_EQ(cb->currentText(), QStringLiteral("два"));
    EXPECT_FALSE(cb->isEnabled());
    auto* box = qobject_cast<QCheckBox*>(check.View());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checkState(), Qt::Checked);
}

TEST_F(ViewPool, ViewTakenFromThePoolShowsNothingOfItsPreviousOwner) {
    TextBox oldText(QStringLiteral("T1")), newText(QStringLiteral("T2"));
    ComboBox oldCombo(QStringLiteral("C1")), newCombo(QStringLiteral("C2"));
    CheckBox oldCheck(QStringLiteral("K1")), newCheck(QStringLiteral("K2"));
    Label oldLabel(QStringLiteral("L1")), newLabel(QStringLiteral("L2"));
    CommandButton oldButton(QStringLiteral("B1")), newButton(QStringLiteral("B2"));
    Place(oldText, 100);
    Place(oldCombo, 600);
    Place(oldCheck, 1100);
    Place(oldLabel, 1600);
    Place(oldButton, 2100);
    oldText.SetText(QStringLiteral("старый"));
    oldText.SetLocked(true);
    oldText.SetForeColor(0x0000FF);
    oldText.SetToolTipText(QStringLiteral("старая подсказка"));
    oldCombo.AddItem(QStringLiteral("старый пункт"));
    oldCombo.SetListIndex(0);
    oldCombo.SetLocked(true);
    oldCombo.SetBackColor(0x00FF00);
    oldCheck.SetValue(1);
    oldCheck.SetCaption(QStringLiteral("старая галочка"));
    oldCheck.SetEnabled(false);
    oldLabel.SetCaption(QStringLiteral("старая надпись"));
    oldLabel.SetBackColor(0xFF0000);
    oldButton.SetCaption(QStringLiteral("Старая..."));
    QWidget* views[] = {oldText.View(), oldCombo.View(), oldCheck.View(), oldLabel.View(), oldButton.View()};
    for (Control* c : std::initializer_list<Control*>{&oldText, &oldCombo, &oldCheck, &oldLabel, &oldButton})
        c->SetVisible(false);
    EXPECT_GE(view_pool::Count(QStringLiteral("TextBox")), 1);

    Place(newText, 100);
    Place(newCombo, 600);
    Place(newCheck, 1100);
    Place(newLabel, 1600);
    Place(newButton, 2100);
    // The very views of the old controls serve the new ones.
    EXPECT_EQ(newText.View(), views[0]);
    EXPECT_EQ(newCombo.View(), views[1]);
    EXPECT_EQ(newCheck.View(), views[2]);
    EXPECT_EQ(newLabel.View(), views[3]);
    EXPECT_EQ(newButton.View(), views[4]);
    const QPalette plain;
    auto* le = qobject_cast<QLineEdit*>(newText.View());
    ASSERT_NE(le, nullptr);
    EXPECT_TRUE(le->text().isEmpty());
    EXPECT_FALSE(le->isReadOnly());
    EXPECT_TRUE(le->toolTip().isEmpty());
    EXPECT_EQ(le->palette().color(QPalette::Text), plain.color(QPalette::Text));
    auto* cb = qobject_cast<QComboBox*>(newCombo.View());
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->count(), 0);
    EXPECT_TRUE(cb->currentText().isEmpty());
    EXPECT_FALSE(cb->lineEdit()->isReadOnly());
    EXPECT_EQ(cb->palette().color(QPalette::Base), plain.color(QPalette::Base));
    auto* box = qobject_cast<QCheckBox*>(newCheck.View());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(box->isEnabled());
    auto* label = qobject_cast<QLabel*>(newLabel.View());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(label->autoFillBackground());
    auto* button = qobject_cast<QPushButton*>(newButton.View());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().isEmpty());

    // Input through the view reaches the new owner only.
    le->setText(QStringLiteral("новый"));
    EXPECT_EQ(newText.Text(), QStringLiteral("новый"));
    EXPECT_EQ(oldText.Text(), QStringLiteral("старый"));
    int oldClicks = 0, newClicks = 0;
    oldButton.Click = [&] { ++oldClicks; };
    newButton.Click = [&] { ++newClicks; };
    button->click();
    EXPECT_EQ(newClicks, 1);
    EXPECT_EQ(oldClicks, 0);
    box->click();
    EXPECT_EQ(newCheck.Value(), 1);
    EXPECT_EQ(oldCheck.Value(), 1);
}

// A pooled view keeps its palette while it waits; each new owner gets exactly its own colours,
// whether they match the last owner's, share a part of them or are none, in a frame with a border
// and in one without.
TEST_F(ViewPool, ViewFromThePoolTakesExactlyTheColoursOfItsNewOwner) {
    const QPalette plain;
    // Colour numbers hold blue, green and red from the high byte down.
    const auto Bgr = [](long n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); };
    struct Case {
        long back, fore;
    };
    const Case owners[] = {
        {0x00FFFF, 0xFF0000}, {0x00FFFF, 0xFF0000}, {0x00FFFF, -1}, {-1, 0x0000FF}, {-1, -1}, {0x00FF00, -1}, {-1, -1}};
    for (const int border : {1, 0}) {
        frame.SetBorderStyle(border);
        frame.SetCaption(border ? QStringLiteral("Рамка") : QString());
        QWidget* shared = nullptr;
        for (const Case& owner : owners) {
            SCOPED_TRACE(testing::Message() << "border " << border << ": " << owner.back << " " << owner.fore);
            TextBox text(QStringLiteral("T"));
            text.SetBackColor(owner.back);
            text.SetForeColor(owner.fore);
            Place(text, 300);
            auto* le = qobject_cast<QLineEdit*>(text.View());
            ASSERT_NE(le, nullptr);
            if (shared) {
                EXPECT_EQ(le, shared);
            }
            shared = le;
            const QPalette pal = le->palette();
            EXPECT_EQ(pal.color(QPalette::Base), owner.back == -1 ? plain.color(QPalette::Base) : Bgr(owner.back));
            EXPECT_EQ(pal.color(QPalette::Text), owner.fore == -1 ? plain.color(QPalette::Text) : Bgr(owner.fore));
            EXPECT_EQ(le->autoFillBackground(), owner.back != -1);
            text.SetVisible(false);
            ASSERT_FALSE(text.HasView());
        }
    }
}

// Colours taken back while the view is shown leave the view with the palette it inherits.
TEST_F(ViewPool, ColoursTakenBackOnAShownControlLeaveThePlainPalette) {
    const QPalette plain;
    TextBox text(QStringLiteral("T"));
    Place(text, 100);
    text.SetBackColor(0x0000FF);
    text.SetForeColor(0x00FF00);
    auto* le = qobject_cast<QLineEdit*>(text.View());
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->palette().color(QPalette::Base), QColor(0xFF, 0x00, 0x00));
    text.SetBackColor(-1);
    EXPECT_EQ(le->palette().color(QPalette::Base), plain.color(QPalette::Base));
    EXPECT_EQ(le->palette().color(QPalette::Text), QColor(0x00, 0xFF, 0x00));
    text.SetForeColor(-1);
    EXPECT_EQ(le->palette().color(QPalette::Text), plain.color(QPalette::Text));
}

TEST_F(ViewPool, MemoKeepsItsScrollPositionAcrossAHide) {
    TextBox memo(QStringLiteral("M"), true);
    memo.SetScrollBars(2);
    Place(memo, 100);
    memo.SetHeight(900);
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines << QString::number(i);
    memo.SetText(lines.join(QStringLiteral("\r\n")));
    QApplication::processEvents();
    auto* edit = qobject_cast<QPlainTextEdit*>(memo.View());
    ASSERT_NE(edit, nullptr);
    edit->verticalScrollBar()->setValue(20);
    const int scrolled = edit->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    memo.SetVisible(false);
    EXPECT_FALSE(memo.HasView());
    memo.SetVisible(true);
    edit = qobject_cast<QPlainTextEdit*>(memo.View());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->verticalScrollBar()->value(), scrolled);
}

TEST_F(ViewPool, ViewTakenFromThePoolTakesTheFocusForItsNewOwnerOnly) {
    TextBox first(QStringLiteral("A")), second(QStringLiteral("B"));
    Place(first, 100);
    QWidget* view = first.View();
    first.SetVisible(false);
    ASSERT_TRUE(ShowActive(form));
    int gotFirst = 0, gotSecond = 0;
    first.GotFocus = [&] { ++gotFirst; };
    second.GotFocus = [&] { ++gotSecond; };
    Place(second, 100);
    ASSERT_EQ(second.View(), view);
    ASSERT_TRUE(second.SetFocus());
    QApplication::processEvents();
    EXPECT_EQ(gotSecond, 1);
    EXPECT_EQ(gotFirst, 0);
    EXPECT_EQ(form.ActiveControl(), &second);
    // A hidden control asked for the focus refuses it, as it has no view.
    EXPECT_FALSE(first.SetFocus());
}

// A control that appears under the pointer hears that the pointer entered it, as a move of the pointer
// would tell it; one that appears elsewhere hears nothing. Both when its view is made and when it is
// taken back from the pool, and after the pointer moved between two shows.
TEST_F(ViewPool, ControlShownUnderThePointerHearsThatThePointerEntered) {
    TextBox first(QStringLiteral("T1"));
    TextBox second(QStringLiteral("T2"));
    for (TextBox* t : {&first, &second}) {
        t->SetReleasesHiddenView(true);
        t->SetVisible(false);
        t->SetContainer(&frame);
    }
    first.Move(200, 100, 3000, 400);
    second.Move(200, 1000, 3000, 400);
    QWidget* host = frame.View();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.View()));
    // The pointer rests over one of the two places (in pixels of the frame).
    auto pointAt = [&](const TextBox& t) { return QPoint(TwipsToPixelsX(t.Left()) + 5, TwipsToPixelsY(t.Top()) + 5); };
    auto movePointer = [&](const TextBox& t) {
        QCursor::setPos(host->mapToGlobal(pointAt(t)));
        QTest::mouseMove(host, pointAt(t));
        // On an X server the pointer's move comes back as an event.
        QElapsedTimer waited;
        waited.start();
        while (!host->underMouse() && waited.elapsed() < 2000) QTest::qWait(10);
    };
    struct Case {
        const char* what;
        TextBox* under;
        TextBox* other;
    };
    for (const Case& c : {Case{"made", &first, &second}, Case{"from the pool", &first, &second},
                          Case{"after a move", &second, &first}}) {
        SCOPED_TRACE(c.what);
        first.SetVisible(false);
        second.SetVisible(false);
        QApplication::processEvents();
        movePointer(*c.under);
        first.SetVisible(true);
        second.SetVisible(true);
        ASSERT_TRUE(c.under->HasView() && c.other->HasView());
        EXPECT_TRUE(c.under->View()->underMouse());
        EXPECT_FALSE(c.other->View()->underMouse());
    }
}

// A combo that takes a view holding the same list from the pool shows its own choice, not its
// previous owner's.
TEST_F(ViewPool, ComboTakingAViewOfTheSameListShowsItsOwnChoice) {
    const QStringList items{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")};
    for (int chosen : {-1, 0, 2}) {
        SCOPED_TRACE(chosen);
        ComboBox oldCombo(QStringLiteral("C1")), newCombo(QStringLiteral("C2"));
        for (ComboBox* c : {&oldCombo, &newCombo})
            for (const QString& item : items) c->AddItem(item);
        Place(oldCombo, 600);
        oldCombo.SetListIndex(1);
        QWidget* view = oldCombo.View();
        oldCombo.SetVisible(false);
        newCombo.SetVisible(false);
        newCombo.SetListIndex(chosen);
        Place(newCombo, 600);
        ASSERT_EQ(newCombo.View(), view);
        auto* cb = qobject_cast<QComboBox*>(view);
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(cb->count(), 3);
        EXPECT_EQ(cb->currentIndex(), chosen);
        EXPECT_EQ(cb->currentText(), chosen < 0 ? QString() : items[chosen]);
        EXPECT_EQ(oldCombo.ListIndex(), 1);
    }
}

TEST_F(ViewPool, GridFitsEveryColumnWithOneRelayout) {
    FlexGrid grid(QStringLiteral("G"));
    Place(grid, 100);
    grid.SetCols(12);
    ASSERT_TRUE(grid.HasView());
    const int before = grid.RelayoutCount();
    grid.HoldLayout(true);
    for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, 300 + c * 10);
    EXPECT_EQ(grid.RelayoutCount(), before);
    grid.HoldLayout(false);
    EXPECT_EQ(grid.RelayoutCount(), before + 1);
    EXPECT_EQ(grid.ColWidth(11), 410);
    // Hidden, the grid's view goes; its scroll position stays in the model.
    grid.SetVisible(false);
    EXPECT_FALSE(grid.HasView());
}

} // namespace
