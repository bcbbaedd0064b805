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

} // namespace
