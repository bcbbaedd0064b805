// Saving the main editor's document: the save command, "Сохранить как", the save that the question to
// save runs, the side files the user's save keeps up to date, and the quiet save of the auto-save.
#include "editor/form1.h"

#include "document/document_file.h"
#include "document/document_folders.h"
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

// Writes the document whole into the file (a temporary file, then a rename). lossy tells whether a
// character had to become "?"; with refuseLossy such a document is not written at all.
bool WriteDocument(Form1& form, const QString& path, bool refuseLossy, bool& lossy) {
    document::Form1Fields fields(form);
    lossy = false;
    return platform::WriteFileAtomically(path, [&](QIODevice& file) {
        const bool done =
            document::WriteDocumentAnsi(Defs(), document::Instances(), document::Rasters(), fields, file, &lossy);
        return done && !(refuseLossy && lossy);
    });
}

} // namespace

QString Form1::DocumentPathOfName(const QString& name) {
    return document::DocumentFileOfName(name, document::FolderSettingsOf(*this), platform::AppFolder());
}

void Form1::SaveCommand(bool first, bool second) {
    СохранитьДокумент(TextFile.Text().trimmed(), first, second);
}

bool Form1::СохранитьДокумент(const QString& name, bool, bool) {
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
    if (!fs.FolderExists(folder)) {
        ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
        platform::MsgBox(QStringLiteral("Папка не существует: ") + folder + QStringLiteral(". Файл не был сохранен."),
                         platform::vbExclamation);
        return false;
    }

    const bool overPartlyRead = !PartlyReadPath.isEmpty() && QFileInfo(path).absoluteFilePath() == PartlyReadPath;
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

    ShowStatus(*this, QStringLiteral("Сохранение файла: ") + path);
    bool lossy = false;
    if (!WriteDocument(*this, path, false, lossy)) {
        ShowStatus(*this, QStringLiteral("Файл не был сохранен."));
        platform::MsgBox(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(". Файл не был сохранен."),
                         platform::vbExclamation);
        return false;
    }

    if (overPartlyRead) {
        PartlyReadPath.clear();
        PartlyReadLines = 0;
    }
    DocumentFile = QFileInfo(path).absoluteFilePath();
    // A character written as "?" is not in the file: the document stays modified, so that closing asks.
    Flags().NoSave = lossy;
    ЗаголовокОкна();
    ПоследнийФайл();
    ShowStatus(*this, QStringLiteral("Файл сохранен: ") + path);
    // The side files report their own failures in the status bar.
    СохранитьСписки();
    СохранитьСпискиТаблиц();
    if (FieldTicked("МПШиринаГраф")) СохранитьНастройки();
    if (lossy && SaveTellsReplacedCharacters)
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
    bool lossy = false;
    if (!WriteDocument(*this, DocumentFile, true, lossy)) {
        if (lossy) return QStringLiteral("некоторые символы документа нельзя записать в кодировке Windows-1251.");
        return QStringLiteral("не удалось записать файл ") + DocumentFile + QLatin1Char('.');
    }
    Flags().NoSave = false;
    ЗаголовокОкна();
    return {};
}

bool Form1::SaveAsCommand() {
    УбратьКомбо();
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString current = DocumentPathOfName(TextFile.Text());
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Сохранить как");
    request.filter = QStringLiteral("Зелентарь (*.qdx)|*.qdx|");
    request.initialFolder = current.isEmpty() ? User().sOpenPath : fs.GetParentFolderName(current);
    request.fileName = current.isEmpty() ? QString() : fs.GetBaseName(current);
    request.defaultExtension = startup::Names().ProjectCode.toLower();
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
    TextFile.SetText(document::DocumentNameOfFile(fs.GetAbsolutePathName(chosen), document::FolderSettingsOf(*this),
                                                  platform::AppFolder()));
    if (!СохранитьДокумент(TextFile.Text(), false, true)) {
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
    if (path.isEmpty() || !startup::TheFileSystem().FileExists(path)) return SaveAsCommand();
    return СохранитьДокумент(TextFile.Text().trimmed(), false, true);
}

} // namespace editor
