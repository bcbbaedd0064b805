// One tab order per window: giving a control a tab position inserts it there and moves the
// controls from that place on one place back.
#include "gui_fixture.h"

#include "controls/fields/frame.h"
#include "controls/fields/textbox.h"

#include <random>

using namespace platform;

namespace {

class TabOrderTest : public GuiTest {
protected:
    // The names of the controls in the order of their tab positions.
    static QString Order(std::initializer_list<Control*> controls) {
        std::vector<Control*> sorted(controls);
        std::sort(sorted.begin(), sorted.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
        QString names;
        for (Control* c : sorted) names += c->Name;
        return names;
    }
};

TEST_F(TabOrderTest, PositionsFollowPlacementAndInsertWithShift) {
    Form form;
    Frame frame("f");
    TextBox a("a"), b("b"), c("c"), d("d");
    frame.SetContainer(&form);
    a.SetContainer(&form);
    b.SetContainer(&frame); // a control inside a frame takes part in the window's one order
    c.SetContainer(&form);
    d.SetContainer(&frame);
    const auto all = {static_cast<Control*>(&frame), static_cast<Control*>(&a), static_cast<Control*>(&b),
                      static_cast<Control*>(&c), static_cast<Control*>(&d)};
    EXPECT_EQ(Order(all), "fabcd");
    EXPECT_EQ(d.TabIndex(), 4);

    struct Step {
        Control* control;
        int position;
        bool ok;
        const char* order;
    };
    const Step steps[] = {
        {&d, 0, true, "dfabc"},      // to the front: everything from there on one place back
        {&c, 2, true, "dfcab"},      // into the middle
        {&frame, 99, true, "dcabf"}, // beyond the end: the last place
        {&a, -1, false, "dcabf"},    // refused, nothing moves
        {&b, 3, true, "dcabf"},      // its own place: nothing moves
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.order);
        EXPECT_EQ(s.control->SetTabIndex(s.position), s.ok);
        EXPECT_EQ(Order(all), s.order);
    }
    for (int i = 0; i < 5; ++i) {
        int holders = 0;
        for (Control* x : all) holders += x->TabIndex() == i ? 1 : 0;
        EXPECT_EQ(holders, 1) << i;
    }
}

// The controls a builder gives the positions 0, 1, 2 ... come first, in that order, before all the
// controls that were there, whose order among themselves is kept.
TEST_F(TabOrderTest, NewControlsNumberedFromZeroComeBeforeTheOlderOnes) {
    Form form;
    std::vector<std::unique_ptr<TextBox>> old, added;
    int y = 0;
    auto make = [&](std::vector<std::unique_ptr<TextBox>>& into, const QString& name) {
        into.push_back(std::make_unique<TextBox>(name));
        into.back()->SetContainer(&form);
        into.back()->Move(0, y, 1500, 315);
        y += 400;
    };
    for (const char* n : {"1", "2", "3"}) make(old, n);
    for (const char* n : {"x", "y", "z"}) make(added, n);
    for (int i = 0; i < 3; ++i) added[i]->SetTabIndex(i);
    std::vector<QString> seen;
    ASSERT_TRUE(ShowActive(form));
    ASSERT_TRUE(added[0]->SetFocus());
    for (int i = 0; i < 6; ++i) {
        seen.push_back(form.ActiveControl()->Name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(seen, (std::vector<QString>{"x", "y", "z", "1", "2", "3"}));
    // A control that leaves the window gives up its place: the ones behind it move up.
    added[1]->Detach();
    EXPECT_EQ(added[2]->TabIndex(), 1);
    EXPECT_EQ(old[2]->TabIndex(), 4);
    old.erase(old.begin());
    EXPECT_EQ(old[1]->TabIndex(), 3);
    form.Unload();
}

// Many controls leaving one after another (a window's reset): the places of the rest stay exact at
// every step, and a control that left keeps the place it had when it left.
TEST_F(TabOrderTest, PlacesStayExactWhileControlsLeaveInAnyOrder) {
    Form form;
    std::vector<std::unique_ptr<TextBox>> boxes;
    for (int i = 0; i < 8; ++i) {
        boxes.push_back(std::make_unique<TextBox>(QString::number(i)));
        boxes.back()->SetContainer(&form);
    }
    auto places = [&] {
        QString text;
        for (const auto& b : boxes)
            if (b)
                text += QString::number(b->TabIndex());
            else
                text += QLatin1Char('-');
        return text;
    };
    struct Step {
        int box;
        const char* how; // "destroy", "detach" or "front" (moved to place 0)
        const char* places;
    };
    const Step steps[] = {
        {0, "destroy", "-0123456"}, {1, "destroy", "--012345"}, {5, "detach", "--012334"},
        {7, "front", "--123340"},   {6, "destroy", "--1233-0"}, {2, "detach", "--1123-0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.places);
        if (QLatin1String(s.how) == QLatin1String("destroy"))
            boxes[s.box].reset();
        else if (QLatin1String(s.how) == QLatin1String("detach"))
            boxes[s.box]->Detach();
        else
            boxes[s.box]->SetTabIndex(0);
        EXPECT_EQ(places(), QString::fromLatin1(s.places));
    }
}

// Sections added and deleted on a large window: batches go in at the front and leave from anywhere,
// with stale places far beyond the nearest ones. Every place stays exact against a plain list.
TEST_F(TabOrderTest, PlacesStayExactThroughBatchesAtTheFrontAndLeavesAnywhere) {
    Form form;
    std::vector<std::unique_ptr<TextBox>> boxes;
    std::vector<TextBox*> expected; // the order as it must be
    std::mt19937 random(7);
    auto check = [&](int round) {
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(expected[i]->TabIndex(), static_cast<int>(i)) << "round " << round << ", place " << i;
    };
    for (int round = 0; round < 40; ++round) {
        const int batch = 1 + static_cast<int>(random() % 40);
        for (int k = 0; k < batch; ++k) {
            boxes.push_back(std::make_unique<TextBox>(QString::number(boxes.size())));
            boxes.back()->SetContainer(&form);
            boxes.back()->SetTabIndex(k);
            expected.insert(expected.begin() + k, boxes.back().get());
        }
        if (round % 3 == 0) check(round);
        const int leaving = static_cast<int>(random() % (batch + 5));
        for (int k = 0; k < leaving && !expected.empty(); ++k) {
            const size_t at = random() % expected.size();
            TextBox* gone = expected[at];
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            if (k % 2 == 0) {
                gone->Detach();
            } else {
                for (auto& b : boxes)
                    if (b.get() == gone) b.reset();
            }
        }
        if (round % 2 == 0) check(round);
    }
    check(-1);
}

} // namespace
