/*
 * Wraps SQLite connections and prepared statements, maps engine result codes to DbErrorKind, and
 * registers the RU_NOCASE collation on each connection it opens or creates. A Database owns the
 * sqlite3 handle and a DbWork record, which it shares through shared_ptr with each Query it
 * prepares. The progress handler and the collation get a raw pointer to that record and add to its
 * step count. Prepare, Execute and a Query starting from its first row reset the count, so a
 * budget applies to one statement at a time. Each Query finalizes its own statement.
 */
#include "platform/database.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace platform {

// Held by the connection and by every Query it prepared, so it stays alive while any of them does.
struct DbWork {
    // The progress handler runs every `grain` steps of the engine.
    int grain = 0;
    // Steps allowed to one statement (0: no bound), and those it has taken so far.
    qint64 budget = 0;
    // Raised by Progress in steps of grain and by RussianNoCase once per comparison; set back to 0
    // at the start of each statement.
    qint64 used = 0;
    // Asked every `goOnSteps` steps; false stops the statement.
    std::function<bool()> goOn;
    int goOnSteps = 0;
    // Steps since goOn was last asked. Progress calls goOn once this reaches goOnSteps, then
    // counts again from 0.
    qint64 sinceGoOn = 0;
};

namespace {

// How often a bounded connection counts its work.
constexpr int kBudgetGrain = 1000;

QString TextOf(const unsigned char* text, int bytes) {
    if (!text) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
}

// The next character of UTF-8 text at `at` when it is an ASCII or a Cyrillic one (U+0400 to U+04FF), case folded; false
// for any other, whose folding may take more than one character.
bool NextPlainFolded(const unsigned char* text, int length, int& at, char32_t& c) {
    const unsigned char lead = text[at];
    if (lead < 0x80) {
        // ASCII folds by adding 32 to A to Z only, so 'Q' (0x51) becomes 'q' (0x71).
        c = lead >= 'A' && lead <= 'Z' ? char32_t(lead + 32) : char32_t(lead);
        ++at;
        return true;
    }
    // Lead bytes 0xD0 to 0xD3 begin the two-byte UTF-8 forms of U+0400 to U+04FF. Any other lead,
    // a pair cut off at the end or a bad continuation byte sends the caller to the full
    // comparison.
    if (lead < 0xD0 || lead > 0xD3 || at + 1 >= length || (text[at + 1] & 0xC0) != 0x80) return false;
    // The code point is the lead's low five bits shifted by six, joined with the continuation's
    // low six bits. The bytes D0 90 give (0x10 << 6) | 0x10 = 0x410, which folds to 0x430.
    c = QChar::toCaseFolded(char32_t((lead & 0x1F) << 6 | (text[at + 1] & 0x3F)));
    at += 2;
    return true;
}

// CompareRussianNoCase over UTF-8 texts of ASCII and Cyrillic characters up to where they differ, without a copy;
// false when a character of another script comes first.
bool ComparePlainTexts(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB, int& result) {
    int i = 0, j = 0, tie = 0;
    while (i < lengthA && j < lengthB) {
        char32_t ca, cb;
        if (!NextPlainFolded(a, lengthA, i, ca) || !NextPlainFolded(b, lengthB, j, cb)) return false;
        // ё (U+0451) orders as е (U+0435). The first place where the texts differ only by ё is
        // kept in tie and decides when nothing else does, so "ёж" against "еж" gives 1.
        const char32_t ka = ca == 0x0451 ? 0x0435 : ca, kb = cb == 0x0451 ? 0x0435 : cb;
        if (ka != kb) {
            result = ka < kb ? -1 : 1;
            return true;
        }
        if (tie == 0 && ca != cb) tie = ca < cb ? -1 : 1;
    }
    // When one text runs out first, the shorter one sorts first: "ab" against "abc" gives -1.
    result = i < lengthA ? 1 : (j < lengthB ? -1 : tie);
    return true;
}

// What one comparison of the collation counts in a statement's work: a few steps and one for every few bytes, many more
// for texts of other scripts, which are compared through copies.
constexpr qint64 kCompareSteps = 10;
constexpr qint64 kCompareBytesPerStep = 16;
constexpr qint64 kCopiedBytesPerStep = 2;

int RussianNoCase(void* work, int lengthA, const void* a, int lengthB, const void* b) {
    DbWork& w = *static_cast<DbWork*>(work);
    // Past the budget a sort only has to end soon: the bytes decide, and the statement stops at its next step.
    if (w.budget > 0 && w.used > w.budget) {
        const int c = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
        return c != 0 ? c : lengthA - lengthB;
    }
    // Work is charged by the sum of both lengths. Two 40-byte texts cost 10 + 80/16 = 15 steps on
    // the fast path and 10 + 80/2 = 50 through copies.
    const qint64 bytes = qint64(lengthA) + lengthB;
    int result = 0;
    if (ComparePlainTexts(static_cast<const unsigned char*>(a), lengthA, static_cast<const unsigned char*>(b), lengthB,
                          result)) {
        w.used += kCompareSteps + bytes / kCompareBytesPerStep;
        return result;
    }
    w.used += kCompareSteps + bytes / kCopiedBytesPerStep;
    return CompareRussianNoCase(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                                QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

DbErrorKind KindOf(int code) {
    // Only the low byte is the primary result code; extended codes such as SQLITE_BUSY_SNAPSHOT
    // share it with SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return DbErrorKind::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbErrorKind::InUse;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbErrorKind::NotDatabase;
    default:
        return DbErrorKind::Other;
    }
}

DbError ErrorOf(sqlite3* db, int code) {
    DbError e;
    e.kind = KindOf(code);
    if (e.kind == DbErrorKind::None) return e;
    e.code = code;
    // With a connection, its last message is used; without one, only the generic text for the code
    // is available.
    e.description = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return e;
}

} // namespace

int CompareRussianNoCase(const QString& a, const QString& b) {
    // Case folded, with "ё" standing beside "е" as in the Russian alphabet; ties broken by "ё" after "е".
    const QString foldedA = a.toCaseFolded(), foldedB = b.toCaseFolded();
    // ё is replaced after folding, so Ё (U+0401), which folds to ё, sorts beside е too.
    auto key = [](QString t) { return t.replace(QChar(0x0451), QChar(0x0435)); };
    int c = QString::compare(key(foldedA), key(foldedB), Qt::CaseSensitive);
    if (c == 0) c = QString::compare(foldedA, foldedB, Qt::CaseSensitive);
    // Normalised to -1, 0 or 1, because QString::compare may return any negative or positive
    // number.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- Query ----

Query::~Query() {
    if (stmt_) sqlite3_finalize(stmt_);
}

Query::Query(Query&& other) noexcept
    : stmt_(other.stmt_), db_(other.db_), work_(std::move(other.work_)), error_(other.error_) {
    // Only the statement is taken from the source, so that only this object finalizes it.
    other.stmt_ = nullptr;
}

Query& Query::operator=(Query&& other) noexcept {
    if (this != &other) {
        // The statement held until now is finalized, since this object owns it.
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        db_ = other.db_;
        work_ = std::move(other.work_);
        error_ = other.error_;
        other.stmt_ = nullptr;
    }
    return *this;
}

bool Query::Bind(int position, const QVariant& value) {
    if (!stmt_) return false;
    int rc;
    // An invalid or null QVariant binds SQL NULL. Int and LongLong bind as 64-bit integers, Double
    // binds as a real, and every other type binds as its toString text.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
    } else if (value.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(stmt_, position, value.toDouble());
    } else {
        QByteArray bytes = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray is freed when
        // this branch ends.
        rc = sqlite3_bind_text(stmt_, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    // Every bind overwrites error_, so after a success Error() reports no failure.
    error_ = ErrorOf(db_, rc);
    return rc == SQLITE_OK;
}

bool Query::BindText(int position, QByteArrayView utf8) {
    if (!stmt_) return false;
    const int rc =
        sqlite3_bind_text(stmt_, position, utf8.isNull() ? "" : utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
    error_ = ErrorOf(db_, rc);
    return rc == SQLITE_OK;
}

bool Query::Bind(const std::vector<QVariant>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        // Stops at the first bind that fails; the parameters bound before it stay bound.
        if (!Bind(int(i) + 1, values[i])) return false;
    }
    return true;
}

void Query::StartWork() {
    // Only a statement that has not been stepped since its last reset starts a new count. Later
    // rows of the same run keep adding to the same budget.
    if (work_ && !sqlite3_stmt_busy(stmt_)) work_->used = 0;
}

bool Query::Next() {
    if (!stmt_) return false;
    StartWork();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    error_ = ErrorOf(db_, rc);
    return false;
}

bool Query::Exec() {
    if (!stmt_) return false;
    StartWork();
    int rc = sqlite3_step(stmt_);
    error_ = ErrorOf(db_, rc);
    // Reset right after the one step so the statement can run again; the error is taken before the
    // reset. A step that yields a row also counts as success.
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void Query::Reset() {
    if (!stmt_) return;
    // Unlike the reset in Exec, this also sets every parameter back to NULL.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

QString Query::Text(int column) const {
    // An out-of-range column gives the empty text. sqlite3_column_text is read before
    // sqlite3_column_bytes so that the byte count measures the UTF-8 form; a NULL value gives a
    // null pointer, which TextOf turns into the empty text.
    if (!stmt_ || column < 0 || column >= sqlite3_column_count(stmt_)) return {};
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return TextOf(text, sqlite3_column_bytes(stmt_, column));
}

QString Query::Text(const char* columnName) const {
    return Text(ColumnIndex(columnName));
}

int Query::ColumnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Query::ColumnName(int column) const {
    if (!stmt_) return {};
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? QString::fromUtf8(name) : QString();
}

int Query::ColumnIndex(const char* columnName) const {
    if (!stmt_) return -1;
    int n = sqlite3_column_count(stmt_);
    for (int i = 0; i < n; ++i) {
        // Names compare without regard to ASCII case; when names repeat, the first match wins.
        if (sqlite3_stricmp(sqlite3_column_name(stmt_, i), columnName) == 0) return i;
    }
    return -1;
}

// ---- Database ----

Database::~Database() {
    Close();
}

void Database::Close() {
    // sqlite3_close_v2 puts off the real close while statements are still unfinalized; the handle
    // is dropped here either way.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    // The DbWork record lives on while any Query still holds it.
    work_.reset();
    path_.clear();
}

DbError Database::Fail(int code) {
    error_ = ErrorOf(db_, code);
    // A code that KindOf maps to None, such as SQLITE_DONE from the probe in Open, still has to
    // read as a failure, so it becomes Other.
    if (!error_) {
        error_.kind = DbErrorKind::Other;
        error_.code = code;
    }
    DbError e = error_;
    // The connection is closed so a failed open leaves nothing half-open; error_ keeps the failure
    // for Error().
    Close();
    error_ = e;
    return e;
}

DbError Database::OpenReadOnly(const QString& path) {
    // -1 selects the trusted path: no limits and no progress handler unless SetProgressHandler
    // adds one.
    return Open(path, -1, 0);
}

DbError Database::OpenUntrusted(const QString& path, qint64 stepBudget, int maxBytes) {
    // A budget of 0 would mean no bound in DbWork, so both values are raised to at least 1.
    return Open(path, std::max<qint64>(stepBudget, 1), std::max(maxBytes, 1));
}

// stepBudget < 0: a trusted file; else the file's content is kept from doing harm, each statement has that budget and
// no value or sorted row is longer than maxBytes.
DbError Database::Open(const QString& path, qint64 stepBudget, int maxBytes) {
    Close();
    error_ = {};
    QFileInfo info(path);
    // Checked before opening, so a missing file is reported as Missing with its path.
    if (!info.exists() || !info.isFile()) {
        error_ = {DbErrorKind::Missing, SQLITE_CANTOPEN, QStringLiteral("Файл не найден: ") + path};
        return error_;
    }
    QByteArray name = QFile::encodeName(path);
    // NOMUTEX: SQLite does not guard this connection against use from several threads at once.
    int rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    path_ = path;
    work_ = std::make_shared<DbWork>();
    if (stepBudget >= 0) {
        // Views and triggers are turned off and the schema is not trusted, so SQL stored in the
        // file does not run, and functions it names run only when they are marked harmless.
        // Defensive mode turns off features that could damage the file.
        for (int option : {SQLITE_DBCONFIG_ENABLE_VIEW, SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_TRUSTED_SCHEMA})
            sqlite3_db_config(db_, option, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        // With a null keep list, every registered virtual-table module is dropped.
        sqlite3_drop_modules(db_, nullptr);
        // SQLITE_LIMIT_LENGTH bounds the size of any string, blob or row.
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, maxBytes);
        sqlite3_exec(db_, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
        work_->budget = stepBudget;
        InstallProgress();
    }
    sqlite3_busy_timeout(db_, 200);
    // The collation gets the raw DbWork pointer, so its comparisons add to the same count that the
    // progress handler checks.
    sqlite3_create_collation(db_, "RU_NOCASE", SQLITE_UTF8, work_.get(), RussianNoCase);
    // The first read tells a file that is no database and one that a writer holds.
    sqlite3_stmt* stmt = nullptr;
    // The count starts from zero so the probe below also runs under the budget.
    work_->used = 0;
    rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    // Opening reads nothing from the file; this step does, and the 200 ms busy timeout set above
    // lets a short-held lock clear before InUse is reported.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (stmt) sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return Fail(rc);
    return {};
}

DbError Database::Create(const QString& path) {
    Close();
    error_ = {};
    // Any existing path, file or folder, is refused, so Create never opens an older file.
    if (QFileInfo::exists(path)) {
        error_ = {DbErrorKind::Other, SQLITE_CANTOPEN, QStringLiteral("Файл уже существует: ") + path};
        return error_;
    }
    QByteArray name = QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    path_ = path;
    work_ = std::make_shared<DbWork>();
    // No limits and no progress handler are set on a created file; only the collation is, so that
    // statements using RU_NOCASE can run.
    sqlite3_create_collation(db_, "RU_NOCASE", SQLITE_UTF8, work_.get(), RussianNoCase);
    return {};
}

Query Database::Prepare(const QString& sql) {
    Query q;
    if (!db_) {
        error_ = {DbErrorKind::Other, SQLITE_MISUSE, QStringLiteral("База данных не открыта")};
        q.error_ = error_;
        return q;
    }
    QByteArray text = sql.toUtf8();
    // Preparing can itself run counted work, so it starts from a zero count.
    if (work_) work_->used = 0;
    int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &q.stmt_, nullptr);
    q.db_ = db_;
    q.work_ = work_;
    error_ = ErrorOf(db_, rc);
    q.error_ = error_;
    // Any statement handed back by a failed prepare is finalized, so IsValid reports false.
    if (rc != SQLITE_OK && q.stmt_) {
        sqlite3_finalize(q.stmt_);
        q.stmt_ = nullptr;
    }
    return q;
}

bool Database::Execute(const QString& sql) {
    if (!db_) return false;
    char* message = nullptr;
    if (work_) work_->used = 0;
    // sqlite3_exec runs every statement in the text in turn and stops at the first failure. Its
    // message is freed here; the description comes from sqlite3_errmsg instead.
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    error_ = ErrorOf(db_, rc);
    if (message) sqlite3_free(message);
    return rc == SQLITE_OK;
}

void Database::SetProgressHandler(int steps, std::function<bool()> goOn) {
    if (!work_) return;
    work_->goOn = std::move(goOn);
    // A step count below 1 becomes 1. Without a function, goOnSteps is 0, and InstallProgress then
    // removes the handler unless a budget needs it.
    work_->goOnSteps = work_->goOn ? std::max(steps, 1) : 0;
    work_->sinceGoOn = 0;
    InstallProgress();
}

void Database::InstallProgress() {
    if (!db_ || !work_) return;
    DbWork& w = *work_;
    // With both a budget and goOn, the handler runs at the smaller interval: goOnSteps 300 gives
    // grain 300, while goOnSteps 5000 gives 1000.
    w.grain = w.budget > 0 ? (w.goOn ? std::min(kBudgetGrain, w.goOnSteps) : kBudgetGrain) : w.goOnSteps;
    const bool any = w.budget > 0 || w.goOn;
    // An interval of 0 with a null handler removes any handler set before.
    sqlite3_progress_handler(db_, any ? w.grain : 0, any ? &Database::Progress : nullptr, work_.get());
}

int Database::Progress(void* work) {
    DbWork& w = *static_cast<DbWork*>(work);
    // Each call stands for grain steps, so used is counted in whole grains.
    w.used += w.grain;
    // A nonzero return makes SQLite interrupt the statement, which then fails with
    // SQLITE_INTERRUPT.
    if (w.budget > 0 && w.used > w.budget) return 1;
    if (w.goOn) {
        w.sinceGoOn += w.grain;
        // When grain equals goOnSteps, goOn is asked on every call; with grain 1000 and goOnSteps
        // 5000 it is asked on every fifth call.
        if (w.sinceGoOn >= w.goOnSteps) {
            w.sinceGoOn = 0;
            if (!w.goOn()) return 1;
        }
    }
    return 0;
}

bool Database::IsDatabaseFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The explicit length keeps the header's final zero byte in the compared array. A file shorter
    // than 16 bytes reads short and never matches.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace platform
