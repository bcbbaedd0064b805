// The importer: dBase files into a store, bad input with a message naming the file, and an import
// that fails or is cancelled leaving the old store as it was.
#include "address/kladr.h"
#include "address/kladr_import.h"
#include "address/kladr_sources.h"
#include "kladr_fixture.h"
#include "platform/database.h"
#include "support/fresh_env.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

namespace {

// Sets a file's modification time, seconds from now.
void Touch(const QString& file, int secondsFromNow) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow), QFileDevice::FileModificationTime));
}

// A store as earlier versions wrote it: the three tables and no record of the source.
void WriteStoreWithoutRecord(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::Database db;
    ASSERT_FALSE(db.Create(path));
    for (const char* table : {"KLADR", "STREET", "DOMA"})
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE ") + QLatin1String(table) +
                               QStringLiteral(" (CODE TEXT, NAME TEXT, SOCR TEXT, \"INDEX\" TEXT, OCATD TEXT)")));
    db.Close();
}

} // namespace

// A store records what it was imported from; the same source named in another way matches it, and a changed or
// another source does not, unless it is the one the user declined.
TEST_F(KladrImportTest, AStoreRecordsItsSourceAndTellsAChangedOrAnotherSourceApart) {
    const QString dir = CopyDbf();
    const QString target = HomePath() + "/out/kladr.sqlite";
    ASSERT_TRUE(ImportKladr(dir + "/KLADR.DBF", target).ok);
    const SourceStamp recorded = RecordedSource(target);
    ASSERT_FALSE(recorded.IsEmpty());
    EXPECT_EQ(recorded.path, QFileInfo(dir).canonicalFilePath());
    EXPECT_TRUE(recorded.files.startsWith(QStringLiteral("KLADR.DBF ") +
                                          QString::number(QFileInfo(dir + "/KLADR.DBF").size()) + " "))
        << recorded.files.toStdString();
    EXPECT_EQ(SourceStamp::FromText(recorded.Text()), recorded);
    EXPECT_TRUE(RecordedSource(HomePath() + "/none.sqlite").IsEmpty());

    for (const QString& same : {dir, dir + "/", dir + "/STREET.DBF", dir + "/../dbf", dir + "/./KLADR.DBF"}) {
        SCOPED_TRACE(same.toStdString());
        EXPECT_EQ(StampOfSource(same), recorded);
        EXPECT_FALSE(IsNewerSourceThanStore(same, target, {}));
    }

    const QString other = HomePath() + "/other";
    QDir().mkpath(other);
    for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"}) QFile::copy(dir + "/" + f, other + "/" + f);
    struct Case {
        const char* what;
        std::function<void()> change;
        QString source;
    };
    const std::vector<Case> cases = {
        {"the same files in another folder", [] {}, other},
        {"a file with a new time", [&] { Touch(dir + "/DOMA.DBF", -3600); }, dir},
        {"a file with more records", [&] { testsupport::EnlargeDbf(dir + "/STREET.DBF", 300); }, dir},
        {"a file gone", [&] { QFile::remove(dir + "/DOMA.DBF"); }, dir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const SourceStamp now = StampOfSource(c.source);
        EXPECT_FALSE(now.IsEmpty());
        EXPECT_NE(now, recorded);
        EXPECT_TRUE(IsNewerSourceThanStore(c.source, target, {}));
        EXPECT_TRUE(IsNewerSourceThanStore(c.source, target, recorded.Text()));
        EXPECT_FALSE(IsNewerSourceThanStore(c.source, target, now.Text()));
    }

    // An Access file stands for itself: its size and time.
    const QString mdb = HomePath() + "/kladr.mdb";
    {
        QFile f(mdb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\0'));
    }
    const SourceStamp access = StampOfSource(mdb);
    EXPECT_EQ(access.path, QFileInfo(mdb).canonicalFilePath());
    EXPECT_TRUE(access.files.startsWith(QStringLiteral("kladr.mdb 8192 "))) << access.files.toStdString();
    Touch(mdb, -60);
    EXPECT_NE(StampOfSource(mdb), access);
    EXPECT_TRUE(StampOfSource(HomePath() + "/nothing").IsEmpty());
}

// A store written by an earlier version records no source: it counts as imported from the source the setting
// names, unless a file of that source is newer than the store.
TEST_F(KladrImportTest, AStoreWithoutARecordCountsAsMadeFromAnOlderSourceOnly) {
    const QString dir = CopyDbf();
    const QString target = HomePath() + "/out/kladr.sqlite";
    WriteStoreWithoutRecord(target);
    ASSERT_TRUE(RecordedSource(target).IsEmpty());
    for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"}) Touch(dir + "/" + f, -7200);
    EXPECT_FALSE(IsNewerSourceThanStore(dir, target, {}));
    Touch(dir + "/STREET.DBF", 60);
    EXPECT_TRUE(IsNewerSourceThanStore(dir, target, {}));
    EXPECT_FALSE(IsNewerSourceThanStore(dir, target, StampOfSource(dir).Text()));
}

// The command line records the source in the store it writes, as the dialog's import does.
TEST_F(KladrImportTest, TheCommandLineImportRecordsItsSource) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelentar";
    ASSERT_TRUE(QFileInfo::exists(program));
    const QString dir = CopyDbf();
    const QString target = HomePath() + "/cli/kladr.sqlite";
    QProcess p;
    p.start(program, {"--import-kladr", dir, "--out", target});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(RecordedSource(target).IsEmpty());
    EXPECT_EQ(RecordedSource(target), StampOfSource(dir));
}
