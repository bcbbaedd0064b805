/*
 * Exercises a per-program settings store: values are kept by program, section and key in
 * <XDG_CONFIG_HOME>/zelentar/<program>.ini. The fixture points XDG_CONFIG_HOME at a fresh
 * temporary folder before each test and restores it afterwards. The tests check that values
 * round-trip exactly, including edge spaces, line breaks, backslashes and INI signs. They also
 * check that section and key names ignore case but keep their first spelling, that entries keep
 * the order they were written in, that missing or unreadable data gives the caller's default, that
 * empty names are refused, and that a hand-written file is read.
 */
#include "platform/settings_store.h"
#include "editor/program_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor::ResetProgramState();
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", oldConfig_); }
    // Where the store for the program "zelentar" must end up.
    QString StoreFile() const { return dir_.path() + "/zelentar/zelentar.ini"; }

    QTemporaryDir dir_;
    QByteArray oldConfig_;
};

TEST_F(SettingsStoreTest, ValuesRoundTripExactly) {
    // The cases hold what a plain INI text would alter: edge spaces, CR LF and LF, backslashes,
    // '=', ';', '[' and '#', an empty value, and the literal two-character texts "\r" and "\n".
    const std::pair<QString, QString> cases[] = {
        {"MainLeft", "1440"},
        {QStringLiteral("МПШиринаГраф"), QStringLiteral("Да")},
        {QStringLiteral("Ёлка ёж"), QStringLiteral("  пробелы по краям  ")},
        {"LastFiles0", "/home/u/Реестры ЗЛТ/Реестр 1.qdx"},
        {"multi", "строка 1\r\nстрока 2\nback\\slash"},
        {"odd=key;[x]#", "value=with=signs;[y]"},
        {"empty", ""},
        {"\\r", "\\n"},
    };
    // ASSERT stops the test at the first refused save, since the reads below would then mean
    // nothing.
    for (const auto& [key, value] : cases) ASSERT_TRUE(SaveSetting("zelentar", "User", key, value));
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(GetSetting("zelentar", "User", key, "default"), value);
    }
    EXPECT_TRUE(QFileInfo(StoreFile()).isFile());
    // Cyrillic keys stand readable in the file.
    QFile f(StoreFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Cyrillic keys and values are written as UTF-8 text rather than escaped.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("МПШиринаГраф=Да")));
}

TEST_F(SettingsStoreTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(SaveSetting("zelentar", "Settings", "MainLeft", "1"));
    // Every name differs only in case from the first write, so this overwrites the same entry
    // instead of adding one.
    ASSERT_TRUE(SaveSetting("ZELENTAR", "settings", "MAINLEFT", "2"));
    ASSERT_TRUE(SaveSetting("zelentar", "Settings", QStringLiteral("ёж"), "3"));
    EXPECT_EQ(GetSetting("zelentar", "SETTINGS", "mainleft"), "2");
    EXPECT_EQ(GetSetting("zelentar", "Settings", QStringLiteral("ЁЖ")), "3");
    const SettingPairs all = GetAllSettings("zelentar", "Settings");
    ASSERT_EQ(all.size(), 2u);
    // The key keeps its first spelling "MainLeft" while taking the value "2" from the second
    // write.
    EXPECT_EQ(all[0].first, "MainLeft");
    EXPECT_EQ(all[0].second, "2");
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault) {
    EXPECT_EQ(GetSetting("zelentar", "User", "nothing", "def"), "def");
    EXPECT_EQ(GetSetting("zelentar", "User", "nothing"), "");
    EXPECT_TRUE(GetAllSettings("zelentar", "User").empty());
    // A read of a missing store returns the default without creating the file.
    EXPECT_FALSE(QFileInfo::exists(StoreFile())); // reading makes no file
}

TEST_F(SettingsStoreTest, AllSettingsKeepTheirOrder) {
    // Written out of sorted order; GetAllSettings must return them in this write order.
    for (const char* key : {"LastFiles2", "LastFiles0", "LastFiles1"}) SaveSetting("zelentar", "User", key, key);
    // A value in another section must not show up in the User list.
    SaveSetting("zelentar", "Other", "x", "y");
    const SettingPairs all = GetAllSettings("zelentar", "User");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].first, "LastFiles2");
    EXPECT_EQ(all[2].first, "LastFiles1");
}

TEST_F(SettingsStoreTest, SeveralKeysAreSavedAtOnce) {
    SaveSetting("zelentar", "Settings", "MainLeft", "1");
    const SettingPairs placement{{"MainLeft", "100"}, {"MainTop", "200"}, {"MainState", "2"}};
    EXPECT_TRUE(SaveSettings("zelentar", "Settings", placement));
    // The existing MainLeft is overwritten in place and the other two are appended, so the result
    // equals the list that was passed.
    EXPECT_EQ(GetAllSettings("zelentar", "Settings"), placement);
    // A pair with an empty key makes the call fail, and so does an empty section.
    EXPECT_FALSE(SaveSettings("zelentar", "Settings", {{"", "x"}}));
    EXPECT_FALSE(SaveSettings("zelentar", "", placement));
}

TEST_F(SettingsStoreTest, DeleteKeyAndSection) {
    SaveSetting("zelentar", "User", "a", "1");
    SaveSetting("zelentar", "User", "b", "2");
    SaveSetting("zelentar", "Settings", "c", "3");
    // Deletes "a" because key names ignore case; the second deletion then finds nothing and
    // returns false.
    EXPECT_TRUE(DeleteSetting("zelentar", "User", "A"));
    EXPECT_FALSE(DeleteSetting("zelentar", "User", "a"));
    EXPECT_EQ(GetSetting("zelentar", "User", "a", "gone"), "gone");
    EXPECT_EQ(GetSetting("zelentar", "User", "b"), "2");
    // With no key given, the whole section is removed, while other sections are kept.
    EXPECT_TRUE(DeleteSetting("zelentar", "User"));
    EXPECT_TRUE(GetAllSettings("zelentar", "User").empty());
    EXPECT_EQ(GetSetting("zelentar", "Settings", "c"), "3");
}

TEST_F(SettingsStoreTest, ProgramsHaveTheirOwnStores) {
    SaveSetting("zelentar", "User", "k", "main");
    SaveSetting("other", "User", "k", "other");
    EXPECT_EQ(GetSetting("zelentar", "User", "k"), "main");
    EXPECT_EQ(GetSetting("other", "User", "k"), "other");
    EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/zelentar/other.ini"));
    // Path separators in the program name become '_', so "../../evil" gives .._.._evil.ini inside
    // the zelentar folder.
    EXPECT_EQ(SettingsFilePath("../../evil"), dir_.path() + "/zelentar/.._.._evil.ini");
}

TEST_F(SettingsStoreTest, EmptyNamesAreRefused) {
    EXPECT_FALSE(SaveSetting("zelentar", "", "k", "v"));
    EXPECT_FALSE(SaveSetting("zelentar", "User", "", "v"));
    EXPECT_FALSE(DeleteSetting("zelentar", ""));
}

TEST_F(SettingsStoreTest, UnusableStoreGivesDefaultsAndRefusesWrites) {
    // The store's file is a folder: nothing can be read or written.
    ASSERT_TRUE(QDir().mkpath(StoreFile()));
    EXPECT_EQ(GetSetting("zelentar", "User", "k", "def"), "def");
    EXPECT_FALSE(SaveSetting("zelentar", "User", "k", "v"));
    EXPECT_FALSE(DeleteSetting("zelentar", "User"));
    EXPECT_TRUE(GetAllSettings("zelentar", "User").empty());
    // The configuration folder is a file: the store cannot be made.
    QTemporaryDir other;
    QFile blocker(other.path() + "/zelentar");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // TearDown restores the variable, so this switch does not outlive the test.
    qputenv("XDG_CONFIG_HOME", other.path().toUtf8());
    EXPECT_FALSE(SaveSetting("zelentar", "User", "k", "v"));
    EXPECT_EQ(GetSetting("zelentar", "User", "k", "def"), "def");
}

TEST_F(SettingsStoreTest, HandWrittenFileIsRead) {
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/zelentar"));
    QFile f(StoreFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Mixes a comment line, CR LF and bare LF endings, a blank line, a line without '=', and raw
    // UTF-8 bytes for a Cyrillic letter.
    f.write("; comment\r\n[User]\r\nsOpenPath=/tmp/\xd0\x90\r\n\r\nnoequals\r\n[Settings]\nMainTop=10\n");
    f.close();
    EXPECT_EQ(GetSetting("zelentar", "User", "sOpenPath"), QStringLiteral("/tmp/А"));
    EXPECT_EQ(GetSetting("zelentar", "Settings", "MainTop"), "10");
    // Only sOpenPath counts; the blank line and the line without '=' give no entries.
    EXPECT_EQ(GetAllSettings("zelentar", "User").size(), 1u);
}

} // namespace
