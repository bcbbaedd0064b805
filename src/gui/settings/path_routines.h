// Small routines of files and folders: the hidden drive, folder and file lists that follow each
// other, the last part of a path, the cleaner of typed file names, the lookup of a hint by key, and
// the command that opens the XML viewer on the last electronic document.
//
// Paths use "/". The folder lists keep their own folder: they change no current directory of the
// process, and every path they give is absolute.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace settings {

class ChooserWindow;

// A drive list, a folder list and a file list that follow each other (never shown).
class FolderLists {
public:
    FolderLists();
    // The folder at which MoveUp stops; empty: it always moves up.
    QString TopFolder;

    // The drive list: the drive shown; a change to a drive that is not mounted is refused and the list
    // goes back to the last drive it was changed to.
    QString Drive() const { return drive_; }
    bool SetDrive(const QString& drive);
    // The folder list: the folder open in it and its subfolders (full paths, sorted by name).
    QString Path() const { return path_; }
    bool SetPath(const QString& folder);
    QStringList Folders() const;
    // A click on a subfolder opens it.
    bool ClickFolder(int index);
    // Opens the parent folder unless the open folder is TopFolder or the root.
    void MoveUp();
    // The file list: the files of the open folder (names, sorted).
    QStringList Files() const;

private:
    QString drive_, lastDrive_, path_;
};

// The last piece of a path split at "/": the whole text without "/", "" when it ends with "/".
QString LastPathPart(const QString& path);

// Cleans a typed file name. `found` receives the first character of the list "\"", ":", "<", ">", "|",
// "?", "*", "/", "\" (in that order) that the text holds, "" when none; that occurrence (for the double
// quote every one) becomes NUL in the caller's text. The result is the text without any of these
// characters, NUL or ";".
QString editПроверкаИмениФайла(QString& text, QString& found);

// Hints by key: parallel lists of keys and texts, empty unless someone fills them.
struct HintRows {
    std::vector<QString> keys, texts;
};
HintRows& HintTable();
// The text of the first row whose key equals the key exactly; "" when there is none.
QString найтиПодсказку(const QString& key);

// How the XML viewer is opened: on a file, with a file to choose, or empty. Installed by the viewer;
// false (nothing opened) when none is installed.
enum class ViewerStart { OpenFile, ChooseFile, Empty };
using XmlViewerLauncher = std::function<bool(ViewerStart how, const QString& path)>;
void SetXmlViewerLauncher(XmlViewerLauncher launcher);

// Asks how to open the XML viewer ("User"/"LastFileXML" names the last electronic document) and opens
// it; the status bar then shows "Редактор XML открыт.". Asks nothing while no viewer is installed.
void OpenXmlViewer(ChooserWindow& window);

} // namespace settings
