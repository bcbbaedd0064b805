// Starts as the program does (with its heap in huge pages where the system offers them to those who ask),
// grows its heap by a few megabytes of small blocks, and prints what the start left: the allocator setting
// in its environment, whether the restart's mark is left, whether the heap asked for huge pages, and the
// process's name as the system lists it.
#include "platform/heap_pages.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int, char** argv) {
    platform::StartWithHugePageHeap(argv);
    std::vector<void*> blocks;
    for (int i = 0; i < 100000; ++i) blocks.push_back(std::malloc(64));
    bool heapAsks = false;
    std::ifstream maps("/proc/self/smaps");
    bool inHeap = false;
    for (std::string line; std::getline(maps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17)
            inHeap = line.find("[heap]") != std::string::npos;
        else if (inHeap && line.rfind("VmFlags:", 0) == 0 && line.find(" hg") != std::string::npos)
            heapAsks = true;
    }
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables=%s\nmark=%d\nhuge=%d\nname=%s\n", tunables ? tunables : "(none)",
                std::getenv("ZELENTAR_STARTED_TUNABLES") != nullptr, heapAsks ? 1 : 0, name.c_str());
    for (void* block : blocks) std::free(block);
    return 0;
}
