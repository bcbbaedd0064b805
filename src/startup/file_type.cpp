/*
 * Registers the program's document extension: a registry-style association under HKEY_CLASSES_ROOT
 * built through the platform registry calls, and a desktop file type, each attempted on its own.
 */
#include "startup/file_type.h"

#include "platform/app.h"
#include "startup/program_names.h"

namespace startup {

namespace {
const QChar kQuote = QLatin1Char('"');
}

// Creates the key first; false when either the key or the value cannot be written.
bool SetRegistryString(platform::RegistryRoot root, const QString& subKey, const QString& valueName,
                       const QString& text) {
    if (!platform::RegCreateKey(root, subKey)) return false;
    return platform::RegSetString(root, subKey, valueName, text);
}

QString RegisteredProgramPath() {
    return platform::ProgramFileFolder() + QLatin1Char('/') + platform::ProgramName().toLower();
}

// Writes the description, the open command with the file as quoted %1, and the DefaultIcon
// "path,index", stopping at the first failure, so the extension is pointed at progId only after
// the others succeeded.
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

void RegisterDocumentType(bool runDesktopTools) {
    const QString extension = QLatin1Char('.') + Names().ProjectCode.toLower();
    const QString progId = Names().ProjectCode.toLower();
    const QString programPath = RegisteredProgramPath();
    // Exceptions from either registration are swallowed, so a failure in the first does not stop
    // the second.
    try {
        RegisterFileType(extension, progId, ApplicationTitle(), 0, kQuote + programPath + kQuote);
    } catch (...) {
    }
    try {
        platform::RegisterDesktopFileType(extension, ApplicationTitle(), programPath, {}, runDesktopTools);
    } catch (...) {
    }
}

} // namespace startup
