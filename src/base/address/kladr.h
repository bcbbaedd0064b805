// The KLADR address classifier as the address dialog reads it: an SQLite store with the tables
// KLADR (13-digit codes: region 2, district 3, city 3, locality 3, actuality 2), STREET (17 digits:
// the 11 above, street 4, actuality 2) and DOMA (19 digits: the 15 down to the street, house 4), each
// with the text columns CODE, NAME, SOCR, INDEX and OCATD. The store is opened read-only; every value
// goes into a query as a bound parameter.
//
// Whatever file stands in the store's place, reading it ends: only the tables the importer writes are read, each with
// exactly its text columns (a view, a trigger, a virtual table or a computed column of the file never runs), no value
// is longer than a classifier's value can be, and each query, its sort included, has a bounded amount of work; a store
// that cannot be read so is refused with a message naming it, and the program leaves the file as it is. A store that
// another program holds is told as in use, not as unreadable.
//
// The choice of the query of a level list is a plain function of the chosen code parts and of which
// parent lists hold text (QueryForLevel), so it is tested without a window.
#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace address {

// The code parts of the current choice; zeros stand for a level not chosen.
struct CodeParts {
    QString Region = QStringLiteral("00");
    QString District = QStringLiteral("000");
    QString City = QStringLiteral("000");
    QString Locality = QStringLiteral("000");
    QString Street = QStringLiteral("0000");
    QString House = QStringLiteral("0000");
    // The key a level list remembers when it is filled: region, district, city, locality and house.
    QString ListKey() const { return Region + District + City + Locality + House; }
    // The key of the house and index lookup: all six parts, region first.
    QString LookupKey() const { return Region + District + City + Locality + Street + House; }
    bool operator==(const CodeParts&) const = default;
};

// One row of a classifier table.
struct KladrRow {
    QString Code, Name, Socr, Index, Okato;
    // The text of its list item: the name, a blank and the type word.
    QString Item() const { return Name + QLatin1Char(' ') + Socr; }
};

// What a level list does when it is entered.
enum class LevelAction { Keep, Fill, Empty };
struct LevelQuery {
    LevelAction action = LevelAction::Keep;
    QString sql;
    std::vector<QVariant> params;
};

// What the query of a level list depends on.
struct LevelContext {
    CodeParts parts;
    bool regionText = false, districtText = false, cityText = false, localityText = false;
    QString firstCode; // the code stored at position 0 of the level's list ("" when it has none)
};

// The query of the region list: current regions only, by name.
LevelQuery RegionQuery();
// The query of level 1 (district), 2 (city), 5 (locality) or 6 (street); Keep for other levels.
LevelQuery QueryForLevel(int level, const LevelContext& context);

// The file name the program gives its own store ("kladr" in the program folder is completed to it).
QString StoreFileName();
// The user's words for a failure code of the database engine.
QString DatabaseFailureText(int code);

// The places where the classifier is looked for, in order: the settings path, the program-files
// folder (only when the environment names one), the documents folder, the program folder. The first
// that exists is taken; the last is taken without a test.
QStringList KladrCandidates(const QString& settingsPath);
QString LocateKladr(const QString& settingsPath);

// True when a path names a distribution file the importer reads (an Access file or a dBase file or
// a folder of them) rather than a store.
bool IsImportSource(const QString& path);

// The most characters a value of the classifier holds: the widest text field of a dBase file, or of an Access file.
constexpr int kMaxValueLength = 255;

// How a table of a database stands against the one the importer writes.
enum class TableShape {
    AsImported, // a real table with exactly the columns, each a plain text column
    Missing,    // no table of the name (a view of the name counts as none)
    Different,  // a table of the name, but a virtual one, or with other columns, or a computed, hidden, key, not
                // null or defaulted column
    Unread,     // the check could not read the schema (`failure` tells why)
};
TableShape ShapeOfTable(platform::Database& db, const QString& name, const QStringList& columns,
                        platform::DbError& failure);

class KladrStore {
public:
    // Opens a store read-only, with the work of its queries and the length of its values bounded. Missing and InUse are
    // the two failures after which the dialog goes on without a classifier (InUse with a description that says the
    // file is in use); a file that is not a store, or a store without the three tables as the importer writes them,
    // gives NotDatabase or Other with a description naming the file (a view in the place of a table counts as
    // missing).
    platform::DbError Open(const QString& path);
    void Close() { db_.Close(); }
    bool IsOpen() const { return db_.IsOpen(); }
    // The file the store was opened from.
    QString Path() const { return db_.Path(); }

    // The failure of the latest query; none when it ran. More rows than a level list holds fail with code 0, a value
    // longer than kMaxValueLength with code 18, as one too long for the engine does.
    const platform::DbError& LastError() const { return lastError_; }
    // The latest query's failure in the user's words, naming the store: it cannot be read, and why; or it is in use.
    // A limit of the program that was passed (the rows of a list, the length of a value, the work of a query) is
    // told in words, with code 0.
    platform::DbError Refusal() const;

    // Runs a level query; nullopt when it fails.
    std::optional<std::vector<KladrRow>> Rows(const LevelQuery& query);
    // The street rows of the chosen code parts (type word not "ДОМ", current).
    std::optional<std::vector<KladrRow>> StreetRows(const CodeParts& parts);
    // The settlement of exactly the chosen parts (current).
    std::optional<std::vector<KladrRow>> SettlementRows(const CodeParts& parts);
    // The house rows of the chosen street (or of the settlement, with the street part zeros).
    std::optional<std::vector<KladrRow>> HouseRows(const CodeParts& parts);
    // The code of the first settlement with an OKATO code, in code order; "" when none.
    QString CodeByOkato(const QString& okato);
    // The list item ("name type") of the settlement with a code; nullopt when there is none.
    std::optional<QString> ItemByCode(const QString& code);

private:
    std::optional<std::vector<KladrRow>> Run(const QString& sql, const std::vector<QVariant>& params);
    platform::Database db_;
    platform::DbError lastError_;
    bool tooManyRows_ = false; // the latest query failed at the row cap
};

// Whether a store serves as the classifier: it opens and its region list can be read. The failure that refuses it.
platform::DbError CheckStore(const QString& path);

} // namespace address
