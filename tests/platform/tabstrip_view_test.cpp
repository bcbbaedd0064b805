// The view of a shown tab strip follows its tabs after a turn of the event loop, however the tabs
// changed in between; the model and its events do not wait for it.
#include "gui_fixture.h"

#include "controls/bars/tabstrip.h"

#include <QTabBar>

using namespace platform;

namespace {

class TabStripViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        strip.SetContainer(&form);
        strip.Move(100, 100, 6000, 2000);
        strip.Click = [this] { events.push_back("Click " + strip.SelectedItem()->Caption()); };
    }
    void TearDown() override { form.Unload(); }
    QTabBar* Bar() { return strip.View() ? strip.View()->findChild<QTabBar*>() : nullptr; }
    // The bar's tabs as "caption|tooltip", the current one marked with a star. A bar with tabs always
    // has a current one; while the strip has no selected tab (its selected tab was removed and nothing
    // was selected yet) that mark means nothing and is left out.
    std::vector<QString> Shown() {
        std::vector<QString> shown;
        QTabBar* bar = Bar();
        const bool marked = strip.SelectedItem() != nullptr;
        for (int i = 0; bar && i < bar->count(); ++i)
            shown.push_back((marked && i == bar->currentIndex() ? "*" : "") + bar->tabText(i) + "|" +
                            bar->tabToolTip(i));
        return shown;
    }
    std::vector<QString> Model() {
        std::vector<QString> model;
        for (int i = 1; i <= strip.Count(); ++i) {
            Tab* t = strip.Item(i);
            model.push_back((t->Selected() ? "*" : "") + t->Caption() + "|" + t->ToolTipText());
        }
        return model;
    }
    Form form;
    TabStrip strip{"TS1"};
    std::vector<QString> events;
};

TEST_F(TabStripViewTest, TheBarShowsTheTabsAfterAnyBurstOfChanges) {
    struct Case {
        const char* what;
        std::function<void(TabStrip&)> change;
    } cases[] = {
        {"one added in the middle", [](TabStrip& s) { s.Add(3, "", "new"); }},
        {"many added in the middle",
         [](TabStrip& s) {
             for (int i = 0; i < 20; ++i) s.Add(4, "", QString("n%1").arg(i));
         }},
        {"added at both ends", [](TabStrip& s) { s.Add(1, "", "first"), s.Add(-1, "", "last"); }},
        {"one removed", [](TabStrip& s) { s.Remove(2); }},
        {"many removed",
         [](TabStrip& s) {
             while (s.Count() > 1) s.Remove(1);
         }},
        {"all removed", [](TabStrip& s) { s.Clear(); }},
        {"captions renumbered after an insert",
         [](TabStrip& s) {
             s.Add(2, "", "t1");
             for (int i = 3; i <= s.Count(); ++i) s.Item(i)->SetCaption(QString("t%1").arg(i - 1));
         }},
        {"a tooltip and a caption", [](TabStrip& s) { s.Item(4)->SetToolTipText("tip"), s.Item(1)->SetCaption("A"); }},
        {"added, then removed again", [](TabStrip& s) { s.Add(2, "", "gone"), s.Remove(2); }},
        {"another tab selected among the changes",
         [](TabStrip& s) { s.Add(1, "", "first"), s.Item(5)->SetSelected(true), s.Remove(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strip.Clear();
        for (int i = 1; i <= 6; ++i) strip.Add(-1, "", QString("t%1").arg(i));
        if (!form.View() || !form.View()->isVisible()) {
            ASSERT_TRUE(ShowActive(form));
        }
        QApplication::processEvents();
        ASSERT_EQ(Shown(), Model());
        c.change(strip);
        QApplication::processEvents();
        EXPECT_EQ(Shown(), Model());
    }
}

TEST_F(TabStripViewTest, EventsComeAtOnceWhileTheBarFollowsLater) {
    strip.Add(-1, "", "A");
    strip.Add(-1, "", "B");
    ASSERT_TRUE(ShowActive(form));
    Tab* c = strip.Add(-1, "", "C");
    EXPECT_TRUE(c->SetSelected(true));
    EXPECT_EQ(events, (std::vector<QString>{"Click C"}));
    EXPECT_EQ(strip.SelectedItem(), c);
    QApplication::processEvents();
    EXPECT_EQ(Shown(), (std::vector<QString>{"A|", "B|", "*C|"}));

    // A user's click on the brought-up-to-date bar selects the tab it shows.
    events.clear();
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(0).center());
    EXPECT_EQ(strip.SelectedItem()->Caption(), "A");
    EXPECT_EQ(events, (std::vector<QString>{"Click A"}));
}

TEST_F(TabStripViewTest, AClickOnTabsThatNoLongerStandThereSelectsNothing) {
    strip.Add(-1, "", "A");
    strip.Add(-1, "", "B");
    ASSERT_TRUE(ShowActive(form));
    QApplication::processEvents();
    QRect second = Bar()->tabRect(1);
    // A tab comes in before B, and a click on B reaches the bar before it follows: the new tab
    // that now stands second is not what the user clicked.
    strip.Add(2, "", "X");
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(strip.SelectedItem()->Caption(), "A");
    EXPECT_EQ(Shown(), Model());
}

} // namespace
