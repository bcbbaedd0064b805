// Saving the main editor's document: the save command, "Сохранить как", the save that the question to
// save runs, the side files the user's save keeps up to date, and the quiet save of the auto-save.
#include "editor/form1.h"

#include "document/document_file.h"
#include "document/document_folders.h"
#include "document/file_stamp.h"
#include "document/form1_fields.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "startup/paths.h"
#include "startup/program_names.h"

#include <QFileInfo>

namespace editor {

namespace {

void ShowStatus(Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

// Writes the document whole into the file (a temporary file, then a rename) and gives the stamp of what it
// wrote; none when the file was not written. lossy tells whether a character had to become "?"; with
// refuseLossy such a document is not written at all.
std::optional<document::FileStamp> WriteDocument(Form1& form, const OutputReading& reading, const QString& path,
                                                 bool refuseLossy, bool& lossy) {
    const document::Form1Fields fields(form, reading);
    lossy = false;
    document::FileStamp stamp;
    const bool written = platform::WriteFileAtomically(path, [&](QIODevice& file) {
        document::StampingDevice stamping(file);
        const bool done =
            document::WriteDocumentAnsi(Defs(), document::Instances(), document::Rasters(), fields, stamping, &lossy);
        stamp = stamping.Stamp();
        return done && !(refuseLossy && lossy);
    });
    if (!written) return std::nullopt;
    return stamp;
}

// Said of the document's file when another window or program has written it since.
const QString kChangedSince =
    QStringLiteral(" изменен после того, как был открыт или сохранен в этой программе (возможно, в другом окне)");

// Asks whether a file is replaced; the default answer keeps it.
bool AgreedToReplace(const QString& question) {
    return platform::MsgBox(question, platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2) ==
           platform::vbYes;
}

// True for the folder that "МППутьПлана" names while every file of the document goes into one folder.
bool IsTheOneFolder(Form1& form, const QString& folder) {
    const document::FileFolderSettings settings = document::FolderSettingsOf(form);
    return settings.OneFolder &&
           folder == document::FolderOfFiles(document::FileKind::Document, settings, platform::AppFolder());
}

} // namespace

QString Form1::NameOfDocumentFile(const QString& path) {
    return document::DocumentNameOfFile(path, document::FolderSettingsOf(*this), platform::AppFolder());
}

QString Form1::DocumentPathOfName(const QString& name) {
    return document::DocumentFileOfName(name, document::FolderSettingsOf(*this), platform::AppFolder());
}

void Form1::SaveCommand(bool first, bool second) {
    СохранитьДокумент(TextFile.Text().trimmed(), first, second);
}

bool Form1::СохранитьДокумент(const QString& name, bool, bool, const SaveWishes& wishes) {
    ReadForOutput output(*this);
    УбратьКомбо();
    if (name.trimmed().isEmpty()) return SaveAsCommand();
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString path = DocumentPathOfName(name);
    const QString folder = fs.GetParentFolderName(path);
    const QString offending = startup::RefusedPathCharacter(fs.GetFileName(path));
    if (!offending.isEmpty() || fs.GetFileName(path).startsWith(QLatin1Char('.'))) {
        ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
        platform::MsgBox(QStringLiteral("Имя файла содержит недопустимый символ ") + offending +
                             QStringLiteral(". Файл не был сохранен."),
                         platform::vbExclamation);
        return false;
    }
    // The one folder the settings name for every file of the document is made when missing, as the export and
    // printing make it; a folder typed into the name box must exist.
    const bool makeFolder = !fs.FolderExists(folder) && IsTheOneFolder(*this, folder);
    if (!fs.FolderExists(folder) && !makeFolder) {
        ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
        platform::MsgBox(QStringLiteral("Папка не существует: ") + folder + QStringLiteral(". Файл не был сохранен."),
                         platform::vbExclamation);
        return false;
    }

    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool overPartlyRead = !PartlyReadPath.isEmpty() && absolute == PartlyReadPath;
    if (fs.FileExists(path)) {
        // A file that is not the document's own is replaced only when the user agrees, as in "Сохранить как"
        // (whose dialog has asked already for the file it gave).
        const bool own = !DocumentFile.isEmpty() && absolute == DocumentFile;
        if (!own && !overPartlyRead && absolute != wishes.replaceAgreed &&
            !AgreedToReplace(path + QStringLiteral(" уже существует.\r\nЗаменить его?"))) {
            ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
            return false;
        }
        // The document's own file holds what this window read or wrote last, unless another window or
        // program has written it since.
        if (own && !document::StillTheSameFile(path, DocumentStamp) &&
            !AgreedToReplace(QStringLiteral("Файл \"") + path + QLatin1Char('"') + kChangedSince +
                             QStringLiteral(". Заменить его?"))) {
            ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
            return false;
        }
    }
    if (overPartlyRead && fs.FileExists(path)) {
        const int answer =
            platform::MsgBox(QStringLiteral("Файл ") + path +
                                 QStringLiteral(" был открыт не полностью: строк после пустой строки, "
                                                "которые не были прочитаны: ") +
                                 QString::number(PartlyReadLines) +
                                 QStringLiteral(". При сохранении они будут потеряны. Перезаписать файл?"),
                             platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2);
        if (answer != platform::vbYes) {
            ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
            return false;
        }
    }

    if (makeFolder && !fs.CreateFolder(folder)) {
        ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
        platform::MsgBox(QStringLiteral("Не удалось создать папку ") + folder +
                             QStringLiteral(". Файл не был сохранен."),
                         platform::vbExclamation);
        return false;
    }
    ShowStatus(*this, QStringLiteral("Сохранение файла: ") + path);
    bool lossy = false;
    const std::optional<document::FileStamp> written = WriteDocument(*this, output.Reading(), path, false, lossy);
    if (written) output.DocumentWritten();
    if (!written) {
        ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
        platform::MsgBox(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(". Файл не был сохранен."),
                         platform::vbExclamation);
        return false;
    }

    if (overPartlyRead) {
        PartlyReadPath.clear();
        PartlyReadLines = 0;
    }
    DocumentFile = absolute;
    DocumentStamp = *written;
    // The name box shows the file as every open and save shows it, whatever way its name was typed.
    TextFile.SetText(NameOfDocumentFile(absolute));
    // A character written as "?" is not in the file: the document stays modified, so that closing asks.
    Flags().NoSave = lossy;
    ЗаголовокОкна();
    ПоследнийФайл();
    ShowStatus(*this, QStringLiteral("Файл сохранен: ") + path);
    // The side files report their own failures in the status bar.
    СохранитьСписки();
    СохранитьСпискиТаблиц();
    if (FieldTicked("МПШиринаГраф")) СохранитьНастройки();
    if (lossy && wishes.tellReplacedCharacters)
        platform::MsgBox(QStringLiteral("Некоторые символы документа нельзя записать в кодировке Windows-1251: "
                                        "в файле они заменены знаком \"?\"."),
                         platform::vbExclamation);
    return true;
}

QString Form1::SaveQuietly() {
    if (DocumentFile.isEmpty()) return QStringLiteral("документ еще не сохранен в файл.");
    const QString name = TextFile.Text().trimmed();
    if (name.isEmpty() || QFileInfo(DocumentPathOfName(name)).absoluteFilePath() != DocumentFile)
        return QStringLiteral("в поле \"Файл:\" указано другое имя, чем у файла документа ") + DocumentFile +
               QLatin1Char('.');
    if (!startup::TheFileSystem().FileExists(DocumentFile))
        return QStringLiteral("файл ") + DocumentFile + QStringLiteral(" не найден.");
    if (DocumentFile == PartlyReadPath)
        return QStringLiteral("файл ") + DocumentFile +
               QStringLiteral(" был открыт не полностью, при сохранении непрочитанные строки будут потеряны.");
    if (!document::StillTheSameFile(DocumentFile, DocumentStamp))
        return QStringLiteral("файл ") + DocumentFile + kChangedSince + QLatin1Char('.');
    ReadForOutput output(*this);
    bool lossy = false;
    const std::optional<document::FileStamp> written =
        WriteDocument(*this, output.Reading(), DocumentFile, true, lossy);
    if (written) output.DocumentWritten();
    if (!written) {
        if (lossy) return QStringLiteral("некоторые символы документа нельзя записать в кодировке Windows-1251.");
        return QStringLiteral("не удалось записать файл ") + DocumentFile + QLatin1Char('.');
    }
    DocumentStamp = *written;
    Flags().NoSave = false;
    ЗаголовокОкна();
    return {};
}

bool Form1::SaveAsCommand(bool tellReplacedCharacters) {
    ReadForOutput output(*this);
    УбратьКомбо();
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString current = DocumentPathOfName(TextFile.Text());
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Сохранить как");
    request.filter = QStringLiteral("Зелентарь (*.qdx)|*.qdx|");
    request.initialFolder = current.isEmpty() ? User().sOpenPath : fs.GetParentFolderName(current);
    request.defaultExtension = startup::Names().ProjectCode.toLower();
    // The document's own file is proposed: its base name, with the extension when it is written otherwise.
    if (!current.isEmpty())
        request.fileName = fs.GetExtensionName(current) == request.defaultExtension ? fs.GetBaseName(current)
                                                                                    : fs.GetFileName(current);
    request.confirmOverwrite = true;
    const platform::FileDialogResult result = platform::ShowSave(request);
    QString chosen = result.cancelled ? QString() : result.file().trimmed();
    if (chosen.isEmpty()) {
        ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
        return false;
    }
    const QString extension = QStringLiteral(".") + startup::Names().ProjectCode.toLower();
    if (!fs.HasExtension(chosen, startup::Names().ProjectCode)) chosen += extension;
    const QString oldName = TextFile.Text();
    // The name leads back to the chosen file, wherever the one folder of the settings lies.
    TextFile.SetText(NameOfDocumentFile(fs.GetAbsolutePathName(chosen)));
    SaveWishes wishes;
    wishes.tellReplacedCharacters = tellReplacedCharacters;
    // The dialog has asked before it gave an existing file; a name changed since it gave it was not asked about.
    if (chosen == result.file().trimmed()) wishes.replaceAgreed = QFileInfo(chosen).absoluteFilePath();
    if (!СохранитьДокумент(TextFile.Text(), false, true, wishes)) {
        TextFile.SetText(oldName);
        ЗаголовокОкна();
        return false;
    }
    const QString folder = fs.GetParentFolderName(chosen);
    if (!folder.isEmpty()) User().sOpenPath = folder;
    return true;
}

bool Form1::SaveBeforeDrop() {
    // A document that was never written (no file at its name) is saved under a name the user chooses.
    const QString path = DocumentPathOfName(TextFile.Text());
    if (path.isEmpty() || !startup::TheFileSystem().FileExists(path)) return SaveAsCommand(false);
    return СохранитьДокумент(TextFile.Text().trimmed(), false, true,
                             {.replaceAgreed = {}, .tellReplacedCharacters = false});
}

} // namespace editor
