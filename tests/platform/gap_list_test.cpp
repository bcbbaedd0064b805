#include "controls/grid/gap_list.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>

namespace {

// Random runs of the edits a tab order sees (batches at one place, single elements from the end, removals
// walking either way, anywhere) keep the list equal to a plain sequence after every step.
TEST(GapList, StaysEqualToAPlainSequenceThroughRandomEdits) {
    std::mt19937 random(11);
    platform::GapList<int> list;
    std::deque<int> plain;
    int next = 0;
    auto same = [&] {
        if (list.size() != plain.size()) return false;
        for (size_t i = 0; i < plain.size(); ++i)
            if (list[i] != plain[i]) return false;
        return true;
    };
    for (int step = 0; step < 4000; ++step) {
        const unsigned what = random() % 6;
        const size_t n = plain.size();
        if (what <= 1 || n == 0) {
            const size_t at = what == 0 ? random() % (n + 1) : n; // anywhere, or at the end
            list.insert(at, next);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), next);
            ++next;
        } else if (what == 2) {
            // Moved from the end to a place: a control given its tab position.
            const size_t to = random() % n;
            const int v = plain.back();
            list.erase(n - 1);
            plain.pop_back();
            list.insert(to, v);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(to), v);
        } else {
            const size_t at = what == 3 ? n - 1 : what == 4 ? 0 : random() % n;
            list.erase(at);
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
        }
        ASSERT_TRUE(same()) << "step " << step;
    }
    list.insert(99999, -1); // a place beyond the end is the end
    plain.push_back(-1);
    EXPECT_TRUE(same());
    list.clear();
    EXPECT_TRUE(list.empty());
}

// A list that grew to thousands and lost most of them (a large part of a document deleted) gives its room
// back and still holds the rest in order, whichever end they left from, and takes new elements again.
TEST(GapList, ShrinksWhenMostElementsLeaveAndKeepsTheRest) {
    for (const int from : {0, 1, 2}) { // the end, the start, anywhere
        std::mt19937 random(from + 5);
        platform::GapList<int> list;
        std::deque<int> plain;
        for (int v = 0; v < 20000; ++v) {
            const size_t at = v % 3 == 0 ? random() % (plain.size() + 1) : plain.size();
            list.insert(at, v);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), v);
        }
        while (plain.size() > 100) {
            const size_t at = from == 0 ? plain.size() - 1 : from == 1 ? 0 : random() % plain.size();
            list.erase(at);
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (int v = 0; v < 50; ++v) {
            const size_t at = random() % (plain.size() + 1);
            list.insert(at, -v);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), -v);
        }
        ASSERT_EQ(list.size(), plain.size()) << from;
        for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(list[i], plain[i]) << from << " at " << i;
    }
}

} // namespace
