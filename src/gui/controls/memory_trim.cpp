#include "controls/memory_trim.h"

#include "controls/fields/combobox.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
int unloaded = 0;
int trims = 0;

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
                std::thread([] {
                    malloc_trim(0);
                    running = false;
                }).detach();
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
