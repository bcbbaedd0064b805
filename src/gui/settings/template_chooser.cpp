/*
 * Runs the open dialog for a document template and turns the choice into the text for a template
 * field. The dialog starts in the remembered template folder, which is editor-wide state changed
 * through a reference. Its filter index is read from the user settings and saved back after an
 * accepted choice. A file without a template extension needs an explicit yes, and a file inside
 * the program's templates folder, judged by the caller's FolderMatch, comes back as its bare name.
 */
#include "settings/template_chooser.h"

#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/browse_buttons.h"
#include "startup/paths.h"
#include "startup/program_names.h"

#include <QDir>
#include <QFileInfo>

namespace settings {

namespace {

// The status text shared by every path that ends without a choice.
const QString kNotChosen = QStringLiteral("Файл шаблона не был выбран.");

bool IsTemplateExtension(const QString& extension) {
    static const QStringList list{QStringLiteral("DOT"), QStringLiteral("XLT"), QStringLiteral("OTT")};
    // The comparison is done in upper case, so "Dot" and "xlt" both count.
    return list.contains(extension.toUpper());
}

// The path as the file system names it: links resolved when it exists, else cleaned and absolute.
QString FileSystemPath(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist, hence the fallback to the cleaned
    // absolute path.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

bool SameFolderOnDisk(const QString& folder, const QString& other) {
    // Empty paths never match, not even each other.
    if (folder.isEmpty() || other.isEmpty()) return false;
    return FileSystemPath(folder) == FileSystemPath(other);
}

std::optional<QString> ChooseTemplateFile(ChooserWindow& window, const QString& current,
                                          const FolderMatch& sameFolder) {
    const platform::FileSystem& fs = startup::TheFileSystem();
    const QString app = platform::AppFolder();
    const QString templates = fs.BuildPath(app, startup::Names().TemplatesFolder);
    window.ShowStatus(QStringLiteral("Выберите файл шаблона..."));
    const QString stored = platform::GetSetting(platform::ProgramName(), QStringLiteral("User"),
                                                QStringLiteral("iTmpExt"), QStringLiteral("1"));
    // A reference: each assignment to folder below changes the remembered editor-wide template
    // folder.
    QString& folder = editor::User().sTmpPath;
    // If the remembered folder is gone, the dialog falls back to the templates folder, or to the
    // program folder when that is gone too.
    if (!fs.FolderExists(folder)) folder = fs.FolderExists(templates) ? templates : app;

    platform::FileDialogRequest request;
    request.title = QStringLiteral("Открыть");
    request.filter = QStringLiteral("Шаблоны документов MS Word (*.dot)|*.dot|Шаблоны таблиц MS Excel (*.xlt)|*.xlt|"
                                    "Шаблоны документов Writer (*.ott)|*.ott|Все файлы (*.*)|*.*|");
    request.initialFolder = folder;
    request.fileName = current;
    // The saved index, or "1" when none is saved, is passed to TemplateFilterIndex along with the
    // current name.
    request.filterIndex = TemplateFilterIndex(current, &stored);
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    if (chosen.cancelled) {
        window.ShowStatus(kNotChosen);
        return std::nullopt;
    }
    const QString name = chosen.file().trimmed();
    const QString parent = fs.GetParentFolderName(name);
    // The folder is remembered even when the choice is refused below, so the next dialog opens
    // where the user last looked.
    if (!parent.isEmpty()) folder = parent;
    if (name.isEmpty()) {
        window.ShowStatus(kNotChosen);
        platform::MsgBox(QStringLiteral("Файл не был выбран."), platform::vbExclamation);
        return std::nullopt;
    }
    if (!IsTemplateExtension(fs.GetExtensionName(name))) {
        const int answer = platform::MsgBox(
            QStringLiteral(
                "Файл шаблона MS Word должен иметь расширение \"dot\", файл шаблона MS Excel должен иметь "
                "расширение \"xlt\", а файл шаблона Writer (OpenOffice.org) должен иметь расширение \"ott\". "
                "Вы уверены, что хотите выбрать этот файл?"),
            platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2);
        if (answer != platform::vbYes) {
            window.ShowStatus(kNotChosen);
            return std::nullopt;
        }
    }
    // A template of the program's templates folder is kept by its bare name, any other by its path.
    const bool inTemplates = !parent.isEmpty() && sameFolder(parent, templates);
    // The filter index is saved only for a choice that is accepted.
    platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("iTmpExt"),
                          QString::number(chosen.filterIndex));
    window.ShowStatus(QStringLiteral("Выбран файл шаблона: ") + fs.GetFileName(name));
    // A template in the templates folder returns as "x.dot"; any other returns its full path.
    return inTemplates ? fs.GetFileName(name) : name;
}

} // namespace settings
