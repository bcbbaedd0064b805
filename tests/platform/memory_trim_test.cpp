// The pause after a large delete: the pages of a freed region of small blocks, held in place by the
// blocks still in use among them, go back to the system once the pause has been handled.
#include "controls/memory_trim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// How many of the blocks lie on resident pages, read in one look at the pages of the whole region.
int ResidentCount(const std::vector<void*>& blocks) {
    if (blocks.empty()) return 0;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (const void* block : blocks) {
        low = std::min(low, reinterpret_cast<uintptr_t>(block));
        high = std::max(high, reinterpret_cast<uintptr_t>(block));
    }
    low &= ~(page - 1);
    std::vector<unsigned char> state((high - low) / page + 1);
    if (mincore(reinterpret_cast<void*>(low), high - low + 1, state.data()) != 0) return -1;
    int n = 0;
    for (const void* block : blocks) n += state[(reinterpret_cast<uintptr_t>(block) - low) / page] & 1;
    return n;
}

TEST(MemoryReturn, ThePagesOfAFreedRegionAreBackWithTheSystemWhenThePauseIsHandled) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the C library's allocator alone keeps freed pages inside its heap";
#endif
    // About 48 MB of small blocks of many sizes, as controls and their texts are made, with a block kept
    // after every 64 KB or so: what stays in use holds the region inside the heap, so that freeing it
    // gives no page back by itself.
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> size(16, 1024);
    std::vector<void*> freed, kept;
    size_t sinceKept = 0;
    for (size_t total = 0; total < 48u << 20;) {
        const size_t bytes = size(random);
        freed.push_back(std::malloc(bytes));
        std::memset(freed.back(), 1, bytes);
        total += bytes;
        sinceKept += bytes;
        if (sinceKept >= 64 * 1024) {
            kept.push_back(std::malloc(32));
            sinceKept = 0;
        }
    }
    kept.push_back(std::malloc(32));
    for (void* block : freed) std::free(block);
    // Each freed block stands for its page: a page is counted once for each block on it.
    ASSERT_GT(ResidentCount(freed), static_cast<int>(freed.size()) * 9 / 10);

    const int trims = platform::MemoryTrims();
    platform::NoteUnloadedControls(platform::kUnloadedBeforeTrim);
    QElapsedTimer waited;
    waited.start();
    while (platform::MemoryTrims() == trims && waited.elapsed() < 10 * platform::kIdleMsBeforeTrim)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_GT(platform::MemoryTrims(), trims);
    // Once the pause is handled the memory is back: nothing of it is left to finish later.
    EXPECT_LE(ResidentCount(freed), static_cast<int>(freed.size()) / 4) << "of " << freed.size();
    for (void* block : kept) std::free(block);
}

} // namespace
