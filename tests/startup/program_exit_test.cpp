// The program's own exit after a user's session: the program-wide values the windows filled are destroyed with
// the program, and it ends with status 0 rather than a crash.
#include "support/fresh_env.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using ProgramExit = testsupport::FreshEnvironment;

TEST_F(ProgramExit, EndsCleanlyAfterASymbolInsertionAndNoToTheSaveQuestion) {
    const QString program = QCoreApplication::applicationDirPath() + "/symbol_then_exit";
    ASSERT_TRUE(QFileInfo::exists(program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(90000));
    const std::string errors = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(process.exitCode(), 0) << errors;
}

} // namespace
