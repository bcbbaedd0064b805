// The viewer's file commands (new, open, save, save as) and the check of the shown XML document.
#include "dialogs/frm_editor.h"

#include "dialogs/viewer_text.h"
#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/xml_check.h"
#include "platform/xml_declaration.h"
#include "startup/paths.h"
#include "startup/program_names.h"

#include <QDir>
#include <QFile>

namespace dialogs {

namespace {
// Pairs of description and pattern separated by "|": XML, text and all files, shared by Open and
// Save As.
const QString kFilter = QStringLiteral("XML-файлы (*.xml)|*.xml|Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");

ViewerFileCommand& ZipCommand() {
    // A function-local static, so a command can be installed before any viewer exists; it stays
    // empty until the matching SetViewer…Command call.
    static ViewerFileCommand command;
    return command;
}

ViewerFileCommand& SignCommand() {
    static ViewerFileCommand command;
    return command;
}

// The encoding as the messages name it.
QString EncodingName(bool utf8) {
    return utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1251");
}

} // namespace

void SetViewerZipCommand(ViewerFileCommand command) {
    // Replaces any earlier command; the buttons follow the change only the next time
    // ShowXmlButtons runs.
    ZipCommand() = std::move(command);
}

const ViewerFileCommand& ViewerZip() {
    return ZipCommand();
}

void SetViewerSignCommand(ViewerFileCommand command) {
    SignCommand() = std::move(command);
}

const ViewerFileCommand& ViewerSign() {
    return SignCommand();
}

QString XmlFolderPath() {
    // The project code is appended straight after "xml" with no separator: a code "77" gives a
    // folder ending in "/xml77".
    return platform::AppFolder() + QStringLiteral("/xml") + startup::Names().ProjectCode;
}

QString FindSchemaFor(const QString& folder, const QString& rootName, const QString& rootNamespace) {
    platform::FileSystem fs;
    // Among several fitting schemas, the first in ListFiles order wins.
    for (const QString& file : fs.ListFiles(folder)) {
        if (!fs.HasExtension(file, QStringLiteral("xsd"))) continue;
        QString ns;
        std::vector<QString> elements;
        // A schema whose header cannot be read, or whose target namespace differs from the root's,
        // is skipped.
        if (!platform::ReadSchemaHeader(file, ns, elements) || ns != rootNamespace) continue;
        if (std::find(elements.begin(), elements.end(), rootName) != elements.end()) return file;
    }
    return {};
}

bool frmEditor::СохранитьФайл(const QString& path) {
    // СохранитьКак comes back here with the chosen, non-empty path, so this cannot loop.
    if (path.isEmpty()) return СохранитьКак();
    const QString text = Text1.Text();
    const SaveEncoding encoding = SaveEncodingOf(text);
    if (!encoding.ok()) {
        // Written otherwise, the file would contradict its own declaration.
        platform::MsgBox(QStringLiteral("Файл не сохранен: ") + encoding.problem, platform::vbExclamation);
        SetStatus(QStringLiteral("Файл не сохранен."));
        return false;
    }
    bool utf8 = encoding.utf8;
    bool asked = false;
    // Only a text whose declaration names no encoding is offered UTF-8 here; declared ones were
    // already judged by encoding.ok().
    if (!utf8 && !encoding.declared && !platform::IsAnsiRepresentable(text)) {
        asked = true;
        // A plain text in Windows-1251 would lose characters: offer UTF-8 instead of writing "?".
        const int answer = platform::MsgBox(
            QStringLiteral("Текст содержит символы, которых нет в кодировке Windows-1251. Сохранить файл в кодировке "
                           "UTF-8?"),
            platform::vbYesNo | platform::vbQuestion);
        if (answer != platform::vbYes) {
            SetStatus(QStringLiteral("Файл не сохранен."));
            return false;
        }
        utf8 = true;
    }
    // A file read otherwise than its save writes it (told on opening), or a plain text whose Windows-1251 bytes
    // would be read back as UTF-8: the save writes it in another encoding than it was read in only when asked.
    if (!asked && utf8 != sEncode && (notAsRead_ || encoding.readBackAsUtf8)) {
        const QString why =
            notAsRead_ ? QStringLiteral("все буквы файла будут записаны иначе, чем прежде.")
                       : QStringLiteral("в кодировке Windows-1251 его байты читались бы как текст в кодировке UTF-8, "
                                        "и текст стал бы другим.");
        const int answer = platform::MsgBox(
            QStringLiteral("Файл был прочитан в кодировке ") + EncodingName(sEncode) +
                QStringLiteral(", а сохранение запишет его в кодировке ") + EncodingName(utf8) + QStringLiteral(": ") +
                why + QStringLiteral(" Сохранить файл в кодировке ") + EncodingName(utf8) + QStringLiteral("?"),
            platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2);
        if (answer != platform::vbYes) {
            SetStatus(QStringLiteral("Файл не сохранен."));
            return false;
        }
    }
    // The byte-order mark stays while the file is written in the encoding it was read in.
    const bool bom = utf8 == sEncode ? bom_ : utf8 && encoding.bom;
    // The old line breaks are mapped onto the edited lines, so each line keeps its own CR LF, LF
    // or CR.
    const QByteArray breaks = BreaksAfterEdit(txt, breaks_, text);
    // On a failed write nothing of the viewer's state has changed yet, so a later save tries again
    // under the same settings.
    if (!platform::WriteFileAtomically(path, ViewerFileBytes(text, utf8, breaks, bom))) {
        platform::MsgBox(QStringLiteral("Не удалось сохранить файл: ") + path, platform::vbExclamation);
        SetStatus(QStringLiteral("Возникла ошибка при сохранении файла."));
        return false;
    }
    // Only now does the written file become the reference: its breaks, mark and encoding;
    // notAsRead_ is cleared because the file is now in the encoding it was written in.
    breaks_ = breaks;
    bom_ = bom;
    notAsRead_ = false;
    // keepAnsi_ survives only while the file is still written in Windows-1251.
    keepAnsi_ = keepAnsi_ && !utf8;
    platform::FileSystem fs;
    sEncode = utf8;
    txt = text;
    // Taking sd and sfl from the path makes a Save As switch the viewer to the new file.
    sd = fs.GetParentFolderName(path);
    sfl = fs.GetFileName(path);
    Заголовок();
    SetStatus(QStringLiteral("Файл успешно сохранен."));
    return true;
}

SaveEncoding frmEditor::SaveEncodingOf(const QString& text) const {
    // Without a declaration, a text is an XML document when the viewer shows it as one or it parses as XML.
    const bool declared = platform::ReadXmlDeclaration(text).present;
    // isXml is worked out only when there is no declaration: a text not shown as a protocol counts
    // as XML at once, while a protocol counts only if its UTF-8 bytes parse.
    const bool isXml = !declared && (!sLog || platform::IsWellFormedXml(text.toUtf8()));
    return ChooseSaveEncoding(text, isXml, sEncode, bom_, keepAnsi_);
}

bool frmEditor::СохранитьКак() {
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Сохранить как");
    // Starts in the shown file's folder, or in the XML folder for a new text, and proposes the
    // present name with an .xml extension.
    request.initialFolder = sd.isEmpty() ? XmlFolderPath() : sd;
    request.fileName = sfl;
    request.filter = kFilter;
    request.defaultExtension = QStringLiteral("xml");
    request.confirmOverwrite = true;
    const platform::FileDialogResult result = platform::ShowSave(request);
    // A cancelled dialog, or one that returns no file, ends the save with false and a status
    // message.
    if (result.cancelled || result.file().isEmpty()) {
        SetStatus(QStringLiteral("Файл не был выбран."));
        return false;
    }
    return СохранитьФайл(result.file());
}

void frmEditor::Создать() {
    // Nothing changes unless the present text may be replaced.
    if (!MayReplaceText()) return;
    txt.clear();
    sd.clear();
    sfl.clear();
    // A new text starts as UTF-8, with no mark and no kept breaks, and counts as an XML document:
    // sLog false and the XML buttons shown.
    sEncode = true;
    breaks_.clear();
    bom_ = false;
    keepAnsi_ = false;
    notAsRead_ = false;
    sLog = false;
    ShowXmlButtons(true);
    ShowText(QString());
    Заголовок();
    SetStatus(QStringLiteral("Готово."));
}

void frmEditor::Открыть() {
    if (!MayReplaceText()) return;
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Открыть");
    const QString remembered = editor::User().sOpenXMLPath;
    // Folder order: the shown file's folder, then the remembered open folder, then the XML folder.
    request.initialFolder = !sd.isEmpty() ? sd : !remembered.isEmpty() ? remembered : XmlFolderPath();
    request.filter = kFilter;
    const platform::FileDialogResult result = platform::ShowOpen(request);
    if (result.cancelled || result.file().isEmpty()) {
        SetStatus(QStringLiteral("Файл не был выбран."));
        return;
    }
    ОткрытьФайл(result.file());
}

bool frmEditor::ОткрытьФайл(const QString& path) {
    const ViewerFile file = ReadViewerFile(path);
    // On failure nothing has been assigned yet, so the shown text and its state stay as they were.
    if (!file.ok) {
        platform::MsgBox(file.error, platform::vbExclamation);
        SetStatus(QStringLiteral("Файл не был открыт."));
        return false;
    }
    txt = file.text;
    sEncode = file.utf8;
    breaks_ = file.breaks;
    bom_ = file.bom;
    keepAnsi_ = file.keepAnsi;
    Text1.SetText(QString());
    // Bytes in Windows-1251 under a declaration that names no encoding are XML as the text reads.
    ShowXmlKind(file.keepAnsi ? txt.toUtf8() : file.bytes);
    ShowText(txt);
    platform::FileSystem fs;
    // Made absolute so sd does not depend on the current folder.
    sd = fs.GetParentFolderName(fs.GetAbsolutePathName(path));
    sfl = fs.GetFileName(path);
    Заголовок();
    SetStatus(QStringLiteral("Файл успешно открыт."));
    // A save of the text as it is: in the encoding the file was read in, or told now.
    notAsRead_ = false;
    // Bytes that are not the UTF-8 their mark or declaration names, read in Windows-1251 instead;
    // a file without a declaration (keepAnsi) is written back in Windows-1251 and needs no
    // warning.
    if (file.notUtf8 && !file.keepAnsi) {
        notAsRead_ = true;
        platform::MsgBox(QStringLiteral("Файл ") + path +
                             QStringLiteral(" прочитан в кодировке Windows-1251: его байты "
                                            "не являются текстом в кодировке UTF-8, "
                                            "которую называет ") +
                             (file.bom ? QStringLiteral("метка порядка байтов в его начале")
                                       : QStringLiteral("его объявление XML")) +
                             QStringLiteral(". Текст показан без потерь; перед сохранением в другой кодировке будет "
                                            "задан вопрос."),
                         platform::vbExclamation);
    } else if (HasNonAscii(txt)) {
        // A text of ASCII characters alone skips this check; otherwise the file is compared with
        // the encoding its save would use.
        const SaveEncoding encoding = SaveEncodingOf(txt);
        if (encoding.ok() && encoding.utf8 != sEncode) {
            notAsRead_ = true;
            platform::MsgBox(QStringLiteral("Файл ") + path + QStringLiteral(" прочитан в кодировке ") +
                                 EncodingName(sEncode) + QStringLiteral(", а сохранение запишет его в кодировке ") +
                                 EncodingName(encoding.utf8) +
                                 (encoding.declared ? QStringLiteral(", которую называет его объявление XML")
                                                    : QStringLiteral(", принятой для XML без объявления")) +
                                 QStringLiteral(". Перед таким сохранением будет задан вопрос."),
                             platform::vbExclamation);
        }
    }
    return true;
}

void frmEditor::itsXml(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    // A file larger than kViewerMaxBytes, or one that cannot be opened, is checked as empty bytes.
    if (file.size() <= kViewerMaxBytes && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    ShowXmlKind(bytes);
}

void frmEditor::ShowXmlKind(const QByteArray& bytes) {
    const bool xml = platform::IsWellFormedXml(bytes);
    // sLog follows the result, so a malformed file counts as a protocol, and SaveEncodingOf then
    // treats a text without a declaration as XML only if it parses.
    sLog = !xml;
    ShowXmlButtons(xml);
}

void frmEditor::ПроверитьДокумент() {
    const QString text = Text1.Text();
    SetStatus(QStringLiteral("Идет проверка электронного документа..."));
    // The text as it stands in the viewer; whether it can be written as its declaration says is the
    // first finding.
    platform::XmlCheckResult result = platform::CheckXmlText(text);
    QString schema;
    if (result.wellFormed) {
        schema = FindSchemaFor(XmlFolderPath(), result.rootName, result.rootNamespace);
        // When a schema is found, the text is checked again against it and that result replaces
        // the first.
        if (!schema.isEmpty()) result = platform::CheckXmlText(text, schema);
    }
    const SaveEncoding encoding = SaveEncodingOf(text);
    if (!encoding.ok()) {
        platform::XmlIssue issue;
        issue.line = encoding.problemLine;
        issue.message = QStringLiteral("Файл нельзя сохранить: ") + encoding.problem;
        // An encoding problem goes in front, as the first error, with its line.
        result.errors.insert(result.errors.begin(), issue);
    }
    platform::FileSystem fs;
    const QString name = FilePath().isEmpty() ? Caption() : FilePath();
    // With no errors the user gets a message box only, either that no schema was found in the XML
    // folder or that the document fits the schema named; no protocol is written.
    if (result.errors.empty()) {
        const QString message =
            schema.isEmpty()
                ? QStringLiteral("Электронный документ является правильным XML. Схема для его корневого элемента \"") +
                      result.rootName + QStringLiteral("\" не найдена в папке ") + XmlFolderPath() +
                      QStringLiteral(", проверка по схеме не выполнялась.")
                : QStringLiteral("Электронный документ соответствует схеме ") + fs.GetFileName(schema) +
                      QStringLiteral(". Ошибок не найдено.");
        SetStatus(QStringLiteral("Ошибок не найдено."));
        platform::MsgBox(message, platform::vbInformation);
        return;
    }
    // The protocol of the check: one numbered line an error, with the line and element it stands on.
    QString protocol = QStringLiteral("Проверка электронного документа: ") + name + QStringLiteral("\r\n");
    protocol += QStringLiteral("Схема: ") +
                (schema.isEmpty() ? QStringLiteral("не найдена (проверена только правильность XML)") : schema) +
                QStringLiteral("\r\n\r\n");
    int number = 0;
    for (const platform::XmlIssue& issue : result.errors) {
        // Errors are numbered from 1 with CR LF line ends: two issues give "Ошибка: 1. …" and
        // "Ошибка: 2. …", and the status then reads "Найдены ошибки: 2.".
        protocol += QStringLiteral("Ошибка: ") + QString::number(++number) + QStringLiteral(". ") +
                    platform::XmlIssueText(issue) + QStringLiteral("\r\n");
    }
    const QString folder = XmlFolderPath();
    const QString protocolName = QStringLiteral("Протокол проверки.txt");
    // Windows-1251, as every protocol, unless a character it lacks is named in it.
    const platform::TextEncoding protocolEncoding =
        platform::IsAnsiRepresentable(protocol) ? platform::TextEncoding::Ansi : platform::TextEncoding::Utf8;
    // The protocol file is written only when CreateFolder returns true; the protocol is shown in a
    // new viewer either way.
    if (fs.CreateFolder(folder)) fs.WriteAll(fs.BuildPath(folder, protocolName), protocol, protocolEncoding);
    SetStatus(QStringLiteral("Найдены ошибки: ") + QString::number(number) + QLatin1Char('.'));
    startup::ShowTextEditor(protocol, folder, protocolName, true, false, 0, false);
}

} // namespace dialogs

namespace dialogs {

namespace {
// The shown file as it stands on disk: a modified or new text is saved first, after the question to
// save. Empty when there is no saved file to work on.
QString SavedFile(frmEditor& viewer) {
    // A modified or new text goes through the question to save; the answer itself is ignored, only
    // whether a save happened counts.
    if (viewer.Modified() || viewer.FilePath().isEmpty()) {
        bool saved = false;
        viewer.СохранитьСпросить(saved);
        if (!saved) return {};
    }
    return viewer.FilePath();
}
} // namespace

void frmEditor::ПодписатьДокумент() {
    // Does nothing without an installed command; the command's answer becomes the status text.
    if (!ViewerSign()) return;
    const QString file = SavedFile(*this);
    if (file.isEmpty()) {
        SetStatus(QStringLiteral("Файл не подписан: он не сохранен."));
        return;
    }
    SetStatus(ViewerSign()(file));
}

void frmEditor::СоздатьZip() {
    // Same path as signing: no command, nothing; an unsaved file, a status message; otherwise the
    // command's answer in the status bar.
    if (!ViewerZip()) return;
    const QString file = SavedFile(*this);
    if (file.isEmpty()) {
        SetStatus(QStringLiteral("ZIP-архив не сформирован: файл не сохранен."));
        return;
    }
    SetStatus(ViewerZip()(file));
}

} // namespace dialogs
