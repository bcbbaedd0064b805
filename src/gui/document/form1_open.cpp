// Reading a document file into the main editor (Открыть) and the open command.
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

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace editor {

namespace {

void ShowStatus(Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

// Every refusal comes before the switch to the new document, so the document already in the editor
// stays as it was.
void Refuse(Form1& form, const QString& message) {
    ShowStatus(form, QStringLiteral("Файл не открыт."));
    platform::MsgBox(message, platform::vbExclamation);
}

// The message of a file that cannot be read: what went wrong, as a sentence of its own.
QString OpenErrorMessage(const QString& error) {
    // The code is kept at the front, and a full stop is added only when missing: "62 Read error"
    // gives "Возникла ошибка при открытии файла: 62 Read error. Файл не был открыт.".
    QString text = QStringLiteral("Возникла ошибка при открытии файла: ") + error.trimmed();
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return text + QStringLiteral(" Файл не был открыт.");
}

} // namespace

// The path is made absolute first, and the name is built with default-constructed folder settings
// rather than the open document's.
QString Form1::DocumentNameOf(const QString& path) {
    return document::DocumentNameOfFile(startup::TheFileSystem().GetAbsolutePathName(path),
                                        document::FileFolderSettings(), platform::AppFolder());
}

void Form1::Открыть(QString& path, bool modified) {
    const startup::ProgramNames& names = startup::Names();
    platform::FileSystem& fs = startup::TheFileSystem();
    ShowStatus(*this, QStringLiteral("Открытие файла: ") + path);
    // The rollback puts the previous value of Busy back on every early return below. The commit
    // further down keeps the false that is set there.
    QScopedValueRollback<bool> busy(Flags().Busy, true);

    if (fs.FolderExists(path)) {
        Refuse(*this,
               QStringLiteral("\"") + path + QStringLiteral("\" является папкой, а не файлом. Файл не был открыт."));
        return;
    }
    if (!fs.FileExists(path)) {
        Refuse(*this, QStringLiteral("Файл не существует. ") + path);
        return;
    }
    // An XML file is shown in the viewer, whichever way it was named (the Open dialog, the command line); the
    // document in the editor stays.
    if (fs.GetExtensionName(path).trimmed().toUpper() == QStringLiteral("XML") && Routines.OpenXmlFile) {
        Routines.OpenXmlFile(path);
        return;
    }
    // The check below compares the last four characters with "." plus the project code, ignoring
    // case. With the code "qdx", "a.qdx" is the shortest name that passes.
    if (path.size() < 5) {
        Refuse(*this, QStringLiteral("Длина имени файла меньше необходимой."));
        return;
    }
    if (path.right(4).toUpper() != QStringLiteral(".") + names.ProjectCode.toUpper()) {
        Refuse(*this, QStringLiteral("Расширение файла не соответствует необходимому расширению *.") +
                          names.ProjectCode.toLower() + QStringLiteral("."));
        return;
    }

    // The whole file is read and understood before the open document is touched.
    QFile file(path);
    // The size is tested before the file is opened, so an oversized file is never read into
    // memory.
    if (file.size() > document::kMaxFileBytes) {
        Refuse(*this, QStringLiteral("Файл слишком велик для документа. Файл не был открыт."));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(*this, OpenErrorMessage(QStringLiteral("75 ") + file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    // The result of readAll() is checked through error(), and the message is taken before close().
    const bool readFailed = file.error() != QFileDevice::NoError;
    const QString readError = file.errorString();
    file.close();
    if (readFailed) {
        Refuse(*this, OpenErrorMessage(QStringLiteral("62 ") + readError));
        return;
    }
    const Definitions& defs = Defs();
    // Parsing touches nothing in the editor. An unreadable file is refused with the parser's own
    // problem text.
    const document::ParsedDocument parsed = document::ParseDocument(bytes, defs);
    if (!parsed.Readable) {
        Refuse(*this, OpenErrorMessage(parsed.Problem));
        return;
    }

    // Now the switch to the new document. The export parameters are refreshed once, after the last value.
    QScopedValueRollback<bool> held(ExportParametersHeld, true);
    // This name uses default folder settings. It is replaced further down once the document's own
    // settings have been applied.
    TextFile.SetText(DocumentNameOf(path));
    ResetForm();
    // These are set after ResetForm, which clears them. The stamp of the bytes actually read lets
    // a later save detect that another window or program has written the file since.
    DocumentFile = QFileInfo(path).absoluteFilePath();
    DocumentStamp = document::StampOfBytes(bytes);
    // A partly read file is remembered, so that a save over it first warns that the unread lines
    // will be lost.
    if (parsed.LinesNotRead > 0) {
        PartlyReadPath = QFileInfo(path).absoluteFilePath();
        PartlyReadLines = parsed.LinesNotRead;
    }
    // A copy is taken so that the section and value steps can add their skips to it.
    document::SkipReport skipped = parsed.Skipped;
    document::SectionInstanceState& state = document::Instances();
    // The order matters: sections set the instance state, BuildControls creates controls for it,
    // and only then are values filled into those controls.
    document::ApplySections(parsed, defs, state, skipped);
    BuildControls(false, 0);
    const QString app = platform::AppFolder();
    document::ApplyRasters(parsed, document::Rasters(), app, fs.FolderExists(fs.BuildPath(app, "Растры")));
    {
        // The scope ends the fields object before the tabs are laid out.
        document::Form1FieldsToFill fields(*this);
        document::ApplyValues(parsed, defs, state, fields, skipped);
    }

    LayoutState& layout = Layout();
    layout.nadomne = -1;
    for (int i = 1; i <= TS1.Count(); ++i) {
        if (const platform::Tab* tab = TS1.Item(i)) {
            QString key = tab->Tag;
            int instance = document::InstanceOfCaption(tab->Caption());
            // A caption read as instance 1 is laid out as instance 0, and other numbers are used
            // as they are. The new-document command instead uses the digits of the caption
            // directly.
            if (instance == 1) instance = 0;
            LayoutTab(key, instance);
        }
    }
    layout.nadomne = 0;
    Flags().Busy = false;
    busy.commit();
    if (platform::Tab* first = TS1.Item(1)) TS1.SetSelectedItem(first);
    // Column widths are fitted unless "МПШиринаГраф" is ticked.
    if (!FieldTicked("МПШиринаГраф")) FitColumnWidths(-1, true, false);
    ExportParametersHeld = false;
    запомнитьПараметрыXML();
    // A true value marks the freshly opened document as modified, so that dropping it asks to
    // save.
    Flags().NoSave = modified;
    // The document's own settings place it: with the one folder ticked its name is bare when the file lies there.
    TextFile.SetText(NameOfDocumentFile(DocumentFile));
    ЗаголовокОкна();
    // This runs after the name box holds the final name, because the recent entry is built from
    // that text.
    ПоследнийФайл();
    if (skipped.Empty() && parsed.LinesNotRead == 0) {
        ShowStatus(*this, QStringLiteral("Файл успешно открыт."));
    } else {
        ShowStatus(*this, QStringLiteral("Файл открыт с пропусками."));
        // Skips and unread lines are joined into one box, with a blank line between them.
        QString message = skipped.Message();
        if (parsed.LinesNotRead > 0) {
            if (!message.isEmpty()) message += QStringLiteral("\r\n\r\n");
            message += QStringLiteral("Файл открыт с пропусками. Чтение остановлено на пустой строке: не прочитано "
                                      "строк: ") +
                       QString::number(parsed.LinesNotRead) +
                       QStringLiteral(". При сохранении в этот файл они будут потеряны.");
        }
        platform::MsgBox(message, platform::vbExclamation);
    }
    const QString folder = fs.GetParentFolderName(path);
    // The open folder is updated only after a successful open; every refusal returns earlier.
    if (!folder.isEmpty()) User().sOpenPath = folder;
}

void Form1::OpenCommand() {
    platform::FileSystem& fs = startup::TheFileSystem();
    УбратьКомбо();
    if (СохранитьСпросить(DropFor::OpeningFile) == platform::vbCancel) return;
    ShowStatus(*this, QStringLiteral("Выберите файл для открытия..."));
    UserValues& user = User();
    const QString app = platform::AppFolder();
    const QString registers = fs.BuildPath(app, startup::Names().RegistersFolder);
    // If the remembered folder is gone, the dialog starts in the registers folder of the
    // application, or else in the application folder.
    if (!fs.FolderExists(user.sOpenPath)) user.sOpenPath = fs.FolderExists(registers) ? registers : app;

    platform::FileDialogRequest request;
    request.title = QStringLiteral("Открыть");
    request.filter = QStringLiteral("Зелентарь (*.qdx)|*.qdx|Зелентарь XML-файл (*.XML)|*.xml|Все файлы (*.*)|*.*|");
    request.initialFolder = user.sOpenPath;
    const platform::FileDialogResult result = platform::ShowOpen(request);
    if (result.cancelled) {
        ShowStatus(*this, QStringLiteral("Файл не был выбран."));
        return;
    }
    QString name = result.file().trimmed();
    const QString folder = fs.GetParentFolderName(name);
    // The folder of the chosen name is remembered even when the open is refused afterwards.
    if (!folder.isEmpty()) user.sOpenPath = folder;
    if (name.isEmpty()) {
        ShowStatus(*this, QStringLiteral("Файл не был выбран."));
        platform::MsgBox(QStringLiteral("Файл не был выбран."), platform::vbExclamation);
        return;
    }
    // A document is read into the editor, an XML file shown in the viewer.
    Открыть(name, false);
}

} // namespace editor
