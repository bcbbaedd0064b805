#include "controls/memory_trim.h"

#include "controls/fields/combobox.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>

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
            // Free pages inside the heap go back to the system too, not only its free end.
            malloc_trim(0);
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
