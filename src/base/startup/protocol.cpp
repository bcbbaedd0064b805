// Messages are joined from many pieces: each join builds its text at once.
#define QT_USE_QSTRINGBUILDER
#include "startup/protocol.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <sys/stat.h>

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

// The file whose whole content Protocol().Text() holds, so that a line appended to it is added to the
// text without reading the file again; "" when the text holds no file's content.
QString& TextPath() {
    static QString path;
    return path;
}

// The protocol file that lines are appended to, held open from one line to the next: a protocol grows by
// tens of thousands of lines, and opening the file (and making its folder) for each costs more than the
// line. Before each line the file at the path is checked to be still the one held open; a file that was
// removed or replaced since (a job's start writes it anew) is opened again, so a line never goes into a
// file that is no longer there.
class Appender {
public:
    // Adds one line at the end of the file (made, with its folder, when missing). A line that cannot be
    // written whole is cut off again, so the file keeps whole lines only.
    // continued: set when the line went on after the last line appended to this same file.
    bool Append(const QString& path, const QByteArray& bytes, bool& continued) {
        qint64 size = Current(path);
        continued = size >= 0;
        if (size < 0) {
            if (!Open(path)) return false;
            size = file_.size();
        }
        if (file_.write(bytes) == bytes.size() && file_.flush()) return true;
        file_.resize(size);
        Close();
        return false;
    }
    void Close() {
        file_.close();
        path_.clear();
    }

private:
    // The size of the file held open when it is the one the path names now, else -1.
    qint64 Current(const QString& path) const {
        if (!file_.isOpen() || path != path_) return -1;
        struct stat named {};
        struct stat held {};
        if (::stat(encoded_.constData(), &named) != 0 || ::fstat(file_.handle(), &held) != 0) return -1;
        return named.st_dev == held.st_dev && named.st_ino == held.st_ino ? qint64(held.st_size) : -1;
    }
    bool Open(const QString& path) {
        Close();
        if (QFileInfo(path).isDir()) return false;
        platform::FileSystem().CreateFolder(QFileInfo(path).path());
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
        path_ = path;
        encoded_ = QFile::encodeName(path);
        return true;
    }

    QFile file_;
    QString path_;
    QByteArray encoded_;
};

Appender& TheAppender() {
    static Appender appender;
    return appender;
}

// The entries a batch holds back: their lines for one file, and the counter each raised.
struct Pending {
    int depth = 0; // batches open
    QString path;
    QByteArray lines;
    std::vector<int*> counters;
    std::array<QString, 5> paths; // the jobs' files, found once a batch
};

Pending& ThePending() {
    static Pending pending;
    return pending;
}

constexpr qsizetype kPieceBytes = 1 << 20;

// The read-back after lines were added (written) or could not be (else): the text grows by the lines
// when they went on after the text's own last line in the same file, else it is the whole file.
void ReadBack(ProtocolState& state, const QString& path, const QByteArray& bytes, bool written, bool continued) {
    if (written && continued && TextPath() == path) {
        state.AppendTextBytes(bytes);
    } else {
        QByteArray all;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) all = file.readAll();
        state.SetTextBytes(all);
    }
    TextPath() = path;
}

// Writes the lines a batch holds; uncounts them when they cannot be written.
void FlushPending() {
    Pending& p = ThePending();
    if (p.lines.isEmpty()) return;
    bool continued = false;
    const bool written = TheAppender().Append(p.path, p.lines, continued);
    if (!written)
        for (int* counter : p.counters) --*counter;
    ReadBack(Protocol(), p.path, p.lines, written, continued);
    // The read-back keeps the piece; the next piece gets its room at once rather than growing into it.
    p.lines = QByteArray();
    p.lines.reserve(kPieceBytes + kPieceBytes / 8);
    p.counters.clear();
}

int& CounterOf(ProtocolState& state, int severity) {
    if (severity == 0) return state.ErrorCount;
    if (severity == 1 || severity == -1) return state.WarningCount;
    return state.OtherCount;
}

} // namespace

const QString& ProtocolState::Text() const {
    if (decoded_ < textParts_.size()) {
        // Windows-1251 gives one character a byte: each piece decodes on its own.
        qsizetype size = 0;
        for (size_t i = decoded_; i < textParts_.size(); ++i) size += textParts_[i].size();
        QByteArray rest;
        rest.reserve(size);
        for (size_t i = decoded_; i < textParts_.size(); ++i) rest += textParts_[i];
        text_ += platform::DecodeText(rest, platform::TextEncoding::Ansi);
        decoded_ = textParts_.size();
    }
    return text_;
}

void ProtocolState::SetTextBytes(const QByteArray& bytes) {
    textParts_.assign(1, bytes);
    text_.clear();
    decoded_ = 0;
}

void ProtocolState::AppendTextBytes(const QByteArray& bytes) {
    textParts_.push_back(bytes);
}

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
    Pending& pending = ThePending();
    QString path;
    if (pending.depth > 0) {
        QString& kept = pending.paths[static_cast<size_t>(job)];
        if (kept.isEmpty()) kept = ProtocolFilePath(job);
        path = kept;
    } else {
        path = ProtocolFilePath(job);
    }
    if (pending.depth > 0 && !start && !noReadBack) {
        // Taken into the batch: written with the lines around it.
        if (pending.path != path) FlushPending();
        int& counter = CounterOf(state, severity);
        ++counter;
        pending.path = path;
        // Added as a view: into the room the piece has (an empty array would take the line's own data instead).
        pending.lines.append(QByteArrayView(platform::EncodeText(
            EntryLine(job, text, kind, severity, state) + QStringLiteral("\r\n"), platform::TextEncoding::Ansi)));
        pending.counters.push_back(&counter);
        if (pending.lines.size() >= kPieceBytes) FlushPending();
        return true;
    }
    FlushPending(); // what the batch holds goes first
    bool written = false;
    QByteArray bytes;       // what the call writes into the file
    bool continued = false; // the line went into the file the text was last read from, unchanged since
    if (start) {
        state.ErrorCount = 0;
        state.WarningCount = 0;
        state.OtherCount = 0;
        // The job's folder is made when missing, so that the protocol is never lost for want of it.
        TheAppender().Close();
        platform::FileSystem().CreateFolder(QFileInfo(path).path());
        bytes = platform::EncodeText(Header(job, documentName), platform::TextEncoding::Ansi);
        written = platform::WriteFileAtomically(path, bytes);
    } else {
        int& counter = CounterOf(state, severity);
        ++counter;
        bytes = platform::EncodeText(EntryLine(job, text, kind, severity, state) + QStringLiteral("\r\n"),
                                     platform::TextEncoding::Ansi);
        written = TheAppender().Append(path, bytes, continued);
        if (!written) --counter; // an entry that is not in the file is not counted either
    }
    if (noReadBack) {
        TextPath().clear(); // the text no longer follows the file
        return written;
    }
    // Read back: the text follows the file; a line added to the file it holds is added to it.
    if (start && written) {
        state.SetTextBytes(bytes);
        TextPath() = path;
    } else {
        ReadBack(state, path, bytes, written, continued);
    }
    return written;
}

ProtocolBatch::ProtocolBatch() {
    Pending& p = ThePending();
    if (p.depth++ == 0) p.lines.reserve(kPieceBytes + kPieceBytes / 8);
}

ProtocolBatch::~ProtocolBatch() {
    Pending& p = ThePending();
    if (--p.depth > 0) return;
    FlushPending();
    p.lines = QByteArray();
    p.path.clear();
    p.paths = {};
}

} // namespace startup
