// The program runs as the process it was started in: its main is entered once, with no second start of
// the program's file (which would load every library again, and leave a debugger or a memory checker
// watching a process that no longer runs the program).
#include "support/fresh_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a start of the program did: how many times a program file was loaded into its process, and
// whether it ended by itself.
struct Watched {
    bool traced = false;
    int images = 0;
    bool ended = false;
};

// Starts the program with the arguments and the test's environment plus `extra`, watching the process
// for every program file it loads, until it ends (at most a minute).
Watched Start(const QString& program, const QStringList& arguments, const QStringList& extra) {
    Watched run;
    std::vector<std::string> words{program.toStdString()};
    for (const QString& a : arguments) words.push_back(a.toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No allocator setting but the one the case gives.
    environment.remove(QStringLiteral("GLIBC_TUNABLES"));
    // The leak check of a sanitized build cannot run in a watched process.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + ':') + QStringLiteral("detect_leaks=0"));
    for (const QString& pair : extra) environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    std::vector<std::string> pairs;
    for (const QString& e : environment.toStringList()) pairs.push_back(e.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& p : pairs) envp.push_back(p.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
        raise(SIGSTOP);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return run;
    }
    run.traced = ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL) == 0;
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == 0) {
            if (waited.elapsed() > 60000) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return run;
            }
            QThread::msleep(5);
            continue;
        }
        if (got != pid) return run;
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXEC << 8)))
            ++run.images;
        else if (WIFSTOPPED(status))
            signal = WSTOPSIG(status);
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    }
    run.ended = WIFEXITED(status);
    return run;
}

class StartOnce : public testsupport::FreshEnvironment {};

TEST_F(StartOnce, TheProgramLoadsItsFileOnceWhateverTheAllocatorSettingIs) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelentar";
    ASSERT_TRUE(QFileInfo::exists(program));
    struct Case {
        const char* what;
        QStringList arguments;
        QStringList environment;
    } cases[] = {
        {"the import command without its source", {"--import-kladr"}, {}},
        {"the windows, closed at once", {}, {"QT_QPA_PLATFORM=offscreen", "ZELENTAR_CLOSE_AFTER_MS=0"}},
        {"the windows with the user's allocator setting",
         {},
         {"QT_QPA_PLATFORM=offscreen", "ZELENTAR_CLOSE_AFTER_MS=0", "GLIBC_TUNABLES=glibc.malloc.tcache_count=7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Watched run = Start(program, c.arguments, c.environment);
        if (!run.traced) GTEST_SKIP() << "this system lets no test watch a process it starts";
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.images, 1);
    }
}

} // namespace
