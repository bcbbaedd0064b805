// The program's heap in transparent huge pages. Opening a large document makes tens of megabytes of
// controls and texts in memory the program has never touched; where the system gives huge pages only to
// programs that ask for them, every 4 KB page of it costs a page fault of its own, and on some machines
// those faults take longer than all the rest of the open. The C library's allocator asks for huge pages
// when its setting (GLIBC_TUNABLES) says so, and it reads that setting only when a program starts: so the
// program starts itself once more with it, before it does anything else.
#pragma once

#include <string>

namespace platform {

// The allocator setting to start again with, given the setting in the environment (null when there is
// none) and the system's huge page mode (the text of /sys/kernel/mm/transparent_hugepage/enabled, the
// chosen mode in brackets); empty when the program goes on as it is: the system gives huge pages to every
// program or to none, or the setting already says whether the heap takes them.
std::string HugePageHeapTunables(const char* current, const std::string& systemMode);

// Starts the program again (the same executable and arguments) with the allocator setting, when one is
// needed; returns when it is not, or when the program cannot start again, and the program goes on. In the
// program started again, it puts the environment back as it was, so that the programs it starts inherit
// nothing of it.
void StartWithHugePageHeap(char** argv);

} // namespace platform
