/*
 * Writes a job's error protocol to a text file under the application folder, keeping running
 * counts in one shared state. A call with start set zeroes the three counters and rewrites the
 * file with a header. Each later call raises one counter and appends a numbered line, so an
 * entry's number depends on the protocol having been started first. Four flags pick the job, and
 * the job decides both the header and the path. Unless noReadBack is set, every call reads the
 * whole file back into the state's text.
 */
#include "startup/protocol.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"

namespace startup {

namespace {

QString VersionText() {
    // Joins the three platform numbers with dots: 1, 2 and 3 give 1.2.3.
    return QStringLiteral("%1.%2.%3")
        .arg(platform::VersionMajor())
        .arg(platform::VersionMinor())
        .arg(platform::VersionRevision());
}

QString Header(ProtocolJob job, const QString& documentName) {
    const QString programLine = QStringLiteral("(сформировано программой \"") + platform::AppTitle() +
                                QStringLiteral("\", версия ") + VersionText() + QStringLiteral(")");
    // The export and print headers name a fixed product instead of the application title. They end
    // after one line break, without the blank line the other jobs get.
    const QString productLine =
        QStringLiteral("(сформировано программой Гранвел: Зелентарь, версия ") + VersionText() + QStringLiteral(")");
    const QString crlf = QStringLiteral("\r\n");
    switch (job) {
    case ProtocolJob::Save:
        return QStringLiteral("Ошибки и предупреждения при сохранении сведений \"") + documentName +
               QStringLiteral("\"") + crlf + programLine + crlf + crlf;
    case ProtocolJob::Zip:
        return QStringLiteral("Протокол формирования ZIP-архива \"") + documentName + QStringLiteral("\"") + crlf +
               programLine + crlf + crlf;
    case ProtocolJob::Signature:
        // The signature header carries no document name.
        return QStringLiteral("Протокол электронной подписи ") + crlf + programLine + crlf + crlf;
    case ProtocolJob::XmlExport:
        return QStringLiteral("Ошибки и предупреждения при XML-выгрузке изменений кадастра:") + crlf + productLine +
               crlf;
    case ProtocolJob::Print:
        return QStringLiteral("Ошибки и предупреждения при печати изменений кадастра:") + crlf + productLine + crlf;
    }
    // Reached for a job value that no case handles; it gives an empty header.
    return {};
}

QString EntryLine(ProtocolJob job, const QString& text, int kind, int severity, const ProtocolState& state) {
    // The counter has already been raised for this entry, so the number includes it: after two
    // errors, the third shows 3. Warnings and the other severity share one numbering: with one
    // warning and one other written, the next warning shows 3.
    const QString label =
        severity == 0 ? QStringLiteral("Ошибка: ") + QString::number(state.ErrorCount)
                      : QStringLiteral("Предупреждение: ") + QString::number(state.WarningCount + state.OtherCount);
    switch (kind) {
    case 0:
        return label + QStringLiteral(". Не заполнено обязательное поле ") + text + QStringLiteral(".");
    case 2:
        // Signature lines carry no label. They are numbered across all three counters, and each
        // doubled line break is cut to one.
        if (job == ProtocolJob::Signature) {
            QString single = text;
            single.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
            return QString::number(state.ErrorCount + state.WarningCount + state.OtherCount) + QStringLiteral(". ") +
                   single;
        }
        return label + QStringLiteral(". ") + text + QStringLiteral(".");
    default:
        return label + QStringLiteral(". Некорректно заполнена таблица ") + text + QStringLiteral(".");
    }
}

// Severity 0 counts as an error and 1 or -1 as a warning; any other value goes to the third
// counter.
int& CounterOf(ProtocolState& state, int severity) {
    if (severity == 0) return state.ErrorCount;
    if (severity == 1 || severity == -1) return state.WarningCount;
    return state.OtherCount;
}

} // namespace

ProtocolState& Protocol() {
    static ProtocolState state;
    return state;
}

// The flags are tried in the order signature, print, export, save; with none set, the job is the
// ZIP archive.
ProtocolJob ProtocolJobOf(bool xmlExport, bool print, bool save, bool signature) {
    if (signature) return ProtocolJob::Signature;
    if (print) return ProtocolJob::Print;
    if (xmlExport) return ProtocolJob::XmlExport;
    if (save) return ProtocolJob::Save;
    return ProtocolJob::Zip;
}

QString ProtocolFilePath(ProtocolJob job) {
    const QString app = platform::AppFolder();
    switch (job) {
    case ProtocolJob::Save:
        return app + QStringLiteral("/Протокол ошибок.txt");
    case ProtocolJob::XmlExport:
    case ProtocolJob::Print:
        // The project code follows xml directly, with no separator.
        return app + QStringLiteral("/xml") + Names().ProjectCode + QStringLiteral("/Протокол ошибок.txt");
    case ProtocolJob::Zip:
        return app + QStringLiteral("/Архив/Протокол формирования ZIP.txt");
    case ProtocolJob::Signature:
        return app + QStringLiteral("/Архив/Протокол электронной подписи.txt");
    }
    return {};
}

bool WriteProtocol(bool start, const QString& text, int kind, int severity, bool noReadBack, bool xmlExport,
                   const QString& documentName, bool print, bool save, bool signature) {
    ProtocolState& state = Protocol();
    const ProtocolJob job = ProtocolJobOf(xmlExport, print, save, signature);
    const QString path = ProtocolFilePath(job);
    platform::FileSystem fs;
    bool written = false;
    if (start) {
        state.ErrorCount = 0;
        state.WarningCount = 0;
        state.OtherCount = 0;
        // The job's folder is made when missing, so that the protocol is never lost for want of it.
        fs.CreateFolder(fs.GetParentFolderName(path));
        written = fs.WriteAll(path, Header(job, documentName));
    } else {
        // The count is raised before the line is built, which is what gives EntryLine the entry's
        // own number.
        int& counter = CounterOf(state, severity);
        ++counter;
        fs.CreateFolder(fs.GetParentFolderName(path));
        written = fs.AppendLine(path, EntryLine(job, text, kind, severity, state));
        if (!written) --counter; // an entry that is not in the file is not counted either
    }
    // The read-back also runs when writing failed, so the text shows the file as it stands.
    if (!noReadBack) state.Text = fs.ReadAll(path);
    return written;
}

} // namespace startup
