#include "address/kladr_import.h"
#include "platform/heap_pages.h"
#include "startup/start.h"

int main(int argc, char** argv) {
    platform::StartWithHugePageHeap(argv);
    if (address::IsImportCommand(argc, argv)) return address::RunImportCommand(argc, argv);
    return startup::RunProgram(argc, argv);
}
