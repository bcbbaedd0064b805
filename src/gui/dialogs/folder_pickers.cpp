/*
 * Implements the folder browser and the drive picker over mounted volumes. BrowseForFolder asks
 * the platform prompter and normalises its answer, reporting a cancel through
 * Picks().FolderDialogCancelled. MountedDrives yields the drives, from a replaceable lister when
 * one is set. DriveExists, frmDrive and ShowDrivePicker all go through MountedDrives, so a test
 * lister changes all of them. The picker passes its answer out through Picks().ChosenDrive and
 * editor::Dialogs().DialogResult.
 */
#include "dialogs/folder_pickers.h"

#include "editor/editor_state.h"
#include "platform/prompter.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>

namespace dialogs {

namespace {

// Empty by default, so MountedDrives scans the real volumes until SetDriveLister installs a
// lister.
DriveLister& Lister() {
    static DriveLister lister;
    return lister;
}

// Drops every trailing "/" but keeps a lone one: "/media/usb//" becomes "/media/usb" and "/" stays
// "/".
QString WithoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

} // namespace

QString BrowseForFolder(const QString& startFolder) {
    const std::optional<QString> chosen = platform::BrowseForFolder(QStringLiteral("Выберите папку:"), startFolder);
    // Cleared before the answer is examined, so a cancel left over from an earlier call never
    // survives a choice.
    Picks().FolderDialogCancelled = false;
    if (!chosen) {
        Picks().FolderDialogCancelled = true;
        return {};
    }
    QString path = *chosen;
    // Text from the first NUL character on is dropped, then trailing blanks, then trailing
    // slashes; for example "/home/a/ " becomes "/home/a/" and then "/home/a".
    const qsizetype nul = path.indexOf(QChar(0));
    if (nul >= 0) path.truncate(nul);
    while (path.endsWith(QLatin1Char(' '))) path.chop(1);
    return WithoutTrailingSlash(path);
}

QStringList MountedDrives() {
    // A set lister replaces the volume scan entirely; its list is returned as given, with no
    // sorting or duplicate removal.
    if (Lister()) return Lister()();
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Only valid and ready volumes count, so a drive with no medium is not offered; removing
        // duplicates and sorting give a fixed order.
        if (volume.isValid() && volume.isReady()) drives << WithoutTrailingSlash(volume.rootPath());
    }
    drives.removeDuplicates();
    std::sort(drives.begin(), drives.end());
    return drives;
}

void SetDriveLister(DriveLister lister) {
    Lister() = std::move(lister);
}

bool DriveExists(const QString& drive) {
    if (drive.trimmed().isEmpty()) return false;
    // Blank input is rejected before the list is read; otherwise the drive is compared after
    // trimming and dropping trailing "/", so " /media/usb/ " matches "/media/usb".
    return MountedDrives().contains(WithoutTrailingSlash(drive.trimmed()));
}

// Sets the places and sizes of the controls and wires the two buttons. Form_Load runs at the end
// of construction, so the list is filled before the window is shown.
frmDrive::frmDrive()
    : platform::Form(QStringLiteral("frmDrive")), Frame1(QStringLiteral("Frame1")), Drive1(QStringLiteral("Drive1")),
      OKButton(QStringLiteral("OKButton")), CancelButton(QStringLiteral("CancelButton")) {
    SetCaption(QStringLiteral("Выбор диска"));
    SetBorderStyle(platform::vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(platform::vbStartUpScreen);
    SetWidth(4200);
    SetHeight(1800);
    Frame1.SetCaption(QStringLiteral("Выберите диск:"));
    Frame1.Move(120, 60, 3960, 780);
    Frame1.SetContainer(this);
    Drive1.SetStyle(2);
    Drive1.Move(120, 300, 3720, 315);
    Drive1.SetContainer(&Frame1);
    OKButton.SetCaption(QStringLiteral("OK"));
    OKButton.SetDefault(true);
    OKButton.Move(1440, 1020, 1215, 375);
    OKButton.SetContainer(this);
    CancelButton.SetCaption(QStringLiteral("Отмена"));
    CancelButton.SetCancel(true);
    CancelButton.Move(2820, 1020, 1215, 375);
    CancelButton.SetContainer(this);
    OKButton.Click = [this] { OKButton_Click(); };
    CancelButton.Click = [this] { CancelButton_Click(); };
    Form_Load();
}

void frmDrive::Form_Load() {
    // A list that already has entries is left as it is, so a second Form_Load does not add the
    // drives twice.
    if (Drive1.ListCount() > 0) return;
    const QStringList drives = MountedDrives();
    for (const QString& drive : drives) Drive1.AddItem(drive);
    // The list starts on the drive of the current folder, or on the drive asked for when it is known.
    int current = drives.indexOf(WithoutTrailingSlash(QStorageInfo(QDir::currentPath()).rootPath()));
    const QString& wanted = Picks().ChosenDrive;
    if (!wanted.isEmpty() && DriveExists(wanted)) current = drives.indexOf(WithoutTrailingSlash(wanted.trimmed()));
    // indexOf gives -1 when the current folder's volume is not listed; the first drive is used
    // then, and with no drives the index stays -1.
    if (current < 0 && !drives.isEmpty()) current = 0;
    Drive1.SetListIndex(current);
    // DialogResult starts false, so leaving the window any way other than OK reads as no choice.
    editor::Dialogs().DialogResult = false;
}

void frmDrive::OKButton_Click() {
    const QString drive = Drive1.Text();
    // The drive is checked again on OK, since a volume can be unmounted while the window is open;
    // on failure the window stays open for another pick.
    if (!DriveExists(drive)) {
        platform::MsgBox(
            QStringLiteral("Выбранный диск не существует, либо не готов носитель. Выберите другой диск или "
                           "нажмите Отмена."),
            platform::vbExclamation);
        return;
    }
    Picks().ChosenDrive = drive;
    editor::Dialogs().DialogResult = true;
    Unload();
}

void frmDrive::CancelButton_Click() {
    editor::Dialogs().DialogResult = false;
    Picks().ChosenDrive.clear();
    Unload();
}

bool ShowDrivePicker() {
    frmDrive dialog;
    dialog.Show(true);
    // The window is unloaded here only if it is still loaded after the modal show returns.
    if (dialog.IsLoaded()) dialog.Unload();
    return editor::Dialogs().DialogResult;
}

} // namespace dialogs
