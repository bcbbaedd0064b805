/*
 * Shared file and folder choosers that work through ChooserWindow, which supplies the status line,
 * field texts and field keys. Each chooser shows a dialog and checks the choice, then returns
 * either the new value or current unchanged; the caller does the write. They share the user's
 * remembered file folder sOpenRisPath and the static ChooserState, whose SeveralFilesChosen tells
 * the caller whether more than one file came back. Results holding several files are strings that
 * the caller splits again with RowFileParts or ImageChoicePaths.
 */
#include "settings/choosers.h"

#include "dialogs/folder_pickers.h"
#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "startup/paths.h"
#include "startup/program_names.h"

namespace settings {

namespace {

platform::FileSystem& Fs() {
    return startup::TheFileSystem();
}

QString UnderApp(const QString& name) {
    return Fs().BuildPath(platform::AppFolder(), name);
}

QString PicturesFolder() {
    return UnderApp(QStringLiteral("Растры"));
}

const QString kRowQuestion = QStringLiteral("В эту строку уже был добавлен файл. Перезаписать?");

// Brings the remembered file folder back to a folder that exists: the fallback, else the program folder.
void RepairFileFolder(const QString& fallback) {
    // A reference into the user settings, so the repair changes the stored folder itself.
    QString& folder = editor::User().sOpenRisPath;
    if (Fs().FolderExists(folder)) return;
    folder = Fs().FolderExists(fallback) ? fallback : platform::AppFolder();
}

void Warn(const QString& text) {
    platform::MsgBox(text, platform::vbExclamation);
}

// Refuses a chosen name holding a character no file name may hold: says so, shows "Файл не выбран."
// and gives true.
bool RefusedChoice(ChooserWindow& window, const QString& path) {
    const QString bad = startup::RefusedPathCharacter(path);
    if (bad.isEmpty()) return false;
    Warn(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
    window.ShowStatus(QStringLiteral("Файл не выбран."));
    return true;
}

} // namespace

ChooserState& Choosers() {
    static ChooserState state;
    return state;
}

// A lone "-" counts as empty, so no overwrite question is asked over it.
bool IsFilled(const QString& value) {
    return !value.isEmpty() && value != QStringLiteral("-");
}

QString CellFilesQuestion() {
    return QStringLiteral("В эту ячейку уже был(и) добавлен(ы) файл(ы). Выберите действие: \"Да\" - добавить, "
                          "\"Нет\" - заменить, \"Отмена\" - не вписывать.\r\n\r\nИмена файлов будут разделены "
                          "вертикальной чертой \"|\".\r\nУдалить имя файла при необходимости Вы сможете вручную.");
}

QString ChooseFiles(ChooserWindow& window, const QString& current, bool cellMode, bool documentMode) {
    QString& remembered = editor::User().sOpenRisPath;
    window.ShowStatus(documentMode ? QStringLiteral("Выберите файл...")
                                   : QStringLiteral("Выберите файл изображения..."));
    // The initial folder is taken before the repair below. A remembered folder is kept as it is,
    // and an empty one means the pictures folder.
    QString initial = remembered.isEmpty() ? PicturesFolder() : remembered;
    RepairFileFolder(documentMode ? UnderApp(startup::Names().DocumentsFolder) : PicturesFolder());
    // A remembered folder that no longer exists would open the dialog nowhere: it starts in the repaired one.
    if (!Fs().FolderExists(initial)) initial = remembered;

    platform::FileDialogRequest request;
    request.title = documentMode ? QStringLiteral("Выбрать файл") : QStringLiteral("Выбрать файл изображения");
    request.filter =
        documentMode ? QStringLiteral("Формат TIFF|*.tiff;*.tif|Документ Word|*.doc;*.docx|Документ Writer|*.odt|"
                                      "Графические файлы|*.jpg;*.jpeg;*.dwg;*.pdf;|Все файлы (*.*)|*.*")
                     : QStringLiteral("Графические файлы|*.tif;*.tiff;*.jpg;*.jpeg;*.dwg;*.pdf;|Все файлы (*.*)|*.*");
    // Document mode opens on the fourth filter pair, the graphics files; image mode opens on the
    // first, also graphics files.
    request.filterIndex = documentMode ? 4 : 1;
    request.multiSelect = true;
    request.initialFolder = initial;
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    // A cancel or an empty selection clears SeveralFilesChosen and gives back current.
    if (chosen.cancelled || chosen.files.isEmpty()) {
        Choosers().SeveralFilesChosen = false;
        window.ShowStatus(QStringLiteral("Файл не выбран."));
        return current;
    }
    Choosers().SeveralFilesChosen = chosen.files.size() > 1;

    if (chosen.files.size() == 1) {
        const QString path = chosen.file().trimmed();
        // The folder is remembered before the checks, so even a refused or missing file moves it.
        if (!path.isEmpty()) remembered = Fs().GetParentFolderName(path);
        if (path.isEmpty()) {
            const QString text =
                documentMode ? QStringLiteral("Файл не выбран.") : QStringLiteral("Файл изображения не выбран.");
            window.ShowStatus(text);
            Warn(text);
            return current;
        }
        if (RefusedChoice(window, path)) return current;
        if (!Fs().FileExists(path)) {
            window.ShowStatus(QStringLiteral("Файл не выбран."));
            Warn(QStringLiteral("Файл не найден."));
            return current;
        }
        QString result = path;
        // Cell mode asks Yes/No/Cancel: Yes appends the path after current with
        // kCellFileSeparator, No replaces current, and Cancel keeps it. Row mode keeps current
        // unless the answer is Yes.
        if (IsFilled(current)) {
            if (cellMode) {
                const int answer =
                    platform::MsgBox(CellFilesQuestion(), platform::vbQuestion | platform::vbYesNoCancel);
                if (answer == platform::vbCancel) return current;
                if (answer == platform::vbYes) result = current + kCellFileSeparator + path;
            } else if (platform::MsgBox(kRowQuestion, platform::vbQuestion | platform::vbYesNo) != platform::vbYes) {
                return current;
            }
        }
        window.ShowStatus(QStringLiteral("Файл успешно выбран."));
        return result;
    }

    // Several files: one question before any file is looked at.
    QString list;
    // In cell mode, Yes starts the list with current and No starts it empty. In row mode,
    // declining the overwrite keeps current as the first separated part.
    if (IsFilled(current)) {
        if (cellMode) {
            const int answer = platform::MsgBox(CellFilesQuestion(), platform::vbQuestion | platform::vbYesNoCancel);
            if (answer == platform::vbCancel) return current;
            if (answer == platform::vbYes) list = current;
        } else if (platform::MsgBox(kRowQuestion, platform::vbQuestion | platform::vbYesNo) != platform::vbYes) {
            list = kRowFileSeparator + current;
        }
    }
    // Each accepted path is appended with its separator in front, so a row-mode list starts with
    // kRowFileSeparator. Example: current "a", answer No, files x and y give separator, a,
    // separator, x, separator, y. RowFileParts turns that back into a, x, y.
    for (const QString& file : chosen.files) {
        const QString path = file.trimmed();
        const QString name = Fs().GetFileName(path);
        // The folder is remembered for each file, refused ones too, so the last file's folder is
        // the one that stays.
        remembered = Fs().GetParentFolderName(path);
        const QString bad = startup::RefusedPathCharacter(path);
        // A refused or missing file is warned about and skipped while the others are still taken.
        // If every file fails, the result holds only what the answer kept of current.
        if (!bad.isEmpty()) {
            Warn(QStringLiteral("Обнаружен в имени файла ") + name + QStringLiteral(" недопустимый символ  ") + bad);
            continue;
        }
        if (!Fs().FileExists(path)) {
            Warn(QStringLiteral("Файл ") + name + QStringLiteral(" не найден."));
            continue;
        }
        list += (cellMode ? kCellFileSeparator : kRowFileSeparator) + path;
    }
    window.ShowStatus(QStringLiteral("Файлы успешно выбраны."));
    return list;
}

QString ChooseImageFile(ChooserWindow& window, const QString& current, bool allowSeveral) {
    QString& remembered = editor::User().sOpenRisPath;
    QString initial = remembered.isEmpty() ? PicturesFolder() : remembered;
    RepairFileFolder(PicturesFolder());
    if (!Fs().FolderExists(initial)) initial = remembered;
    window.ShowStatus(QStringLiteral("Выберите файл..."));

    platform::FileDialogRequest request;
    request.title = QStringLiteral("Выбрать файл изображения");
    request.filter = QStringLiteral("Графические файлы|*.tif;*.tiff;*.jpg;*.dwg;*.pdf;|Все файлы (*.*)|*.*");
    request.filterIndex = 1;
    // allowSeveral decides whether the dialog lets several files be picked at all.
    request.multiSelect = allowSeveral;
    request.initialFolder = initial;
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    if (chosen.cancelled || chosen.files.isEmpty()) {
        Choosers().SeveralFilesChosen = false;
        window.ShowStatus(QStringLiteral("Файл не выбран."));
        return current;
    }
    Choosers().SeveralFilesChosen = chosen.files.size() > 1;

    if (Choosers().SeveralFilesChosen) {
        // With several files, the result is the first file's folder followed by each file name,
        // joined by QChar(0). E.g. C:/A/x.tif and C:/A/y.jpg give "C:/A", NUL, "x.tif", NUL,
        // "y.jpg", and ImageChoicePaths joins every name back to that one folder.
        QStringList parts{Fs().GetParentFolderName(chosen.files.first().trimmed())};
        for (const QString& file : chosen.files) {
            // One refused character rejects the whole set, clears SeveralFilesChosen and returns
            // current. In this branch the files are not checked for existence and the remembered
            // folder is not moved.
            const QString bad = startup::RefusedPathCharacter(file.trimmed());
            if (!bad.isEmpty()) {
                Choosers().SeveralFilesChosen = false;
                Warn(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + bad);
                window.ShowStatus(QStringLiteral("Файл не выбран."));
                return current;
            }
            parts << Fs().GetFileName(file.trimmed());
        }
        window.ShowStatus(QStringLiteral("Файлы успешно выбраны."));
        return parts.join(QChar(0));
    }

    const QString path = chosen.file().trimmed();
    // For a single file, the folder is remembered first. Then come the empty, character and
    // existence checks, and then an overwrite question when current is filled.
    if (!path.isEmpty()) remembered = Fs().GetParentFolderName(path);
    if (path.isEmpty()) {
        window.ShowStatus(QStringLiteral("Файл не выбран."));
        Warn(QStringLiteral("Файл не выбран."));
        return current;
    }
    if (RefusedChoice(window, path)) return current;
    if (!Fs().FileExists(path)) {
        window.ShowStatus(QStringLiteral("Файл не выбран."));
        Warn(QStringLiteral("Файл не существует."));
        return current;
    }
    if (IsFilled(current) &&
        platform::MsgBox(kRowQuestion, platform::vbQuestion | platform::vbYesNo) != platform::vbYes)
        return current;
    window.ShowStatus(QStringLiteral("Файл успешно выбран."));
    return path;
}

namespace {

// The start folder of a folder field whose text names no folder, by the field's key.
QString StartFolderByKey(const QString& key) {
    // Keys are compared exactly. The three plan keys open the registers folder, the documents and
    // XML keys open their own folders, and any other key opens the program folder.
    const startup::ProgramNames& names = startup::Names();
    if (key == QStringLiteral("МППутьПлана") || key == QStringLiteral("МППутьНовыхПланов") ||
        key == QStringLiteral("МППутьФайлМП"))
        return UnderApp(names.RegistersFolder);
    if (key == QStringLiteral("МППутьДокументы")) return UnderApp(names.DocumentsFolder);
    if (key == QStringLiteral("МППутьXMLПапка")) return UnderApp(QStringLiteral("Экспорт"));
    return platform::AppFolder();
}

} // namespace

QString ChooseFolder(ChooserWindow& window, const QString& current, bool imageMode, int elementId) {
    QString start;
    // With a negative elementId the start is the folder remembered for the mode: ImageFolder for
    // images, sOpenRisPath otherwise. An empty one means the program folder for images and the
    // pictures folder otherwise.
    if (elementId < 0) {
        const QString& modeFolder = imageMode ? Choosers().ImageFolder : editor::User().sOpenRisPath;
        start = modeFolder;
        if (start.isEmpty()) start = imageMode ? platform::AppFolder() : PicturesFolder();
        window.ShowStatus(QStringLiteral("Выберите папку с файлами..."));
        // The remembered file folder is brought back to one that exists; the image folder is left as it is.
        if (!imageMode) RepairFileFolder(PicturesFolder());
        // A start that still does not exist falls back to the program folder for images, or to the
        // just-repaired file folder otherwise.
        if (!Fs().FolderExists(start)) start = imageMode ? platform::AppFolder() : editor::User().sOpenRisPath;
    } else {
        start = window.FieldText(elementId).trimmed();
        // With a field, the start is the field's own text when it names an existing folder, else
        // the default folder for the field's key.
        if (start.isEmpty() || !Fs().FolderExists(start)) start = StartFolderByKey(window.FieldKey(elementId));
        window.ShowStatus(QStringLiteral("Выберите папку с файлами..."));
    }

    const QString chosen = dialogs::BrowseForFolder(start);
    // A cancelled dialog returns current and remembers nothing. Otherwise the returned text is
    // remembered for the mode even if it is refused next.
    if (dialogs::Picks().FolderDialogCancelled) return current;
    (imageMode ? Choosers().ImageFolder : editor::User().sOpenRisPath) = chosen;
    // A folder that is gone by the time it is taken counts as no choice.
    if (chosen.isEmpty() || !Fs().FolderExists(chosen)) {
        window.ShowStatus(QStringLiteral("Папка не выбрана."));
        Warn(QStringLiteral("Папка не выбрана."));
        return current;
    }
    if (IsFilled(current) &&
        platform::MsgBox(QStringLiteral("В эту строку уже был добавлен файл или папка. Перезаписать?"),
                         platform::vbQuestion | platform::vbYesNo) != platform::vbYes)
        return current;
    window.ShowStatus(QStringLiteral("Папка успешно выбрана."));
    return chosen;
}

QStringList RowFileParts(const QString& result) {
    QStringList parts = result.split(kRowFileSeparator);
    // Fewer than two parts means no separator was present, which gives an empty list. Otherwise
    // the part before the first separator is dropped.
    if (parts.size() < 2) return {};
    parts.removeFirst();
    return parts;
}

QStringList ImageChoicePaths(const QString& result) {
    const QStringList parts = result.split(QChar(0));
    QStringList paths;
    // Part 0 is the folder and each later part is a name. A string with no QChar(0), such as a
    // single path, gives an empty list.
    for (qsizetype i = 1; i < parts.size(); ++i) paths << Fs().BuildPath(parts.first(), parts[i]);
    return paths;
}

} // namespace settings
