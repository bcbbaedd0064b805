// Memory of unloaded controls given back to the system: the allocator keeps freed memory for the
// program's next requests, so resident memory would stay at its peak after a large part of a
// document is deleted. Callers report how many controls they unloaded; once enough have gone, the
// allocator's free pages are returned when the event loop next turns, after the pending deletions.
#pragma once

namespace platform {

// Controls unloaded since the last return of memory after which the next turn returns it.
constexpr int kUnloadedBeforeTrim = 8000;

// Notes that `controls` controls were unloaded.
void NoteUnloadedControls(int controls);
// The times free memory was returned so far.
int MemoryTrims();

} // namespace platform
