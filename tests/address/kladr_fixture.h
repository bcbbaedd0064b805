// The small synthetic classifier (dBase files under fixtures/kladr/dbf) imported once per test run
// into a store in a temporary folder.
#pragma once

#include "address/kladr_import.h"
#include "platform/database.h"
#include "support/source_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace testsupport {

inline QString SmallKladrDbf() {
    return testsupport::FixturePath("kladr/dbf");
}

// A copy of the small dBase set in the folder "dbf" below home, for tests that change or import it.
inline QString CopySmallKladrDbf(const QString& home) {
    const QString dir = home + "/dbf";
    QDir().mkpath(dir);
    for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"}) QFile::copy(SmallKladrDbf() + "/" + f, dir + "/" + f);
    return dir;
}

// Repeats the records of a dBase file until it holds `records` of them.
inline void EnlargeDbf(const QString& file, int records) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const auto u16 = [&bytes](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
    const int headerLength = u16(8), recordLength = u16(10), count = u16(4) | u16(6) << 16;
    const QByteArray body = bytes.mid(headerLength, qsizetype(count) * recordLength);
    QByteArray out = bytes.left(headerLength);
    for (int i = 0; i < records; ++i) {
        const int r = i % count;
        out += body.mid(qsizetype(r) * recordLength, recordLength);
    }
    out += '\x1A';
    for (int b = 0; b < 4; ++b) out[4 + b] = char((records >> (8 * b)) & 0xFF);
    f.resize(0);
    f.seek(0);
    f.write(out);
}

// The path of the imported small store; the import runs on the first call.
inline QString SmallKladrStore() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString target = dir.path() + QStringLiteral("/small.sqlite");
        address::ImportResult r = address::ImportKladr(SmallKladrDbf(), target);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        path = target;
    }
    return path;
}

// The head of a query that runs without end: "c" counts up from 1 and never stops.
inline const QString kEndlessQuery = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ");

// An expression over a column that the engine computes in one step for seconds, again for each row.
inline QString SlowExpression(const QString& column) {
    return QStringLiteral("instr(hex(zeroblob(499999)), hex(zeroblob(124999)) || ") + column + QStringLiteral(")");
}

// The head of a statement whose "n" holds the numbers 1 to `last`: "WITH RECURSIVE n(x) AS (...) INSERT ... FROM n".
inline QString NumbersUpTo(int last) {
    return QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ").arg(last);
}

// A text of `letters` Cyrillic letters, as an SQL expression.
inline QString CyrillicLetters(int letters) {
    return QStringLiteral("replace(hex(zeroblob(%1)), '00', 'д')").arg(letters);
}

// DDL for MakeCraftedStore: a region table of `regions` regions whose name is the slow expression over the code. The
// rows are written before the computed column is added, so that writing them computes nothing.
inline QString GeneratedRegionNames(int regions) {
    return QStringLiteral("DROP TABLE KLADR; CREATE TABLE KLADR (CODE TEXT, SOCR TEXT, \"INDEX\" TEXT, OCATD TEXT); ") +
           NumbersUpTo(regions) +
           QStringLiteral("INSERT INTO KLADR (CODE, SOCR) SELECT printf('%02d00000000000', x), 'обл' FROM n; "
                          "ALTER TABLE KLADR ADD COLUMN NAME TEXT AS (") +
           SlowExpression(QStringLiteral("CODE")) + QStringLiteral(") VIRTUAL");
}

// Writes a store at `path` (replacing a file there) with the tables KLADR (one region, Москва), STREET and DOMA and the
// source record IMPORT_SOURCE; `view` names the one of them that is a view over a query without end instead, and
// `ddl` runs after the tables are made. The path.
inline QString MakeCraftedStore(const QString& path, const QString& view, const QString& ddl = {}) {
    QFile::remove(path);
    platform::Database db;
    EXPECT_FALSE(db.Create(path));
    const QString columns = QStringLiteral(" (CODE TEXT, NAME TEXT, SOCR TEXT, \"INDEX\" TEXT, OCATD TEXT)");
    for (const char* table : {"KLADR", "STREET", "DOMA"}) {
        const QString name = QString::fromLatin1(table);
        EXPECT_TRUE(db.Execute(name == view
                                   ? QStringLiteral("CREATE VIEW ") + name + QStringLiteral(" AS ") + kEndlessQuery +
                                         QStringLiteral("SELECT x AS CODE, x AS NAME, x AS "
                                                        "SOCR, x AS \"INDEX\", x AS OCATD "
                                                        "FROM c WHERE x < 0")
                                   : QStringLiteral("CREATE TABLE ") + name + columns))
            << db.Error().description.toStdString();
    }
    EXPECT_TRUE(db.Execute(view == QLatin1String("IMPORT_SOURCE")
                               ? QStringLiteral("CREATE VIEW IMPORT_SOURCE AS ") + kEndlessQuery +
                                     QStringLiteral("SELECT x AS PATH, x AS FILES FROM c WHERE x < 0")
                               : QStringLiteral("CREATE TABLE IMPORT_SOURCE (PATH TEXT, FILES TEXT)")));
    if (view != QLatin1String("KLADR")) {
        EXPECT_TRUE(
            db.Execute(QStringLiteral("INSERT INTO KLADR (CODE, NAME, SOCR) VALUES ('7700000000000', 'Москва', 'г')")))
            << db.Error().description.toStdString();
    }
    if (!ddl.isEmpty()) {
        EXPECT_TRUE(db.Execute(ddl)) << db.Error().description.toStdString();
    }
    db.Close();
    return path;
}

// Holds a store as a program that writes it does: an exclusive lock on the file until it goes out of scope, so that a
// reader is told the file is in use.
class StoreLock {
public:
    explicit StoreLock(const QString& path) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~StoreLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// Runs `work` on this thread under a watchdog: when it has not ended after `seconds`, the test program ends at once
// as failed, naming the work, so that work that never ends fails the suite instead of stopping it.
inline void WithinSeconds(int seconds, const char* what, const std::function<void()>& work) {
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!ended.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
            std::fprintf(stderr, "FAILED: %s did not end within %d s\n", what, seconds);
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    work();
    {
        std::lock_guard lock(m);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
}

} // namespace testsupport
