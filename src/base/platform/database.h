// An SQLite database: opened read-only (the address classifier, with the work of each statement
// bounded, as its file may come from anywhere) or created for writing (its importer). SQL takes values only as bound
// parameters. Every connection knows the collation "RU_NOCASE", which compares texts without regard to the case of
// Cyrillic and Latin letters (SQLite's own NOCASE folds ASCII only).
//
// Failures are told apart as the callers need them: a missing file, a file in use (locked by a
// writer), a file that is no database, and every other failure; each comes with a message.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class DbErrorKind { None, Missing, InUse, NotDatabase, Other };

struct DbError {
    DbErrorKind kind = DbErrorKind::None;
    int code = 0;        // the engine's result code (0 without a failure)
    QString description; // the engine's text
    explicit operator bool() const { return kind != DbErrorKind::None; }
};

class Database;
// What a connection's progress handler counts and asks: shared by the connection and its statements.
struct DbWork;

// A prepared statement: bind the values, then step through the rows. Columns are read by name or
// position; a null value reads as the empty text.
class Query {
public:
    Query() = default;
    ~Query();
    Query(Query&& other) noexcept;
    Query& operator=(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool IsValid() const { return stmt_ != nullptr; }
    // Binds values to the parameters 1, 2, ... in order (texts, numbers, null for an invalid value).
    bool Bind(const std::vector<QVariant>& values);
    bool Bind(int position, const QVariant& value); // position from 1
    // Binds a text given as UTF-8 (stored as Bind stores the same text; never null).
    bool BindText(int position, QByteArrayView utf8);
    // Moves to the next row; false at the end or on a failure (Error() then tells it).
    bool Next();
    // Runs a statement without rows (an insert, a create); false on a failure.
    bool Exec();
    // Makes the statement ready to run again with new values.
    void Reset();

    QString Text(int column) const;
    QString Text(const char* columnName) const;
    int ColumnCount() const;
    QString ColumnName(int column) const;
    int ColumnIndex(const char* columnName) const; // -1 when there is none

    const DbError& Error() const { return error_; }

private:
    friend class Database;
    // A statement about to run from its start begins a new count of the connection's work.
    void StartWork();
    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
    std::shared_ptr<DbWork> work_;
    DbError error_;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database for reading only. A missing file gives Missing, a file locked by a
    // writer InUse, a file that is no SQLite database NotDatabase.
    DbError OpenReadOnly(const QString& path);
    // Opens for reading only, as OpenReadOnly does, a file that may have been made by anyone, so that no content of it
    // makes the program work without end: its views and triggers are not run, nor its virtual tables (no module of
    // them is known), functions named in its schema run only when they are harmless, no text or blob, nor a row that
    // the engine sorts, is longer than `maxBytes` (a longer one fails the statement as too big, code 18), and a
    // statement that takes more than `stepBudget` steps of the engine stops and fails as interrupted (code 9). Each
    // comparison through "RU_NOCASE" counts in those steps by the length of its texts.
    DbError OpenUntrusted(const QString& path, qint64 stepBudget, int maxBytes = 1000000);
    // Creates a new database file (the file must not exist) for writing.
    DbError Create(const QString& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    QString Path() const { return path_; }

    // Prepares a statement; an invalid query and Error() on a failure.
    Query Prepare(const QString& sql);
    // Runs statements without parameters and without rows (schema, pragmas, transactions).
    bool Execute(const QString& sql);
    const DbError& Error() const { return error_; }

    // Calls goOn every `steps` steps of the engine while a statement runs; when it returns false the statement
    // stops and fails as interrupted. An empty function removes it.
    void SetProgressHandler(int steps, std::function<bool()> goOn);

    // True when the file begins with the header of an SQLite database.
    static bool IsDatabaseFile(const QString& path);

private:
    DbError Fail(int code);
    DbError Open(const QString& path, qint64 stepBudget, int maxBytes);
    void InstallProgress();
    static int Progress(void* work);
    sqlite3* db_ = nullptr;
    std::shared_ptr<DbWork> work_;
    QString path_;
    DbError error_;
};

// Compares two texts as the collation "RU_NOCASE" does: <0, 0, >0.
int CompareRussianNoCase(const QString& a, const QString& b);

} // namespace platform
