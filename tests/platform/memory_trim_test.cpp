// The pause after a large delete: freed small blocks that the allocator's per-thread cache held leave
// their pages to the system with the rest.
#include "controls/memory_trim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

bool Resident(const void* address) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char state = 0;
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) & ~(page - 1));
    return mincore(start, 1, &state) == 0 && (state & 1);
}

int ResidentCount(const std::vector<void*>& blocks) {
    int n = 0;
    for (const void* block : blocks) n += Resident(block) ? 1 : 0;
    return n;
}

TEST(MemoryReturn, PagesOfFreedSmallBlocksTheThreadCacheHeldGoBackAtThePause) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the C library's allocator alone keeps such a cache";
#endif
    constexpr size_t kSizes = 64;  // the cache's sizes: 16-byte steps from 32 bytes to 1 KB
    constexpr size_t kPerSize = 7; // the blocks it keeps of each size
    auto request = [](size_t size) { return 24 + 16 * size; };
    // What the cache holds now is taken out and kept meanwhile: the test's own blocks fill it.
    std::vector<void*> held;
    for (size_t size = 0; size < kSizes; ++size)
        for (size_t i = 0; i < kPerSize; ++i) held.push_back(std::malloc(request(size)));
    // Each small block between two written stretches of 16 KB: a page of its own once they are freed.
    std::vector<void*> blocks;
    std::vector<void*> spacers;
    for (size_t size = 0; size < kSizes; ++size) {
        for (size_t i = 0; i < kPerSize; ++i) {
            spacers.push_back(std::malloc(16 * 1024));
            std::memset(spacers.back(), 1, 16 * 1024);
            blocks.push_back(std::malloc(request(size)));
            std::memset(blocks.back(), 1, request(size));
        }
    }
    spacers.push_back(std::malloc(16 * 1024));
    std::memset(spacers.back(), 1, 16 * 1024);
    // The blocks that lie between their own two stretches (in a heap that earlier work has left with holes,
    // some are placed in a hole, among blocks still in use).
    auto chunk = [](size_t bytes) { return std::max<size_t>(32, (bytes + 8 + 15) & ~size_t{15}); };
    std::vector<void*> alone;
    for (size_t k = 0; k < blocks.size(); ++k) {
        const char* block = static_cast<const char*>(blocks[k]);
        if (block == static_cast<const char*>(spacers[k]) + chunk(16 * 1024) &&
            static_cast<const char*>(spacers[k + 1]) == block + chunk(request(k / kPerSize)))
            alone.push_back(blocks[k]);
    }
    ASSERT_GE(alone.size(), blocks.size() / 8);
    for (void* spacer : spacers) std::free(spacer);
    for (void* block : blocks) std::free(block); // into the cache
    for (void* block : held) std::free(block);   // the cache is full: to the heap
    ASSERT_GT(ResidentCount(alone), static_cast<int>(alone.size()) / 2);

    const int trims = platform::MemoryTrims();
    platform::NoteUnloadedControls(platform::kUnloadedBeforeTrim);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10 * platform::kIdleMsBeforeTrim &&
           (platform::MemoryTrims() == trims || ResidentCount(alone) > static_cast<int>(alone.size()) / 4))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_GT(platform::MemoryTrims(), trims);
    EXPECT_LE(ResidentCount(alone), static_cast<int>(alone.size()) / 4) << "of " << alone.size();
}

} // namespace
