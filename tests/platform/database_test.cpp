// The SQLite database: bound values, the Russian case-insensitive collation and the failure kinds.
#include "platform/database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(DatabaseTest, BoundValuesAndRussianCollation) {
    QTemporaryDir dir;
    Database db;
    // Create and OpenReadOnly return an error value that tests false on success, hence
    // ASSERT_FALSE.
    ASSERT_FALSE(db.Create(dir.path() + "/t.sqlite"));
    ASSERT_TRUE(db.Execute("CREATE TABLE T (NAME TEXT)"));
    Query insert = db.Prepare("INSERT INTO T VALUES (?)");
    // The apostrophe in O'Neil goes in as a bound value, so it needs no quoting in SQL.
    for (const char* name : {"яблоко", "Ёж", "АРБУЗ", "банан", "O'Neil"}) {
        ASSERT_TRUE(insert.Bind({QString::fromUtf8(name)}));
        ASSERT_TRUE(insert.Exec());
    }
    Query q = db.Prepare("SELECT NAME FROM T ORDER BY NAME COLLATE RU_NOCASE");
    QStringList names;
    while (q.Next()) names << q.Text("name");
    // Latin sorts before Cyrillic, and case is ignored.
    EXPECT_EQ(names.join(","), QString::fromUtf8("O'Neil,АРБУЗ,банан,Ёж,яблоко"));

    Query eq = db.Prepare("SELECT count(*) FROM T WHERE NAME = ? COLLATE RU_NOCASE");
    ASSERT_TRUE(eq.Bind({QString::fromUtf8("арбуз")}));
    ASSERT_TRUE(eq.Next());
    EXPECT_EQ(eq.Text(0), "1");
    Query quote = db.Prepare("SELECT count(*) FROM T WHERE NAME = ?");
    ASSERT_TRUE(quote.Bind({QString("O'Neil")}));
    ASSERT_TRUE(quote.Next());
    EXPECT_EQ(quote.Text(0), "1");
    EXPECT_LT(CompareRussianNoCase(QString::fromUtf8("абв"), QString::fromUtf8("АБГ")), 0);
    EXPECT_EQ(CompareRussianNoCase(QString::fromUtf8("Москва"), QString::fromUtf8("МОСКВА")), 0);
}

TEST(DatabaseTest, TheCollationOrdersAsCompareRussianNoCaseInEveryScript) {
    QTemporaryDir dir;
    Database db;
    ASSERT_FALSE(db.Create(dir.path() + "/t.sqlite"));
    // Pairs cover Ё against Е, prefixes, the empty string, Latin, Greek and historic Cyrillic
    // letters, ß against SS, and digits against signs.
    const char* const texts[] = {"ёж", "Ёж",     "еж",      "ЕЖИК",  "ежик",  "Ж", "ж", "Zebra", "zebra", "abc", "ab",
                                 "",   "Straße", "STRASSE", "Ωmega", "ωmega", "Ѣ", "ѣ", "Ӏ",     "ӏ",     "№ 5", "5"};
    for (const char* first : texts) {
        for (const char* second : texts) {
            const QString a = QString::fromUtf8(first), b = QString::fromUtf8(second);
            // ?3 and ?4 are numbered parameters, filled by the third and fourth bound values.
            Query q = db.Prepare("SELECT CASE WHEN ? < ? COLLATE RU_NOCASE THEN -1 WHEN ?3 = ?4 COLLATE RU_NOCASE "
                                 "THEN 0 ELSE 1 END");
            ASSERT_TRUE(q.Bind({a, b, a, b}));
            ASSERT_TRUE(q.Next());
            // The CASE yields only -1, 0 or 1, so CompareRussianNoCase must return exactly these
            // values too for every pair.
            EXPECT_EQ(q.Text(0).toInt(), CompareRussianNoCase(a, b)) << first << " " << second;
        }
    }
}

TEST(DatabaseTest, ReadOnlyOpenTellsItsFailuresApart) {
    QTemporaryDir dir;
    Database db;
    EXPECT_EQ(db.OpenReadOnly(dir.path() + "/missing.sqlite").kind, DbErrorKind::Missing);
    QFile junk(dir.path() + "/junk.sqlite");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 2048 bytes of 'z' carry no SQLite header, so the file exists but is not a database.
    junk.write(QByteArray(2048, 'z'));
    junk.close();
    EXPECT_EQ(db.OpenReadOnly(junk.fileName()).kind, DbErrorKind::NotDatabase);
    EXPECT_FALSE(db.IsOpen());

    Database writer;
    ASSERT_FALSE(writer.Create(dir.path() + "/ok.sqlite"));
    ASSERT_TRUE(writer.Execute("CREATE TABLE T (A TEXT); INSERT INTO T VALUES ('x')"));
    // The write transaction stays open under an exclusive lock, so the reader must be refused with
    // InUse.
    ASSERT_TRUE(writer.Execute("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE T SET A='y'"));
    EXPECT_EQ(db.OpenReadOnly(dir.path() + "/ok.sqlite").kind, DbErrorKind::InUse);
    ASSERT_TRUE(writer.Execute("COMMIT"));
    writer.Close();
    // After COMMIT and Close the same file opens.
    EXPECT_FALSE(db.OpenReadOnly(dir.path() + "/ok.sqlite"));
    // Read-only: writes fail.
    EXPECT_FALSE(db.Execute("INSERT INTO T VALUES ('z')"));
    EXPECT_TRUE(Database::IsDatabaseFile(dir.path() + "/ok.sqlite"));
    EXPECT_FALSE(Database::IsDatabaseFile(junk.fileName()));
}

// A file from anywhere: the comparisons of a sort through RU_NOCASE count in a statement's work, so that a sort of many
// rows stops with the budget, while the same rows sorted by their bytes, which cost few steps, are read.
TEST(DatabaseTest, AnUntrustedSortThroughTheRussianCollationCountsInTheBudget) {
    QTemporaryDir dir;
    Database writer;
    ASSERT_FALSE(writer.Create(dir.path() + "/t.sqlite"));
    ASSERT_TRUE(writer.Execute("CREATE TABLE T (A TEXT)"));
    writer.Close();
    Database db;
    // The second argument is the work budget each statement gets.
    ASSERT_FALSE(db.OpenUntrusted(dir.path() + "/t.sqlite", 1000000));
    const QString rows =
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 40000) SELECT x FROM c ";
    Query bytes = db.Prepare(rows + "ORDER BY hex(randomblob(100))");
    int count = 0;
    while (bytes.Next()) ++count;
    EXPECT_FALSE(bytes.Error()) << bytes.Error().description.toStdString();
    EXPECT_EQ(count, 40000);

    Query russian = db.Prepare(rows + "ORDER BY hex(randomblob(100)) COLLATE RU_NOCASE");
    while (russian.Next()) {
    }
    // 9 is SQLite's interrupt result code, so the sort was stopped before it finished.
    EXPECT_EQ(russian.Error().code, 9) << russian.Error().description.toStdString();
    // The next statement has a budget of its own.
    Query small = db.Prepare("SELECT 'б' UNION SELECT 'А' ORDER BY 1 COLLATE RU_NOCASE");
    ASSERT_TRUE(small.Next());
    // The collation puts "А" before "б" even though their cases differ.
    EXPECT_EQ(small.Text(0), QString::fromUtf8("А"));
}

TEST(DatabaseTest, AnUntrustedFileHasNoVirtualTableAndNoValueLongerThanItsBound) {
    QTemporaryDir dir;
    Database writer;
    ASSERT_FALSE(writer.Create(dir.path() + "/t.sqlite"));
    ASSERT_TRUE(writer.Execute("CREATE VIRTUAL TABLE F USING fts5(A); INSERT INTO F VALUES ('x'); "
                               "CREATE TABLE T (A TEXT); INSERT INTO T VALUES (hex(zeroblob(100)))"));
    writer.Close();
    Database db;
    // hex(zeroblob(100)) is 200 characters, so a bound of 200 lets the value through.
    ASSERT_FALSE(db.OpenUntrusted(dir.path() + "/t.sqlite", 1000000, 200));
    // The virtual table must not even prepare.
    EXPECT_FALSE(db.Prepare("SELECT A FROM F").IsValid());
    Query fits = db.Prepare("SELECT A FROM T");
    ASSERT_TRUE(fits.Next()) << fits.Error().description.toStdString();
    EXPECT_EQ(fits.Text(0).size(), 200);

    ASSERT_FALSE(db.OpenUntrusted(dir.path() + "/t.sqlite", 1000000, 199));
    Query tooLong = db.Prepare("SELECT A FROM T");
    EXPECT_FALSE(tooLong.Next());
    // With a bound of 199 the 200 characters are too long; 18 is SQLite's too-big result code.
    EXPECT_EQ(tooLong.Error().code, 18);
}
