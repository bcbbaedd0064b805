// Memory of unloaded controls given back to the system: the allocator keeps freed memory for the
// program's next requests, so resident memory would stay at its peak after a large part of a
// document is deleted. Callers report how many controls they unloaded; once enough have gone, the
// allocator's free pages are returned when the user pauses (no control unloaded for a while), on the
// window's own thread. The return walks the whole heap and holds the allocator while it does, so no
// other thread could allocate meanwhile either: it waits for the pause, and a click that comes during
// the walk is answered when the walk ends.
#pragma once

namespace platform {

// Controls unloaded since the last return of memory after which a pause returns it.
constexpr int kUnloadedBeforeTrim = 2000;
// Milliseconds without an unloaded control that count as a pause.
constexpr int kIdleMsBeforeTrim = 700;

// Notes that `controls` controls were unloaded.
void NoteUnloadedControls(int controls);
// Whether a return of memory waits for the next pause.
bool MemoryReturnPending();
// The times free memory was returned so far.
int MemoryTrims();

} // namespace platform
