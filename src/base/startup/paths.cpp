/*
 * Collects file-name and folder routines that several windows share. These give a document's
 * display name, shell folder paths, numbered copies of a file, a check of a typed path for
 * forbidden characters, the user manual, and the text viewer. NextNumberedCopy builds on
 * LatestNumberedCopy, which in turn relies on CopyNumber. The text viewer is reached only through
 * an opener routine that is installed at run time and kept in one static.
 */
#include "startup/paths.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/registry.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "startup/program_names.h"
#include "startup/text_routines.h"

#include <algorithm>
#include <QStandardPaths>
#include <cmath>

namespace startup {

namespace {

// A function-local static, so the opener installed once stays in place for every later
// ShowTextEditor call.
TextEditorOpener& Opener() {
    static TextEditorOpener opener;
    return opener;
}

// Keeps the part of the title after the first colon, when anything follows it, so "X: Name" gives
// "Name". A title that ends with its colon is kept whole.
QString ShortProductName() {
    QString title = TrimBlanks(platform::AppTitle());
    const qsizetype colon = title.indexOf(u':');
    if (colon >= 0 && colon < title.size() - 1) title = TrimBlanks(title.mid(colon + 1));
    return title;
}

// Trailing slashes are removed but the root "/" is kept.
QString NoSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

} // namespace

QString DocumentDisplayName(QString& path, bool baseNameFlag) {
    if (path.isEmpty()) return {};
    platform::FileSystem fs;
    const QString code = Names().ProjectCode;
    if (!platform::SameText(fs.GetExtensionName(path), code)) path += u'.' + code;
    const QString base = fs.GetBaseName(path);
    // The registry is read only when the caller asks for more than the base name.
    if (!baseNameFlag &&
        RegReadDword(platform::HKEY_CURRENT_USER,
                     QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced"),
                     QStringLiteral("HideFileExt")) == 1) {
        return base + u'.' + code;
    }
    return base;
}

QString SpecialFolderPath(int folderId) {
    QString path;
    switch (folderId) {
    // The desktop and its directory map to the same location, and any other folder number gives
    // "".
    case CSIDL_PERSONAL:
        path = platform::UserDocumentsFolder();
        break;
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case CSIDL_PROFILE:
        path = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
        break;
    default:
        return {};
    }
    return path.isEmpty() ? QString() : NoSlash(path);
}

int CopyNumber(const QString& path) {
    platform::FileSystem fs;
    const QString base = TrimBlanks(fs.GetBaseName(path));
    if (base.isEmpty() || !base.endsWith(u')')) return 0;
    // The search for "(" starts one character before the closing bracket. For "Реестр 1 (2)" the
    // text between the brackets is "2", which is read as "02" and gives 2.
    const qsizetype open = base.lastIndexOf(u'(', base.size() - 2);
    const QString inner = TrimBlanks(base.mid(open + 1, base.size() - 1 - (open + 1)));
    if (inner.isEmpty()) return 0;
    bool ok = true;
    const double value = LeadingNumber(QStringLiteral("0") + inner, &ok);
    // A number beyond the int range counts as no copy number and gives 0. Otherwise the value is
    // rounded to the nearest whole number.
    if (!ok || std::fabs(value) > 2147483647.0) return 0;
    return static_cast<int>(std::nearbyint(value));
}

bool LatestNumberedCopy(QString& path) {
    platform::FileSystem fs;
    const QString folder = fs.GetParentFolderName(path);
    if (folder.isEmpty() || !fs.FolderExists(folder)) return false;
    const QString base = fs.GetBaseName(path);
    const QString extension = fs.GetExtensionName(path);
    const QString prefix = platform::UCase(base);
    bool found = false;
    int largest = 0;
    QString largestFile; // a counting file with the largest copy number
    for (const QString& file : fs.ListFiles(folder)) {
        const QString name = fs.GetFileName(file);
        if (!platform::UCase(name).startsWith(prefix)) continue;
        if (!platform::SameText(fs.GetExtensionName(name), extension)) continue;
        const QString rest = TrimBlanks(name.mid(base.size()));
        // The text after the base name must begin with "." or "(", after blanks are trimmed. This
        // keeps "Реестр 10.qdx" from being taken for a copy of "Реестр 1.qdx", because its rest is
        // "0.qdx".
        if (!rest.startsWith(u'.') && !rest.startsWith(u'(')) continue;
        const int number = CopyNumber(name);
        // The first candidate is always recorded. After that, only a strictly larger number
        // replaces it, so among equal numbers the first file listed wins.
        if (!found || number > largest) largestFile = file;
        found = true;
        largest = std::max(largest, number);
    }
    // With largest 0, the search ends at the file itself, because no copy has a positive number.
    QString latest = fs.BuildPath(folder, base);
    if (largest > 0) latest += QStringLiteral(" (") + QString::number(largest) + u')';
    if (found) {
        // The result names the file that exists: its extension may differ in case, and a copy may be
        // written without the blank before its number.
        const QString existing = fs.FindFileWithExtension(latest, extension);
        latest = !existing.isEmpty() ? existing : largestFile;
    } else if (!extension.isEmpty()) {
        // With nothing found, the path is rebuilt from its own base name and extension, so the
        // caller gets back a file that does not exist yet.
        latest += u'.' + extension;
    }
    path = latest;
    return found;
}

QString NextNumberedCopy(const QString& path) {
    QString latest = path;
    // When neither the file nor any copy exists, the original path is free to use as it is.
    if (!LatestNumberedCopy(latest)) return path;
    platform::FileSystem fs;
    const QString extension = fs.GetExtensionName(path);
    const QString stem = fs.BuildPath(fs.GetParentFolderName(path), fs.GetBaseName(path));
    // The numbers after the largest, as far as a copy number goes; a copy numbered at the very end of that
    // range leaves no next one, and the newest copy is written over.
    const qint64 largest = std::max(CopyNumber(latest), 0);
    // Tries at most 1000 numbers after the largest. With largest 2, for example, "Имя (3)" is the
    // first candidate.
    for (qint64 number = largest + 1; number <= std::min<qint64>(largest + 1000, 2147483647); ++number) {
        const QString next = stem + QStringLiteral(" (") + QString::number(number) + u')';
        // A file of that name with its extension in another case would be taken for the copy.
        if (extension.isEmpty() ? !fs.FileExists(next) : fs.FindFileWithExtension(next, extension).isEmpty())
            return extension.isEmpty() ? next : next + u'.' + extension;
    }
    return latest;
}

std::int32_t RegReadDword(std::uint32_t root, const QString& keyPath, const QString& valueName) {
    // Only passes the numeric root on as a RegistryRoot.
    return platform::RegReadDword(static_cast<platform::RegistryRoot>(root), keyPath, valueName);
}

QString RefusedPathCharacter(const QString& path) {
    QString offending;
    // Brackets are allowed here, because the flag is false.
    CheckPathChars(path, offending, false);
    return offending;
}

// Characters are tested in the order of the forbidden list, not the order of the path, so for
// "a:b*c" the offending character ends up as "*" and the result is "abc".
QString CheckPathChars(const QString& path, QString& offending, bool brackets) {
    offending.clear();
    QString forbidden = QStringLiteral(":<>|?*/\\\"");
    if (brackets) forbidden += QStringLiteral("[]");
    const qsizetype n = path.size();
    // Positions to remove are only marked during the scan and cut in a single pass at the end, so
    // the indexes stay valid while every character is being tested.
    std::vector<bool> drop(static_cast<size_t>(n), false);
    for (QChar c : forbidden) {
        for (qsizetype i = 0; i < n; ++i) {
            if (path.at(i) != c) continue;
            bool allowed = false;
            if (c == u'/')
                allowed = i < n - 1 || n == 1;
            else if (c == u'"')
                allowed = i > 0 && i < n - 1;
            if (allowed) continue;
            drop[static_cast<size_t>(i)] = true;
            offending = c;
        }
    }
    QString result;
    result.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        if (!drop[static_cast<size_t>(i)]) result.append(path.at(i));
    return result;
}

QString UserManualPath() {
    return platform::AppFolder() + QStringLiteral("/Руководство пользователя.doc");
}

void OpenUserManual() {
    const QString product = ShortProductName();
    const QString howTo = QStringLiteral("Для открытия Руководства пользователя выполните: Пуск - Программы - ") +
                          product +
                          QStringLiteral(" - Руководство пользователя, либо найдите файл руководства самостоятельно с "
                                         "помощью Проводника.");
    const QString path = UserManualPath();
    platform::FileSystem fs;
    // The file's existence is checked first, so a missing manual gets a message naming the program
    // folder instead of a failed open.
    if (!fs.FileExists(path)) {
        platform::MsgBox(
            QStringLiteral("Руководство пользователя не найдено. Оно должно находиться в папке программы: ") +
                platform::AppFolder() + QStringLiteral(" в файле: \"Руководство пользователя.doc\". ") + howTo,
            platform::vbExclamation);
        return;
    }
    // Opened through the desktop's association of the file, never through a command line.
    if (!platform::ShellOpenFile(path))
        platform::MsgBox(QStringLiteral("Не удается открыть Руководство пользователя. ") + howTo, platform::vbOKOnly);
}

bool TextEditorOpenerInstalled() {
    return static_cast<bool>(Opener());
}

void SetTextEditorOpener(TextEditorOpener opener) {
    Opener() = std::move(opener);
}

void ShowTextEditor(const QString& text, const QString& folder, const QString& fileName, bool protocol, bool utf8,
                    int showMode, bool action) {
    TextEditorRequest request;
    request.txt = text;
    request.sd = folder;
    request.sfl = fileName;
    request.sLog = protocol;
    request.sAct = action;
    request.sEncode = utf8;
    request.showMode = showMode;
    // With no opener installed, the request is dropped without any message.
    if (Opener()) Opener()(request);
}

} // namespace startup
