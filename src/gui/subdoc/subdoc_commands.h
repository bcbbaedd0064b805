// The commands of the second editor that need no window of their own: the attached-file and picture
// choosers of its "Обзор" fields, the hidden drive and folder lists, and the comparison of folders.
//
// The choosers work over the shared ChooserWindow (settings/choosers.h) and give the value to write into
// the field, or none when the field keeps its value (cancel, a refused name, a file that does not exist,
// a declined question). They remember their folders in sOpenXMLPath and sOpenRisPath and change no
// current directory of the process.
//
// Folders are compared as the file system does: two paths match when they name the same folder (links
// resolved), letter case significant.
#pragma once

#include "settings/choosers.h"

#include <QPixmap>
#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace subdoc {

// What a browse button does, by the field's kind and, for "Обзор", its browse mode (compared exactly).
enum class BrowseAction { None, Image, AttachedFile, Folder, Template, Composite, Font, Colour };
BrowseAction BrowseActionFor(const QString& kind, const QString& mode);

// The element id a browse button of set k (1..10) with the index passes on.
inline int ButtonElementId(int set, int index) {
    return index + (set - 1) * 30000;
}

// True when a template field's button does nothing: its section's template lock is set and its key begins
// with "КР" and the section key (compared in upper case).
bool TemplateLocked(bool sectionLock, const QString& fieldKey, const QString& sectionKey);

// The instance number a tab caption names: its digits, 1 when it has none.
int TabInstance(const QString& caption);

// The copy-from command of the second editor copies nothing: the message it shows for the focused element
// (-1: no field), which says why.
QString CopyFromMessage(int elementId);

// The toolbar picture of a declarant kind: the theme's icon ("avatar-default" for a person,
// "x-office-address-book" for an organisation) when the desktop theme has one, else a drawn picture.
// Needs the GUI application.
QPixmap DeclarantPicture(bool person);

// True when two paths name the same folder.
bool SameFolder(const QString& folder, const QString& other);

// The picture folder "Растры" under the program folder.
QString PicturesFolderM();

// The first free name "base.ext", "base (1).ext", "base (2).ext", ... in the folder (a file without
// extension gets names ending in a point), as `exists` tells.
QString FreePictureName(const QString& folder, const QString& baseName, const QString& extension,
                        const std::function<bool(const QString&)>& exists);

// The attached-file chooser (browse mode "12"). `xmlFolderSetting` is the text of the window's field
// "МППутьXMLПапка", the start folder when neither the field nor the remembered folder gives one.
std::optional<QString> ChooseAttachedFileValue(settings::ChooserWindow& window, const QString& current,
                                               const QString& xmlFolderSetting);

// The picture chooser (browse mode "6"): a picture chosen outside the picture folder may be copied there
// under a free name; a picture of the picture folder is written by its bare name.
std::optional<QString> InsertImageValue(settings::ChooserWindow& window, const QString& current);

// The last part of a path ("/" separates): the whole path without a separator, "" when it ends with one;
// none for the empty path.
std::optional<QString> LastPathPart(const QString& path);

// The hidden drive, folder and file lists of the window. A drive is the root folder of a mounted file
// system ("/" by default). Each list keeps its own folder; the process's current directory is never
// changed.
class HiddenFolderLists {
public:
    const QString& Drive() const { return drive_; }
    const QString& DirPath() const { return dirPath_; }
    const QString& FilePath() const { return filePath_; }

    // Moves the folder list to the drive (to the folder last used there). A drive that cannot be read
    // puts the drive list back on the remembered drive and changes nothing else; false then.
    bool ChangeDrive(const QString& drive);
    // The folder list shows the folder; the file list follows it.
    void ChangeDir(const QString& path);
    // A click on an entry of the folder list opens it.
    void ClickDir(const QString& entry) { ChangeDir(entry); }
    // The parent folder of the folder list's folder; nothing at the root.
    void MoveUp();

private:
    QString drive_ = QStringLiteral("/");
    QString rememberedDrive_;
    QString dirPath_ = QStringLiteral("/");
    QString filePath_ = QStringLiteral("/");
    std::map<QString, QString> folderOfDrive_;
};

} // namespace subdoc
