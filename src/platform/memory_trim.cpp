#include "platform/memory_trim.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
int unloaded = 0;
bool scheduled = false;
int trims = 0;
} // namespace

void NoteUnloadedControls(int controls) {
    if (controls <= 0) return;
    unloaded += controls;
    if (unloaded < kUnloadedBeforeTrim || scheduled || !QCoreApplication::instance()) return;
    scheduled = true;
    // Queued after the deletions of the unloaded controls, which were queued before.
    QTimer::singleShot(0, [] {
        scheduled = false;
        unloaded = 0;
        ++trims;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
}

int MemoryTrims() {
    return trims;
}

} // namespace platform
