/*
 * Answers the program's title, name, version and the paths of its executable and per-user folders.
 * The title lives in one function-local static that AppTitle reads and SetTitle overwrites. The
 * folder functions read $XDG_DATA_HOME, $XDG_CONFIG_HOME and $ZELENTAR_HOME and fall back to
 * folders under the home folder; only AppFolder creates anything on disk.
 */
#include "platform/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// A function-local static: the default is built on first use, and a change made by SetTitle is
// seen by every later AppTitle.
QString& Title() {
    static QString title = QStringLiteral("Гранвел: Зелентарь");
    return title;
}

// A folder path from the environment with "/" and without a trailing "/"; "" when not set.
// A relative path is ignored, as the desktop's base-directory rules ask.
QString EnvironmentFolder(const char* name) {
    const QString value = QDir::fromNativeSeparators(qEnvironmentVariable(name));
    if (value.isEmpty() || QDir::isRelativePath(value)) return {};
    return QDir::cleanPath(value);
}

} // namespace

QString AppTitle() {
    return Title();
}
void SetTitle(const QString& title) {
    Title() = title;
}
QString ProgramName() {
    return QStringLiteral("zelentar");
}
int VersionMajor() {
    return ZELENTAR_VERSION_MAJOR;
}
int VersionMinor() {
    return ZELENTAR_VERSION_MINOR;
}
int VersionRevision() {
    return ZELENTAR_VERSION_PATCH;
}

QString ProgramPath() {
    // applicationFilePath needs an application object. Without one the path comes from the link
    // /proc/self/exe, and as a last resort the program name is joined to the current folder, which
    // needs no file to exist.
    if (QCoreApplication::instance()) {
        const QString path = QCoreApplication::applicationFilePath();
        if (!path.isEmpty()) return QDir::cleanPath(QDir::fromNativeSeparators(path));
    }
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) {
        const QString target = self.canonicalFilePath();
        if (!target.isEmpty()) return target;
    }
    return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + ProgramName());
}

QString ProgramFileFolder() {
    return QFileInfo(ProgramPath()).absolutePath();
}

QString UserDataHome() {
    const QString data = EnvironmentFolder("XDG_DATA_HOME");
    if (!data.isEmpty()) return data;
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString UserConfigFolder() {
    QString config = EnvironmentFolder("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config"));
    return config + QLatin1Char('/') + ProgramName();
}

QString AppFolder() {
    QString folder = QDir::fromNativeSeparators(qEnvironmentVariable("ZELENTAR_HOME"));
    // A relative $ZELENTAR_HOME is resolved against the current folder. The XDG variables differ:
    // EnvironmentFolder drops them when they are relative.
    if (!folder.isEmpty()) folder = QDir::cleanPath(QDir().absoluteFilePath(folder));
    if (folder.isEmpty()) folder = UserDataHome() + QLatin1Char('/') + ProgramName();
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    return folder;
}

} // namespace platform
