// A control asked to take the focus before it is on the screen (its window not shown yet, or a
// container hidden) takes the focus when it is shown; a later request or its going replaces the wait.
#include "gui_fixture.h"

#include "controls/fields/frame.h"
#include "controls/fields/textbox.h"

#include <memory>

using namespace platform;

namespace {

class PendingFocusTest : public GuiTest {};

TEST_F(PendingFocusTest, AControlAskedBeforeItsWindowIsShownTakesTheFocusWhenShown) {
    Form form;
    TextBox first("first"), second("second");
    first.SetContainer(&form);
    second.SetContainer(&form);
    second.Move(0, 500, 1500, 315);
    ASSERT_TRUE(second.SetFocus());
    EXPECT_EQ(form.PendingFocus(), &second);
    ASSERT_TRUE(ShowActive(form));
    QApplication::processEvents();
    EXPECT_EQ(form.ActiveControl(), &second);
    ASSERT_TRUE(second.HasView());
    EXPECT_EQ(QApplication::focusWidget(), second.View());
    EXPECT_EQ(form.PendingFocus(), nullptr);
    form.Unload();
}

TEST_F(PendingFocusTest, AControlInAHiddenFrameTakesTheFocusWhenTheFrameIsShown) {
    Form form;
    Frame frame("frame");
    TextBox outside("outside"), inside("inside");
    frame.SetContainer(&form);
    outside.SetContainer(&form);
    inside.SetContainer(&frame);
    frame.SetVisible(false);
    ASSERT_TRUE(ShowActive(form));
    ASSERT_TRUE(outside.SetFocus());
    QApplication::processEvents();
    ASSERT_EQ(form.ActiveControl(), &outside);
    EXPECT_TRUE(inside.SetFocus());
    QApplication::processEvents();
    EXPECT_EQ(form.ActiveControl(), &outside);
    frame.SetVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(form.ActiveControl(), &inside);
    EXPECT_EQ(QApplication::focusWidget(), inside.View());
    form.Unload();
}

TEST_F(PendingFocusTest, ALaterRequestOrTheControlsGoingEndsTheWait) {
    Form form;
    TextBox first("first"), hidden("hidden");
    first.SetContainer(&form);
    hidden.SetContainer(&form);
    hidden.SetVisible(false);
    auto later = std::make_unique<TextBox>("later");
    later->SetContainer(&form);
    // A control that is not visible or not enabled refuses the focus and leaves the waiting one.
    ASSERT_TRUE(first.SetFocus());
    EXPECT_FALSE(hidden.SetFocus());
    EXPECT_EQ(form.PendingFocus(), &first);
    ASSERT_TRUE(later->SetFocus());
    EXPECT_EQ(form.PendingFocus(), later.get());
    later.reset();
    EXPECT_EQ(form.PendingFocus(), nullptr);
    form.Unload();
}

} // namespace
