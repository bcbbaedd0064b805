// The attached-file and picture choosers of the second editor, the folder comparison and the hidden
// folder lists.
#include "subdoc/subdoc_commands.h"

#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "settings/template_chooser.h"
#include "startup/paths.h"
#include "startup/program_names.h"
#include "startup/text_routines.h"

#include <QDir>
#include <QFileInfo>

namespace subdoc {

namespace {

// All file operations of the choosers go through the shared file system from startup.
platform::FileSystem& Fs() {
    return startup::TheFileSystem();
}

void Warn(const QString& text) {
    platform::MsgBox(text, platform::vbExclamation);
}

} // namespace

// For "Обзор", any mode other than "6", "12" or "5", the empty mode included, gives Template.
// Because the match is exact, " 6" also gives Template.
BrowseAction BrowseActionFor(const QString& kind, const QString& mode) {
    if (kind == QStringLiteral("Обзор")) {
        if (mode == QStringLiteral("6")) return BrowseAction::Image;
        if (mode == QStringLiteral("12")) return BrowseAction::AttachedFile;
        if (mode == QStringLiteral("5")) return BrowseAction::Folder;
        return BrowseAction::Template;
    }
    if (kind == QStringLiteral("Исправить")) return BrowseAction::Composite;
    if (kind == QStringLiteral("Шрифт")) return BrowseAction::Font;
    if (kind == QStringLiteral("Цвет")) return BrowseAction::Colour;
    return BrowseAction::None;
}

// Example: section "ab" and key "крAB1": upper case gives "КРAB1", which starts with "КРAB", so
// the button is locked when sectionLock is set.
bool TemplateLocked(bool sectionLock, const QString& fieldKey, const QString& sectionKey) {
    return sectionLock && fieldKey.toUpper().startsWith((QStringLiteral("КР") + sectionKey).toUpper());
}

// A digit value below 1, or of 1e6 and above, gives 1. Example: 3 gives 3 and 0 gives 1.
int TabInstance(const QString& caption) {
    const double digits = startup::DigitsValue(caption);
    return digits >= 1 && digits < 1e6 ? static_cast<int>(digits) : 1;
}

bool SameFolder(const QString& folder, const QString& other) {
    return settings::SameFolderOnDisk(folder, other);
}

QString PicturesFolderM() {
    return Fs().BuildPath(platform::AppFolder(), QStringLiteral("Растры"));
}

// The first candidate has no number. If "a.png" and "a (1).png" exist, the result is "a (2).png".
// The loop ends only when `exists` returns false.
QString FreePictureName(const QString& folder, const QString& baseName, const QString& extension,
                        const std::function<bool(const QString&)>& exists) {
    for (long long i = 0;; ++i) {
        const QString name =
            baseName + (i == 0 ? QString() : QStringLiteral(" (%1)").arg(i)) + QLatin1Char('.') + extension;
        const QString candidate = Fs().BuildPath(folder, name);
        if (!exists(candidate)) return candidate;
    }
}

// The start folder is the current value's parent, then the remembered folder, then the setting as
// a path, then the setting under the program folder, and lastly "Экспорт" there.
std::optional<QString> ChooseAttachedFileValue(settings::ChooserWindow& window, const QString& current,
                                               const QString& xmlFolderSetting) {
    const QString app = platform::AppFolder();
    const QString cur = current.trimmed();
    QString start = cur.isEmpty() ? QString() : Fs().GetParentFolderName(cur).trimmed();
    QString& remembered = editor::User().sOpenXMLPath;
    if (start.isEmpty()) {
        const QString setting = xmlFolderSetting.trimmed();
        if (Fs().FolderExists(remembered))
            start = remembered;
        else if (!setting.isEmpty() && Fs().FolderExists(setting))
            start = setting;
        else if (!setting.isEmpty() && Fs().FolderExists(Fs().BuildPath(app, setting)))
            start = Fs().BuildPath(app, setting);
        else
            start = Fs().BuildPath(app, QStringLiteral("Экспорт"));
    }
    // The start folder is remembered before the dialog opens, so a cancelled dialog still moves
    // the remembered folder.
    remembered = start;
    window.ShowStatus(QStringLiteral("Выберите приложенный файл..."));

    platform::FileDialogRequest request;
    request.title = QStringLiteral("Выберите файл");
    request.filter = QStringLiteral("Все файлы (*.*)|*.*|XML-файл|*.xml|Все изображения|*.jpg;*.jpeg;*.png;*.bmp;*.gif;"
                                    "*.tif;*.tiff;*.cgm;*.pict;*.wmf;*.pdf;");
    request.filterIndex = 3;
    request.initialFolder = start;
    // The dialog opens with the current value's file name filled in.
    request.fileName = Fs().GetFileName(cur);
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    const QString notChosen = QStringLiteral("Файл не выбран.");
    if (chosen.cancelled) {
        window.ShowStatus(notChosen);
        return std::nullopt;
    }
    const QString file = chosen.file().trimmed();
    // The folder is remembered for any non-empty choice, even one refused below.
    if (!file.isEmpty()) remembered = Fs().GetParentFolderName(file);
    if (file.isEmpty()) {
        window.ShowStatus(notChosen);
        Warn(notChosen);
        return std::nullopt;
    }
    // A non-empty result names the refused character and ends the choice.
    if (const QString bad = startup::RefusedPathCharacter(file); !bad.isEmpty()) {
        Warn(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
        window.ShowStatus(notChosen);
        return std::nullopt;
    }
    if (!Fs().FileExists(file)) {
        window.ShowStatus(notChosen);
        Warn(QStringLiteral("Файл не существует."));
        return std::nullopt;
    }
    window.ShowStatus(QStringLiteral("Файл успешно выбран."));
    return file;
}

// A field that already has a value asks first, and any answer but Yes keeps the value. The start
// folder is then the current value's parent or the picture folder.
std::optional<QString> InsertImageValue(settings::ChooserWindow& window, const QString& current) {
    const QString pictures = PicturesFolderM();
    const QString cur = current.trimmed();
    QString start;
    if (!cur.isEmpty()) {
        if (platform::MsgBox(
                QStringLiteral("Файл уже приложен. Удалить ранее выбранное изображение и выбрать другой файл?"),
                platform::vbYesNo | platform::vbExclamation) != platform::vbYes)
            return std::nullopt;
        start = Fs().GetParentFolderName(cur).trimmed();
        if (start.isEmpty()) start = pictures;
    }
    QString& remembered = editor::User().sOpenRisPath;
    // With no current value, the start is the remembered folder, or the picture folder when none
    // is remembered.
    if (start.isEmpty()) start = remembered.isEmpty() ? pictures : remembered;
    window.ShowStatus(QStringLiteral("Выберите файл изображения..."));
    // A remembered folder that no longer exists is replaced after the start has been chosen, so it
    // only affects later calls.
    if (!Fs().FolderExists(remembered)) remembered = Fs().FolderExists(pictures) ? pictures : platform::AppFolder();

    platform::FileDialogRequest request;
    request.title = QStringLiteral("Вставить изображение");
    request.filter =
        QStringLiteral("Все файлы (*.*)|*.*|Все изображения|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*.cgm;*.pict;"
                       "*.wmf;*.pdf;|") +
        QStringLiteral("Формат JPEG|*.jpg;*.jpeg|Формат PNG|*.png|Точечный рисунок Windows (BMP)|*.bmp|Формат "
                       "GIF|*.gif|") +
        QStringLiteral("Формат TIFF|*.tif;*.tiff|Формат CGM|*.cgm|Macintosh PICT|*.pict|Метафайл Windows|*.wmf");
    request.filterIndex = 2;
    request.initialFolder = start;
    request.fileName = Fs().GetFileName(cur);
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    const QString notInserted = QStringLiteral("Изображение не вставлено.");
    if (chosen.cancelled) {
        window.ShowStatus(notInserted);
        return std::nullopt;
    }
    QString file = chosen.file().trimmed();
    if (!file.isEmpty()) remembered = Fs().GetParentFolderName(file);
    if (file.isEmpty()) {
        window.ShowStatus(notInserted);
        Warn(QStringLiteral("Изображение не было вставлено."));
        return std::nullopt;
    }
    if (const QString bad = startup::RefusedPathCharacter(file); !bad.isEmpty()) {
        Warn(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
        window.ShowStatus(notInserted);
        return std::nullopt;
    }
    if (!Fs().FileExists(file)) {
        window.ShowStatus(notInserted);
        Warn(QStringLiteral("Файл не существует."));
        return std::nullopt;
    }
    // The copy is offered only for a file outside the picture folder. It goes to the picture
    // folder, or to the program folder when that one is missing, under a free name.
    if (!SameFolder(Fs().GetParentFolderName(file), pictures) &&
        platform::MsgBox(QStringLiteral("Копировать файл изображения в папку: \"") + pictures + QStringLiteral("\" ?"),
                         platform::vbYesNo | platform::vbQuestion) == platform::vbYes) {
        const QString target = Fs().FolderExists(pictures) ? pictures : platform::AppFolder();
        const QString copy = FreePictureName(target, Fs().GetBaseName(file), Fs().GetExtensionName(file),
                                             [](const QString& path) { return QFileInfo::exists(path); });
        // When the copy fails, the original path is kept and only a warning is shown.
        if (Fs().CopyFile(file, copy, true))
            file = copy;
        else
            Warn(QStringLiteral("Произошла ошибка при копировании файла изображения, файл будет взят из указанной Вами "
                                "папки. Возможно нет права на запись в папку: ") +
                 pictures);
    }
    // A file in the picture folder, a fresh copy included, is written by its bare name. A copy
    // placed in the program folder keeps its full path.
    if (SameFolder(Fs().GetParentFolderName(file), pictures)) file = Fs().GetFileName(file);
    window.ShowStatus(QStringLiteral("Файл изображения успешно выбран."));
    return file;
}

// Examples: "/a/b" gives "b", "/a/" gives "", and "b" gives "b".
std::optional<QString> LastPathPart(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return path.section(QLatin1Char('/'), -1);
}

bool HiddenFolderLists::ChangeDrive(const QString& drive) {
    const QFileInfo root(drive);
    // A drive that is empty, not a directory or not readable leaves the folder and file paths
    // unchanged. Only the drive goes back to the remembered one, when there is one.
    if (drive.isEmpty() || !root.isDir() || !root.isReadable() || !QDir(drive).isReadable()) {
        if (!rememberedDrive_.isEmpty()) drive_ = rememberedDrive_;
        return false;
    }
    // The folder in use is saved for the drive being left, so a later return to that drive reopens
    // it.
    folderOfDrive_[drive_] = dirPath_;
    drive_ = drive;
    rememberedDrive_ = drive;
    const auto known = folderOfDrive_.find(drive);
    // A saved folder is used only if it is still a directory. Otherwise the list opens the drive
    // root.
    ChangeDir(known != folderOfDrive_.end() && QFileInfo(known->second).isDir() ? known->second : drive);
    return true;
}

// A path that is not a directory is ignored. cleanPath normalises it, so "/a/./b/" becomes "/a/b",
// and the file list moves with it.
void HiddenFolderLists::ChangeDir(const QString& path) {
    if (!QFileInfo(path).isDir()) return;
    dirPath_ = QDir::cleanPath(path);
    filePath_ = dirPath_;
}

void HiddenFolderLists::MoveUp() {
    QDir dir(dirPath_);
    // At the root, or when cdUp fails, nothing changes.
    if (dir.isRoot() || !dir.cdUp()) return;
    ChangeDir(dir.absolutePath());
}

} // namespace subdoc
