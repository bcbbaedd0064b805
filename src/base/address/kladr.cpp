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

const QString kOrder = QStringLiteral(" ORDER BY NAME COLLATE RU_NOCASE");
const QString kKladr = QStringLiteral("SELECT CODE, NAME, SOCR, \"INDEX\", OCATD FROM KLADR WHERE ");
const QString kStreet = QStringLiteral("SELECT CODE, NAME, SOCR, \"INDEX\", OCATD FROM STREET WHERE ");

LevelQuery Fill(const QString& sql, std::vector<QVariant> params) {
    return {LevelAction::Fill, sql, std::move(params)};
}

// Settlements (KLADR) under a region, district and city, whose own level is not zeros.
LevelQuery Settlements(const QString& region, const QString& rest, std::vector<QVariant> params) {
    std::vector<QVariant> all{region};
    for (auto& p : params) all.push_back(p);
    return Fill(kKladr + QStringLiteral("substr(CODE,1,2) = ? AND ") + rest + kOrder, std::move(all));
}

// Streets (STREET) of the settlement spelled by the first 11 code characters.
LevelQuery Streets(const QString& settlement) {
    return Fill(kStreet +
                    QStringLiteral("substr(CODE,1,11) = ? AND ifnull(SOCR,'') <> 'ДОМ' AND "
                                   "substr(CODE,16) = '00'") +
                    kOrder,
                {settlement});
}

} // namespace

LevelQuery RegionQuery() {
    return Fill(kKladr + QStringLiteral("substr(CODE,3,9) = '000000000' AND substr(CODE,12) = '00'") + kOrder, {});
}

LevelQuery QueryForLevel(int level, const LevelContext& c) {
    const CodeParts& p = c.parts;
    switch (level) {
    case 1:
        if (!c.firstCode.startsWith(p.Region) || c.firstCode.isEmpty())
            return Settlements(p.Region,
                               QStringLiteral("substr(CODE,3,3) <> '000' AND substr(CODE,6,6) = '000000' AND "
                                              "substr(CODE,12) = '00'"),
                               {});
        return {};
    case 2:
        if (!c.districtText && c.regionText) {
            if (!c.firstCode.startsWith(p.Region) || c.firstCode.isEmpty() || p.District == QLatin1String("000"))
                return Settlements(p.Region,
                                   QStringLiteral("substr(CODE,3,3) = '000' AND substr(CODE,6,3) <> '000' AND "
                                                  "substr(CODE,9,5) = '00000'"),
                                   {});
            return {};
        }
        if (c.districtText) {
            if (c.firstCode.mid(0, 2) != p.Region || c.firstCode.mid(2, 3) != p.District)
                return Settlements(p.Region,
                                   QStringLiteral("substr(CODE,3,3) = ? AND substr(CODE,9,3) = '000' AND "
                                                  "substr(CODE,6,3) <> '000' AND substr(CODE,12) = '00'"),
                                   {p.District});
            return {};
        }
        return {LevelAction::Empty, {}, {}};
    case 5: {
        const QString rest = QStringLiteral("substr(CODE,3,3) = ? AND substr(CODE,6,3) = ? AND substr(CODE,9,3) <> "
                                            "'000' AND substr(CODE,12) = '00'");
        if (c.cityText) return Settlements(p.Region, rest, {p.District, p.City});
        if (c.districtText) return Settlements(p.Region, rest, {p.District, QStringLiteral("000")});
        if (c.regionText) return Settlements(p.Region, rest, {QStringLiteral("000"), QStringLiteral("000")});
        return {LevelAction::Empty, {}, {}};
    }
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
        return QStringLiteral("в базе данных слишком длинное значение");
    default:
        return QStringLiteral("ошибка базы данных");
    }
}

QString StoreFileName() {
    return QStringLiteral("kladr.sqlite");
}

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

QString LocateKladr(const QString& settingsPath) {
    const QStringList candidates = KladrCandidates(settingsPath);
    const QString store = candidates.last();
    for (int i = 0; i + 1 < candidates.size(); ++i) {
        const QString& path = candidates[i];
        if (path.isEmpty() || !QFileInfo::exists(path)) continue;
        // The program's own store, once imported, stands before a source it could be imported from.
        if (IsImportSource(path) && platform::Database::IsDatabaseFile(store)) return store;
        if (QFileInfo(path).isFile()) return path;
    }
    return store;
}

bool IsImportSource(const QString& path) {
    QFileInfo info(path);
    if (info.isDir())
        return QFileInfo::exists(path + QStringLiteral("/KLADR.DBF")) ||
               QFileInfo::exists(path + QStringLiteral("/kladr.dbf"));
    if (!info.isFile() || platform::Database::IsDatabaseFile(path)) return false;
    const QString ext = info.suffix().toLower();
    return ext == QLatin1String("mdb") || ext == QLatin1String("accdb") || ext == QLatin1String("dbf");
}

platform::DbError KladrStore::Open(const QString& path) {
    lastError_ = {};
    platform::DbError e = db_.OpenUntrusted(path, kStoreStepBudget);
    if (e) {
        if (e.kind == platform::DbErrorKind::NotDatabase)
            e.description = QStringLiteral("Файл \"") + path + QStringLiteral("\" не является базой классификатора (") +
                            DatabaseFailureText(e.code) + QStringLiteral(")");
        return e;
    }
    for (const char* table : {"KLADR", "STREET", "DOMA"}) {
        // A view or anything else of the name is not read: only a table is.
        platform::Query q = IsTable(db_, QLatin1String(table))
                                ? db_.Prepare(QStringLiteral("SELECT CODE, NAME, SOCR, \"INDEX\", OCATD FROM ") +
                                              QLatin1String(table) + QStringLiteral(" LIMIT 0"))
                                : platform::Query{};
        if (!q.IsValid()) {
            platform::DbError missing{platform::DbErrorKind::Other, q.Error() ? q.Error().code : 1,
                                      QStringLiteral("Классификатор \"") + path +
                                          QStringLiteral("\" не удается прочитать: в нем нет таблицы ") +
                                          QLatin1String(table) +
                                          QStringLiteral(" с полями CODE, NAME, SOCR, INDEX, OCATD")};
            db_.Close();
            return missing;
        }
    }
    return {};
}

platform::DbError KladrStore::Refusal() const {
    if (!lastError_) return {};
    return {lastError_.kind, lastError_.code,
            QStringLiteral("Классификатор \"") + db_.Path() + QStringLiteral("\" не удается прочитать (") +
                DatabaseFailureText(lastError_.code) + QStringLiteral(")")};
}

platform::DbError CheckStore(const QString& path) {
    KladrStore store;
    if (platform::DbError e = store.Open(path)) return e;
    if (!store.Rows(RegionQuery())) return store.Refusal();
    return {};
}

bool IsTable(platform::Database& db, const QString& name) {
    platform::Query q = db.Prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE LIMIT 1"));
    return q.IsValid() && q.Bind({name}) && q.Next();
}

std::optional<std::vector<KladrRow>> KladrStore::Run(const QString& sql, const std::vector<QVariant>& params) {
    lastError_ = {};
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
        if (rows.size() == kMaxRows) {
            lastError_ = {platform::DbErrorKind::Other, 9, QStringLiteral("Слишком много строк")};
            return std::nullopt;
        }
        rows.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)});
    }
    if (q.Error()) {
        lastError_ = q.Error();
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<KladrRow>> KladrStore::Rows(const LevelQuery& query) {
    if (query.action != LevelAction::Fill) return std::vector<KladrRow>{};
    return Run(query.sql, query.params);
}

std::optional<std::vector<KladrRow>> KladrStore::StreetRows(const CodeParts& p) {
    return Run(kStreet +
                   QStringLiteral("substr(CODE,1,15) = ? AND ifnull(SOCR,'') <> 'ДОМ' AND substr(CODE,16) = '00'"),
               {p.Region + p.District + p.City + p.Locality + p.Street});
}

std::optional<std::vector<KladrRow>> KladrStore::SettlementRows(const CodeParts& p) {
    return Run(kKladr + QStringLiteral("substr(CODE,1,11) = ? AND substr(CODE,12) = '00'"),
               {p.Region + p.District + p.City + p.Locality});
}

std::optional<std::vector<KladrRow>> KladrStore::HouseRows(const CodeParts& p) {
    return Run(QStringLiteral("SELECT CODE, NAME, SOCR, \"INDEX\", OCATD FROM DOMA WHERE substr(CODE,1,15) = ?"),
               {p.Region + p.District + p.City + p.Locality + p.Street});
}

QString KladrStore::CodeByOkato(const QString& okato) {
    auto rows = Run(kKladr + QStringLiteral("OCATD = ? ORDER BY CODE LIMIT 1"), {okato});
    if (!rows || rows->empty()) return {};
    return rows->front().Code;
}

std::optional<QString> KladrStore::ItemByCode(const QString& code) {
    auto rows = Run(kKladr + QStringLiteral("CODE = ? LIMIT 1"), {code});
    if (!rows || rows->empty()) return std::nullopt;
    return rows->front().Item();
}

} // namespace address
