/*
 * Keeps a hidden drive list, folder list and file list in step: each change is checked against the
 * disk and stored as a cleaned path using "/", and the process's current directory is never
 * changed. Around them sit small helpers: a file-name cleaner that reports the first forbidden
 * character it meets, a hint lookup over two parallel lists held in a function-local table, and
 * the command that asks how to open the XML viewer. That command goes through a launcher installed
 * at run time with SetXmlViewerLauncher.
 */
#include "settings/path_routines.h"

#include "dialogs/folder_pickers.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/choosers.h"
#include "startup/program_names.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace settings {

namespace {

// The function-local static is built on first use, whatever the order of static initialisation.
// SetXmlViewerLauncher and OpenXmlViewer both go through it.
XmlViewerLauncher& Launcher() {
    static XmlViewerLauncher launcher;
    return launcher;
}

// Native separators are converted first, so on Windows cleanPath also folds "\" separators:
// "C:\a\..\b\" becomes "C:/b".
QString Clean(const QString& folder) {
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

} // namespace

FolderLists::FolderLists() {
    path_ = Clean(platform::AppFolder());
    // Both drives start at the root of the volume that holds the program folder, so a first
    // refused SetDrive falls back there.
    drive_ = lastDrive_ = QStorageInfo(path_).rootPath();
}

// A refused drive puts drive_ back and leaves the open folder as it was. An accepted drive also
// opens its root as the folder.
bool FolderLists::SetDrive(const QString& drive) {
    if (!dialogs::DriveExists(drive) || !QFileInfo(drive).isDir()) {
        drive_ = lastDrive_;
        return false;
    }
    drive_ = lastDrive_ = Clean(drive);
    path_ = drive_;
    return true;
}

bool FolderLists::SetPath(const QString& folder) {
    const QString clean = Clean(folder);
    // Refuses an empty result, anything that is not an existing directory, and relative paths; on
    // refusal path_ keeps its old value.
    if (clean.isEmpty() || !QFileInfo(clean).isDir() || QDir(clean).isRelative()) return false;
    path_ = clean;
    return true;
}

// Lists only the immediate subfolders, without "." and "..", sorted by name, each joined onto
// path_.
QStringList FolderLists::Folders() const {
    QStringList result;
    const QDir dir(path_);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        result << dir.filePath(name);
    return result;
}

bool FolderLists::ClickFolder(int index) {
    // The folders are listed again here, so the index refers to what the disk holds now; a folder
    // created or removed since the caller's listing shifts the indexes.
    const QStringList folders = Folders();
    if (index < 0 || index >= folders.size()) return false;
    return SetPath(folders[index]);
}

void FolderLists::MoveUp() {
    // The isEmpty test means an empty TopFolder never stops the climb. Otherwise both sides are
    // cleaned, so "/data/" and "/data" match.
    if (path_ == Clean(TopFolder) && !TopFolder.isEmpty()) return;
    QDir dir(path_);
    // At the root there is nowhere to go, and cdUp fails when the parent cannot be entered; in
    // either case path_ stays.
    if (dir.isRoot() || !dir.cdUp()) return;
    SetPath(dir.path());
}

QStringList FolderLists::Files() const {
    // Returns bare names rather than full paths, unlike Folders.
    return QDir(path_).entryList(QDir::Files, QDir::Name);
}

QString LastPathPart(const QString& path) {
    // Section -1 takes the text after the last "/": "a/b/c.txt" gives "c.txt".
    return path.section(QLatin1Char('/'), -1);
}

// Scans the forbidden list in the list's own order, not the text's. For "a?b:c" the first hit is
// ":", because it comes earlier in the list: found becomes ":", the caller's text becomes "a?b"
// NUL "c", and the result is "abc".
QString editПроверкаИмениФайла(QString& text, QString& found) {
    static const QString kForbidden = QStringLiteral("\":<>|?*/\\");
    found.clear();
    for (const QChar c : kForbidden) {
        const qsizetype at = text.indexOf(c);
        if (at < 0) continue;
        found = c;
        text[at] = QChar(0);
        // Only for the double quote is every occurrence marked in the caller's text; for any other
        // character just its first occurrence is marked.
        if (c == QLatin1Char('"')) text.replace(c, QChar(0));
        break;
    }
    QString result = text;
    // The semicolon and NUL are removed as well, so the NUL markers set above never reach the
    // result.
    for (const QChar c : kForbidden + QStringLiteral(";") + QChar(0)) result.remove(c);
    return result;
}

HintRows& HintTable() {
    static HintRows rows;
    return rows;
}

QString найтиПодсказку(const QString& key) {
    const HintRows& table = HintTable();
    // The loop is bounded by both lists, so rows beyond the shorter list are never matched. The
    // first equal key wins.
    for (size_t i = 0; i < table.keys.size() && i < table.texts.size(); ++i) {
        if (table.keys[i] == key) return table.texts[i];
    }
    return {};
}

void SetXmlViewerLauncher(XmlViewerLauncher launcher) {
    Launcher() = std::move(launcher);
}

void OpenXmlViewer(ChooserWindow& window) {
    // Without a viewer there is nothing to ask about.
    if (!Launcher()) return;
    const QString path =
        platform::GetSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("LastFileXML"));
    const QString first = QStringLiteral("Нажмите для открытия редактора электронных документов: \r\n");
    // Yes/No/Cancel buttons, with the second button (No) as the default.
    const int style = platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2;
    ViewerStart how = ViewerStart::Empty;
    QString file;
    // When the remembered document is missing or gone, the second question is asked instead: Yes
    // chooses a file, No opens an empty editor, Cancel stops.
    if (!path.isEmpty() && startup::TheFileSystem().FileExists(path)) {
        const int answer =
            platform::MsgBox(first + QStringLiteral("\"Да\" - открыть последний сформированный электронный "
                                                    "документ, \"Нет\" - выбрать файл открываемого "
                                                    "документа, \"Отмена\" - открыть пустое окно редактора."),
                             style);
        // Cancel in this first question leaves how as Empty, so an empty editor still opens.
        if (answer == platform::vbYes) {
            how = ViewerStart::OpenFile;
            file = path;
        } else if (answer == platform::vbNo) {
            how = ViewerStart::ChooseFile;
        }
    } else {
        const int answer = platform::MsgBox(first + QStringLiteral("\"Да\" - выбрать файл открываемого документа, "
                                                                   "\"Нет\" - открыть пустое окно редактора, "
                                                                   "\"Отмена\" - не открывать."),
                                            style);
        if (answer == platform::vbCancel) return;
        how = answer == platform::vbYes ? ViewerStart::ChooseFile : ViewerStart::Empty;
    }
    // The status line is shown only when the launcher reports success.
    if (Launcher() && Launcher()(how, file)) window.ShowStatus(QStringLiteral("Редактор XML открыт."));
}

} // namespace settings
