#include "startup/protocol.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"

#include <QFile>
#include <QFileInfo>

namespace startup {

namespace {

QString VersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(platform::VersionMajor())
        .arg(platform::VersionMinor())
        .arg(platform::VersionRevision());
}

QString Header(ProtocolJob job, const QString& documentName) {
    const QString programLine = QStringLiteral("(сформировано программой \"") + platform::AppTitle() +
                                QStringLiteral("\", версия ") + VersionText() + QStringLiteral(")");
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
        return QStringLiteral("Протокол электронной подписи ") + crlf + programLine + crlf + crlf;
    case ProtocolJob::XmlExport:
        return QStringLiteral("Ошибки и предупреждения при XML-выгрузке изменений кадастра:") + crlf + productLine +
               crlf;
    case ProtocolJob::Print:
        return QStringLiteral("Ошибки и предупреждения при печати изменений кадастра:") + crlf + productLine + crlf;
    }
    return {};
}

QString EntryLine(ProtocolJob job, const QString& text, int kind, int severity, const ProtocolState& state) {
    const QString label =
        severity == 0 ? QStringLiteral("Ошибка: ") + QString::number(state.ErrorCount)
                      : QStringLiteral("Предупреждение: ") + QString::number(state.WarningCount + state.OtherCount);
    switch (kind) {
    case 0:
        return label + QStringLiteral(". Не заполнено обязательное поле ") + text + QStringLiteral(".");
    case 2:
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

// The file whose whole content Protocol().Text holds, so that a line appended to it is added to the
// text without reading the file again; "" when the text holds no file's content.
QString& TextPath() {
    static QString path;
    return path;
}

// Adds one line at the end of the file (made when missing). A line that cannot be written whole is
// cut off again, so the file keeps whole lines only. The line goes straight to the end of the file:
// a protocol grows by hundreds of lines, and rewriting the whole file for each would take seconds.
bool AppendLine(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const qint64 size = file.size();
    if (file.write(bytes) == bytes.size() && file.flush()) return true;
    file.resize(size);
    return false;
}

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
    bool written = false;
    QByteArray bytes; // what the call writes into the file
    if (start) {
        state.ErrorCount = 0;
        state.WarningCount = 0;
        state.OtherCount = 0;
        // The job's folder is made when missing, so that the protocol is never lost for want of it.
        platform::FileSystem().CreateFolder(QFileInfo(path).path());
        bytes = platform::EncodeText(Header(job, documentName), platform::TextEncoding::Ansi);
        written = platform::WriteFileAtomically(path, bytes);
    } else {
        int& counter = CounterOf(state, severity);
        ++counter;
        platform::FileSystem().CreateFolder(QFileInfo(path).path());
        bytes = platform::EncodeText(EntryLine(job, text, kind, severity, state) + QStringLiteral("\r\n"),
                                     platform::TextEncoding::Ansi);
        written = AppendLine(path, bytes);
        if (!written) --counter; // an entry that is not in the file is not counted either
    }
    if (noReadBack) {
        TextPath().clear(); // the text no longer follows the file
        return written;
    }
    // Read back: the text follows the file; a line added to the file it holds is added to it.
    if (written && (start || TextPath() == path)) {
        const QString added = platform::DecodeText(bytes, platform::TextEncoding::Ansi);
        state.Text = start ? added : state.Text + added;
    } else {
        state.Text = platform::FileSystem().ReadAll(path);
    }
    TextPath() = path;
    return written;
}

} // namespace startup
