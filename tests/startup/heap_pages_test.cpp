// The heap in huge pages: the setting the program starts again with, and what the process it becomes sees.
#include "platform/heap_pages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(HugePageHeap, TheSettingToStartAgainWith) {
    const std::string madvise = "always [madvise] never\n";
    struct Case {
        const char* current;
        std::string mode;
        std::string expected;
    } cases[] = {
        {nullptr, madvise, "glibc.malloc.hugetlb=1"},
        {"", madvise, "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.tcache_count=0", madvise, "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
        // The user's own choice stands, whatever it is.
        {"glibc.malloc.hugetlb=0", madvise, ""},
        {"glibc.malloc.arena_max=1:glibc.malloc.hugetlb=2", madvise, ""},
        // Every program has huge pages already, or none may have them; or the mode cannot be read.
        {nullptr, "[always] madvise never\n", ""},
        {nullptr, "always madvise [never]\n", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::HugePageHeapTunables(c.current, c.mode), c.expected)
            << (c.current ? c.current : "(none)") << " / " << c.mode;
}

// Runs the probe with GLIBC_TUNABLES as given (null: not set) and returns what it printed.
QString Probe(const char* tunables) {
    const QString program = QCoreApplication::applicationDirPath() + "/heap_pages_probe";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("GLIBC_TUNABLES");
    env.remove("ZELENTAR_STARTED_TUNABLES");
    if (tunables) env.insert("GLIBC_TUNABLES", tunables);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("failed");
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

TEST(HugePageHeap, TheProgramStartsAgainWithItAndHandsOnTheUsersEnvironmentAndItsName) {
    ASSERT_TRUE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/heap_pages_probe"));
    QFile mode("/sys/kernel/mm/transparent_hugepage/enabled");
    const bool asked = mode.open(QIODevice::ReadOnly) && mode.readAll().contains("[madvise]");
#if defined(__SANITIZE_ADDRESS__)
    const bool restarts = false; // the sanitizers' allocator takes no such setting
#else
    const bool restarts = asked;
#endif
    // The process keeps the program's name (what ps, top and pkill show: its first 15 characters), started
    // again or not.
    const QString name = QStringLiteral("name=heap_pages_prob\n");
    const QString huge = (restarts ? QStringLiteral("huge=1\n") : QStringLiteral("huge=0\n")) + name;
    // No setting: the heap asks for huge pages; the environment is as the user gave it.
    EXPECT_EQ(Probe(nullptr), "tunables=(none)\nmark=0\n" + huge);
    // The user's other settings are kept, and the heap still asks.
    EXPECT_EQ(Probe("glibc.malloc.tcache_count=7"), "tunables=glibc.malloc.tcache_count=7\nmark=0\n" + huge);
    // The user said no: no restart, no huge pages.
    EXPECT_EQ(Probe("glibc.malloc.hugetlb=0"), "tunables=glibc.malloc.hugetlb=0\nmark=0\nhuge=0\n" + name);
}

} // namespace
