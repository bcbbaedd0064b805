/*
 * Tests for platform::Control through Probe, a control whose view is a QLabel and which counts how
 * often that view is built. They check that a view is built only when the control is visible on a
 * shown form, that a plain control refuses text and list properties, that a KeyPreview form can
 * zero a key before the control sees it, and that a container's child list keeps its order through
 * random joins, leaves and z-order moves.
 */
#include "controls/control.h"
#include "controls/form.h"
#include "platform/units.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <random>

namespace {

class Probe : public platform::Control {
public:
    using Control::Control;
    QString TypeName() const override { return "Probe"; }
    // Incremented by CreateView, so a test can tell whether the view has been built yet, and how
    // many times.
    int made = 0;

protected:
    QWidget* CreateView(QWidget* parent) override {
        ++made;
        return new QLabel(parent);
    }
};

TEST(Control, ViewIsMadeOnlyWhenShownOnAVisibleForm) {
    platform::Form form("frmDemo");
    Probe shown("shown"), hidden("hidden");
    shown.SetContainer(&form);
    // Hidden before it joins the form, so showing the form must leave its view unbuilt until
    // SetVisible(true).
    hidden.SetVisible(false);
    hidden.SetContainer(&form);
    EXPECT_EQ(shown.made, 0);
    form.EnsureWindow();
    form.Show();
    EXPECT_EQ(shown.made, 1);
    EXPECT_EQ(hidden.made, 0);
    hidden.SetVisible(true);
    EXPECT_EQ(hidden.made, 1);
    // 1440 twips is one inch; the view's x must equal that offset converted by TwipsToPixelsX.
    hidden.Move(1440, 720, 2880, 300);
    EXPECT_EQ(hidden.View()->x(), platform::TwipsToPixelsX(1440));
    form.Unload();
}

TEST(Control, PropertiesAControlLacksFailQuietly) {
    Probe p;
    EXPECT_FALSE(p.SetText("x"));
    EXPECT_EQ(p.Text(), "");
    EXPECT_FALSE(p.SetListIndex(2));
    EXPECT_EQ(p.ListIndex(), -1);
}

TEST(Control, KeyPreviewSeesAndSwallowsKeys) {
    platform::Form form;
    Probe p;
    p.SetContainer(&form);
    form.KeyPreview = true;
    int seenByControl = 0;
    form.KeyDown = [](int& code, int& shift) {
        if (code == platform::vbKeyF1 + 1 && shift == 0) code = 0;
    };
    p.KeyDown = [&](int& code, int&) { seenByControl = code; };
    // The preview handler zeroes F2 with no shift, so RaiseKeyDown returns 0 and seenByControl
    // stays 0; Ctrl+A passes the preview because its shift is not 0.
    EXPECT_EQ(p.RaiseKeyDown(platform::vbKeyF1 + 1, 0), 0);
    EXPECT_EQ(seenByControl, 0);
    EXPECT_EQ(p.RaiseKeyDown('A', platform::vbCtrlMask), 'A');
    EXPECT_EQ(seenByControl, 'A');
}

} // namespace

namespace {

// Children leave (detached, destroyed, moved to another container), join and change their z-order in
// a random run; the container's children are always the plain list kept beside them, in its order.
TEST(Control, ChildrenStayInOrderThroughLeavesJoinsAndZOrder) {
    platform::Form form;
    Probe other("other");
    // Declared after form and other, so any Probe still alive is destroyed before both of its
    // possible containers.
    std::vector<std::unique_ptr<Probe>> made;
    std::vector<platform::Control*> plain;
    std::mt19937 random(5);
    for (int step = 0; step < 3000; ++step) {
        const unsigned what = random() % 7;
        // Of the seven values, 0 to 2 join a new child, as does any step with no child to pick; 3
        // detaches, 4 moves to other, 5 changes z-order and 6 destroys.
        if (what <= 2 || plain.empty()) {
            made.push_back(std::make_unique<Probe>(QString::number(step)));
            made.back()->SetContainer(&form);
            plain.push_back(made.back().get());
            continue;
        }
        const size_t at = random() % plain.size();
        platform::Control* c = plain[at];
        if (what == 5) {
            const int position = static_cast<int>(random() % 2);
            c->ZOrder(position);
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
            // ZOrder(0) must put the child last in Children() and ZOrder(1) first, so the plain
            // list is rearranged the same way.
            if (position == 0)
                plain.push_back(c);
            else
                plain.insert(plain.begin(), c);
        } else {
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
            if (what == 3) {
                c->Detach();
            } else if (what == 4) {
                c->SetContainer(&other);
            } else {
                // Destroying the Probe must take it out of the form by itself; its slot in made is
                // left as an empty pointer.
                for (auto& m : made)
                    if (m.get() == c) m.reset();
            }
        }
        if (step % 7 == 0) {
            ASSERT_EQ(form.Children(), plain) << "step " << step;
        }
    }
    EXPECT_EQ(form.Children(), plain);
    EXPECT_EQ(form.Controls().size(), plain.size());
}

} // namespace
