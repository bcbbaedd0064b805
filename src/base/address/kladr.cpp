/*
 * Reads the address classifier from a local SQLite store, once it has found which file to read.
 * LocateKladr picks a file from the candidate list, and Open checks that the KLADR, STREET and
 * DOMA tables have the imported shape. QueryForLevel turns the codes chosen so far into the query
 * for one list of the address form. Run carries out every query under a row cap and a value-length
 * cap and keeps the last failure in lastError_, and Refusal turns that failure into a message. A
 * store must be opened with Open before any query, because Run fails while the database is closed.
 */
#include "address/kladr.h"

#include "platform/app.h"
#include "startup/paths.h"

#include <QDir>
#include <QFileInfo>

namespace address {

namespace {

// The work one query of the store may take, in steps of the engine: a list of the full classifier takes at most some
// ten thousand steps through its index, and a scan of its largest table without one about ten million; the bound is
// twice that, a fraction of a second.
constexpr qint64 kStoreStepBudget = 20000000;
// The most rows a query of the store gives: a level list holds at most 32001 items.
constexpr size_t kMaxRows = 32001;
// The longest value or row of the store that the engine reads or sorts, in bytes: a row of the longest values of a
// classifier, sorted by its name, takes less. It bounds the work of each comparison of a sort and what a list keeps.
constexpr int kStoreMaxBytes = 4096;

// ShapeOfTable checks every classifier table against these names, in this order.
const QStringList kStoreColumns = {QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("SOCR"),
                                   QStringLiteral("INDEX"), QStringLiteral("OCATD")};

// Open and Refusal both use this message for a store that is in use, so the user always reads the
// same text about it.
QString InUseText(const QString& path) {
    return QStringLiteral("Классификатор \"") + path +
           QStringLiteral(
               "\" занят другой программой. Адрес можно ввести вручную, а классификатор будет прочитан, когда "
               "она его освободит.");
}

// Each level list is ordered by name with the RU_NOCASE collation.
const QString kOrder = QStringLiteral(" ORDER BY NAME COLLATE RU_NOCASE");
// The text ends in WHERE so that each caller adds its own condition. INDEX is quoted because it is
// an SQL keyword.
const QString kKladr = QStringLiteral("SELECT CODE, NAME, SOCR, \"INDEX\", OCATD FROM KLADR WHERE ");
const QString kStreet = QStringLiteral("SELECT CODE, NAME, SOCR, \"INDEX\", OCATD FROM STREET WHERE ");

// Builds a query that fills a list, with the placeholder values in the order the SQL text gives
// them.
LevelQuery Fill(const QString& sql, std::vector<QVariant> params) {
    return {LevelAction::Fill, sql, std::move(params)};
}

// Settlements (KLADR) under a region, district and city, whose own level is not zeros.
LevelQuery Settlements(const QString& region, const QString& rest, std::vector<QVariant> params) {
    // The region value comes first because the region placeholder comes before every placeholder
    // of rest. The values in params follow in the order their ? appear in rest.
    std::vector<QVariant> all{region};
    for (auto& p : params) all.push_back(p);
    return Fill(kKladr + QStringLiteral("substr(CODE,1,2) = ? AND ") + rest + kOrder, std::move(all));
}

// Streets (STREET) of the settlement spelled by the first 11 code characters.
LevelQuery Streets(const QString& settlement) {
    // ifnull keeps rows whose SOCR is null, because NULL <> 'ДОМ' is not true and would drop them.
    // Only rows whose characters from position 16 onward are '00' are listed.
    return Fill(kStreet +
                    QStringLiteral("substr(CODE,1,11) = ? AND ifnull(SOCR,'') <> 'ДОМ' AND "
                                   "substr(CODE,16) = '00'") +
                    kOrder,
                {settlement});
}

} // namespace

// Regions are the rows whose characters 3 to 11 are all zeros and whose tail from position 12 is
// '00'. For example, "7700000000000" passes, and "7700100000000" does not.
LevelQuery RegionQuery() {
    return Fill(kKladr + QStringLiteral("substr(CODE,3,9) = '000000000' AND substr(CODE,12) = '00'") + kOrder, {});
}

// Returning {} leaves the action at the LevelQuery default. The Empty action is given only where
// no parent text is set.
LevelQuery QueryForLevel(int level, const LevelContext& c) {
    const CodeParts& p = c.parts;
    switch (level) {
    case 1:
        // The district list is filled only when firstCode is empty or lies outside the region. A
        // list that already holds this region's codes is left as it is.
        if (!c.firstCode.startsWith(p.Region) || c.firstCode.isEmpty())
            return Settlements(p.Region,
                               QStringLiteral("substr(CODE,3,3) <> '000' AND substr(CODE,6,6) = '000000' AND "
                                              "substr(CODE,12) = '00'"),
                               {});
        return {};
    case 2:
        // Cities that hang directly under a region have district '000', a city part that is not
        // zeros, and zeros from position 9 onward. This list is filled only when a region is set
        // and no district is.
        if (!c.districtText && c.regionText) {
            if (!c.firstCode.startsWith(p.Region) || c.firstCode.isEmpty() || p.District == QLatin1String("000"))
                return Settlements(p.Region,
                                   QStringLiteral("substr(CODE,3,3) = '000' AND substr(CODE,6,3) <> '000' AND "
                                                  "substr(CODE,9,5) = '00000'"),
                                   {});
            return {};
        }
        if (c.districtText) {
            // The city list of a district is refilled only when firstCode differs from the chosen
            // region or district in its first five characters.
            if (c.firstCode.mid(0, 2) != p.Region || c.firstCode.mid(2, 3) != p.District)
                return Settlements(p.Region,
                                   QStringLiteral("substr(CODE,3,3) = ? AND substr(CODE,9,3) = '000' AND "
                                                  "substr(CODE,6,3) <> '000' AND substr(CODE,12) = '00'"),
                                   {p.District});
            return {};
        }
        return {LevelAction::Empty, {}, {}};
    // Localities sit under the nearest level set above them. A missing district or city is asked
    // for as '000'. For example, with only a region set, both placeholders are '000'.
    case 5: {
        const QString rest = QStringLiteral("substr(CODE,3,3) = ? AND substr(CODE,6,3) = ? AND substr(CODE,9,3) <> "
                                            "'000' AND substr(CODE,12) = '00'");
        if (c.cityText) return Settlements(p.Region, rest, {p.District, p.City});
        if (c.districtText) return Settlements(p.Region, rest, {p.District, QStringLiteral("000")});
        if (c.regionText) return Settlements(p.Region, rest, {QStringLiteral("000"), QStringLiteral("000")});
        return {LevelAction::Empty, {}, {}};
    }
    // The 11-character settlement code is padded with zeros for each level not set. For example,
    // region "77" with nothing below it gives "77000000000".
    case 6:
        if (c.localityText) return Streets(p.Region + p.District + p.City + p.Locality);
        if (c.cityText) return Streets(p.Region + p.District + p.City + QStringLiteral("000"));
        if (c.districtText) return Streets(p.Region + p.District + QStringLiteral("000000"));
        if (c.regionText) return Streets(p.Region + QStringLiteral("000000000"));
        return {LevelAction::Empty, {}, {}};
    default:
        return {};
    }
}

// The mask keeps the primary SQLite result code of an extended code, so extended variants share
// one message.
QString DatabaseFailureText(int code) {
    switch (code & 0xFF) {
    case 26:
        return QStringLiteral("файл не является базой данных");
    case 11:
        return QStringLiteral("файл базы данных поврежден");
    case 14:
        return QStringLiteral("файл базы данных не удается открыть");
    case 23:
        return QStringLiteral("нет прав на чтение файла базы данных");
    case 9:
        return QStringLiteral("чтение прервано: оно заняло бы слишком много времени");
    case 18:
        // Run reports an overlong value under this same code 18, so the message names the
        // program's own length limit.
        return QStringLiteral("в базе данных есть значение длиннее %1 символов").arg(kMaxValueLength);
    default:
        return QStringLiteral("ошибка базы данных");
    }
}

QString StoreFileName() {
    return QStringLiteral("kladr.sqlite");
}

// The candidates in order are the settings path, the Program Files copy (only when that variable
// is set), the documents copy and the program's own store. The store is always the last entry. An
// unknown documents folder still adds an empty entry, and LocateKladr skips it.
QStringList KladrCandidates(const QString& settingsPath) {
    QStringList out;
    out << settingsPath;
    const QString tail = QStringLiteral("/Гранвел ФИАС/kladr.mdb");
    const QString programFiles = qEnvironmentVariable("ProgramFiles");
    if (!programFiles.isEmpty()) out << programFiles + tail;
    const QString documents = startup::SpecialFolderPath(startup::CSIDL_PERSONAL);
    out << (documents.isEmpty() ? QString() : documents + tail);
    out << platform::AppFolder() + QLatin1Char('/') + StoreFileName();
    return out;
}

// Every candidate except the last is tried in order, and the program's store is the answer when
// none of them fits.
QString LocateKladr(const QString& settingsPath) {
    const QStringList candidates = KladrCandidates(settingsPath);
    const QString store = candidates.last();
    for (int i = 0; i + 1 < candidates.size(); ++i) {
        const QString& path = candidates[i];
        if (path.isEmpty() || !QFileInfo::exists(path)) continue;
        // The program's own store, once imported, stands before a source it could be imported from.
        if (IsImportSource(path) && platform::Database::IsDatabaseFile(store)) return store;
        // A folder of DBF files is not itself returned. The loop moves on, and the store is
        // returned in the end.
        if (QFileInfo(path).isFile()) return path;
    }
    return store;
}

// A folder counts as a source when it holds KLADR.DBF in either case. A file counts when it has
// one of the listed suffixes.
bool IsImportSource(const QString& path) {
    QFileInfo info(path);
    if (info.isDir())
        return QFileInfo::exists(path + QStringLiteral("/KLADR.DBF")) ||
               QFileInfo::exists(path + QStringLiteral("/kladr.dbf"));
    // A file the platform takes as a database is never an import source, whatever its suffix.
    if (!info.isFile() || platform::Database::IsDatabaseFile(path)) return false;
    const QString ext = info.suffix().toLower();
    return ext == QLatin1String("mdb") || ext == QLatin1String("accdb") || ext == QLatin1String("dbf");
}

// Errors left from an earlier use are cleared first. The step budget and byte cap then bound every
// later query on this connection.
platform::DbError KladrStore::Open(const QString& path) {
    lastError_ = {};
    tooManyRows_ = false;
    platform::DbError e = db_.OpenUntrusted(path, kStoreStepBudget, kStoreMaxBytes);
    if (e) {
        if (e.kind == platform::DbErrorKind::NotDatabase)
            e.description = QStringLiteral("Файл \"") + path + QStringLiteral("\" не является базой классификатора (") +
                            DatabaseFailureText(e.code) + QStringLiteral(")");
        if (e.kind == platform::DbErrorKind::InUse) e.description = InUseText(path);
        // A failure of the first read of a database the engine opened: its schema is of a format the engine does
        // not read.
        if (e.kind == platform::DbErrorKind::Other)
            e.description = QStringLiteral("Классификатор \"") + path + QStringLiteral("\" не удается прочитать (") +
                            ((e.code & 0xFF) == 1 ? QStringLiteral("файл базы данных записан в формате, которого "
                                                                   "программа не читает")
                                                  : DatabaseFailureText(e.code)) +
                            QStringLiteral(")");
        return e;
    }
    // Each table is checked in turn, and the first one that is not as imported stops the open. An
    // open store therefore holds all three tables in the imported shape.
    for (const char* table : {"KLADR", "STREET", "DOMA"}) {
        const QString name = QLatin1String(table);
        platform::DbError failure;
        const TableShape shape = ShapeOfTable(db_, name, kStoreColumns, failure);
        if (shape == TableShape::AsImported) continue;
        const QString head = QStringLiteral("Классификатор \"") + path + QStringLiteral("\" не удается прочитать");
        platform::DbError refused;
        switch (shape) {
        case TableShape::Missing:
            refused = {platform::DbErrorKind::Other, 1,
                       head + QStringLiteral(": в нем нет таблицы ") + name +
                           QStringLiteral(" с полями CODE, NAME, SOCR, INDEX, OCATD")};
            break;
        case TableShape::Different:
            refused = {platform::DbErrorKind::Other, 0,
                       head + QStringLiteral(": таблица ") + name +
                           QStringLiteral(" в нем устроена не так, как ее записывает импорт (в ней должны быть только "
                                          "текстовые поля CODE, NAME, SOCR, INDEX, OCATD)")};
            break;
        default:
            // Unread carries the engine's own failure, and a busy file keeps its in-use kind and
            // message.
            refused = {failure.kind, failure.code,
                       failure.kind == platform::DbErrorKind::InUse
                           ? InUseText(path)
                           : head + QStringLiteral(" (") + DatabaseFailureText(failure.code) + QStringLiteral(")")};
            break;
        }
        // The database is closed before the refusal is returned, so a later Run fails with "not
        // open" instead of reading a rejected file.
        db_.Close();
        return refused;
    }
    return {};
}

// The message is built from the last Run. A row-cap failure is told as an overlong list, and any
// other failure by its database text.
platform::DbError KladrStore::Refusal() const {
    if (!lastError_) return {};
    if (lastError_.kind == platform::DbErrorKind::InUse)
        return {lastError_.kind, lastError_.code, InUseText(db_.Path())};
    const QString reason = tooManyRows_ ? QStringLiteral("список слишком длинный: больше %1 строки").arg(kMaxRows)
                                        : DatabaseFailureText(lastError_.code);
    // A limit the program sets is told in words alone; the engine's code goes with a failure of the file.
    const int code = (lastError_.code & 0xFF) == 18 || (lastError_.code & 0xFF) == 9 ? 0 : lastError_.code;
    return {lastError_.kind, code,
            QStringLiteral("Классификатор \"") + db_.Path() + QStringLiteral("\" не удается прочитать (") + reason +
                QStringLiteral(")")};
}

// The region list serves as a trial read. It is always a Fill query, so it really runs against
// KLADR.
platform::DbError CheckStore(const QString& path) {
    KladrStore store;
    if (platform::DbError e = store.Open(path)) return e;
    if (!store.Rows(RegionQuery())) return store.Refusal();
    return {};
}

// failure is set only when the result is Unread. Every other result leaves it empty.
TableShape ShapeOfTable(platform::Database& db, const QString& name, const QStringList& columns,
                        platform::DbError& failure) {
    failure = {};
    // The objects that a query of the name could read: one real table, which has pages of its own (a virtual table
    // has none).
    platform::Query objects = db.Prepare(QStringLiteral(
        "SELECT type = 'table', rootpage > 0 FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table', "
        "'view')"));
    if (!objects.IsValid() || !objects.Bind({name})) {
        failure = objects.Error();
        return TableShape::Unread;
    }
    int tables = 0, others = 0;
    bool paged = true;
    while (objects.Next()) {
        // Each comparison in the select yields 1 or 0, and these are read here as text.
        if (objects.Text(0) == QLatin1String("1")) {
            ++tables;
            paged = paged && objects.Text(1) == QLatin1String("1");
        } else {
            ++others;
        }
    }
    if (objects.Error()) {
        failure = objects.Error();
        return TableShape::Unread;
    }
    if (tables == 0) return TableShape::Missing;
    // The name must belong to exactly one paged table. A view or a second object under the same
    // name makes the table Different.
    if (tables > 1 || others > 0 || !paged) return TableShape::Different;
    // Its columns as the importer creates them: in order, each of type TEXT, which may be null, without a default or a
    // key, and neither computed nor hidden. A virtual table fails here too: no module of one is known.
    platform::Query info = db.Prepare(QStringLiteral("PRAGMA table_xinfo(\"") + name + QStringLiteral("\")"));
    if (!info.IsValid()) {
        // A failure to prepare caused by a busy file is reported as Unread so it can be retried.
        // Any other failure means the engine cannot describe the table.
        if (info.Error().kind != platform::DbErrorKind::InUse) return TableShape::Different;
        failure = info.Error();
        return TableShape::Unread;
    }
    qsizetype column = 0;
    while (info.Next()) {
        // The check column < columns.size() turns an extra column into Different.
        const bool plain = column < columns.size() &&
                           info.Text("name").compare(columns[column], Qt::CaseInsensitive) == 0 &&
                           info.Text("type").compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0 &&
                           info.Text("notnull") == QLatin1String("0") && info.Text("dflt_value").isEmpty() &&
                           info.Text("pk") == QLatin1String("0") && info.Text("hidden") == QLatin1String("0");
        if (!plain) return TableShape::Different;
        ++column;
    }
    if (info.Error()) {
        if (info.Error().kind != platform::DbErrorKind::InUse) return TableShape::Different;
        failure = info.Error();
        return TableShape::Unread;
    }
    // A table with fewer columns than expected is Different too.
    return column == columns.size() ? TableShape::AsImported : TableShape::Different;
}

// The previous failure is cleared on entry, so lastError_ and tooManyRows_ always describe this
// call alone.
std::optional<std::vector<KladrRow>> KladrStore::Run(const QString& sql, const std::vector<QVariant>& params) {
    lastError_ = {};
    tooManyRows_ = false;
    if (!db_.IsOpen()) {
        lastError_ = {platform::DbErrorKind::Other, 21, QStringLiteral("База данных не открыта")};
        return std::nullopt;
    }
    platform::Query q = db_.Prepare(sql);
    if (!q.IsValid() || !q.Bind(params)) {
        lastError_ = q.Error();
        return std::nullopt;
    }
    std::vector<KladrRow> rows;
    while (q.Next()) {
        // The check comes before the push, so exactly kMaxRows rows are accepted, and the next row
        // fails the whole query.
        if (rows.size() == kMaxRows) {
            lastError_ = {platform::DbErrorKind::Other, 0, QStringLiteral("Слишком много строк")};
            tooManyRows_ = true;
            return std::nullopt;
        }
        KladrRow row{q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)};
        for (const QString* value : {&row.Code, &row.Name, &row.Socr, &row.Index, &row.Okato}) {
            // Code 18 matches the overlong-value text of DatabaseFailureText, and Refusal sends it
            // without the engine's code.
            if (value->size() > kMaxValueLength) {
                lastError_ = {platform::DbErrorKind::Other, 18, QStringLiteral("Слишком длинное значение")};
                return std::nullopt;
            }
        }
        rows.push_back(std::move(row));
    }
    if (q.Error()) {
        lastError_ = q.Error();
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<KladrRow>> KladrStore::Rows(const LevelQuery& query) {
    // A query that does not fill gives an empty list, not a failure.
    if (query.action != LevelAction::Fill) return std::vector<KladrRow>{};
    return Run(query.sql, query.params);
}

// The 15 characters select exactly one street, and its current rows are those whose tail from
// position 16 is '00'.
std::optional<std::vector<KladrRow>> KladrStore::StreetRows(const CodeParts& p) {
    return Run(kStreet +
                   QStringLiteral("substr(CODE,1,15) = ? AND ifnull(SOCR,'') <> 'ДОМ' AND substr(CODE,16) = '00'"),
               {p.Region + p.District + p.City + p.Locality + p.Street});
}

// Only the current row of the settlement is read, the one whose tail from position 12 is '00'.
std::optional<std::vector<KladrRow>> KladrStore::SettlementRows(const CodeParts& p) {
    return Run(kKladr + QStringLiteral("substr(CODE,1,11) = ? AND substr(CODE,12) = '00'"),
               {p.Region + p.District + p.City + p.Locality});
}

// House rows are read neither filtered by SOCR nor sorted. The caller matches the typed house
// against them.
std::optional<std::vector<KladrRow>> KladrStore::HouseRows(const CodeParts& p) {
    return Run(QStringLiteral("SELECT CODE, NAME, SOCR, \"INDEX\", OCATD FROM DOMA WHERE substr(CODE,1,15) = ?"),
               {p.Region + p.District + p.City + p.Locality + p.Street});
}

// The smallest code that has this OKATO is returned. An empty result means either a failure or no
// match, and lastError_ tells the two apart.
QString KladrStore::CodeByOkato(const QString& okato) {
    auto rows = Run(kKladr + QStringLiteral("OCATD = ? ORDER BY CODE LIMIT 1"), {okato});
    if (!rows || rows->empty()) return {};
    return rows->front().Code;
}

// nullopt comes both from a failed query and from an unknown code. lastError_ is set only in the
// first case.
std::optional<QString> KladrStore::ItemByCode(const QString& code) {
    auto rows = Run(kKladr + QStringLiteral("CODE = ? LIMIT 1"), {code});
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front().Item();
}

} // namespace address
