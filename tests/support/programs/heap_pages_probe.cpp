// A program as the desktop starts it: grows its heap by a few megabytes of small blocks and prints the
// allocator setting in its environment, whether its heap asked for huge pages, and its arguments.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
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
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables=%s\nhuge=%d\n", tunables ? tunables : "(none)", heapAsks ? 1 : 0);
    for (int i = 1; i < argc; ++i) std::printf("argument=%s\n", argv[i]);
    for (void* block : blocks) std::free(block);
    return 0;
}
