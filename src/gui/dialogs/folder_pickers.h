// The two choosers of a place on disk: the folder browser that the "Обзор..." buttons and the list
// cells use, and the drive picker "Выбор диска".
//
// The folder browser asks through the Prompter (a folder dialog titled "Выберите папку:", opened in
// the start folder when one is given). It reports a cancel through FolderDialogCancelled (in Picks()) and an
// empty result; the caller clears the flag before and tests it after the call.
//
// On Linux a drive is a mounted volume, named by the folder it is mounted on ("/", "/media/usb").
// The drive picker lists them; its caller sets ChosenDrive (or leaves it empty), shows the window
// modally and, when DialogResult is true, reads ChosenDrive. Cancel empties ChosenDrive; closing the
// window with its close box leaves it as it was.
#pragma once

#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/fields/frame.h"
#include "controls/form.h"
#include "dialogs/small_dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace dialogs {

// Shows the folder browser over the start folder (none when empty). Returns the chosen folder with
// no trailing blanks, NUL characters or "/" (the root stays "/"), or "" after Cancel, which also sets
// FolderDialogCancelled; a choice clears it.
QString BrowseForFolder(const QString& startFolder);

// The mounted volumes that can be read, by their mount folders, sorted; tests may replace the list.
using DriveLister = std::function<QStringList()>;
QStringList MountedDrives();
void SetDriveLister(DriveLister lister); // null: back to the mounted volumes
// True when the drive is one of the mounted volumes (a trailing "/" is ignored).
bool DriveExists(const QString& drive);

// The drive picker "Выбор диска".
class frmDrive : public platform::Form {
public:
    frmDrive();

    platform::Frame Frame1;
    platform::ComboBox Drive1; // the drive list
    platform::CommandButton OKButton;
    platform::CommandButton CancelButton;

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();
};

// Shows the drive picker modally; true when a drive was chosen (ChosenDrive holds it).
bool ShowDrivePicker();

} // namespace dialogs
