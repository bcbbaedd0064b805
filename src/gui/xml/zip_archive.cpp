#include "xml/zip_archive.h"

#include "dialogs/frm_editor.h"
#include "document/document_folders.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/modules.h"
#include "platform/prompter.h"
#include "sign/gost_signature.h"
#include "sign/sign_command.h"
#include "startup/protocol.h"
#include "xml/export.h"
#include "xml/table_rows.h"
#include "zip_files/zip_files_module.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace xml {

namespace {

const QChar Q = QLatin1Char('"');

void ZipProtocol(const QString& text, int severity) {
    startup::WriteProtocol(false, text, 2, severity, false, false, QString(), false, false, false);
}

void Status(editor::Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

// The files the document names for the archive: the cells of the attachment table and of the file-name
// columns of every present instance, each with the label of its table and its section.
struct Named {
    QString file;
    QString where;
};

std::vector<Named> NamedFiles(editor::Form1& form) {
    const editor::Definitions& d = editor::Defs();
    const auto& state = document::Instances();
    std::vector<Named> files;
    for (int s = 0; s < d.SectionCount(); ++s) {
        for (int i = 1; i <= std::max(state.Count(s), 1); ++i) {
            if (!state.Present(i, s)) continue;
            for (int r = d.FirstFieldRow[s]; r < d.FirstFieldRow[s + 1]; ++r) {
                if (d.sE[r] != QStringLiteral("Таблица")) continue;
                const auto* grid = dynamic_cast<const platform::FlexGrid*>(form.Элемент(editor::ElementIdOf(i, r), 0));
                if (!grid) continue;
                for (int c = 1;; ++c) {
                    int def = -1;
                    int count = 0;
                    for (int k = 0; k < d.ColumnCount(); ++k)
                        if (d.sRt[k] == d.sI[r] && ++count == c) def = k;
                    if (def < 0) break;
                    if (d.idCST[def] != QStringLiteral("dVibrat") && d.idCST[def] != QStringLiteral("dFXMLVibrat"))
                        continue;
                    for (int g = 1; g < grid->Rows() && c < grid->Cols(); ++g) {
                        for (QString f : grid->TextMatrix(g, c).split(QLatin1Char('|'))) {
                            f = f.trimmed();
                            if (f.isEmpty() || f == QStringLiteral("-")) continue;
                            files.push_back({f, Q + PlainLabel(d.sC[r]) + QStringLiteral("\" на вкладке \"") +
                                                    document::TabCaption(d.SectionCaptions[s], i) + Q});
                        }
                    }
                }
            }
        }
    }
    return files;
}

bool zipModuleMissing = false;

// The module that writes and reads archives; a name of no module when a test says it is missing.
const char* ZipModule() {
    return zipModuleMissing ? "zip_files_missing" : "zip_files";
}

} // namespace

void SimulateZipModuleMissing(bool missing) {
    zipModuleMissing = missing;
}

bool WriteZip(const QString& archivePath, const std::vector<ZipEntry>& entries, QString* error) {
    auto write = ZELENTAR_MODULE_FUNCTION(ZipModule(), ZelentarZipWrite, error);
    if (!write) return false;
    const QString temp = archivePath + QStringLiteral(".part");
    QFile::remove(temp);
    QStringList sources;
    QStringList names;
    for (const ZipEntry& e : entries) {
        sources << e.Source;
        names << e.Name;
    }
    QString reason;
    const int failed = write(temp, sources, names, &reason);
    if (failed >= 0) {
        QFile::remove(temp);
        if (error) {
            if (failed < sources.size())
                *error = QStringLiteral("файл \"") + sources[failed] + QStringLiteral("\" не может быть прочитан");
            else if (!reason.isEmpty())
                *error = reason;
            else
                *error = QStringLiteral("архив не может быть создан");
        }
        return false;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        QFile::remove(temp);
        if (error) *error = QStringLiteral("архив не может быть записан");
        return false;
    }
    return true;
}

QStringList ZipEntryNames(const QString& archivePath) {
    QStringList names;
    auto read = ZELENTAR_MODULE_FUNCTION(ZipModule(), ZelentarZipNames, nullptr);
    if (read) read(archivePath, &names);
    return names;
}

bool IsSignatureOfAFile(const QString& path) {
    return path.endsWith(QStringLiteral(".sig")) && QFileInfo(path.chopped(4)).isFile();
}

std::vector<AttachedFile> AttachedFiles(editor::Form1& form, const editor::OutputReading&,
                                        std::vector<AttachedFile>* inSubFolders) {
    std::vector<AttachedFile> files;
    for (const Named& n : NamedFiles(form)) {
        // A relative name lies beside the document's file, whatever the name box shows of it.
        const QString path = document::AttachedFilePath(form, n.file);
        const QFileInfo info(path);
        if (info.isDir()) {
            for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
                if (f.isFile() && !IsSignatureOfAFile(f.filePath())) files.push_back({f.filePath(), n.file, n.where});
            if (inSubFolders) {
                QStringList nested;
                for (const QFileInfo& sub : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                    for (QDirIterator it(sub.filePath(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                        const QString file = it.next();
                        if (!IsSignatureOfAFile(file)) nested << file;
                    }
                nested.sort();
                for (const QString& file : nested) inSubFolders->push_back({file, n.file, n.where});
            }
        } else if (IsSignatureOfAFile(path)) {
            // A signature goes into the archive only beside its file.
        } else if (info.isFile()) {
            files.push_back({path, n.file, n.where});
        } else {
            files.push_back({QString(), n.file, n.where});
        }
    }
    return files;
}

namespace {

// A file the archive takes, with its name there; its signature goes beside it under the name + ".sig".
struct Packed {
    QString source;
    QString name;
};

// What stands in the way of packing a file's signature; empty when the signature is sound and signs
// the very bytes of the file.
QString SignatureProblem(const QString& file) {
    const QString signature = file + QStringLiteral(".sig");
    if (!QFileInfo(signature).isFile()) return QStringLiteral("файл не подписан");
    const sign::CheckResult check = sign::CheckFileSignature(file, signature);
    if (check.Valid) return QString();
    return QStringLiteral("подпись ") + Q + signature + QStringLiteral("\" не включена: ") + check.Reason;
}

// Asks whether the files whose signatures do not match them are signed anew before the archive is
// made: Yes, No (the archive without signatures) or Cancel (no archive).
int AskToSign(const QStringList& lines) {
    return platform::MsgBox(
        QStringLiteral("Документ или вложенные файлы изменены после подписания, их подписи не соответствуют файлам, "
                       "которые войдут в ZIP-архив:\r\n") +
            lines.join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\nПодписать эти файлы заново? Нажмите \"Да\", чтобы подписать их и включить подписи в "
                           "архив, \"Нет\", чтобы сформировать архив без электронной подписи, \"Отмена\", чтобы не "
                           "формировать архив."),
        platform::vbYesNoCancel | platform::vbQuestion);
}

} // namespace

namespace {

// How the archive is packed: the export in hand and what it tells.
struct PackOptions {
    bool replacesSigned = false;
    ExportResult* pending = nullptr; // an export held back because it replaces a signed file
    int exportErrors = 0;            // the counts of the export's protocol
    int exportWarnings = 0;
};

ZipResult Pack(editor::Form1& form, const QString& xmlFile, const PackOptions& options,
               const editor::OutputReading& reading);

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ZipResult MakeZipArchive(editor::Form1& form) {
    // The field the user is still in is read as leaving it makes it.
    const editor::WindowCore::ReadForOutput output(form);
    ExportResult exported = ExportForArchive(form);
    if (!exported.Written && !exported.Unchanged && !exported.Pending) {
        ZipResult result;
        result.XmlPath = exported.FilePath;
        result.Protocol = startup::ProtocolJob::XmlExport;
        result.Message = exported.Message.isEmpty() ? QStringLiteral("XML-файл не сформирован.") : exported.Message;
        return result;
    }
    // A new export in place of one that was signed: the document changed since it was signed.
    const bool replacesSigned = (exported.Written || exported.Pending) && !exported.PreviousFile.isEmpty() &&
                                exported.PreviousFile != exported.FilePath &&
                                QFileInfo(exported.PreviousFile + QStringLiteral(".sig")).isFile();
    PackOptions options;
    options.replacesSigned = replacesSigned;
    options.pending = exported.Pending ? &exported : nullptr;
    options.exportErrors = exported.Errors;
    options.exportWarnings = exported.Warnings;
    return Pack(form, exported.FilePath, options, output.Reading());
}

ZipResult PackArchive(editor::Form1& form, const QString& xmlFile, bool replacesSigned) {
    // The field the user is still in is read as leaving it makes it, from this window or the viewer's.
    const editor::WindowCore::ReadForOutput output(form);
    PackOptions options;
    options.replacesSigned = replacesSigned;
    return Pack(form, xmlFile, options, output.Reading());
}

namespace {

ZipResult Pack(editor::Form1& form, const QString& xmlFile, const PackOptions& options,
               const editor::OutputReading& reading) {
    const bool replacesSigned = options.replacesSigned;
    ZipResult result;
    result.XmlPath = xmlFile;
    platform::FileSystem fs;
    // The last archive's protocol, put back when the user cancels: an archive not made tells nothing.
    const QString protocolFile = startup::ProtocolFilePath(startup::ProtocolJob::Zip);
    const bool hadProtocol = QFileInfo(protocolFile).isFile();
    const QByteArray previousProtocol = hadProtocol ? FileBytes(protocolFile) : QByteArray();
    auto cancelled = [&](const QString& message) {
        if (hadProtocol)
            platform::WriteFileAtomically(protocolFile, previousProtocol);
        else
            QFile::remove(protocolFile);
        startup::Protocol().SetTextBytes(previousProtocol);
        result.Cancelled = true;
        result.Message = message;
        return result;
    };
    startup::WriteProtocol(true, QString(), 0, 0, false, false, form.TextFile.Text(), false, false, false);

    QString inner = form.FirstInstanceText("XMLВложПапка", reading).trimmed();
    if (inner.isEmpty()) inner = QStringLiteral("Images");
    const bool signatures = form.FieldTicked("XMLПодписьВключать", reading);
    QString folder = form.FirstInstanceText("XMLПапкаДляАрхива", reading).trimmed();
    if (folder.isEmpty()) folder = fs.BuildPath(platform::AppFolder(), QStringLiteral("Архив"));
    result.ArchivePath = fs.BuildPath(folder, fs.GetBaseName(xmlFile) + QStringLiteral(".zip"));
    auto notWritten = [&](const QString& error) {
        ZipProtocol(QStringLiteral("ZIP-архив \"") + result.ArchivePath + QStringLiteral("\" не записан: ") + error, 0);
        result.Errors = startup::Protocol().ErrorCount;
        result.Message = QStringLiteral("ZIP-архив не сформирован: ") + error + QLatin1Char('.');
        return result;
    };
    // Without the module that writes archives nothing is asked, signed or written.
    QString missing;
    if (!ZELENTAR_MODULE_FUNCTION(ZipModule(), ZelentarZipWrite, &missing)) return notWritten(missing);

    std::vector<Packed> packed{{xmlFile, fs.GetFileName(xmlFile)}};
    std::map<QString, QString> byName; // archive name -> canonical source
    auto addFile = [&](const QString& file, const QString& where) {
        const QFileInfo info(file);
        const QString canonical = info.canonicalFilePath();
        const QString name = inner + QLatin1Char('/') + info.fileName();
        auto it = byName.find(name.toLower());
        if (it != byName.end()) {
            if (it->second != canonical)
                ZipProtocol(QStringLiteral("Файлы ") + Q + it->second + QStringLiteral("\" и \"") + file +
                                QStringLiteral("\" имеют одно имя и не могут быть вложены в архив вместе (") + where +
                                QLatin1Char(')'),
                            0);
            return;
        }
        byName[name.toLower()] = canonical;
        packed.push_back({canonical, name});
    };
    std::vector<AttachedFile> inSubFolders;
    for (const AttachedFile& f : AttachedFiles(form, reading, &inSubFolders)) {
        if (!f.Path.isEmpty())
            addFile(f.Path, f.Where);
        else
            ZipProtocol(QStringLiteral("Файл ") + Q + f.Named + QStringLiteral("\" таблицы ") + f.Where +
                            QStringLiteral(" не найден и не вложен в архив"),
                        0);
    }
    // The files left out are told again when a signing before packing starts the protocol anew.
    QStringList leftOut;
    for (const AttachedFile& f : inSubFolders) {
        leftOut << QStringLiteral("Файл ") + Q + f.Path + QStringLiteral("\" во вложенной папке папки \"") + f.Named +
                       QStringLiteral("\" таблицы ") + f.Where +
                       QStringLiteral(" не вложен в архив: в архив входят только файлы самой папки");
        ZipProtocol(leftOut.last(), 1);
    }

    result.Errors = startup::Protocol().ErrorCount;
    if (result.Errors > 0) {
        result.Message = QStringLiteral("ZIP-архив не сформирован: в протоколе есть ошибки.");
        return result;
    }

    // An export held back because it replaces a signed file is written once the user agreed: on No, or
    // on Yes once the key is open. Cancel, or a key not opened, leaves the signed file as it is.
    ExportResult* const pending = options.pending;
    bool replaced = false;
    auto writePending = [&]() {
        if (!pending || replaced) return true;
        if (!WritePendingExport(form, *pending)) {
            ZipProtocol(QStringLiteral("XML-файл \"") + xmlFile + QStringLiteral("\" не записан"), 0);
            result.Errors = startup::Protocol().ErrorCount;
            result.Message = pending->Message;
            return false;
        }
        replaced = true;
        return true;
    };

    // Signatures go in only with the very bytes they sign: each is checked before it is packed.
    std::vector<QString> problems(packed.size());
    bool declined = false;
    if (signatures) {
        for (size_t k = 0; k < packed.size(); ++k) problems[k] = SignatureProblem(packed[k].source);
        // The signature beside the held-back export signs the bytes it replaces.
        if (pending)
            problems[0] = QStringLiteral("электронный документ сформирован заново: документ изменен после подписания");
        QStringList stale;
        QStringList lines;
        for (size_t k = 0; k < packed.size(); ++k) {
            const bool staleSignature = QFileInfo(packed[k].source + QStringLiteral(".sig")).isFile();
            const bool newExport = k == 0 && replacesSigned;
            if (problems[k].isEmpty() || !(staleSignature || newExport)) continue;
            stale << packed[k].source;
            lines << QStringLiteral("- ") + Q + packed[k].name + Q +
                         (newExport && !staleSignature
                              ? QStringLiteral(" (электронный документ сформирован заново: документ изменен после "
                                               "подписания)")
                              : QString());
        }
        if (!stale.isEmpty() && sign::GostUnavailableReason().isEmpty()) {
            const int answer = AskToSign(lines);
            if (answer == platform::vbCancel) return cancelled(QStringLiteral("ZIP-архив не сформирован."));
            if (answer == platform::vbYes) {
                // The new export is written only once the key is open: a cancelled password, or a key that
                // does not open, leaves nothing.
                const sign::ArchiveSigning signing = sign::SignForArchive(form, stale, writePending);
                if (signing.Result == sign::ArchiveSigning::Cancelled)
                    return cancelled(QStringLiteral("ZIP-архив не сформирован: подписание отменено."));
                if (signing.Result == sign::ArchiveSigning::KeyNotOpened)
                    return cancelled(QStringLiteral("ZIP-архив не сформирован: ключ электронной подписи ") + Q +
                                     signing.Key + QStringLiteral("\" не открыт: ") + signing.Reason +
                                     QLatin1Char('.'));
                if (signing.Result == sign::ArchiveSigning::Stopped) return result;
                if (startup::Protocol().ErrorCount > 0) result.SigningErrors = true;
                // The signing wrote its own protocol: the archive's starts again.
                startup::WriteProtocol(true, QString(), 0, 0, false, false, form.TextFile.Text(), false, false, false);
                for (const QString& line : leftOut) ZipProtocol(line, 1);
                if (result.SigningErrors)
                    ZipProtocol(QStringLiteral("При подписании файлов были ошибки, они указаны в протоколе ") + Q +
                                    startup::ProtocolFilePath(startup::ProtocolJob::Signature) + Q,
                                1);
                for (size_t k = 0; k < packed.size(); ++k) problems[k] = SignatureProblem(packed[k].source);
            } else {
                if (!writePending()) return result;
                declined = true;
            }
        }
    }
    if (!writePending()) return result;
    // A new export in place of a signed one: the signature that no longer signs it is not left beside it.
    if (replaced) {
        const QString line = RemoveStaleSignature(xmlFile);
        if (!line.isEmpty()) {
            ZipProtocol(line, 1);
            if (signatures) problems[0] = SignatureProblem(xmlFile);
        }
    }

    // What the protocol tells of the packed files is written once the archive is.
    QStringList packedLines;
    std::vector<ZipEntry> entries;
    for (size_t k = 0; k < packed.size(); ++k) {
        entries.push_back({packed[k].source, packed[k].name});
        if (!signatures) continue;
        if (!declined && problems[k].isEmpty()) {
            entries.push_back({packed[k].source + QStringLiteral(".sig"), packed[k].name + QStringLiteral(".sig")});
            continue;
        }
        const QString why = declined ? QStringLiteral("архив формируется без электронной подписи") : problems[k];
        packedLines << QStringLiteral("Файл ") + Q + packed[k].name +
                           QStringLiteral("\" включен в ZIP-архив без электронной подписи: ") + why;
        if (k == 0)
            result.XmlUnsigned = true;
        else
            ++result.UnsignedFiles;
    }

    QString error;
    if (!fs.CreateFolder(folder) || !WriteZip(result.ArchivePath, entries, &error)) {
        if (error.isEmpty()) error = QStringLiteral("папка \"") + folder + QStringLiteral("\" недоступна");
        return notWritten(error);
    }
    result.Written = true;
    for (const QString& line : packedLines) ZipProtocol(line, 1);
    if (options.exportErrors > 0) {
        result.ExportErrors = options.exportErrors;
        result.ExportWarnings = options.exportWarnings;
        ZipProtocol(QStringLiteral("Электронный документ ") + Q + fs.GetFileName(xmlFile) +
                        QStringLiteral("\" включен в ZIP-архив с ошибками (ошибок: %1), они указаны в протоколе ")
                            .arg(options.exportErrors) +
                        Q + startup::ProtocolFilePath(startup::ProtocolJob::XmlExport) + Q,
                    1);
    }
    result.Errors = startup::Protocol().ErrorCount;
    return result;
}

} // namespace

namespace {

// The status of a made archive: whether it is signed as the settings ask.
QString ArchiveStatus(const ZipResult& r) {
    if (r.XmlUnsigned) return QStringLiteral("ZIP-архив сформирован без электронной подписи: ") + r.ArchivePath;
    if (r.UnsignedFiles > 0)
        return QStringLiteral("ZIP-архив сформирован, не все файлы подписаны (без подписи: %1): ")
                   .arg(r.UnsignedFiles) +
               r.ArchivePath;
    return QStringLiteral("ZIP-архив сформирован: ") + r.ArchivePath;
}

// The status of a made archive, with the errors of the export it holds.
QString WrittenStatus(const ZipResult& r) {
    if (r.ExportErrors == 0) return ArchiveStatus(r);
    return ArchiveStatus(r) + QStringLiteral(". Ошибок в протоколе формирования XML-файла: %1.").arg(r.ExportErrors);
}

// Tells how the archive ended: the status, the offer of the protocol, and the message of a failure.
QString Report(editor::Form1& form, const ZipResult& r) {
    const QString status = r.Written     ? WrittenStatus(r)
                           : r.Cancelled ? r.Message
                                         : QStringLiteral("ZIP-архив не сформирован.");
    Status(form, status);
    if (!r.Cancelled) {
        // The archive's protocol is offered when it tells more than the export's errors; those are
        // offered with the export's own protocol.
        const startup::ProtocolState& p = startup::Protocol();
        const bool exportErrors = r.Written && r.ExportErrors > 0;
        if (p.ErrorCount + p.WarningCount + p.OtherCount > (exportErrors ? 1 : 0)) OfferProtocol(r.Protocol);
        if (exportErrors) OfferProtocol(startup::ProtocolJob::XmlExport, r.ExportErrors, r.ExportWarnings);
    }
    if (!r.Written && !r.Cancelled) platform::MsgBox(r.Message, platform::vbExclamation);
    return status;
}

const editor::Form1* viewerCommandsOwner = nullptr;

} // namespace

void ZipArchiveCommand(editor::Form1& form) {
    Status(form, QStringLiteral("Идет формирование ZIP-архива..."));
    Report(form, MakeZipArchive(form));
}

void InstallViewerCommands(editor::Form1& form) {
    viewerCommandsOwner = &form;
    dialogs::SetViewerZipCommand([&form](const QString& xmlPath) {
        Status(form, QStringLiteral("Идет формирование ZIP-архива..."));
        return Report(form, PackArchive(form, xmlPath, false));
    });
    dialogs::SetViewerSignCommand([&form](const QString& xmlPath) { return sign::SignFileCommand(form, xmlPath); });
}

void ForgetViewerCommands(const editor::Form1& form) {
    if (viewerCommandsOwner != &form) return;
    viewerCommandsOwner = nullptr;
    dialogs::SetViewerZipCommand(nullptr);
    dialogs::SetViewerSignCommand(nullptr);
}

} // namespace xml
