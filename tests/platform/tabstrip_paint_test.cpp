// A shown tab strip draws its row of tabs exactly as a plain tab bar with the same tabs would, whole
// or in part, however many tabs it holds and wherever the selected one stands.
#include "gui_fixture.h"

#include "controls/bars/tabstrip.h"

#include <QImage>
#include <QTabBar>

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

// The pixels in which two pictures differ by more than a shade of smoothing (-1: sizes differ).
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (most > 16) ++differing;
        }
    }
    return differing;
}

class TabStripPaintTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        form.SetWidth(16000);
        form.SetHeight(4000);
        strip.SetContainer(&form);
        strip.Move(100, 100, 15000, 2000);
    }
    void TearDown() override { form.Unload(); }
    QTabBar* Bar() { return strip.View() ? strip.View()->findChild<QTabBar*>() : nullptr; }
    // A plain tab bar made as the strip's own, with the strip's tabs, size and selected tab.
    std::unique_ptr<QTabBar> Reference() {
        auto bar = std::make_unique<QTabBar>(strip.View());
        bar->setDrawBase(false);
        bar->setExpanding(false);
        bar->setUsesScrollButtons(true);
        bar->setGeometry(Bar()->geometry());
        for (int i = 1; i <= strip.Count(); ++i) bar->addTab(strip.Item(i)->Caption());
        bar->show();
        bar->setCurrentIndex(Bar()->currentIndex());
        QApplication::processEvents();
        return bar;
    }
    Form form;
    TabStrip strip{"TS1"};
};

TEST_F(TabStripPaintTest, TheRowLooksAsAPlainTabBarWouldWholeAndInPart) {
    struct Case {
        const char* what;
        int tabs;
        int selected; // 1-based
    } cases[] = {
        {"a few tabs, the first selected", 3, 1},   {"a few tabs, the middle one selected", 5, 3},
        {"many tabs, the first selected", 255, 1},  {"many tabs, one in the middle selected", 255, 120},
        {"many tabs, the last selected", 255, 255},
    };
    ASSERT_TRUE(ShowActive(form));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strip.Clear();
        for (int i = 1; i <= c.tabs; ++i) strip.Add(-1, "", QString("Физлицо (%1)").arg(i));
        QApplication::processEvents();
        strip.Item(c.selected)->SetSelected(true);
        QApplication::processEvents();
        ASSERT_NE(Bar(), nullptr);
        ASSERT_EQ(Bar()->count(), c.tabs);
        // Compared without the keyboard focus, whose mark the plain bar does not have.
        Bar()->clearFocus();
        QApplication::processEvents();
        std::unique_ptr<QTabBar> reference = Reference();
        ASSERT_EQ(reference->currentIndex(), Bar()->currentIndex());
        for (int i = 0; i < c.tabs; ++i) ASSERT_EQ(reference->tabRect(i), Bar()->tabRect(i)) << i;
        const QRect whole = Bar()->rect();
        const QRect selected = Bar()->tabRect(c.selected - 1);
        const QRect parts[] = {whole, selected, selected.adjusted(selected.width() / 2, 0, 0, 0),
                               QRect(whole.width() / 3, 0, whole.width() / 4, whole.height())};
        for (const QRect& part : parts) {
            const QImage shown = Bar()->grab(part).toImage();
            EXPECT_EQ(Differing(shown, reference->grab(part).toImage()), 0)
                << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
        }
    }
}

} // namespace
