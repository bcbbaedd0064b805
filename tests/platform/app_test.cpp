/*
 * Tests the program's identity and folders: the title, name, version and path of the program file,
 * and the application and configuration folders found from ZELENTAR_HOME and the XDG variables.
 * ScopedEnv sets or unsets a variable for the rest of a scope and puts it back on leaving, so
 * tests can change the environment without affecting each other.
 */
#include "platform/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Whether the variable was set is kept apart from its old bytes, so an unset variable and an
    // empty one are put back differently. A null value unsets the variable, while an empty
    // non-null one sets it empty.
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(App, TitleDefaultsAndCanBeSet) {
    EXPECT_EQ(platform::AppTitle(), QStringLiteral("Гранвел: Зелентарь"));
    platform::SetTitle("Другой");
    EXPECT_EQ(platform::AppTitle(), "Другой");
    // The title is process-wide, so the default is put back for the other tests.
    platform::SetTitle(QStringLiteral("Гранвел: Зелентарь"));
}

TEST(App, IdentityOfTheProgramFile) {
    EXPECT_EQ(platform::ProgramName(), "zelentar");
    EXPECT_EQ(platform::VersionMajor(), ZELENTAR_VERSION_MAJOR);
    EXPECT_EQ(platform::VersionMinor(), ZELENTAR_VERSION_MINOR);
    EXPECT_EQ(platform::VersionRevision(), ZELENTAR_VERSION_PATCH);
    const QString path = platform::ProgramPath();
    EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    EXPECT_FALSE(path.contains(QLatin1Char('\\')));
    EXPECT_EQ(platform::ProgramFileFolder(), QFileInfo(path).absolutePath());
}

TEST(App, AppFolderFromZelentarHomeIsMadeWhenMissing) {
    QTemporaryDir tmp;
    // The trailing slash is dropped in the folder given back, and the folder is created.
    const QString home = tmp.path() + "/Программа с пробелом/";
    ScopedEnv env("ZELENTAR_HOME", home);
    const QString folder = platform::AppFolder();
    EXPECT_EQ(folder, tmp.path() + "/Программа с пробелом");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(App, AppFolderFallsBackToTheDataHome) {
    QTemporaryDir tmp;
    ScopedEnv home("ZELENTAR_HOME", QString());
    ScopedEnv data("XDG_DATA_HOME", tmp.path());
    EXPECT_EQ(platform::UserDataHome(), tmp.path());
    EXPECT_EQ(platform::AppFolder(), tmp.path() + "/zelentar");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/zelentar").isDir());

    // This ScopedEnv is destroyed before data, so XDG_DATA_HOME goes back first to tmp and then to
    // its original value.
    ScopedEnv relative("XDG_DATA_HOME", "relative/path"); // ignored, as the desktop's rules say
    EXPECT_EQ(platform::UserDataHome(), QDir::homePath() + "/.local/share");
}

TEST(App, AppFolderThatCannotBeMadeIsStillNamed) {
    QTemporaryDir tmp;
    const QString blocker = tmp.path() + "/file";
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A path below a regular file cannot be created, yet it is still returned.
    ScopedEnv env("ZELENTAR_HOME", blocker + "/below");
    EXPECT_EQ(platform::AppFolder(), blocker + "/below");
}

TEST(App, ConfigFolderFollowsXdgConfigHome) {
    QTemporaryDir tmp;
    ScopedEnv config("XDG_CONFIG_HOME", tmp.path());
    EXPECT_EQ(platform::UserConfigFolder(), tmp.path() + "/zelentar");
    ScopedEnv unset("XDG_CONFIG_HOME", QString());
    EXPECT_EQ(platform::UserConfigFolder(), QDir::homePath() + "/.config/zelentar");
}

} // namespace
