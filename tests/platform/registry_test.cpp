/*
 * Exercises a file-backed registry that keeps string and four-byte values under a root, a key path
 * and a value name, plus a desktop registration that writes a MIME package file and a .desktop
 * file. Before each test, the fixture points XDG_CONFIG_HOME and XDG_DATA_HOME at subfolders of a
 * fresh temporary folder, and it puts the saved values back afterwards, so every test starts with
 * no store and no association files. The tests cover case-blind key and value names, root and type
 * separation, repeated writes that leave the file unchanged, deletion, and quiet failure when a
 * folder is blocked by a plain file.
 */
#include "platform/registry.h"
#include "editor/program_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor::ResetProgramState();
        // Kept so TearDown can put back whatever the environment held before the test.
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        oldData_ = qgetenv("XDG_DATA_HOME");
        // Only the paths are set here; the code under test has to create the config and data
        // subfolders itself.
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        qputenv("XDG_DATA_HOME", oldData_);
    }
    // Gives an empty string when the file cannot be opened, so a before/after comparison still
    // works when no file exists.
    static QString Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Built before SetUp runs and removed with its contents when the test object is destroyed.
    QTemporaryDir dir_;
    QByteArray oldConfig_, oldData_;
};

TEST_F(RegistryTest, StringValuesRoundTrip) {
    // The file-type entries as the start writes them.
    const QString command = QStringLiteral("\"/opt/Мои программы/zelentar\" \"%1\"");
    // The empty value name addresses the key's default value.
    EXPECT_TRUE(RegSetString(HKEY_CLASSES_ROOT, "qdx", "", QStringLiteral("Гранвел: Зелентарь")));
    EXPECT_TRUE(RegSetString(HKEY_CLASSES_ROOT, "qdx\\shell\\open\\command", "", command));
    EXPECT_TRUE(RegSetString(HKEY_CLASSES_ROOT, ".qdx", "", "qdx"));
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "qdx", ""), QStringLiteral("Гранвел: Зелентарь"));
    // Different letter case and a trailing backslash still find the key written above, so key
    // paths compare without case and ignore a closing separator.
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "QDX\\Shell\\Open\\Command\\", ""), command);
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, ".qdx", ""), "qdx");
    // The keys above a written key exist.
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "qdx\\shell"));
    // A key that was never written, and is not a parent of a written key, does not exist.
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "qdx\\DefaultIcon"));
    // Roots are apart.
    bool found = true;
    // found starts as true so that the false afterwards proves the call cleared it.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, "qdx", "", &found), "");
    EXPECT_FALSE(found);
    // Writing the same values again (a second start) changes nothing.
    const QString before = Read(RegistryFilePath());
    EXPECT_TRUE(RegSetString(HKEY_CLASSES_ROOT, ".qdx", "", "qdx"));
    // The file's text is compared whole, so any rewrite that changes even the order or spacing
    // would show.
    EXPECT_EQ(Read(RegistryFilePath()), before);
    // The store lives at <XDG_CONFIG_HOME>/zelentar/registry.ini.
    EXPECT_EQ(RegistryFilePath(), dir_.path() + "/config/zelentar/registry.ini");
}

TEST_F(RegistryTest, DwordValues) {
    const QString key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
    // A missing value reads as 0, with no separate not-found signal.
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, key, "HideFileExt"), 0); // missing
    EXPECT_TRUE(RegSetDword(HKEY_CURRENT_USER, key, "HideFileExt", 1));
    // Value names ignore case as well: "hidefileext" reads what "HideFileExt" wrote.
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, key, "hidefileext"), 1);
    EXPECT_TRUE(RegSetDword(HKEY_CURRENT_USER, key, "Big", 0xFFFFFFFFu));
    // 0xFFFFFFFF reads back as -1, so the value is kept as 32 bits and returned signed.
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, key, "Big"), -1);
    // A string value is no four-byte value, and the other way round.
    EXPECT_TRUE(RegSetString(HKEY_CURRENT_USER, key, "Text", "1"));
    // A string value read as a four-byte value gives 0, the same as a missing one.
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, key, "Text"), 0);
    bool found = true;
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "HideFileExt", &found), "");
    EXPECT_FALSE(found);
}

TEST_F(RegistryTest, KeysAndValuesAreDeleted) {
    RegSetString(HKEY_CLASSES_ROOT, "qdx\\shell\\open\\command", "", "x");
    RegSetString(HKEY_CLASSES_ROOT, "qdx", "", "d");
    RegSetString(HKEY_CLASSES_ROOT, "qdxother", "", "keep");
    // Creates a key with no values, which then exists in its own right.
    EXPECT_TRUE(RegCreateKey(HKEY_CLASSES_ROOT, "empty\\key"));
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "empty\\key"));
    EXPECT_TRUE(RegDeleteValue(HKEY_CLASSES_ROOT, "qdx", ""));
    // The value is already gone, so a second deletion reports false.
    EXPECT_FALSE(RegDeleteValue(HKEY_CLASSES_ROOT, "qdx", ""));
    EXPECT_TRUE(RegDeleteKey(HKEY_CLASSES_ROOT, "qdx"));
    // Deleting a key takes all of its subkeys with it.
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "qdx\\shell\\open\\command"));
    // "qdxother" begins with the text "qdx" but survives, so deletion matches whole key names and
    // not prefixes.
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "qdxother", ""), "keep");
    // An empty key path is refused, which keeps the whole root from being wiped.
    EXPECT_FALSE(RegDeleteKey(HKEY_CLASSES_ROOT, ""));
}

TEST_F(RegistryTest, UnwritableStoreFailsQuietly) {
    // The configuration folder is a file.
    QDir().mkpath(dir_.path() + "/config");
    // A plain file named zelentar sits where the registry folder must go, so the folder cannot be
    // made; writes must return false and reads must give their defaults.
    QFile blocker(dir_.path() + "/config/zelentar");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(RegSetString(HKEY_CLASSES_ROOT, "qdx", "", "d"));
    EXPECT_FALSE(RegSetDword(HKEY_CURRENT_USER, "k", "v", 1));
    EXPECT_FALSE(RegCreateKey(HKEY_CLASSES_ROOT, "qdx"));
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "qdx", ""), "");
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, "k", "v"), 0);
}

TEST(DesktopExec, TheAllocatorSettingThenTheProgramPathQuotedAndEscaped) {
    const QString start = "env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 ";
    // The Exec line is the allocator setting, the quoted program path, and %f for one file
    // argument.
    EXPECT_EQ(DesktopExecLine("/opt/zelentar/zelentar"), start + "\"/opt/zelentar/zelentar\" %f");
    EXPECT_EQ(DesktopExecLine("/home/u/Мои программы/zelentar"), start + "\"/home/u/Мои программы/zelentar\" %f");
    // Inside the quotes ", `, $ and \ get a backslash, which the value escaping doubles; % is doubled.
    EXPECT_EQ(DesktopExecLine("/a\"b/$x`y\\z/100%"), start + "\"/a\\\\\"b/\\\\$x\\\\`y\\\\\\\\z/100%%\" %f");
}

TEST_F(RegistryTest, DesktopAssociationFiles) {
    const QString program = dir_.path() + "/Мои программы/zelentar";
    const DesktopRegistration reg =
        RegisterDesktopFileType(".qdx", QStringLiteral("Гранвел: Зелентарь"), program, QString(), false);
    // The type and file names come from the extension without its dot: ".qdx" gives
    // application/x-zelentar-qdx and zelentar-qdx.xml.
    EXPECT_EQ(reg.mimeType, "application/x-zelentar-qdx");
    EXPECT_EQ(reg.mimePackageFile, dir_.path() + "/data/mime/packages/zelentar-qdx.xml");
    EXPECT_EQ(reg.desktopFile, dir_.path() + "/data/applications/zelentar.desktop");
    EXPECT_TRUE(reg.changed);
    // With false as the fifth argument no database tool runs, so toolsRun stays 0 even though
    // files were written.
    EXPECT_EQ(reg.toolsRun, 0);

    const QString mime = Read(reg.mimePackageFile);
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-zelentar-qdx\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.qdx\"/>"));
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>Гранвел: Зелентарь</comment>")));

    const QStringList lines = Read(reg.desktopFile).split('\n');
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("MimeType=application/x-zelentar-qdx;"));
    EXPECT_TRUE(lines.contains("Exec=env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 \"" + program + "\" %f"));

    // A second start finds the files as they are and writes nothing.
    const DesktopRegistration again =
        RegisterDesktopFileType(".qdx", QStringLiteral("Гранвел: Зелентарь"), program, QString(), false);
    // The second call finds both files already holding the same text and reports no change.
    EXPECT_FALSE(again.changed);
}

TEST_F(RegistryTest, DesktopDatabasesAreUpdatedWhenTheToolsExist) {
    // Skipped where the MIME database tool is not installed.
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty()) GTEST_SKIP() << "no update-mime-database";
    const DesktopRegistration reg =
        RegisterDesktopFileType(".qdx", QStringLiteral("Гранвел: Зелентарь"), "/usr/bin/zelentar");
    EXPECT_GE(reg.toolsRun, 1);
    // The database now knows the type.
    EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/data/mime/application/x-zelentar-qdx.xml"));
}

TEST_F(RegistryTest, DesktopToolsStartedWithoutWaitingStillUpdateTheDatabase) {
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty()) GTEST_SKIP() << "no update-mime-database";
    const QString known = dir_.path() + "/data/mime/application/x-zelentar-qdx.xml";
    // The sixth argument false starts the tools without waiting for them to finish.
    const DesktopRegistration reg =
        RegisterDesktopFileType(".qdx", QStringLiteral("Гранвел: Зелентарь"), "/usr/bin/zelentar", {}, true, false);
    EXPECT_GE(reg.toolsRun, 1);
    // The tool goes on by itself; the database knows the type once it is done.
    for (int i = 0; i < 600 && !QFileInfo::exists(known); ++i) QThread::msleep(50);
    // Polls up to 600 times 50 ms, about 30 seconds, for the detached tool to write the type's
    // file.
    EXPECT_TRUE(QFileInfo::exists(known));
}

TEST_F(RegistryTest, DesktopAssociationThatCannotBeWrittenIsIgnored) {
    // A plain file named data blocks the data folder, so neither file can be written and the
    // result keeps empty paths, no change and no tools.
    QFile blocker(dir_.path() + "/data");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DesktopRegistration reg = RegisterDesktopFileType(".qdx", "d", "/usr/bin/zelentar");
    EXPECT_TRUE(reg.mimePackageFile.isEmpty());
    EXPECT_TRUE(reg.desktopFile.isEmpty());
    EXPECT_FALSE(reg.changed);
    EXPECT_EQ(reg.toolsRun, 0);
}

} // namespace
