#include "platform/heap_pages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace platform {

namespace {
const char* const kTunables = "GLIBC_TUNABLES";
const char* const kHugePages = "glibc.malloc.hugetlb";
const char* const kHugePagesOn = "glibc.malloc.hugetlb=1";
// Set in the program started again: the setting the user's environment held ("" when none).
const char* const kRestartMark = "ZELENTAR_STARTED_TUNABLES";

std::string SystemHugePageMode() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

std::string HugePageHeapTunables(const char* current, const std::string& systemMode) {
    if (systemMode.find("[madvise]") == std::string::npos) return {};
    if (current && std::strstr(current, kHugePages)) return {};
    if (!current || !*current) return kHugePagesOn;
    return std::string(current) + ':' + kHugePagesOn;
}

void StartWithHugePageHeap(char** argv) {
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    if (const char* before = std::getenv(kRestartMark)) {
        // Started again: the environment goes back to what the user gave.
        if (*before)
            setenv(kTunables, before, 1);
        else
            unsetenv(kTunables);
        unsetenv(kRestartMark);
        return;
    }
    if (!argv || !argv[0]) return;
    const char* current = std::getenv(kTunables);
    const std::string tunables = HugePageHeapTunables(current, SystemHugePageMode());
    if (tunables.empty()) return;
    const std::string before = current ? current : "";
    setenv(kRestartMark, before.c_str(), 1);
    setenv(kTunables, tunables.c_str(), 1);
    // The program's own file, so that the process keeps its name (what ps, top and pkill show); its link
    // in /proc when the file cannot be named (replaced while the program runs).
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0 && static_cast<size_t>(length) < sizeof self - 1) {
        self[length] = '\0';
        if (access(self, X_OK) == 0) execv(self, argv);
    }
    execv("/proc/self/exe", argv);
    // Not started again: goes on as it is, with the environment it had.
    if (current)
        setenv(kTunables, before.c_str(), 1);
    else
        unsetenv(kTunables);
    unsetenv(kRestartMark);
#else
    (void)argv;
#endif
}

} // namespace platform
