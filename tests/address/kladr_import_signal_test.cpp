// Unfinished store files of the importer: a command-line import ended by SIGINT or SIGTERM removes its own, and
// the next import into a folder removes those that ended imports left there.
#include "address/kladr_import.h"
#include "kladr_fixture.h"
#include "support/fresh_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

using namespace address;

namespace {

class KladrImportSignalTest : public testsupport::FreshEnvironment {
protected:
    QString CopyDbf() { return testsupport::CopySmallKladrDbf(HomePath()); }
    // Lists the importer's unfinished files, with Hidden because their names start with a dot, as
    // the ones made below do.
    static QStringList Parts(const QString& folder) {
        return QDir(folder).entryList({"*.part", "*.part-journal"}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(KladrImportSignalTest, ACommandLineImportEndedBySigintOrSigtermLeavesNoUnfinishedFile) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelentar";
    ASSERT_TRUE(QFileInfo::exists(program));
    const QString source = CopyDbf();
    // Enough records that the import is still running when the test catches it.
    testsupport::EnlargeDbf(source + "/DOMA.DBF", 400000);
    const QString out = HomePath() + "/out";
    QDir().mkpath(out);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QProcess process;
        process.start(program, {"--import-kladr", source, "--out", out + "/kladr.sqlite"});
        ASSERT_TRUE(process.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        // Polls every 5 ms until an unfinished file appears, the program ends, or 60 s pass; only
        // then is the signal sent, so it lands mid-import.
        while (Parts(out).isEmpty() && process.state() == QProcess::Running && clock.elapsed() < 60000)
            QThread::msleep(5);
        ASSERT_FALSE(Parts(out).isEmpty()) << "the import ended before it could be interrupted";
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        // QProcess calls an end by a signal a crash, so the program must die of the signal rather
        // than exit normally.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(Parts(out), QStringList());
        // An interrupted import must not put any store in place either.
        EXPECT_FALSE(QFileInfo::exists(out + "/kladr.sqlite"));
    }
}

TEST_F(KladrImportSignalTest, TheNextImportRemovesTheUnfinishedFilesOfEndedImportsButNotOfARunningOne) {
    const QString out = HomePath() + "/out";
    QDir().mkpath(out);
    // Counts down from 4000000 to a pid that no process has, found when kill with signal 0 fails
    // with ESRCH; files named with it belong to an ended import.
    pid_t gone = 4000000;
    while (gone > 1 && !(::kill(gone, 0) == -1 && errno == ESRCH)) --gone;
    // Named with the parent pid of this test, a process that is running, so the import must leave
    // this file.
    const QString running = QString(".kladr.sqlite.%1.0badc0de.part").arg(::getppid());
    // One name without a pid, plus a dead pid's file with its journal: all three must be removed.
    const QStringList stale = {".kladr.sqlite.1a2b3c4d.part", QString(".kladr.sqlite.%1.abcd1234.part").arg(gone),
                               QString(".kladr.sqlite.%1.abcd1234.part-journal").arg(gone)};
    for (const QString& name : stale + QStringList{running}) {
        QFile f(out + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("unfinished");
    }
    const ImportResult r = ImportKladr(CopyDbf(), out + "/kladr.sqlite");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Parts(out), QStringList{running});
}
