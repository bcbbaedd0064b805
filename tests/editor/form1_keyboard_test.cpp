// Undo in the combo fields, the focus after the question about an optional section, the mouse wheel
// over the field area and the number of visible rows of a table: on the shown window, with keys and the
// mouse.
#include "editor/form1_user_edits_fixture.h"
#include "support/wheel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace editor;

namespace {

class Keyboard : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    }
};

TEST_F(Keyboard, UndoInAComboUndoesItsLastEditByKeyAndByTheToolbar) {
    auto* combo = dynamic_cast<platform::ComboBox*>(form->Элемент(IdOf("ТЛЦель"), 0));
    ASSERT_TRUE(combo && combo->View());
    QTest::mouseClick(combo->View(), Qt::LeftButton, {}, QPoint(10, combo->View()->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveControl(), combo);
    Type(QStringLiteral("abc"));
    ASSERT_EQ(combo->Text(), QStringLiteral("abc"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(combo->Text(), QString()) << "Ctrl+Z";
    Type(QStringLiteral("xyz"));
    ASSERT_EQ(combo->Text(), QStringLiteral("xyz"));
    PressButton(QStringLiteral("Отменить"));
    EXPECT_EQ(combo->Text(), QString()) << "the toolbar's Undo";
    // What the control holds is what the box shows.
    auto* view = qobject_cast<QComboBox*>(combo->View());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->lineEdit()->text(), combo->Text());
}

TEST_F(Keyboard, NoToAnOptionalSectionKeepsTheKeysAwayFromTheDocumentName) {
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    ClickCell(g, 1, 2);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    const QString name = form->TextFile.Text();
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Добавить раздел сейчас?"));
    ClickTab(QStringLiteral("Юрлицо"));
    ASSERT_EQ(form->TS1.SelectedItem()->Tag, QStringLiteral("Юрлицо"));
    EXPECT_NE(form->ActiveControl(), &form->TextFile);
    Type(QStringLiteral("q"));
    EXPECT_EQ(form->TextFile.Text(), name);
}

TEST_F(Keyboard, TheWheelOverTheFieldAreaScrollsIt) {
    ASSERT_GT(form->VS1.Max(), 0);
    ASSERT_EQ(form->VS1.Value(), 0);
    QWidget* area = form->Frame1.View();
    ASSERT_TRUE(area);
    // Over a label of the area, which leaves the wheel alone: the wheel goes on to the widgets under it, as
    // the wheel of a mouse does.
    QWidget* target = area->childAt(20, area->height() / 2);
    if (!target) target = area;
    auto turn = [&](int delta) { testsupport::TurnWheel(target, delta); };
    turn(-120);
    EXPECT_EQ(form->VS1.Value(), 1) << "towards the user: one row down";
    turn(120);
    EXPECT_EQ(form->VS1.Value(), 0) << "away from the user: one row up";
}

TEST_F(Keyboard, TheVisibleRowsBarLaysTheTableOutAtOnce) {
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    ClickCell(g, 1, 2);
    const int before = g.Height();
    const int shownBefore = g.View()->height();
    auto* bar = qobject_cast<QScrollBar*>(form->VSFg.View());
    ASSERT_TRUE(bar && bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QApplication::processEvents();
    EXPECT_LT(g.Height(), before) << "one row fewer";
    EXPECT_LT(g.View()->height(), shownBefore) << "on screen";
    EXPECT_TRUE(g.View()->isVisible());
    // A table taller than the field area leaves the rows shown; its height follows the bar all the same.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
    EXPECT_GT(g.Height(), before) << "one row more";
}

} // namespace
