/*
 * Tests registering the document type. Under the classes root this writes the extension's link,
 * the type's description, its open command and its icon; for the desktop it writes an entry, a
 * MIME package and a program icon. Every test runs in a FreshEnvironment, so the registry store
 * and data folders start empty. value() reads a key's default value and returns "<missing>" when
 * there is none, which keeps an empty value apart from an absent one.
 */
#include "startup/file_type.h"

#include "support/fresh_env.h"
#include "platform/app.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>

using platform::HKEY_CLASSES_ROOT;

namespace {

using FileTypeTest = testsupport::FreshEnvironment;

QString value(const QString& key) {
    bool found = false;
    // An empty value name reads the key's default value.
    QString v = platform::RegGetString(HKEY_CLASSES_ROOT, key, {}, &found);
    return found ? v : QStringLiteral("<missing>");
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(FileTypeTest, TheStartWritesTheFourEntriesOfTheDocumentType) {
    startup::RegisterDocumentType(false);
    const QString path = startup::RegisteredProgramPath();
    // The path registered is the program folder plus the program name in lowercase.
    EXPECT_EQ(path, platform::ProgramFileFolder() + "/" + platform::ProgramName().toLower());
    EXPECT_EQ(value("qdx"), "Гранвел: Зелентарь");
    // Both the program path and %1 are quoted, so paths with blanks stay single words.
    EXPECT_EQ(value("qdx\\shell\\open\\command"), "\"" + path + "\" \"%1\"");
    EXPECT_EQ(value("qdx\\DefaultIcon"), path + ",0");
    EXPECT_EQ(value(".qdx"), "qdx");
}

TEST_F(FileTypeTest, ASecondStartWritesTheSameValuesOverWhatStandsThere) {
    ASSERT_TRUE(platform::RegSetString(HKEY_CLASSES_ROOT, ".qdx", {}, "другая.программа"));
    ASSERT_TRUE(platform::RegSetString(HKEY_CLASSES_ROOT, "qdx\\shell\\open\\command", {}, "старая команда"));
    startup::RegisterDocumentType(false);
    // The store after one registration is kept as bytes, so the repeat can be compared exactly.
    const QByteArray first = readAll(platform::RegistryFilePath());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(value(".qdx"), "qdx");
    EXPECT_NE(value("qdx\\shell\\open\\command"), "старая команда");
    startup::RegisterDocumentType(false);
    // A repeated registration must leave the store byte for byte as it was, with nothing added or
    // reordered.
    EXPECT_EQ(readAll(platform::RegistryFilePath()), first);
}

TEST_F(FileTypeTest, TheOpenCommandQuotesAPathWithBlanks) {
    const QString program = "/opt/Мои программы/zelentar";
    // The program is passed already quoted, and RegisterFileType appends the quoted %1 after it.
    startup::RegisterFileType(".qdx", "qdx", "Описание", 3, "\"" + program + "\"");
    const QString command = value("qdx\\shell\\open\\command");
    EXPECT_EQ(command, "\"/opt/Мои программы/zelentar\" \"%1\"");
    // splitCommand proves that the quoting yields exactly two words, the program and %1.
    EXPECT_EQ(QProcess::splitCommand(command), (QStringList{program, "%1"}));
    EXPECT_EQ(value("qdx"), "Описание");
    EXPECT_TRUE(value("qdx\\DefaultIcon").endsWith(",3"));
}

TEST_F(FileTypeTest, WithoutACommandNoOpenCommandIsWritten) {
    startup::RegisterFileType(".qdx", "qdx", "Описание", 0, "");
    // An empty command writes no open-command key at all, while the extension is still linked to
    // the type.
    EXPECT_FALSE(platform::RegKeyExists(HKEY_CLASSES_ROOT, "qdx\\shell\\open\\command"));
    EXPECT_EQ(value(".qdx"), "qdx");
}

TEST_F(FileTypeTest, TheDesktopLearnsTheDocumentType) {
    startup::RegisterDocumentType(false);
    const QString desktop = DataPath() + "/applications/zelentar.desktop";
    ASSERT_TRUE(QFileInfo::exists(desktop));
    EXPECT_TRUE(QString::fromUtf8(readAll(desktop)).contains(startup::RegisteredProgramPath()));
    EXPECT_FALSE(QDir(DataPath() + "/mime/packages").entryList(QDir::Files).isEmpty());
    // The desktop shows the program's logo for it.
    EXPECT_TRUE(QPixmap(startup::ProgramIconPath()).size() == QSize(128, 128));
    EXPECT_TRUE(startup::ProgramIconPath().startsWith(DataPath()));
}

TEST_F(FileTypeTest, AStoreThatCannotBeWrittenChangesNothingAndFailsQuietly) {
    // The store's folder cannot be made: a plain file stands where it belongs.
    const QString folder = QFileInfo(platform::RegistryFilePath()).absolutePath();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(startup::SetRegistryString(HKEY_CLASSES_ROOT, ".qdx", {}, "qdx"));
    startup::RegisterDocumentType(false);
    // The failed writes leave both keys absent, and RegisterDocumentType returns without raising
    // an error.
    EXPECT_EQ(value(".qdx"), "<missing>");
    EXPECT_EQ(value("qdx"), "<missing>");
}

} // namespace
