/*
 * Checks the table of setting keys. Each key reads from a fixed section and name of the program's
 * settings store, and returns its default when nothing is stored there. Write, Read and Delete all
 * act on that one entry. Suffixed appends text to the name, which is how Placement, FieldValue and
 * LastFiles reach their real entries. FieldValue, whose own name is empty, refuses to write or
 * delete until it has a suffix.
 */
#include "settings/setting_keys.h"

#include "platform/app.h"
#include "platform/settings_store.h"
#include "startup/program_names.h"
#include "support/fresh_env.h"

#include <gtest/gtest.h>

using namespace settings;

namespace {

// A fresh environment for each test means no stored value from another test can hide a default.
class SettingKeys : public testsupport::FreshEnvironment {};

QString Stored(const QString& section, const QString& name) {
    return platform::GetSetting(platform::ProgramName(), section, name, QStringLiteral("<none>"));
}

} // namespace

TEST_F(SettingKeys, EachKeyHasItsSectionNameAndDefault) {
    const QString app = platform::AppFolder();
    struct Case {
        const SettingKey& key;
        const char* section;
        const char* name;
        QString defaultValue;
    };
    // The path defaults are built from AppFolder, so they move with the application folder. "0,5"
    // is compared as text.
    const Case cases[] = {
        {keys::OpenPath(), "User", "sOpenPath", app + "/" + startup::Names().RegistersFolder},
        {keys::OpenRisPath(), "User", "sOpenRisPath", app + "/Растры"},
        {keys::ImpPath(), "User", "sImpPath", app + "/Импорт"},
        {keys::ExpPath(), "User", "sExpPath", app + "/Экспорт"},
        {keys::TmpPath(), "User", "sTmpPath", app + "/" + startup::Names().TemplatesFolder},
        {keys::OpenXMLPath(), "User", "sOpenXMLPath", app + "/Экспорт"},
        {keys::TxtLineW(), "User", "sTxtLineW", "0,5"},
        {keys::LastFiles(), "User", "LastFiles", ""},
        {keys::QNewPart(), "User", "QNewPart", "1"},
        {keys::Placement(), "Settings", "", ""},
        {keys::FieldValue(), "Settings", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.Section(), QString::fromUtf8(c.section)) << c.name;
        EXPECT_EQ(c.key.Name(), QString::fromUtf8(c.name));
        // Every key must show its default here because the fresh environment has stored nothing
        // yet.
        EXPECT_EQ(c.key.Read(), c.defaultValue) << c.name; // nothing stored yet
    }
}

TEST_F(SettingKeys, WritesAndReadsUnderTheDeclaredSectionAndName) {
    ASSERT_TRUE(keys::QNewPart().Write("0"));
    EXPECT_EQ(Stored("User", "QNewPart"), QString("0"));
    EXPECT_EQ(keys::QNewPart().Read(), QString("0"));
    ASSERT_TRUE(keys::QNewPart().Delete());
    // Once the entry is deleted, Read falls back to the declared default "1" again.
    EXPECT_EQ(keys::QNewPart().Read(), QString("1"));

    ASSERT_TRUE(keys::Placement().Suffixed("MainLeft").Write("120"));
    EXPECT_EQ(Stored("Settings", "MainLeft"), QString("120"));
    // Read's argument sets the fallback for a suffixed name that has nothing stored, here "7".
    EXPECT_EQ(keys::Placement().Suffixed("MainTop").Read("7"), QString("7"));
    ASSERT_TRUE(keys::LastFiles().Suffixed("3").Write("/a/b.qdx"));
    EXPECT_EQ(Stored("User", "LastFiles3"), QString("/a/b.qdx"));
}

TEST_F(SettingKeys, AFamilyWithoutItsSuffixNeitherWritesNorDeletesItsSection) {
    // The suffixed write goes first, so the later failed bare Write and Delete can be shown to
    // leave "МПГУИД" in place.
    ASSERT_TRUE(keys::FieldValue().Suffixed("МПГУИД").Write("x"));
    EXPECT_FALSE(keys::FieldValue().Write("y"));
    EXPECT_FALSE(keys::FieldValue().Delete()); // an empty name would delete the whole section
    EXPECT_EQ(Stored("Settings", "МПГУИД"), QString("x"));
}
