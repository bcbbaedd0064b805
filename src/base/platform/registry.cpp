/*
 * Keeps a registry of keys and typed values in one INI file in the user's config folder, and
 * registers a file type with the desktop. Each key is an INI section named by the root's name and
 * its sub keys, joined by single backslashes. Each value is stored as text with an "sz:" or
 * "dword:" prefix that names its type. Every call loads the whole file, changes it and saves it,
 * so nothing is kept between calls and a failed load fails the call. RegisterDesktopFileType
 * writes a MIME package and a desktop entry, rewriting only files whose content changed, and can
 * run the desktop's update tools.
 */
#include "platform/registry.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

const QChar kKeySeparator = QLatin1Char('\\');
const QLatin1String kStringPrefix("sz:");
const QLatin1String kDwordPrefix("dword:");

// Roots other than the three named ones get "HKEY_" plus the value as eight hex digits, so each
// root still has its own section.
QString RootName(RegistryRoot root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
    return QStringLiteral("HKEY_%1").arg(quint32(root), 8, 16, QLatin1Char('0'));
}

// The store's section of a key: the root's name and the sub keys, each separated by one "\".
QString SectionOf(RegistryRoot root, const QString& subKey) {
    // Empty pieces are skipped, so leading, doubled or trailing backslashes in subKey are ignored,
    // and an empty subKey names the root's section alone.
    QStringList parts{RootName(root)};
    for (const QString& part : subKey.split(kKeySeparator, Qt::SkipEmptyParts)) parts << part;
    return parts.join(kKeySeparator);
}

bool Load(IniFile& ini) {
    return ini.Load(RegistryFilePath());
}

// Makes the key and every key above it in the store.
void AddKeyPath(IniFile& ini, const QString& section) {
    // For a section R\A\B this adds R, then R\A, then R\A\B, so every parent key exists as well.
    qsizetype at = section.indexOf(kKeySeparator);
    while (at >= 0) {
        ini.AddSection(section.left(at));
        at = section.indexOf(kKeySeparator, at + 1);
    }
    ini.AddSection(section);
}

bool SetValue(RegistryRoot root, const QString& subKey, const QString& valueName, const QString& stored) {
    IniFile ini;
    if (!Load(ini)) return false;
    const QString section = SectionOf(root, subKey);
    const QString* old = ini.Find(section, valueName);
    // An unchanged value returns true without saving, so writing the same value again never
    // rewrites the file.
    if (old && *old == stored) return true;
    AddKeyPath(ini, section);
    ini.Set(section, valueName, stored);
    return ini.Save(RegistryFilePath());
}

// Writes the file when its content differs; true when it was written.
bool WriteWhenChanged(const QString& path, const QByteArray& content, bool& failed) {
    QFile existing(path);
    // A file that cannot be opened counts as different and is written; identical content returns
    // false and leaves failed as it was.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return false;
    existing.close();
    // Missing parent folders are created first. Either failure sets failed, which the caller
    // checks apart from the return value.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !WriteFileAtomically(path, content)) {
        failed = true;
        return false;
    }
    return true;
}

// A text as the value of a desktop entry key.
QString DesktopValue(const QString& text) {
    // Escapes the backslash, newline, carriage return and tab; every other character, ";" and
    // non-ASCII included, passes through unchanged.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Runs a tool with an argument vector; without waiting, it is started on its own and true means started.
bool RunTool(const QString& tool, const QStringList& arguments, bool wait) {
    // The tool is looked up on PATH; if it is missing, false is returned and nothing starts.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return false;
    QProcess process;
    // The tool's errors reach this program's stderr, and its output is thrown away.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProgram(program);
    process.setArguments(arguments);
    // A detached tool is never waited for, so its exit status is never seen.
    if (!wait) return process.startDetached();
    process.start();
    // Waits up to 5 s for the start and 30 s for the end, and a tool that runs longer is killed
    // and counts as failed. Any normal exit counts as success, whatever its exit code.
    if (!process.waitForStarted(5000)) return false;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit;
}

} // namespace

QString RegistryFilePath() {
    return UserConfigFolder() + QStringLiteral("/registry.ini");
}

bool RegCreateKey(RegistryRoot root, const QString& subKey) {
    IniFile ini;
    if (!Load(ini)) return false;
    const QString section = SectionOf(root, subKey);
    if (ini.HasSection(section)) return true;
    AddKeyPath(ini, section);
    return ini.Save(RegistryFilePath());
}

bool RegKeyExists(RegistryRoot root, const QString& subKey) {
    IniFile ini;
    return Load(ini) && ini.HasSection(SectionOf(root, subKey));
}

bool RegDeleteKey(RegistryRoot root, const QString& subKey) {
    const QString section = SectionOf(root, subKey);
    if (section == RootName(root)) return false; // a root is never deleted
    IniFile ini;
    // A zero count from RemoveSectionTree fails the call without saving.
    if (!Load(ini) || ini.RemoveSectionTree(section, kKeySeparator) == 0) return false;
    return ini.Save(RegistryFilePath());
}

bool RegSetString(RegistryRoot root, const QString& subKey, const QString& valueName, const QString& text) {
    return SetValue(root, subKey, valueName, kStringPrefix + text);
}

// found tells a stored empty string apart from a missing value; a value stored as a dword is not
// returned here.
QString RegGetString(RegistryRoot root, const QString& subKey, const QString& valueName, bool* found) {
    if (found) *found = false;
    IniFile ini;
    if (!Load(ini)) return {};
    const QString* stored = ini.Find(SectionOf(root, subKey), valueName);
    if (!stored || !stored->startsWith(kStringPrefix)) return {};
    if (found) *found = true;
    return stored->mid(kStringPrefix.size());
}

bool RegSetDword(RegistryRoot root, const QString& subKey, const QString& valueName, std::uint32_t value) {
    // Stored as the decimal text of the unsigned value.
    return SetValue(root, subKey, valueName, kDwordPrefix + QString::number(value));
}

// Values above INT32_MAX come back negative, so 4294967295 reads as -1. Missing, non-dword or
// unparsable values read as 0.
std::int32_t RegReadDword(RegistryRoot root, const QString& subKey, const QString& valueName) {
    IniFile ini;
    if (!Load(ini)) return 0;
    const QString* stored = ini.Find(SectionOf(root, subKey), valueName);
    if (!stored || !stored->startsWith(kDwordPrefix)) return 0;
    bool ok = false;
    const quint32 value = stored->mid(kDwordPrefix.size()).toUInt(&ok);
    return ok ? std::int32_t(value) : 0;
}

bool RegDeleteValue(RegistryRoot root, const QString& subKey, const QString& valueName) {
    IniFile ini;
    if (!Load(ini) || !ini.Remove(SectionOf(root, subKey), valueName)) return false;
    return ini.Save(RegistryFilePath());
}

QString DesktopExecLine(const QString& programPath) {
    // The argument quoted, with ", `, $ and \ escaped inside the quotes and % doubled; then the
    // whole as a desktop entry value (backslashes doubled once more).
    QString quoted = QStringLiteral("env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 \"");
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // "%" is doubled so the desktop launcher does not read it as a field code, such as the %f
        // added after the quotes.
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QStringLiteral("\" %f");
    return DesktopValue(quoted);
}

DesktopRegistration RegisterDesktopFileType(const QString& extension, const QString& description,
                                            const QString& programPath, const QString& iconPath, bool runTools,
                                            bool waitForTools) {
    DesktopRegistration result;
    // Example: " .QDX" becomes "qdx", and every leading point is removed, so "..qdx" gives the
    // same.
    QString ext = extension.trimmed().toLower();
    while (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    // With no extension or program, the empty result is returned and nothing is written.
    if (ext.isEmpty() || programPath.isEmpty()) return result;
    // Only letters, digits and a few signs go into the type's name and the file names.
    QString safeExt;
    for (const QChar c : ext)
        safeExt += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
    const QString program = ProgramName();
    // Example: a program named "app" with extension "qdx" gives "application/x-app-qdx".
    result.mimeType = QStringLiteral("application/x-%1-%2").arg(program, safeExt);

    const QString dataHome = UserDataHome();
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString applicationsFolder = dataHome + QStringLiteral("/applications");
    const QString mimeFile = mimeFolder + QStringLiteral("/packages/%1-%2.xml").arg(program, safeExt);
    const QString desktopFile = applicationsFolder + QStringLiteral("/%1.desktop").arg(program);

    // The glob keeps the lowercased extension as typed, not the sanitised one, and is HTML-escaped
    // into the XML.
    QString glob = QStringLiteral("*.") + ext;
    const QString mimeXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>%2</comment>\n"
                       "    <glob pattern=\"%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(result.mimeType, description.toHtmlEscaped(), glob.toHtmlEscaped());

    QString desktop = QStringLiteral("[Desktop Entry]\n"
                                     "Type=Application\n"
                                     "Version=1.0\n"
                                     "Name=%1\n"
                                     "Comment=%1\n"
                                     "Exec=%2\n")
                          .arg(DesktopValue(description), DesktopExecLine(programPath));
    if (!iconPath.isEmpty()) desktop += QStringLiteral("Icon=%1\n").arg(DesktopValue(iconPath));
    desktop += QStringLiteral("Terminal=false\n"
                              "Categories=Office;\n"
                              "MimeType=%1;\n")
                   .arg(result.mimeType);

    bool failed = false;
    // The MIME file and the desktop entry have separate failure flags, so each path is reported
    // only when its own write succeeded or was not needed.
    const bool mimeChanged = WriteWhenChanged(mimeFile, mimeXml.toUtf8(), failed);
    if (!failed) result.mimePackageFile = mimeFile;
    bool desktopFailed = false;
    const bool desktopChanged = WriteWhenChanged(desktopFile, desktop.toUtf8(), desktopFailed);
    if (!desktopFailed) result.desktopFile = desktopFile;
    result.changed = mimeChanged || desktopChanged;

    if (runTools) {
        // The MIME database is rebuilt when the package changed or no mime.cache exists yet, never
        // after a failed package write. The desktop database is rebuilt only when the entry
        // changed. toolsRun counts the tools started, or those that finished normally when
        // waiting.
        if ((mimeChanged || !QFileInfo::exists(mimeFolder + QStringLiteral("/mime.cache"))) && !failed &&
            RunTool(QStringLiteral("update-mime-database"), {mimeFolder}, waitForTools))
            ++result.toolsRun;
        if (desktopChanged && RunTool(QStringLiteral("update-desktop-database"), {applicationsFolder}, waitForTools))
            ++result.toolsRun;
    }
    return result;
}

} // namespace platform
