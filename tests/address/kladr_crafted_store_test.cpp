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

namespace {

const QString kEndlessNoRows = testsupport::kEndlessQuery + QStringLiteral("SELECT x, x, x, x, x FROM c WHERE x < 0");
const QString kEndlessRows = testsupport::kEndlessQuery + QStringLiteral("SELECT x, x, x, x, x FROM c");

class KladrCraftedStore : public testsupport::FreshEnvironment {
protected:
    QString MakeStore(const QString& view, const QString& ddl = {}) {
        return testsupport::MakeCraftedStore(HomePath() + QStringLiteral("/crafted.sqlite"), view, ddl);
    }
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

} // namespace

TEST_F(KladrCraftedStore, AViewInPlaceOfAnObjectOfTheStoreIsNotRunAndOnlyTheSourceRecordMayBeOne) {
    const struct {
        const char* view;
        bool readable; // the store still serves as a classifier
    } cases[] = {{"IMPORT_SOURCE", true}, {"KLADR", false}, {"STREET", false}, {"DOMA", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const QString store = MakeStore(QString::fromLatin1(c.view));
        const QByteArray before = Bytes(store);
        testsupport::WithinSeconds(20, c.view, [&] {
            EXPECT_TRUE(RecordedSource(store).IsEmpty());
            KladrStore s;
            const platform::DbError e = s.Open(store);
            if (c.readable) {
                ASSERT_FALSE(e) << e.description.toStdString();
                const auto regions = s.Rows(RegionQuery());
                ASSERT_TRUE(regions.has_value());
                EXPECT_EQ(regions->size(), 1u);
            } else {
                EXPECT_EQ(e.kind, platform::DbErrorKind::Other);
                EXPECT_TRUE(e.description.contains(store)) << e.description.toStdString();
                EXPECT_TRUE(e.description.contains(QLatin1String(c.view))) << e.description.toStdString();
                EXPECT_FALSE(s.IsOpen());
            }
        });
        EXPECT_EQ(Bytes(store), before);
    }
}

TEST_F(KladrCraftedStore, AQueryOfTheStoreThatWouldNotEndIsStoppedAndTheNextOneRuns) {
    KladrStore s;
    ASSERT_FALSE(s.Open(testsupport::SmallKladrStore()));
    for (const QString& sql : {kEndlessNoRows, kEndlessRows}) {
        SCOPED_TRACE(sql.toStdString());
        testsupport::WithinSeconds(20, "an endless query of the store", [&] {
            EXPECT_FALSE(s.Rows({LevelAction::Fill, sql, {}}).has_value());
            EXPECT_TRUE(s.LastError()) << "no failure told";
        });
        const auto regions = s.Rows(RegionQuery());
        ASSERT_TRUE(regions.has_value()) << s.LastError().description.toStdString();
        EXPECT_GT(regions->size(), 1u);
        EXPECT_FALSE(s.LastError());
    }
}

TEST_F(KladrCraftedStore, AValueThatWouldTakeMegabytesToComputeIsRefused) {
    // A name computed by the table itself, of four million characters: no classifier value comes near that.
    const QString store = MakeStore(
        {}, QStringLiteral("CREATE TABLE BIG (CODE TEXT, NAME TEXT GENERATED ALWAYS AS (hex(zeroblob(2000000))), "
                           "SOCR TEXT, \"INDEX\" TEXT, OCATD TEXT); "
                           "INSERT INTO BIG (CODE, SOCR) VALUES ('7700000000000', 'г'); "
                           "DROP TABLE KLADR; ALTER TABLE BIG RENAME TO KLADR"));
    testsupport::WithinSeconds(20, "a store with a computed name", [&] {
        KladrStore s;
        ASSERT_FALSE(s.Open(store));
        EXPECT_FALSE(s.Rows(RegionQuery()).has_value());
        EXPECT_TRUE(s.LastError());
    });
}
