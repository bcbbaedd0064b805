// A file put in the place of the classifier store cannot make the program work without end: the store's objects
// are read only from real tables, and every query of the store has a bounded amount of work. Each test runs under a
// watchdog, so that a store that hangs the program fails the suite instead of stopping it.
#include "address/kladr.h"
#include "address/kladr_import.h"
#include "kladr_fixture.h"
#include "platform/database.h"
#include "support/fresh_env.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace address;
using testsupport::CyrillicLetters;
using testsupport::NumbersUpTo;
using testsupport::SlowExpression;

namespace {

// Both queries start with the shared endless query text; the first keeps only rows where x < 0 and
// the second keeps every row, so the store has to stop a query whether or not it is handing rows
// back.
const QString kEndlessNoRows = testsupport::kEndlessQuery + QStringLiteral("SELECT x, x, x, x, x FROM c WHERE x < 0");
const QString kEndlessRows = testsupport::kEndlessQuery + QStringLiteral("SELECT x, x, x, x, x FROM c");

// Each test starts from a fresh environment, so the stores it makes under HomePath() cannot carry
// over into another test.
class KladrCraftedStore : public testsupport::FreshEnvironment {
protected:
    // Every call writes the same crafted.sqlite under the home directory. A loop therefore builds
    // each case's store just before using it and then moves on to the next case with the same
    // path. `ddl` holds the extra statements a case runs to bend the store.
    QString MakeStore(const QString& view, const QString& ddl = {}) {
        return testsupport::MakeCraftedStore(HomePath() + QStringLiteral("/crafted.sqlite"), view, ddl);
    }
    // Reads the whole file so a test can compare its bytes before and after the store is opened or
    // checked. If the file cannot be opened, that is recorded as a failure and an empty array
    // comes back.
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

} // namespace

// Each case puts a view where one object of the store would be. Only a view in place of the source
// record still leaves a classifier that opens, and even then that record is not read.
TEST_F(KladrCraftedStore, AViewInPlaceOfAnObjectOfTheStoreIsNotRunAndOnlyTheSourceRecordMayBeOne) {
    const struct {
        const char* view;
        bool readable; // the store still serves as a classifier
    } cases[] = {{"IMPORT_SOURCE", true}, {"KLADR", false}, {"STREET", false}, {"DOMA", false}};
    // MakeStore rewrites the same file on each pass, so the snapshot and the checks below belong
    // to this case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const QString store = MakeStore(QString::fromLatin1(c.view));
        const QByteArray before = Bytes(store);
        // The watchdog turns a hang into a failed test after 20 seconds instead of stopping the
        // suite.
        testsupport::WithinSeconds(20, c.view, [&] {
            // This holds in every case, including the IMPORT_SOURCE view: a record served by a
            // view is never taken as the recorded source.
            EXPECT_TRUE(RecordedSource(store).IsEmpty());
            KladrStore s;
            const platform::DbError e = s.Open(store);
            if (c.readable) {
                ASSERT_FALSE(e) << e.description.toStdString();
                // With the source record as a view, the region table is still real, and its one
                // region row comes back.
                const auto regions = s.Rows(RegionQuery());
                ASSERT_TRUE(regions.has_value());
                EXPECT_EQ(regions->size(), 1u);
            } else {
                // A view in the region, street or house place is refused as Other. The description
                // names both the file and the object, so the user can tell which table is wrong.
                EXPECT_EQ(e.kind, platform::DbErrorKind::Other);
                EXPECT_TRUE(e.description.contains(store)) << e.description.toStdString();
                EXPECT_TRUE(e.description.contains(QLatin1String(c.view))) << e.description.toStdString();
                EXPECT_FALSE(s.IsOpen());
            }
        });
        // Opening and reading must leave the file byte for byte as it was, whether the store was
        // refused or served.
        EXPECT_EQ(Bytes(store), before);
    }
}

// One store is used for both endless queries, so this also checks that a stopped query leaves the
// store able to run the next one.
TEST_F(KladrCraftedStore, AQueryOfTheStoreThatWouldNotEndIsStoppedAndTheNextOneRuns) {
    KladrStore s;
    // Open returns an error value that is false on success, so ASSERT_FALSE means the store
    // opened.
    ASSERT_FALSE(s.Open(testsupport::SmallKladrStore()));
    for (const QString& sql : {kEndlessNoRows, kEndlessRows}) {
        SCOPED_TRACE(sql.toStdString());
        testsupport::WithinSeconds(20, "an endless query of the store", [&] {
            // The stopped query yields no rows at all, never a partial list, and LastError says it
            // failed.
            EXPECT_FALSE(s.Rows({LevelAction::Fill, sql, {}}).has_value());
            EXPECT_TRUE(s.LastError()) << "no failure told";
        });
        // The region query right after it succeeds and clears LastError. The small store has more
        // than one region, which shows this is a real read.
        const auto regions = s.Rows(RegionQuery());
        ASSERT_TRUE(regions.has_value()) << s.LastError().description.toStdString();
        EXPECT_GT(regions->size(), 1u);
        EXPECT_FALSE(s.LastError());
    }
}

// The table computes each name as hex of a 2,000,000-byte zero blob, which is four million
// characters. Open must refuse the table by its shape rather than by computing the value.
TEST_F(KladrCraftedStore, AValueThatWouldTakeMegabytesToComputeIsRefused) {
    // A name computed by the table itself, of four million characters: no classifier value comes near that.
    const QString store = MakeStore(
        {}, QStringLiteral("CREATE TABLE BIG (CODE TEXT, NAME TEXT GENERATED ALWAYS AS (hex(zeroblob(2000000))), "
                           "SOCR TEXT, \"INDEX\" TEXT, OCATD TEXT); "
                           "INSERT INTO BIG (CODE, SOCR) VALUES ('7700000000000', 'г'); "
                           "DROP TABLE KLADR; ALTER TABLE BIG RENAME TO KLADR"));
    testsupport::WithinSeconds(20, "a store with a computed name", [&] {
        KladrStore s;
        const platform::DbError e = s.Open(store);
        EXPECT_EQ(e.kind, platform::DbErrorKind::Other);
        // The refusal names KLADR, the table that was swapped for the generated one.
        EXPECT_TRUE(e.description.contains(QLatin1String("KLADR"))) << e.description.toStdString();
        // After a failed Open, Rows gives no value and sets LastError instead of touching the
        // file.
        EXPECT_FALSE(s.Rows(RegionQuery()).has_value());
        EXPECT_TRUE(s.LastError());
    });
}

// Every case changes one table away from the layout the importer writes. Open must fail at once
// with Other, naming the file and that table.
TEST_F(KladrCraftedStore, ATableOtherThanTheImporterWritesIsRefusedAtOnceAndTheFileKept) {
    const struct {
        const char* what;
        const char* table;
        QString ddl;
    } cases[] = {
        {"a generated column in the region table", "KLADR", testsupport::GeneratedRegionNames(10)},
        {"a stored generated column in the street table", "STREET",
         QStringLiteral("DROP TABLE STREET; CREATE TABLE STREET (CODE TEXT, NAME TEXT, SOCR TEXT, \"INDEX\" TEXT, "
                        "OCATD TEXT AS (CODE) STORED)")},
        {"a full-text table in place of the region table", "KLADR",
         QStringLiteral("DROP TABLE KLADR; CREATE VIRTUAL TABLE KLADR USING fts5(CODE, NAME, SOCR, \"INDEX\", OCATD); "
                        "INSERT INTO KLADR VALUES ('7700000000000', 'Москва', 'г', '', '')")},
        {"an rtree table in place of the house table", "DOMA",
         QStringLiteral("DROP TABLE DOMA; CREATE VIRTUAL TABLE DOMA USING rtree(CODE, NAME, SOCR, \"INDEX\", OCATD)")},
        {"an extra column in the house table", "DOMA",
         QStringLiteral("DROP TABLE DOMA; CREATE TABLE DOMA (CODE TEXT, NAME TEXT, SOCR TEXT, \"INDEX\" TEXT, "
                        "OCATD TEXT, KORP TEXT)")},
        {"the columns in another order", "KLADR",
         QStringLiteral("DROP TABLE KLADR; CREATE TABLE KLADR (NAME TEXT, CODE TEXT, SOCR TEXT, \"INDEX\" TEXT, "
                        "OCATD TEXT); INSERT INTO KLADR (CODE, NAME, SOCR) VALUES ('7700000000000', 'Москва', 'г')")},
        {"a column of another type", "STREET",
         QStringLiteral("DROP TABLE STREET; CREATE TABLE STREET (CODE INTEGER, NAME TEXT, SOCR TEXT, \"INDEX\" TEXT, "
                        "OCATD TEXT)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the store from scratch, so only that case's DDL differs from the
        // default store.
        const QString store = MakeStore({}, c.ddl);
        const QByteArray before = Bytes(store);
        testsupport::WithinSeconds(10, c.what, [&] {
            KladrStore s;
            const platform::DbError e = s.Open(store);
            EXPECT_EQ(e.kind, platform::DbErrorKind::Other);
            EXPECT_TRUE(e.description.contains(store)) << e.description.toStdString();
            EXPECT_TRUE(e.description.contains(QLatin1String(c.table))) << e.description.toStdString();
            EXPECT_FALSE(s.IsOpen());
            // CheckStore and Open must agree word for word, so both ways in refuse a store for the
            // same reason.
            EXPECT_EQ(CheckStore(store).description, e.description);
        });
        // A refused store is left on disk untouched.
        EXPECT_EQ(Bytes(store), before);
    }
}

// A source record the importer would not write is ignored. The classifier itself still checks
// clean, and no check hangs on the record.
TEST_F(KladrCraftedStore, ASourceRecordOtherThanTheImporterWritesIsNotReadAndTheClassifierStillServes) {
    const QString source = testsupport::CopySmallKladrDbf(HomePath());
    // The stamp of a real copied source gives the record a path and file list that would match, if
    // it were read.
    const SourceStamp stamp = StampOfSource(source);
    // The same INSERT goes into the fts5 and extra-column cases and into the plain table at the
    // end. Only where it is stored changes.
    const QString record = QStringLiteral("INSERT INTO IMPORT_SOURCE (PATH, FILES) VALUES ('") + stamp.path +
                           QStringLiteral("', '") + stamp.files + QStringLiteral("')");
    // Five slow expressions over PATH are summed, so reading the generated FILES column would cost
    // real time.
    const QString slower = QStringList(5, SlowExpression(QStringLiteral("PATH"))).join(QStringLiteral(" + "));
    const struct {
        const char* what;
        QString ddl;
    } cases[] = {
        {"a generated column",
         QStringLiteral("DROP TABLE IMPORT_SOURCE; CREATE TABLE IMPORT_SOURCE (PATH TEXT); INSERT INTO IMPORT_SOURCE "
                        "VALUES ('1'); ALTER TABLE IMPORT_SOURCE ADD COLUMN FILES TEXT AS (") +
             slower + QStringLiteral(") VIRTUAL")},
        {"a full-text table",
         QStringLiteral("DROP TABLE IMPORT_SOURCE; CREATE VIRTUAL TABLE IMPORT_SOURCE USING fts5(PATH, FILES); ") +
             record},
        {"an extra column",
         QStringLiteral("DROP TABLE IMPORT_SOURCE; CREATE TABLE IMPORT_SOURCE (PATH TEXT, FILES TEXT, MORE TEXT); ") +
             record},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString store = MakeStore({}, c.ddl);
        testsupport::WithinSeconds(10, c.what, [&] {
            EXPECT_TRUE(RecordedSource(store).IsEmpty());
            // The result is not checked here. The call must only finish within the watchdog
            // without reading the record.
            IsNewerSourceThanStore(source, store, {});
            const platform::DbError e = CheckStore(store);
            // A bad source record does not make the classifier itself fail the check.
            EXPECT_FALSE(e) << e.description.toStdString();
        });
    }
    // The same record in the table the importer writes is read.
    EXPECT_EQ(RecordedSource(MakeStore({}, record)), stamp);
}

// 255 characters is the longest value accepted. Longer values are refused while reading, before
// rows are sorted or returned.
TEST_F(KladrCraftedStore, AValueLongerThanAClassifierValueIsRefusedBeforeItIsSortedOrKept) {
    const struct {
        const char* what;
        QString ddl;
        // Each case reads through the query that reaches the rows it altered: regions, one street,
        // or that street's houses.
        std::function<std::optional<std::vector<KladrRow>>(KladrStore&)> read;
        bool readable;
    } cases[] = {
        {"a region name of 255 letters", QStringLiteral("UPDATE KLADR SET NAME = ") + CyrillicLetters(255),
         [](KladrStore& s) { return s.Rows(RegionQuery()); }, true},
        {"a region name of 256 letters", QStringLiteral("UPDATE KLADR SET NAME = ") + CyrillicLetters(256),
         [](KladrStore& s) { return s.Rows(RegionQuery()); }, false},
        {"a street name of five thousand bytes",
         QStringLiteral("INSERT INTO STREET (CODE, NAME, SOCR) VALUES ('77000000000000100', hex(zeroblob(2500)), "
                        "'ул')"),
         [](KladrStore& s) {
             // The street row's code '77000000000000100' has 77 in its first two places and 0001
             // in places 12 to 15, so these parts select exactly that street.
             CodeParts p;
             p.Region = QStringLiteral("77");
             p.Street = QStringLiteral("0001");
             return s.StreetRows(p);
         },
         false},
        {"three hundred houses of a street with names of six hundred letters",
         NumbersUpTo(300) + QStringLiteral("INSERT INTO DOMA (CODE, NAME) SELECT printf('770000000000001%04d', x), ") +
             CyrillicLetters(600) + QStringLiteral(" FROM n"),
         [](KladrStore& s) {
             // The house codes come from printf('770000000000001%04d'), so they share region 77
             // and street 0001 and are read through the same parts.
             CodeParts p;
             p.Region = QStringLiteral("77");
             p.Street = QStringLiteral("0001");
             return s.HouseRows(p);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString store = MakeStore({}, c.ddl);
        testsupport::WithinSeconds(10, c.what, [&] {
            KladrStore s;
            ASSERT_FALSE(s.Open(store));
            const auto rows = c.read(s);
            if (c.readable) {
                ASSERT_TRUE(rows.has_value()) << s.LastError().description.toStdString();
                ASSERT_EQ(rows->size(), 1u);
                // The name is exactly at the limit and comes back whole, and CheckStore passes the
                // store.
                EXPECT_EQ(rows->front().Name.size(), 255);
                EXPECT_FALSE(CheckStore(store));
            } else {
                EXPECT_FALSE(rows.has_value());
                // Every over-long case reports the same error code, and Refusal carries the text
                // shown to the user.
                EXPECT_EQ(s.LastError().code, 18) << s.LastError().description.toStdString();
                EXPECT_TRUE(s.Refusal().description.contains(
                    QStringLiteral("(в базе данных есть значение длиннее 255 символов)")))
                    << s.Refusal().description.toStdString();
            }
        });
    }
}

// One region list may hold up to 32001 rows. The case with 32002 is refused with a message about
// length, not time.
TEST_F(KladrCraftedStore, AListLongerThanALevelListHoldsIsToldAsTooLong) {
    const struct {
        int regions;
        bool readable;
    } cases[] = {{32001, true}, {32002, false}};
    // Москва plus regions − 1 added rows gives exactly `regions` rows in KLADR: 32001 in the first
    // case, 32002 in the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regions);
        // Москва and the regions added to it.
        const QString store = MakeStore(
            {}, NumbersUpTo(c.regions - 1) +
                    QStringLiteral("INSERT INTO KLADR (CODE, NAME, SOCR) SELECT '5000000000000', 'Регион ' || x, 'обл' "
                                   "FROM n"));
        testsupport::WithinSeconds(10, "a long region list", [&] {
            const platform::DbError e = CheckStore(store);
            if (c.readable) {
                EXPECT_FALSE(e) << e.description.toStdString();
                return;
            }
            EXPECT_EQ(e.description, QStringLiteral("Классификатор \"") + store +
                                         QStringLiteral("\" не удается прочитать (список слишком длинный: больше "
                                                        "32001 строки)"));
            // The long list must be told as too long, not mixed up with a query that took too much
            // time.
            EXPECT_FALSE(e.description.contains(QStringLiteral("слишком много времени")));
        });
    }
}

// While another program holds the store, the user is told it is in use and that the address can be
// entered by hand, not that the file is unreadable.
TEST_F(KladrCraftedStore, AStoreThatAnotherProgramHoldsIsToldAsInUseNotAsUnreadable) {
    const QString store = MakeStore({});
    // The lock is held until the end of the test, covering both Open and CheckStore.
    testsupport::StoreLock lock(store);
    testsupport::WithinSeconds(10, "a store in use", [&] {
        KladrStore s;
        const platform::DbError e = s.Open(store);
        EXPECT_EQ(e.kind, platform::DbErrorKind::InUse);
        EXPECT_EQ(e.description, QStringLiteral("Классификатор \"") + store +
                                     QStringLiteral("\" занят другой программой. Адрес можно ввести вручную, а "
                                                    "классификатор будет прочитан, когда она его освободит."));
        EXPECT_FALSE(s.IsOpen());
        // CheckStore reports the same in-use kind as Open.
        EXPECT_EQ(CheckStore(store).kind, platform::DbErrorKind::InUse);
    });
}
