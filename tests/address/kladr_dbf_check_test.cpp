// dBase files whose field descriptors are damaged are refused with a message naming the file, and the store
// imported before stays as it was; the command line speaks Russian also where the system would not.
#include "address/kladr_import.h"
#include "kladr_fixture.h"
#include "support/fresh_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace address;

namespace {

// Each test works under HomePath, where CopyDbf puts the dBase copies and where the tests write
// the store.
class KladrDbfCheckTest : public testsupport::FreshEnvironment {
protected:
    QString CopyDbf() { return testsupport::CopySmallKladrDbf(HomePath()); }
    // Gives an empty array when the file cannot be opened, so a store that went missing compares
    // unequal to the snapshot.
    QByteArray Read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(KladrDbfCheckTest, ADamagedFieldDescriptorIsRefusedNamingTheFileAndTheOldStoreStays) {
    // Descriptor offsets in the fixture files: NAME at 32, CODE of KLADR.DBF at 96 (length at +16, type at +11).
    const struct {
        const char* what;
        const char* file;
        qint64 at;
        char byte;
        const char* told;
    } cases[] = {
        {"NAME of length 0", "KLADR.DBF", 32 + 16, '\0', "NAME"},
        {"CODE of length 0", "KLADR.DBF", 96 + 16, '\0', "CODE"},
        {"CODE shorter than the codes", "KLADR.DBF", 96 + 16, '\x0B', "CODE"},
        {"NAME numeric", "STREET.DBF", 32 + 11, 'N', "NAME"},
    };
    const QString target = HomePath() + "/kladr.sqlite";
    // A good import comes first, so that each damaged import below has an old store whose bytes it
    // must leave alone.
    ASSERT_TRUE(ImportKladr(CopyDbf(), target).ok);
    const QByteArray before = Read(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = CopyDbf();
        QFile f(dir + "/" + c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(c.at);
        f.write(QByteArray(1, c.byte));
        f.close();
        const ImportResult r = ImportKladr(dir, target);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.file)) &&
                    r.message.contains(QStringLiteral("поврежден")) && r.message.contains(QString::fromLatin1(c.told)))
            << r.message.toStdString();
        EXPECT_EQ(Read(target), before);
        // Hidden files are listed too: no unfinished *.part file of the refused import may stay
        // beside the store.
        EXPECT_EQ(QDir(HomePath()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
        // Needed before the next case: CopyDbf copies into the same folder and QFile::copy does
        // not replace a file that exists, so the damaged byte would otherwise carry over.
        QDir(dir).removeRecursively();
    }
}

TEST_F(KladrDbfCheckTest, AFolderNamedAsTheStoreIsToldInRussianOnTheCommandLine) {
    const QString program = QCoreApplication::applicationDirPath() + "/zelentar";
    ASSERT_TRUE(QFileInfo::exists(program));
    const QString folder = HomePath() + "/store";
    // An existing folder sits at the path given to --out, and the program must refuse it.
    QDir().mkpath(folder);
    QProcess process;
    process.start(program, {"--import-kladr", CopyDbf(), "--out", folder});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString told = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(told.contains(QStringLiteral("это папка"))) << told.toStdString();
    // Russian text alone is not enough: no English system message about a directory may show
    // through.
    EXPECT_FALSE(told.contains(QStringLiteral("directory"), Qt::CaseInsensitive)) << told.toStdString();
}
