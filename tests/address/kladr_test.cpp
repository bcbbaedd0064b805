// The classifier store: opening and its failures, and the query of each level list against the small
// synthetic classifier.
#include "address/kladr.h"
#include "kladr_fixture.h"
#include "support/fresh_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace address;

namespace {

// Converts the UTF-8 literals used in the expectations.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An empty optional, a failed query, gives an empty list here as well. Tests that must tell a
// failure from an empty result check has_value instead.
QStringList Items(const std::optional<std::vector<KladrRow>>& rows) {
    QStringList out;
    if (rows)
        for (const auto& r : *rows) out << r.Item();
    return out;
}

// Every test starts with the small synthetic store open. Open returns an error value that tests
// false on success.
class KladrTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        ASSERT_FALSE(store.Open(testsupport::SmallKladrStore()));
    }
    // Runs the query chosen for a level. A failed query is reported and treated as an empty list.
    std::vector<KladrRow> Level(int level, const LevelContext& c) {
        auto rows = store.Rows(QueryForLevel(level, c));
        EXPECT_TRUE(rows.has_value());
        return rows.value_or(std::vector<KladrRow>{});
    }
    KladrStore store;
};

} // namespace

// "Старая обл" is left out as not current. The list must already be in case-insensitive Russian
// order, as platform::CompareRussianNoCase defines it.
TEST_F(KladrTest, RegionListHoldsCurrentRegionsOnlyInNameOrder) {
    const QStringList regions = Items(store.Rows(RegionQuery()));
    ASSERT_GE(regions.size(), 3);
    EXPECT_TRUE(regions.contains(S("Москва г")));
    EXPECT_TRUE(regions.contains(S("Московская обл")));
    EXPECT_FALSE(regions.contains(S("Старая обл"))); // actuality 51
    EXPECT_LT(regions.indexOf(S("Москва г")), regions.indexOf(S("Московская обл")));
    QStringList sorted = regions;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return platform::CompareRussianNoCase(a, b) < 0; });
    EXPECT_EQ(regions, sorted);
}

// Level numbers as queried here: 1 lists districts of the region, 2 cities of the district, 5
// localities, and 6 streets. For region 77 with no district or city, level 6 gives two streets in
// name order and level 5 gives none.
TEST_F(KladrTest, EachLevelListsTheObjectsUnderTheChoice) {
    LevelContext c;
    c.parts.Region = "50";
    c.regionText = true;
    EXPECT_EQ(Items(store.Rows(QueryForLevel(1, c))), QStringList{S("Балашихинский р-н")});

    c.parts.District = "001";
    c.districtText = true;
    EXPECT_EQ(Items(store.Rows(QueryForLevel(2, c))), QStringList{S("Балашиха г")});
    // Localities directly under the district (city "000").
    EXPECT_EQ(Items(store.Rows(QueryForLevel(5, c))), QStringList{S("Никольское д")});

    c.parts.City = "001";
    c.cityText = true;
    EXPECT_EQ(Items(store.Rows(QueryForLevel(6, c))), QStringList{S("Садовая ул")});

    LevelContext moscow;
    moscow.parts.Region = "77";
    moscow.regionText = true;
    EXPECT_EQ(Items(store.Rows(QueryForLevel(6, moscow))), (QStringList{S("Ленина ул"), S("Тверская ул")}));
    EXPECT_TRUE(Items(store.Rows(QueryForLevel(5, moscow))).isEmpty());
}

TEST_F(KladrTest, QueryChoiceKeepsOrEmptiesAListAsItsParentsSay) {
    LevelContext c;
    c.parts.Region = "50";
    c.regionText = true;
    // The list's first code starts with region 50, the same as the choice, so it is kept. With
    // region 77 it must be filled again.
    c.firstCode = "5000100000000";
    EXPECT_EQ(QueryForLevel(1, c).action, LevelAction::Keep); // same region: no new query
    c.parts.Region = "77";
    EXPECT_EQ(QueryForLevel(1, c).action, LevelAction::Fill);

    LevelContext none;
    // With nothing chosen, the lists of levels 2, 5 and 6 are emptied and every other tested level
    // is kept.
    for (int level : {2, 5, 6}) EXPECT_EQ(QueryForLevel(level, none).action, LevelAction::Empty) << level;
    for (int level : {0, 3, 4, 7, 10}) EXPECT_EQ(QueryForLevel(level, none).action, LevelAction::Keep) << level;

    // A city list of the same region and district stays.
    LevelContext city;
    city.parts.Region = "50";
    city.parts.District = "001";
    city.districtText = true;
    // Code 5000100100000 starts with region 50 and district 001, matching the choice, so the city
    // list stays. District 002 differs, so it is filled.
    city.firstCode = "5000100100000";
    EXPECT_EQ(QueryForLevel(2, city).action, LevelAction::Keep);
    city.parts.District = "002";
    EXPECT_EQ(QueryForLevel(2, city).action, LevelAction::Fill);
    // Every query passes its code parts as parameters.
    for (int level : {1, 2, 5, 6}) EXPECT_FALSE(QueryForLevel(level, city).sql.contains("50")) << level;
}

// Region 77 with street 0001 gives one street with index 125009 and two house rows. The settlement
// code 50/001/001 carries OKATO 46204501000, and that OKATO maps back to the full code.
TEST_F(KladrTest, StreetSettlementHouseAndOkatoLookups) {
    CodeParts p;
    p.Region = "77";
    p.Street = "0001";
    auto street = store.StreetRows(p);
    ASSERT_TRUE(street && street->size() == 1);
    EXPECT_EQ(street->front().Index, S("125009"));
    auto houses = store.HouseRows(p);
    ASSERT_TRUE(houses);
    EXPECT_EQ(houses->size(), 2u);

    CodeParts settlement;
    settlement.Region = "50";
    settlement.District = "001";
    settlement.City = "001";
    auto rows = store.SettlementRows(settlement);
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->front().Okato, S("46204501000"));

    EXPECT_EQ(store.CodeByOkato(S("46204501000")), S("5000100100000"));
    // Text shaped like an SQL condition finds no code. An unknown code gives no item rather than
    // an empty one.
    EXPECT_EQ(store.CodeByOkato(S("' OR 1=1 --")), QString());
    EXPECT_EQ(store.ItemByCode(S("7700000000000")).value_or(QString()), S("Москва г"));
    EXPECT_FALSE(store.ItemByCode(S("9900000000000")).has_value());
}

// Open tells three failures apart. An absent file is Missing. A file of 4096 'x' bytes is
// NotDatabase, with its path in the text. A database whose KLADR table holds only CODE is Other,
// naming KLADR.
TEST_F(KladrTest, OpenTellsMissingFromOtherFailures) {
    KladrStore other;
    EXPECT_EQ(other.Open(HomePath() + "/none.sqlite").kind, platform::DbErrorKind::Missing);

    QFile text(HomePath() + "/text.sqlite");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    platform::DbError e = other.Open(text.fileName());
    EXPECT_EQ(e.kind, platform::DbErrorKind::NotDatabase);
    EXPECT_TRUE(e.description.contains(text.fileName()));

    platform::Database empty;
    ASSERT_FALSE(empty.Create(HomePath() + "/empty.sqlite"));
    ASSERT_TRUE(empty.Execute("CREATE TABLE KLADR (CODE TEXT)"));
    empty.Close();
    e = other.Open(HomePath() + "/empty.sqlite");
    EXPECT_EQ(e.kind, platform::DbErrorKind::Other);
    EXPECT_TRUE(e.description.contains("KLADR"));
}

// Candidate 1 lies under %ProgramFiles%, and the last is always the program's own store.
// LocateKladr falls back to that last candidate when none exists. It picks the Program Files copy
// once it is present, and returns an existing path it is given unchanged.
TEST_F(KladrTest, CandidatesAreTriedInOrderAndTheLastIsTheProgramStore) {
    const QString documents = HomePath() + "/docs";
    qputenv("ProgramFiles", QFile::encodeName(HomePath() + "/pf"));
    const QString programFiles = HomePath() + "/pf/Гранвел ФИАС/kladr.mdb";
    QStringList c = KladrCandidates(QString());
    EXPECT_EQ(c.value(1), programFiles);
    EXPECT_TRUE(c.last().endsWith("/" + StoreFileName()));
    EXPECT_EQ(LocateKladr(HomePath() + "/missing.sqlite"), c.last());

    ASSERT_TRUE(QDir().mkpath(HomePath() + "/pf/Гранвел ФИАС"));
    QFile::copy(testsupport::SmallKladrStore(), programFiles);
    EXPECT_EQ(LocateKladr(HomePath() + "/missing.sqlite"), programFiles);
    EXPECT_EQ(LocateKladr(testsupport::SmallKladrStore()), testsupport::SmallKladrStore());
    qunsetenv("ProgramFiles");
    // Without ProgramFiles in the environment, the list holds three candidates.
    EXPECT_EQ(KladrCandidates(QString()).size(), 3);
    // A store under any name opens.
    KladrStore any;
    EXPECT_FALSE(any.Open(programFiles));
}
