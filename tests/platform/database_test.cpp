// The SQLite database: bound values, the Russian case-insensitive collation and the failure kinds.
#include "platform/database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(DatabaseTest, BoundValuesAndRussianCollation) {
    QTemporaryDir dir;
    Database db;
    ASSERT_FALSE(db.Create(dir.path() + "/t.sqlite"));
    ASSERT_TRUE(db.Execute("CREATE TABLE T (NAME TEXT)"));
    Query insert = db.Prepare("INSERT INTO T VALUES (?)");
    for (const char* name : {"яблоко", "Ёж", "АРБУЗ", "банан", "O'Neil"}) {
        ASSERT_TRUE(insert.Bind({QString::fromUtf8(name)}));
        ASSERT_TRUE(insert.Exec());
    }
    Query q = db.Prepare("SELECT NAME FROM T ORDER BY NAME COLLATE RU_NOCASE");
    QStringList names;
    while (q.Next()) names << q.Text("name");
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

TEST(DatabaseTest, ReadOnlyOpenTellsItsFailuresApart) {
    QTemporaryDir dir;
    Database db;
    EXPECT_EQ(db.OpenReadOnly(dir.path() + "/missing.sqlite").kind, DbErrorKind::Missing);
    QFile junk(dir.path() + "/junk.sqlite");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, 'z'));
    junk.close();
    EXPECT_EQ(db.OpenReadOnly(junk.fileName()).kind, DbErrorKind::NotDatabase);
    EXPECT_FALSE(db.IsOpen());

    Database writer;
    ASSERT_FALSE(writer.Create(dir.path() + "/ok.sqlite"));
    ASSERT_TRUE(writer.Execute("CREATE TABLE T (A TEXT); INSERT INTO T VALUES ('x')"));
    ASSERT_TRUE(writer.Execute("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE T SET A='y'"));
    EXPECT_EQ(db.OpenReadOnly(dir.path() + "/ok.sqlite").kind, DbErrorKind::InUse);
    ASSERT_TRUE(writer.Execute("COMMIT"));
    writer.Close();
    EXPECT_FALSE(db.OpenReadOnly(dir.path() + "/ok.sqlite"));
    // Read-only: writes fail.
    EXPECT_FALSE(db.Execute("INSERT INTO T VALUES ('z')"));
    EXPECT_TRUE(Database::IsDatabaseFile(dir.path() + "/ok.sqlite"));
    EXPECT_FALSE(Database::IsDatabaseFile(junk.fileName()));
}
