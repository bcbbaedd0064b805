#include "address/kladr_import.h"

#include "address/kladr.h"
#include "address/kladr_sources.h"
#include "platform/app.h"
#include "platform/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>
#include <signal.h>
#include <unistd.h>

namespace address {

namespace {

const char* const kTables[3] = {"KLADR", "STREET", "DOMA"};

// The engine's steps between two reports while the indexes are built: often enough for a window that stays
// responsive, seldom enough to cost little.
constexpr int kFinishSteps = 100000;

// The work of reading what a store was imported from: one row of a small table.
constexpr qint64 kRecordStepBudget = 1000000;

// The file an import is writing now, for the signal handler of the command line; empty when none.
char partFile[4096];
volatile std::sig_atomic_t partFileSet = 0;

void SetPartFile(const QString& path) {
    partFileSet = 0;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.size() >= qsizetype(sizeof partFile)) return;
    std::memcpy(partFile, name.constData(), size_t(name.size()) + 1);
    partFileSet = 1;
}

// SIGINT and SIGTERM during a command-line import: the unfinished file goes, then the signal ends the program.
void RemovePartFileAndEnd(int signal) {
    if (partFileSet) {
        ::unlink(partFile);
        char journal[sizeof partFile + 8];
        const size_t n = std::strlen(partFile);
        std::memcpy(journal, partFile, n);
        std::memcpy(journal + n, "-journal", 9);
        ::unlink(journal);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Unfinished files of earlier imports into the store's folder (".<store name>.<process>.<tag>.part"; older ones
// carry no process): removed unless the process that writes one still runs.
void RemoveStaleParts(const QFileInfo& target) {
    const QDir folder = target.absoluteDir();
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".");
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
        const QStringList parts = name.mid(prefix.size()).split(QLatin1Char('.'));
        bool isPid = false;
        const qint64 pid = parts.size() == 3 ? parts[0].toLongLong(&isPid) : 0;
        if (isPid && pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
        QFile::remove(folder.filePath(name));
        QFile::remove(folder.filePath(name + QStringLiteral("-journal")));
    }
}

// Writes the rows of the three tables into a new store file.
class StoreWriter {
public:
    bool Begin(const QString& path, QString& error) {
        if (platform::DbError e = db_.Create(path)) {
            error = e.description;
            return false;
        }
        bool ok = db_.Execute(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
                                             "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=-200000;"));
        for (const char* table : kTables)
            ok = ok && db_.Execute(QStringLiteral("CREATE TABLE ") + QLatin1String(table) +
                                   QStringLiteral(" (CODE TEXT, NAME TEXT, SOCR TEXT, \"INDEX\" TEXT, OCATD TEXT)"));
        ok = ok && db_.Execute(QStringLiteral("BEGIN"));
        if (!ok) error = db_.Error().description;
        return ok;
    }
    // What the store is imported from, in a table of its own.
    bool RecordSource(const SourceStamp& stamp, QString& error) {
        bool ok = db_.Execute(QStringLiteral("CREATE TABLE IMPORT_SOURCE (PATH TEXT, FILES TEXT)"));
        platform::Query q =
            ok ? db_.Prepare(QStringLiteral("INSERT INTO IMPORT_SOURCE VALUES (?,?)")) : platform::Query{};
        ok = ok && q.IsValid() && q.Bind({stamp.path, stamp.files}) && q.Exec();
        if (!ok) error = q.IsValid() ? q.Error().description : db_.Error().description;
        return ok;
    }
    bool Insert(int table, const std::array<QByteArray, 5>& row, QString& error) {
        platform::Query& q = inserts_[table];
        if (!q.IsValid()) {
            q = db_.Prepare(QStringLiteral("INSERT INTO ") + QLatin1String(kTables[table]) +
                            QStringLiteral(" VALUES (?,?,?,?,?)"));
        }
        bool ok = true;
        for (int c = 0; c < 5 && ok; ++c) ok = q.BindText(c + 1, row[size_t(c)]);
        ok = ok && q.Exec();
        if (!ok) error = q.Error().description;
        return ok;
    }
    // Builds the indexes and the statistics, commits and closes the file. goOn is asked now and then
    // while that runs; when it says no, the work stops and `cancelled` is set.
    bool Finish(const std::function<bool()>& goOn, bool& cancelled, QString& error) {
        for (auto& q : inserts_) q = platform::Query{};
        const char* const indexes[] = {
            "CREATE INDEX KLADR_REGION ON KLADR(substr(CODE,1,2))",
            "CREATE INDEX KLADR_LEVELS ON KLADR(substr(CODE,3,9))",
            "CREATE INDEX KLADR_SETTLEMENT ON KLADR(substr(CODE,1,11))",
            "CREATE INDEX KLADR_CODE ON KLADR(CODE)",
            "CREATE INDEX KLADR_OKATO ON KLADR(OCATD)",
            "CREATE INDEX STREET_SETTLEMENT ON STREET(substr(CODE,1,11))",
            "CREATE INDEX STREET_STREET ON STREET(substr(CODE,1,15))",
            "CREATE INDEX DOMA_STREET ON DOMA(substr(CODE,1,15))",
        };
        cancelled = false;
        db_.SetProgressHandler(kFinishSteps, [&] {
            if (!goOn()) cancelled = true;
            return !cancelled;
        });
        // The indexes are built inside the rows' transaction with a small cache: the rows' pages then go to the file
        // step by step while the engine reports, the sorts work in short runs, and the commit has little left to
        // write, so no step keeps the window from answering for long.
        bool ok = db_.Execute(QStringLiteral("PRAGMA cache_size=-16000"));
        for (const char* sql : indexes) ok = ok && db_.Execute(QString::fromLatin1(sql));
        ok = ok && db_.Execute(QStringLiteral("ANALYZE"));
        ok = ok && db_.Execute(QStringLiteral("COMMIT"));
        if (!ok) error = db_.Error().description;
        db_.Close();
        return ok;
    }
    void Abandon() {
        for (auto& q : inserts_) q = platform::Query{};
        db_.Close();
    }

private:
    platform::Database db_;
    platform::Query inserts_[3];
};

} // namespace

QString DefaultImportTarget() {
    return platform::AppFolder() + QLatin1Char('/') + StoreFileName();
}

namespace {

const char* const kSourceFiles[3] = {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"};

// The files an import of a source reads, as (name, file): the three dBase files of the folder (found without
// regard to case; a missing one has an empty file) or the Access file; the source's path in `path`.
std::vector<std::pair<QString, QFileInfo>> SourceFiles(const QString& source, QString& path) {
    const QFileInfo info(source);
    std::vector<std::pair<QString, QFileInfo>> files;
    QString folder;
    if (info.isDir()) {
        folder = info.absoluteFilePath();
    } else if (info.isFile() && info.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0) {
        folder = info.absolutePath();
    } else if (info.isFile()) {
        path = info.canonicalFilePath();
        files.emplace_back(info.fileName(), info);
        return files;
    } else {
        path.clear();
        return files;
    }
    const QFileInfo folderInfo(folder);
    path = folderInfo.canonicalFilePath().isEmpty() ? folderInfo.absoluteFilePath() : folderInfo.canonicalFilePath();
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const char* name : kSourceFiles) {
        QFileInfo found;
        for (const QString& entry : entries)
            if (entry.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                found = QFileInfo(folder + QLatin1Char('/') + entry);
        files.emplace_back(QString::fromLatin1(name), found);
    }
    return files;
}

} // namespace

QString SourceStamp::Text() const {
    return path + QLatin1Char('\n') + files;
}

SourceStamp SourceStamp::FromText(const QString& text) {
    const qsizetype at = text.lastIndexOf(QLatin1Char('\n'));
    if (at < 0) return {};
    return {text.left(at), text.mid(at + 1)};
}

SourceStamp StampOfSource(const QString& source) {
    SourceStamp stamp;
    QStringList files;
    for (const auto& [name, info] : SourceFiles(source, stamp.path)) {
        files << (info.isFile() ? name + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                                      QString::number(info.lastModified().toMSecsSinceEpoch())
                                : name + QStringLiteral(" -"));
    }
    stamp.files = files.join(QLatin1Char(';'));
    return stamp;
}

SourceStamp RecordedSource(const QString& store) {
    if (!QFileInfo(store).isFile()) return {};
    platform::Database db;
    platform::DbError failure;
    // Read only from the table an import writes: a record made otherwise records nothing.
    if (db.OpenUntrusted(store, kRecordStepBudget) ||
        ShapeOfTable(db, QStringLiteral("IMPORT_SOURCE"), {QStringLiteral("PATH"), QStringLiteral("FILES")}, failure) !=
            TableShape::AsImported)
        return {};
    platform::Query q = db.Prepare(QStringLiteral("SELECT PATH, FILES FROM IMPORT_SOURCE LIMIT 1"));
    if (!q.IsValid() || !q.Next()) return {};
    return {q.Text(0), q.Text(1)};
}

bool IsNewerSourceThanStore(const QString& source, const QString& store, const QString& declined) {
    const SourceStamp now = StampOfSource(source);
    if (now.IsEmpty()) return false;
    if (!declined.isEmpty() && SourceStamp::FromText(declined) == now) return false;
    const SourceStamp recorded = RecordedSource(store);
    if (!recorded.IsEmpty()) return recorded != now;
    // A store of an earlier version: a source file changed after the store was written cannot be what it holds.
    const QDateTime written = QFileInfo(store).lastModified();
    QString path;
    for (const auto& [name, info] : SourceFiles(source, path))
        if (info.isFile() && info.lastModified() > written) return true;
    return false;
}

ImportResult ImportKladr(const QString& source, const QString& target, const ImportProgress& progress) {
    ImportResult result;
    // Taken before the files are read: a source that changes during the import differs from the record later.
    const SourceStamp stamp = StampOfSource(source);
    std::unique_ptr<KladrSource> reader;
    QString error;
    reader = OpenKladrSource(source, error);
    if (!reader) {
        result.message = error;
        return result;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir()) {
        result.message = QStringLiteral("Не удалось записать файл \"") + target +
                         QStringLiteral("\": это папка. Укажите имя файла классификатора.");
        return result;
    }
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        result.message =
            QStringLiteral("Не удалось создать папку \"") + targetInfo.absolutePath() + QStringLiteral("\".");
        return result;
    }
    // The new store is written beside the target and renamed over it only when complete.
    RemoveStaleParts(targetInfo);
    const QString temp = targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                         QStringLiteral(".") + QString::number(::getpid()) + QStringLiteral(".") +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part");
    SetPartFile(temp);
    struct Forget {
        ~Forget() { partFileSet = 0; }
    } forget;
    StoreWriter writer;
    auto fail = [&](const QString& message) {
        writer.Abandon();
        QFile::remove(temp);
        result.ok = false;
        result.message = message;
        return result;
    };
    if (!writer.Begin(temp, error) || !writer.RecordSource(stamp, error))
        return fail(QStringLiteral("Не удалось создать файл \"") + temp + QStringLiteral("\": ") + error);

    const qint64 total = reader->TotalRows();
    qint64 done = 0;
    qint64* counts[3] = {&result.kladrRows, &result.streetRows, &result.houseRows};
    for (int table = 0; table < 3; ++table) {
        std::array<QByteArray, 5> row;
        QString readError;
        if (!reader->StartTable(table, readError)) return fail(readError);
        while (reader->NextRowUtf8(row, readError)) {
            if (!writer.Insert(table, row, error))
                return fail(QStringLiteral("Ошибка записи в файл \"") + temp + QStringLiteral("\": ") + error);
            ++*counts[table];
            if (++done % 20000 == 0 && progress && !progress(done, total)) {
                result.cancelled = true;
                return fail(QStringLiteral("Импорт прерван. Прежний классификатор не изменен."));
            }
        }
        if (!readError.isEmpty()) return fail(readError);
    }
    // Every row is read: the bar stands at 100 % while the store is finished, and a cancel is honoured until the
    // file is put in place.
    const auto goOn = [&] { return !progress || progress(done, total); };
    auto cancel = [&] {
        result.cancelled = true;
        return fail(QStringLiteral("Импорт прерван. Прежний классификатор не изменен."));
    };
    if (!goOn()) return cancel();
    bool cancelled = false;
    if (!writer.Finish(goOn, cancelled, error))
        return cancelled ? cancel()
                         : fail(QStringLiteral("Ошибка записи в файл \"") + temp + QStringLiteral("\": ") + error);
    if (!goOn()) return cancel();
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec)
        return fail(QStringLiteral("Не удалось записать файл \"") + target + QStringLiteral("\" (ошибка ") +
                    QString::number(ec.value()) + QStringLiteral(")."));
    result.ok = true;
    result.message = QStringLiteral("Классификатор импортирован в \"%1\": КЛАДР %2, улиц %3, домов %4.")
                         .arg(target)
                         .arg(result.kladrRows)
                         .arg(result.streetRows)
                         .arg(result.houseRows);
    return result;
}

bool IsImportCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--import-kladr") == 0) return true;
    return false;
}

int RunImportCommand(int argc, char** argv) {
    QString source, target;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--import-kladr") == 0 && i + 1 < argc) {
            source = QFile::decodeName(argv[++i]);
        } else if (qstrcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            target = QFile::decodeName(argv[++i]);
        } else {
            std::fputs("Использование: zelentar --import-kladr ИСТОЧНИК [--out ФАЙЛ]\n", stderr);
            return 2;
        }
    }
    if (source.isEmpty()) {
        std::fputs("Использование: zelentar --import-kladr ИСТОЧНИК [--out ФАЙЛ]\n", stderr);
        return 2;
    }
    if (target.isEmpty()) target = DefaultImportTarget();
    std::signal(SIGINT, RemovePartFileAndEnd);
    std::signal(SIGTERM, RemovePartFileAndEnd);
    int lastPercent = -1;
    ImportResult r = ImportKladr(source, target, [&](qint64 done, qint64 total) {
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (percent != lastPercent) {
            lastPercent = percent;
            std::fprintf(stderr, "\r%d%%", percent);
            std::fflush(stderr);
        }
        return true;
    });
    std::fputs("\n", stderr);
    std::fputs(r.message.toUtf8().constData(), r.ok ? stdout : stderr);
    std::fputs("\n", r.ok ? stdout : stderr);
    return r.ok ? 0 : 1;
}

} // namespace address
