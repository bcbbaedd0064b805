/*
 * Signs files with a GOST key and checks signatures, writing each outcome as one line of the
 * signature protocol. InstallSigning hooks SignCommand and CheckSignatureCommand into the form's
 * routines. Signing first builds a list of SignTarget, where an empty Path stands for a file that
 * cannot be signed and carries the line to report. SignTargets then asks about existing ".sig"
 * files, gets the key container and password, opens the key and signs the rest. The key container
 * path persists in the settings store across runs, and SignForArchive and SignFileCommand reuse
 * SignTargets in archive mode or for a single file.
 */
#include "sign/sign_command.h"

#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "sign/gost_signature.h"
#include "startup/paths.h"
#include "startup/protocol.h"
#include "xml/zip_archive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace sign {

namespace {

const QChar Q = QLatin1Char('"');

QString Quoted(const QString& text) {
    return Q + text + Q;
}

void Status(editor::Form1& form, const QString& text) {
    // Writes to panel 1 of the status bar; nothing is shown when the bar has no such panel.
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

// One line of the signature protocol; severity 0 an error, 1 a warning, 2 a file done.
void Line(const QString& text, int severity) {
    // Every protocol line goes through here with the same fixed arguments; only the text and the
    // severity vary.
    startup::WriteProtocol(false, text, 2, severity, false, false, QString(), false, false, true);
}

QString Day(const QDateTime& time) {
    // Converted to local time; only the day is shown.
    return time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

QString SignerText(const CertificateInfo& c) {
    return QStringLiteral("Подписал: ") + c.Subject + QStringLiteral("; сертификат действителен с ") +
           Day(c.NotBefore) + QStringLiteral(" по ") + Day(c.NotAfter);
}

bool NotAvailable() {
    // An empty reason means signing is available. Otherwise the user is told and true is returned,
    // so callers return at once.
    const QString reason = GostUnavailableReason();
    if (reason.isEmpty()) return false;
    platform::MsgBox(QStringLiteral("Подпись по ГОСТ Р 34.10-2012 недоступна на этом компьютере: ") + reason +
                         QLatin1Char('.'),
                     platform::vbExclamation);
    return true;
}

// Starts the signature protocol.
void StartProtocol(editor::Form1& form) {
    // Called before the first Line of each signing or check run, passing the document's TextFile
    // text.
    startup::WriteProtocol(true, QString(), 0, 0, false, false, form.TextFile.Text(), false, false, true);
}

// Sums the protocol up in the status bar and, unless quiet, shows it in the viewer; the summary.
QString Finish(editor::Form1& form, const QString& summary, bool quiet = false) {
    const startup::ProtocolState& p = startup::Protocol();
    // The error count comes from the shared protocol state: summary "Подписано файлов: 2." with
    // one error becomes "Подписано файлов: 2. Ошибок: 1."
    const QString text = summary + QStringLiteral(" Ошибок: %1.").arg(p.ErrorCount);
    Status(form, text);
    const QFileInfo file(startup::ProtocolFilePath(startup::ProtocolJob::Signature));
    // In quiet mode the summary goes to the status bar only.
    if (!quiet) startup::ShowTextEditor(p.Text(), file.path(), file.fileName(), true, false, 0, false);
    return text;
}

// The key container: the remembered one, else one chosen now (and remembered). Empty when cancelled.
QString KeyContainer() {
    const QString app = platform::ProgramName();
    const QString remembered = platform::GetSetting(app, KeySettingsSection(), KeyContainerKey());
    // A remembered container that is no longer a file is asked for again, with the dialog opening
    // in its old folder.
    if (!remembered.isEmpty() && QFileInfo(remembered).isFile()) return remembered;
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Выберите ключ электронной подписи");
    request.filter = QStringLiteral("Ключи электронной подписи (*.pfx;*.p12;*.pem;*.key)|*.pfx;*.p12;*.pem;*.key|"
                                    "Все файлы (*.*)|*.*");
    request.initialFolder = remembered.isEmpty() ? QDir::homePath() : QFileInfo(remembered).path();
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    // Cancel or an empty name returns an empty string, which callers treat as a cancel, and
    // nothing is remembered.
    if (chosen.cancelled || chosen.file().isEmpty()) return QString();
    platform::SaveSetting(app, KeySettingsSection(), KeyContainerKey(), chosen.file());
    return chosen.file();
}

// The files named by the document's "XMLПутьКФайлу".
SignTarget DocumentTarget(editor::Form1& form, const editor::OutputReading& reading) {
    const QString path = form.FirstInstanceText("XMLПутьКФайлу", reading).trimmed();
    // The path is empty when the document was never exported; a path that is not a file is
    // reported with its name. Either way the target has no Path and only reports its line.
    if (path.isEmpty())
        return {QString(), QStringLiteral("Электронный документ (XML) не подписан: он еще не выгружен (выгрузите "
                                          "документ в XML).")};
    if (!QFileInfo(path).isFile())
        return {QString(), QStringLiteral("Файл электронного документа ") + Quoted(path) +
                               QStringLiteral(" не найден и не подписан.")};
    return {path, QString()};
}

// Asks once whether the signatures that are there already are replaced; false when kept.
bool ReplaceExisting(const QStringList& signatures) {
    // Having nothing to replace counts as replacing.
    if (signatures.isEmpty()) return true;
    QStringList shown;
    // At most ten names are listed: with 12 existing signatures the text names 10 and adds "и еще
    // 2".
    for (qsizetype i = 0; i < signatures.size() && i < 10; ++i) shown << Quoted(signatures[i]);
    QString text = (signatures.size() == 1 ? QStringLiteral("Файл подписи уже есть: ")
                                           : QStringLiteral("Файлы подписи уже есть: ")) +
                   shown.join(QStringLiteral(", "));
    if (signatures.size() > shown.size()) text += QStringLiteral(" и еще %1").arg(signatures.size() - shown.size());
    text += QStringLiteral(".\r\nЗаменить ") +
            (signatures.size() == 1 ? QStringLiteral("его новой подписью?") : QStringLiteral("их новыми подписями?"));
    // Any answer other than Yes keeps the existing signatures.
    return platform::MsgBox(text, platform::vbYesNo + platform::vbQuestion) == platform::vbYes;
}

// How a signing ended: cancelled by the user (nothing signed), or run, with its summary.
struct Signed {
    bool Cancelled = false;
    QString Summary;
};

// Returns Cancelled true, so callers know nothing was signed and no protocol was started.
Signed Cancelled(editor::Form1& form) {
    const QString text = QStringLiteral("Подписание отменено.");
    Status(form, text);
    return {true, text};
}

// Signs the targets. Without archive the signatures that are there already are replaced only after a
// question, and the protocol is shown at the end. With archive (the archive asked already) they are
// replaced, the protocol is not shown, and a key that does not open ends the signing as a cancel does,
// without a protocol; archive tells how it ended. keyReady runs once the key is open; false from it
// signs nothing.
Signed SignTargets(editor::Form1& form, const std::vector<SignTarget>& targets, ArchiveSigning* archive = nullptr,
                   const std::function<bool()>& keyReady = {}) {
    // Archive mode never asks, which forces replacement, and never shows the protocol.
    const bool ask = !archive;
    const bool quiet = archive != nullptr;
    QStringList existing;
    // Only targets that have a path and an existing "<path>.sig" count as existing.
    for (const SignTarget& t : targets)
        if (!t.Path.isEmpty() && QFileInfo::exists(t.Path + QStringLiteral(".sig")))
            existing << t.Path + QStringLiteral(".sig");
    const bool replace = !ask || ReplaceExisting(existing);
    // A file to sign: there, and without a signature to keep.
    auto toSign = [&](const SignTarget& t) {
        // When replacement was declined, a target whose signature exists is skipped.
        return !t.Path.isEmpty() && (replace || !existing.contains(t.Path + QStringLiteral(".sig")));
    };
    // The line of a target that is not signed; false for a target to sign.
    auto notSigned = [&](const SignTarget& t) {
        if (toSign(t)) return false;
        // LeftOut targets (files in subfolders) are logged as warnings; other missing files are
        // logged as errors.
        if (t.Path.isEmpty())
            Line(t.Missing, t.LeftOut ? 1 : 0);
        else
            Line(QStringLiteral("Файл ") + Quoted(t.Path) + QStringLiteral(" не подписан заново: его подпись ") +
                     Quoted(t.Path + QStringLiteral(".sig")) + QStringLiteral(" оставлена без изменений."),
                 1);
        return true;
    };
    // Nothing left to sign: neither the key nor its password is asked.
    if (std::none_of(targets.begin(), targets.end(), toSign)) {
        StartProtocol(form);
        for (const SignTarget& t : targets) notSigned(t);
        return {false,
                Finish(form,
                       existing.isEmpty()
                           ? QStringLiteral("Файлы не подписаны.")
                           : QStringLiteral("Файлы не подписаны заново: имеющиеся подписи оставлены без изменений."),
                       quiet)};
    }

    const QString container = KeyContainer();
    if (container.isEmpty()) return Cancelled(form);
    const std::optional<QString> password = platform::PasswordBox(
        QStringLiteral("Пароль ключа ") + Quoted(QFileInfo(container).fileName()) + QLatin1Char(':'));
    // A password box that returns nothing counts as a cancel; an empty password is still tried.
    if (!password) return Cancelled(form);

    Status(form, QStringLiteral("Идет подписание файлов..."));
    QString error;
    const std::unique_ptr<SigningKey> key = SigningKey::Open(container, *password, &error);
    if (!key) {
        // A container that cannot serve is forgotten, so the next signing lets the user choose another;
        // a mistyped password keeps it.
        if (!error.startsWith(QStringLiteral("неверный пароль")))
            platform::DeleteSetting(platform::ProgramName(), KeySettingsSection(), KeyContainerKey());
        // In archive mode the failure goes back to the caller with the key's file name and the
        // error text, and no protocol is started.
        if (archive) {
            archive->Result = ArchiveSigning::KeyNotOpened;
            archive->Key = QFileInfo(container).fileName();
            archive->Reason = error;
            return {true, QString()};
        }
        StartProtocol(form);
        Line(QStringLiteral("Ключ ") + Quoted(container) + QStringLiteral(" не открыт: ") + error +
                 QStringLiteral(". Файлы не подписаны."),
             0);
        return {false, Finish(form, QStringLiteral("Файлы не подписаны."), quiet)};
    }
    // keyReady runs after the key has opened and before any protocol is started; false stops the
    // run with Stopped.
    if (keyReady && !keyReady()) {
        if (archive) archive->Result = ArchiveSigning::Stopped;
        return {true, QString()};
    }
    // Signed here means the key opened and signing ran; failures of single files appear only as
    // protocol lines.
    if (archive) archive->Result = ArchiveSigning::Signed;
    StartProtocol(form);
    int signedCount = 0;
    for (const SignTarget& t : targets) {
        // notSigned writes the line for a missing or kept target, and that target is skipped.
        if (notSigned(t)) continue;
        const QString signature = t.Path + QStringLiteral(".sig");
        // One key signs every file. error is overwritten by each failure, so each line carries
        // that file's own error.
        if (key->SignFile(t.Path, &error)) {
            ++signedCount;
            Line(QStringLiteral("Файл ") + Quoted(t.Path) + QStringLiteral(" подписан, подпись в файле ") +
                     Quoted(signature) + QStringLiteral(". ") + SignerText(key->Certificate()) + QLatin1Char('.'),
                 2);
        } else {
            Line(QStringLiteral("Файл ") + Quoted(t.Path) + QStringLiteral(" не подписан: ") + error + QLatin1Char('.'),
                 0);
        }
    }
    // Only successful signatures are counted.
    return {false, Finish(form, QStringLiteral("Подписано файлов: %1.").arg(signedCount), quiet)};
}

} // namespace

std::vector<SignTarget> FilesToSign(editor::Form1& form, int what, const editor::OutputReading& reading) {
    std::vector<SignTarget> targets;
    // SignAll puts the document first, then the attached files.
    if (what == SignDocument || what == SignAll) targets.push_back(DocumentTarget(form, reading));
    if (what == SignAttachedFiles || what == SignAll) {
        QSet<QString> seen;
        std::vector<xml::AttachedFile> inSubFolders;
        // AttachedFiles also fills inSubFolders with files found in subfolders, which are reported
        // further down.
        for (const xml::AttachedFile& f : xml::AttachedFiles(form, reading, &inSubFolders)) {
            if (f.Path.isEmpty()) {
                targets.push_back({QString(), QStringLiteral("Файл ") + Quoted(f.Named) + QStringLiteral(" таблицы ") +
                                                  f.Where + QStringLiteral(" не найден и не подписан.")});
                continue;
            }
            // Deduplicating by canonical path means a file attached twice, or reached through a
            // link, is signed once.
            const QString canonical = QFileInfo(f.Path).canonicalFilePath();
            if (seen.contains(canonical)) continue;
            seen.insert(canonical);
            targets.push_back({canonical, QString()});
        }
        // These targets carry LeftOut true, so they are logged as warnings rather than errors.
        for (const xml::AttachedFile& f : inSubFolders)
            targets.push_back({QString(),
                               QStringLiteral("Файл ") + Quoted(f.Path) + QStringLiteral(" во вложенной папке папки ") +
                                   Quoted(f.Named) + QStringLiteral(" таблицы ") + f.Where +
                                   QStringLiteral(" не подписан: подписываются только файлы самой папки."),
                               true});
    }
    return targets;
}

void SignCommand(editor::Form1& form, int what) {
    if (NotAvailable()) return;
    // The field the user is still in names its files as leaving it makes it.
    const editor::WindowCore::ReadForOutput output(form);
    std::vector<SignTarget> targets;
    if (what == SignChosenFile) {
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Подписать файл");
        request.filter = QStringLiteral("Все файлы (*.*)|*.*");
        request.multiSelect = true;
        // The dialog starts beside the exported XML when there is one.
        const QString xmlFile = form.FirstInstanceText("XMLПутьКФайлу", output.Reading()).trimmed();
        if (!xmlFile.isEmpty()) request.initialFolder = QFileInfo(xmlFile).path();
        const platform::FileDialogResult chosen = platform::ShowOpen(request);
        // A cancelled dialog ends the command silently.
        if (chosen.cancelled) return;
        for (const QString& f : chosen.files) targets.push_back({f, QString()});
    } else {
        targets = FilesToSign(form, what, output.Reading());
    }
    // The message depends on the command: SignAttachedFiles says the document has no attached
    // files; any other says there are no files to sign.
    if (targets.empty()) {
        platform::MsgBox(what == SignAttachedFiles ? QStringLiteral("В документе нет приложенных файлов для подписи.")
                                                   : QStringLiteral("Нет файлов для подписи."),
                         platform::vbInformation);
        return;
    }
    SignTargets(form, targets);
}

ArchiveSigning SignForArchive(editor::Form1& form, const QStringList& files, const std::function<bool()>& keyReady) {
    ArchiveSigning outcome;
    // When signing is unavailable this returns the default outcome without any message, unlike the
    // other commands.
    if (!GostUnavailableReason().isEmpty()) return outcome;
    std::vector<SignTarget> targets;
    for (const QString& f : files) targets.push_back({f, QString()});
    SignTargets(form, targets, &outcome, keyReady);
    return outcome;
}

QString SignFileCommand(editor::Form1& form, const QString& file) {
    if (NotAvailable()) return QStringLiteral("Файл не подписан.");
    if (!QFileInfo(file).isFile()) {
        platform::MsgBox(QStringLiteral("Файл ") + Quoted(file) + QStringLiteral(" не найден и не подписан."),
                         platform::vbExclamation);
        return QStringLiteral("Файл не подписан.");
    }
    // Signs one file in asking mode with the protocol shown, and returns the summary, or
    // "Подписание отменено." on a cancel.
    return SignTargets(form, {{file, QString()}}).Summary;
}

void CheckSignatureCommand(editor::Form1& form) {
    if (NotAvailable()) return;
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Проверить электронную подпись");
    request.filter = QStringLiteral("Файлы подписи (*.sig)|*.sig|Все файлы (*.*)|*.*");
    request.multiSelect = true;
    // Unlike SignCommand, this reads the field's text directly.
    const platform::Control* field = form.FirstInstanceField("XMLПутьКФайлу");
    const QString xmlFile = field ? field->Text().trimmed() : QString();
    if (!xmlFile.isEmpty()) {
        request.initialFolder = QFileInfo(xmlFile).path();
        // "<xml>.sig" is preselected only when it exists.
        if (QFileInfo::exists(xmlFile + QStringLiteral(".sig")))
            request.fileName = QFileInfo(xmlFile).fileName() + QStringLiteral(".sig");
    }
    const platform::FileDialogResult chosen = platform::ShowOpen(request);
    if (chosen.cancelled || chosen.files.isEmpty()) return;

    Status(form, QStringLiteral("Идет проверка подписей..."));
    StartProtocol(form);
    int valid = 0;
    for (const QString& picked : chosen.files) {
        // A signature file stands for the file beside it; any other file for its own signature.
        const bool isSignature = picked.endsWith(QStringLiteral(".sig"), Qt::CaseInsensitive);
        // "doc.xml.SIG" checks "doc.xml" against "doc.xml.SIG", while "doc.xml" is checked against
        // "doc.xml.sig".
        const QString file = isSignature ? picked.chopped(4) : picked;
        const QString signature = isSignature ? picked : picked + QStringLiteral(".sig");
        const CheckResult r = CheckFileSignature(file, signature);
        const QString what = QStringLiteral("Подпись ") + Quoted(signature) + QStringLiteral(" файла ") + Quoted(file);
        if (r.Valid) {
            ++valid;
            QString line = what + QStringLiteral(" верна. ") + SignerText(r.Signer) + QLatin1Char('.');
            // A signature whose certificate has expired still counts as valid; the line just adds
            // a remark.
            if (r.Signer.NotAfter.isValid() && r.Signer.NotAfter < QDateTime::currentDateTimeUtc())
                line += QStringLiteral(" Срок действия сертификата истек.");
            Line(line, 2);
        } else {
            QString line = what + QStringLiteral(" неверна: ") + r.Reason + QLatin1Char('.');
            // The signer is named only when the check found one.
            if (!r.Signer.Subject.isEmpty())
                line += QStringLiteral(" Подписал: ") + r.Signer.Subject + QLatin1Char('.');
            Line(line, 0);
        }
    }
    // Reports how many files were picked and how many signatures are valid; the protocol is shown.
    Finish(form, QStringLiteral("Проверено подписей: %1, верных: %2.").arg(chosen.files.size()).arg(valid));
}

void InstallSigning(editor::Form1& form) {
    // The lambdas capture form by reference, so they rely on the form being alive whenever
    // Routines calls them.
    form.Routines.Sign = [&form](int what) { SignCommand(form, what); };
    form.Routines.CheckSignature = [&form] { CheckSignatureCommand(form); };
}

} // namespace sign
