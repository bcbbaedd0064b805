/*
 * Tests of the tab strip's model and its events. Adding the first tab selects it without events. A
 * selection by code raises BeforeClick, while the old tab is still selected, and then Click with
 * the new one. A cancel from BeforeClick keeps the old selection. The fixture logs each event with
 * the selected caption of that moment into events, and refuse makes every BeforeClick cancel.
 */
#include "gui_fixture.h"

#include "controls/bars/tabstrip.h"

#include <QTabBar>

using namespace platform;

namespace {

class TabStripTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // BeforeClick runs before the selection moves, so it logs the tab still selected, or an
        // empty caption when none is.
        strip.BeforeClick = [this](int& cancel) {
            events.push_back("BeforeClick " + (strip.SelectedItem() ? strip.SelectedItem()->Caption() : QString()));
            if (refuse) cancel = 1;
        };
        // Click runs after the move, so SelectedItem is already the new tab; this handler needs
        // one to be selected.
        strip.Click = [this] { events.push_back("Click " + strip.SelectedItem()->Caption()); };
    }
    TabStrip strip{"TS1"};
    std::vector<QString> events;
    bool refuse = false;
};

TEST_F(TabStripTest, AddingTheFirstTabSelectsItWithoutEvents) {
    Tab* a = strip.Add(-1, "", "Раздел");
    a->Tag = "R1";
    strip.Add(-1, "", "Раздел (2)");
    EXPECT_EQ(strip.Count(), 2);
    EXPECT_EQ(strip.SelectedItem(), a);
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(events.empty());
    // Adding at index 1 puts the tab before the others, so "Раздел" shifts from 1 to 2; the key
    // "k" finds it through Item.
    Tab* first = strip.Add(1, "k", "Первая");
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(a->Index(), 2);
    EXPECT_EQ(strip.Item("k"), first);
    // With three tabs, index 9 is past the end, and Add yields nullptr.
    EXPECT_EQ(strip.Add(9), nullptr);
}

TEST_F(TabStripTest, SelectionByCodeRaisesBeforeClickThenClickAndHonoursCancel) {
    strip.Add(-1, "", "A");
    Tab* b = strip.Add(-1, "", "B");
    Tab* c = strip.Add(-1, "", "C");
    EXPECT_TRUE(strip.SetSelectedItem(b));
    EXPECT_EQ(events, (std::vector<QString>{"BeforeClick A", "Click B"}));
    events.clear();
    refuse = true;
    EXPECT_FALSE(c->SetSelected(true));
    EXPECT_EQ(strip.SelectedItem(), b);
    EXPECT_EQ(events, (std::vector<QString>{"BeforeClick B"}));
}

TEST_F(TabStripTest, RemovingAndClearingTabs) {
    strip.Add(-1, "", "A");
    Tab* b = strip.Add(-1, "", "B");
    strip.Add(-1, "", "C");
    strip.SetSelectedItem(b);
    events.clear();
    EXPECT_TRUE(strip.Remove(2));
    // Removing the selected tab selects no other by itself: the caller's own selection decides.
    EXPECT_EQ(strip.SelectedItem(), nullptr);
    EXPECT_TRUE(events.empty());
    // After B's removal, index 2 holds C; BeforeClick logs an empty caption because nothing was
    // selected.
    EXPECT_TRUE(strip.SetSelectedItem(strip.Item(2)));
    EXPECT_EQ(events, (std::vector<QString>{"BeforeClick ", "Click C"}));
    events.clear();
    EXPECT_TRUE(strip.Remove(1));
    EXPECT_EQ(strip.SelectedItem()->Caption(), "C"); // another tab's removal keeps the selection
    strip.Clear();
    EXPECT_EQ(strip.Count(), 0);
    EXPECT_EQ(strip.SelectedItem(), nullptr);
}

TEST_F(TabStripTest, ViewMadeLateShowsTabsAndAUserClickRaisesTheSameEvents) {
    Form form;
    strip.SetContainer(&form);
    // Hidden while tabs are set up, so the view made at SetVisible(true) must take the count,
    // tooltip and current index from the model.
    strip.SetVisible(false);
    strip.Move(100, 100, 4000, 2000);
    strip.Add(-1, "", "A");
    Tab* b = strip.Add(-1, "", "B");
    b->SetToolTipText("tip B");
    strip.Add(-1, "", "C");
    strip.SetSelectedItem(b);
    events.clear();
    ASSERT_TRUE(ShowActive(form));
    strip.SetVisible(true);
    auto* bar = strip.View()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(bar->tabToolTip(1), "tip B");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(strip.SelectedItem()->Caption(), "C");
    EXPECT_EQ(events, (std::vector<QString>{"BeforeClick B", "Click C"}));
    events.clear();
    refuse = true;
    // With refuse set, BeforeClick cancels the click on A, and the bar is set back to C.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(strip.SelectedItem()->Caption(), "C");
    EXPECT_EQ(bar->currentIndex(), 2); // the view goes back to the tab the handler kept
    EXPECT_EQ(events, (std::vector<QString>{"BeforeClick C"}));
    form.Unload();
}

} // namespace
