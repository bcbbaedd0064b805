// The importer: dBase files into a store, bad input with a message naming the file, and an import
// that fails or is cancelled leaving the old store as it was.
#include "address/kladr.h"
#include "address/kladr_import.h"
#include "address/kladr_sources.h"
#include "kladr_fixture.h"
#include "support/fresh_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace address;

namespace {

class KladrImportTest : public testsupport::FreshEnvironment {
protected:
    // A copy of the small dBase set in a folder of its own.
    QString CopyDbf() { return testsupport::CopySmallKladrDbf(HomePath()); }
    void Patch(const QString& file, qint64 at, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(at);
        f.write(bytes);
    }
    QStringList FilesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(KladrImportTest, DbfSetBecomesAStoreTheDialogReads) {
    const QString target = HomePath() + "/out/kladr.sqlite";
    qint64 lastDone = 0;
    int reports = 0;
    ImportResult r = ImportKladr(CopyDbf(), target, [&](qint64 done, qint64 total) {
        EXPECT_LE(done, total);
        lastDone = done;
        ++reports;
        return true;
    });
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.kladrRows, 72);
    EXPECT_EQ(r.streetRows, 273);
    EXPECT_EQ(r.houseRows, 542);
    EXPECT_EQ(lastDone, 72 + 273 + 542);
    EXPECT_GE(reports, 1);
    EXPECT_EQ(FilesIn(HomePath() + "/out"), QStringList{"kladr.sqlite"});
    KladrStore store;
    ASSERT_FALSE(store.Open(target));
    EXPECT_EQ(store.ItemByCode("7700000000000").value_or(QString()), QString::fromUtf8("Москва г"));
    // One of the dBase files named directly imports the whole folder.
    ImportResult again = ImportKladr(HomePath() + "/dbf/STREET.DBF", target);
    EXPECT_TRUE(again.ok) << again.message.toStdString();
}

TEST_F(KladrImportTest, BadInputIsToldByFileAndLeavesTheOldStore) {
    const QString target = HomePath() + "/out/kladr.sqlite";
    ASSERT_TRUE(ImportKladr(CopyDbf(), target).ok);
    const QByteArray before = [&] {
        QFile f(target);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QString street = HomePath() + "/dbf/STREET.DBF";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"code page 1251", [&] { Patch(street, 29, QByteArray(1, char(0xC9))); }, "866"},
        {"record count past the end", [&] { Patch(street, 4, QByteArray("\xff\xff\x00\x00", 4)); }, "поврежден"},
        {"not a dBase file", [&] { Patch(street, 0, QByteArray("PK\x03\x04", 4)); }, "поврежден"},
        {"file missing", [&] { QFile::remove(street); }, "STREET.DBF"},
    };
    for (const Case& c : cases) {
        QDir(HomePath() + "/dbf").removeRecursively();
        CopyDbf();
        c.spoil();
        ImportResult r = ImportKladr(HomePath() + "/dbf", target);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.message.contains("STREET.DBF", Qt::CaseInsensitive)) << c.what << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.says))) << c.what << r.message.toStdString();
        EXPECT_EQ(FilesIn(HomePath() + "/out"), QStringList{"kladr.sqlite"}) << c.what;
    }
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(KladrImportTest, ACancelledImportLeavesNoFileBehind) {
    const QString target = HomePath() + "/out/kladr.sqlite";
    QDir().mkpath(HomePath() + "/out");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old store");
    }
    ImportResult r = ImportKladr(CopyDbf(), target, [](qint64, qint64) { return false; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(FilesIn(HomePath() + "/out"), QStringList{"kladr.sqlite"});
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old store"));
}

// Once every row is read the bar stands at 100 % while the indexes are built and the file is put in place; the
// import goes on reporting there, and a cancel at any of those reports leaves the old store as it was.
TEST_F(KladrImportTest, TheFinalPhaseReportsProgressAndACancelThereLeavesTheOldStore) {
    const QString source = CopyDbf();
    testsupport::EnlargeDbf(source + "/DOMA.DBF", 100000);
    const QString out = HomePath() + "/out";
    const QString target = out + "/kladr.sqlite";
    QDir().mkpath(out);
    auto writeOld = [&] {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old store");
    };
    // Counts the reports that find every row done; cancels at the report `cancelAt` (0: never).
    auto import = [&](int cancelAt, int& finalReports) {
        finalReports = 0;
        return ImportKladr(source, target, [&](qint64 done, qint64 total) {
            if (done < total) return true;
            return ++finalReports != cancelAt;
        });
    };
    int reports = 0;
    writeOld();
    ASSERT_TRUE(import(0, reports).ok);
    EXPECT_GE(reports, 3) << "the final phase does not report while it runs";
    for (const int cancelAt : {2, reports}) {
        SCOPED_TRACE(cancelAt);
        writeOld();
        int seen = 0;
        const ImportResult r = import(cancelAt, seen);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.message, QString::fromUtf8("Импорт прерван. Прежний классификатор не изменен."));
        EXPECT_EQ(seen, cancelAt);
        EXPECT_EQ(FilesIn(out), QStringList{"kladr.sqlite"});
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old store"));
    }
}

TEST_F(KladrImportTest, AccessFileWithoutTheTablesIsTold) {
    const QString mdb = HomePath() + "/kladr.mdb";
    {
        QFile f(mdb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\0'));
    }
    ImportResult r = ImportKladr(mdb, HomePath() + "/out/kladr.sqlite");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(mdb)) << r.message.toStdString();
    EXPECT_FALSE(QFile::exists(HomePath() + "/out/kladr.sqlite"));
    EXPECT_TRUE(IsImportSource(mdb));
    EXPECT_FALSE(IsImportSource(testsupport::SmallKladrStore()));
}

TEST(KladrImportAccessTest, ImportFromAnAccessFile) {
    GTEST_SKIP() << "no writer of Access files is available on this system to make a test file; "
                    "the reader's failure paths are tested above";
}

TEST_F(KladrImportTest, TheDbfReaderGivesTheSameTextsAsUtf8AsItGivesAsText) {
    const QString dir = CopyDbf();
    // Records with white space of every kind around and inside their fields, a NUL byte and a deleted record.
    const QString file = dir + "/STREET.DBF";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(12);
    f.close();
    const int headerLength = quint8(header[8]) | quint8(header[9]) << 8;
    const int recordLength = quint8(header[10]) | quint8(header[11]) << 8;
    static const char kOdd[] = "\t \xFF\xA0\xE0 \r\n\x0B\x0C\x85 \x00\xE1\xFF \t";
    const QByteArray odd(kOdd, sizeof(kOdd) - 1);
    for (int record = 2; record < 6; ++record)
        for (int at = 1; at + 1 < recordLength; at += 7)
            Patch(file, headerLength + qint64(record) * recordLength + at, odd.mid((at + record) % odd.size(), 2));
    Patch(file, headerLength + 7LL * recordLength, "*");

    QString error;
    auto text = OpenDbfSource(dir, error);
    auto utf8 = OpenDbfSource(dir, error);
    ASSERT_TRUE(text && utf8) << error.toStdString();
    int rows = 0;
    for (int table = 0; table < 3; ++table) {
        ASSERT_TRUE(text->StartTable(table, error));
        ASSERT_TRUE(utf8->StartTable(table, error));
        KladrRow row;
        std::array<QByteArray, 5> bytes;
        while (text->NextRow(row, error)) {
            ASSERT_TRUE(utf8->NextRowUtf8(bytes, error)) << rows;
            const std::array<QByteArray, 5> expected{row.Code.toUtf8(), row.Name.toUtf8(), row.Socr.toUtf8(),
                                                     row.Index.toUtf8(), row.Okato.toUtf8()};
            EXPECT_EQ(bytes, expected) << "table " << table << ", row " << rows;
            ++rows;
        }
        EXPECT_FALSE(utf8->NextRowUtf8(bytes, error));
    }
    EXPECT_EQ(rows, 72 + 272 + 542);
}
