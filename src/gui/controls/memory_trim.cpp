#include "controls/memory_trim.h"

#include "controls/fields/combobox.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <system_error>
#include <vector>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
int unloaded = 0;
int trims = 0;

#if defined(__GLIBC__)
// Takes the freed small blocks out of this thread's cache. The allocator keeps a few freed blocks of every
// small size (up to 1 KB) for the thread that freed them, to hand out again at once; after a large delete
// those blocks lie scattered over pages that are otherwise free, and while the cache holds them the pages
// cannot be given back. Blocks freed by a thread that then ends go back to the heap: the cache of a thread
// is emptied when it ends.
std::vector<void*> TakeThreadCache() {
    constexpr size_t kSizes = 64;  // the cache's sizes: 16-byte steps from 32 bytes
    constexpr size_t kPerSize = 7; // the blocks it keeps of each size
    std::vector<void*> taken;
    taken.reserve(kSizes * kPerSize);
    for (size_t size = 0; size < kSizes; ++size)
        for (size_t i = 0; i < kPerSize; ++i) taken.push_back(std::malloc(24 + 16 * size));
    return taken;
}
#endif

// The timer that waits for the pause; made on first use and owned by the application.
QTimer* PauseTimer() {
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(kIdleMsBeforeTrim);
        QObject::connect(timer, &QTimer::timeout, [] {
            unloaded = 0;
            ++trims;
            // Pictures the style drew for controls of every size shown so far; those on the screen
            // are drawn again when next needed.
            QPixmapCache::clear();
            // Lists of items kept for combos still to be filled: those of deleted fields are not needed.
            ComboBox::ForgetSharedItems();
#if defined(__GLIBC__)
            // The walk takes long on a large heap (every free page is handed back on its own): it runs
            // beside the window, which goes on drawing and answering meanwhile.
            static std::atomic<bool> running{false};
            if (!running.exchange(true)) {
                std::vector<void*> taken = TakeThreadCache();
                auto release = [](const std::vector<void*>& blocks) {
                    for (void* block : blocks) std::free(block);
                };
                try {
                    std::thread([taken, release] {
                        try {
                            std::thread([&] { release(taken); }).join();
                        } catch (const std::system_error&) {
                            release(taken); // no thread to spare: they stay in this thread's cache
                        }
                        malloc_trim(0);
                        running = false;
                    }).detach();
                } catch (const std::system_error&) {
                    release(taken); // no thread to spare: the memory waits for the next pause
                    running = false;
                }
            }
#endif
        });
    }
    return timer;
}
} // namespace

void NoteUnloadedControls(int controls) {
    if (controls <= 0) return;
    unloaded += controls;
    QTimer* timer = PauseTimer();
    if (!timer) return;
    // Every further unload puts the return off until the user pauses.
    if (unloaded >= kUnloadedBeforeTrim || timer->isActive()) timer->start();
}

bool MemoryReturnPending() {
    QTimer* timer = PauseTimer();
    return timer && timer->isActive();
}

int MemoryTrims() {
    return trims;
}

} // namespace platform
