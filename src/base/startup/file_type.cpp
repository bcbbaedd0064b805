/*
 * Registers the program's document type. Four class-registry entries tie the extension to a progId
 * with its open command and icon, the logo is written as a PNG icon into the user's icon theme,
 * and the extension is associated with the program on the desktop. RegisterDocumentType runs these
 * in order, and each step's failure is swallowed.
 */
#include "startup/file_type.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"
#include "startup/logo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace startup {

namespace {
const QChar kQuote = QLatin1Char('"');
}

bool SetRegistryString(platform::RegistryRoot root, const QString& subKey, const QString& valueName,
                       const QString& text) {
    // The key is created first, so that setting a value under a key that does not exist yet does
    // not fail.
    if (!platform::RegCreateKey(root, subKey)) return false;
    return platform::RegSetString(root, subKey, valueName, text);
}

QString RegisteredProgramPath() {
    return platform::ProgramFileFolder() + QLatin1Char('/') + platform::ProgramName().toLower();
}

// The extension's entry is written last and only when every earlier entry succeeded, so the
// extension is never pointed at a progId that is only partly written. For example, with command
// "\"/opt/p\"" the open command becomes "\"/opt/p\" \"%1\"".
void RegisterFileType(const QString& extension, const QString& progId, const QString& description, short iconIndex,
                      const QString& command) {
    using platform::HKEY_CLASSES_ROOT;
    if (!SetRegistryString(HKEY_CLASSES_ROOT, progId, {}, description)) return;
    if (!command.isEmpty()) {
        const QString open = command + QLatin1Char(' ') + kQuote + QStringLiteral("%1") + kQuote;
        if (!SetRegistryString(HKEY_CLASSES_ROOT, progId + QStringLiteral("\\shell\\open\\command"), {}, open)) return;
    }
    const QString icon = RegisteredProgramPath() + QLatin1Char(',') + QString::number(iconIndex);
    if (!SetRegistryString(HKEY_CLASSES_ROOT, progId + QStringLiteral("\\DefaultIcon"), {}, icon)) return;
    SetRegistryString(HKEY_CLASSES_ROOT, extension, {}, progId);
}

QString ProgramIconPath() {
    return platform::UserDataHome() + QStringLiteral("/icons/hicolor/128x128/apps/") + platform::ProgramName() +
           QStringLiteral(".png");
}

bool WriteProgramIcon() {
    QByteArray png;
    QBuffer buffer(&png);
    // The logo is encoded in memory first, so it can be compared byte for byte with the file
    // already on disk.
    if (!buffer.open(QIODevice::WriteOnly) || !DrawLogo(128).save(&buffer, "PNG")) return false;
    const QString path = ProgramIconPath();
    QFile existing(path);
    // An identical icon is left alone: no write and no change to the file's time.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == png) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return platform::WriteFileAtomically(path, png);
}

void RegisterDocumentType(bool runDesktopTools) {
    const QString extension = QLatin1Char('.') + Names().ProjectCode.toLower();
    const QString progId = Names().ProjectCode.toLower();
    const QString programPath = RegisteredProgramPath();
    // Each part is wrapped on its own, so an exception while writing registry entries still lets
    // the desktop association run.
    try {
        RegisterFileType(extension, progId, ApplicationTitle(), 0, kQuote + programPath + kQuote);
    } catch (...) {
    }
    try {
        // When the icon could not be written, an empty icon path is passed, which means the
        // association is made without an icon.
        const QString icon = WriteProgramIcon() ? ProgramIconPath() : QString();
        // The desktop's update tools run on their own: the main window does not wait for them.
        platform::RegisterDesktopFileType(extension, ApplicationTitle(), programPath, icon, runDesktopTools, false);
    } catch (...) {
    }
}

} // namespace startup
