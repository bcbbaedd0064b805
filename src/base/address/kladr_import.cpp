#include "address/kladr_import.h"

#include "address/kladr.h"
#include "address/kladr_sources.h"
#include "platform/app.h"
#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>
#include <filesystem>

namespace address {

namespace {

const char* const kTables[3] = {"KLADR", "STREET", "DOMA"};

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
    bool Finish(QString& error) {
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
        bool ok = db_.Execute(QStringLiteral("COMMIT"));
        for (const char* sql : indexes) ok = ok && db_.Execute(QString::fromLatin1(sql));
        ok = ok && db_.Execute(QStringLiteral("ANALYZE"));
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

ImportResult ImportKladr(const QString& source, const QString& target, const ImportProgress& progress) {
    ImportResult result;
    std::unique_ptr<KladrSource> reader;
    QString error;
    reader = OpenKladrSource(source, error);
    if (!reader) {
        result.message = error;
        return result;
    }
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        result.message =
            QStringLiteral("Не удалось создать папку \"") + targetInfo.absolutePath() + QStringLiteral("\".");
        return result;
    }
    // The new store is written beside the target and renamed over it only when complete.
    const QString temp = targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                         QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(8) +
                         QStringLiteral(".part");
    StoreWriter writer;
    auto fail = [&](const QString& message) {
        writer.Abandon();
        QFile::remove(temp);
        result.ok = false;
        result.message = message;
        return result;
    };
    if (!writer.Begin(temp, error))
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
    if (progress && !progress(done, total)) {
        result.cancelled = true;
        return fail(QStringLiteral("Импорт прерван. Прежний классификатор не изменен."));
    }
    if (!writer.Finish(error))
        return fail(QStringLiteral("Ошибка записи в файл \"") + temp + QStringLiteral("\": ") + error);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec)
        return fail(QStringLiteral("Не удалось записать файл \"") + target + QStringLiteral("\": ") +
                    QString::fromStdString(ec.message()));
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
