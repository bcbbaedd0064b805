/*
 * Checks three settings helpers against fixed expectations: the window caption from a document
 * name and modified flag, autosave minutes read from free text, and a recipient code looked up in
 * classifier rows.
 */
#include "settings/xml_params.h"

#include "editor/definitions.h"
#include "platform/app.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(WindowCaption, NameWithAndWithoutModifiedMark) {
    const QString tail = ProductName() + " " + VersionText();
    EXPECT_EQ(ProductName(), QString("Зелентарь"));
    EXPECT_EQ(WindowCaptionText("Реестр 1", false), "Реестр 1 - " + tail);
    EXPECT_EQ(WindowCaptionText("Реестр 1", true), "Реестр 1* - " + tail);
    // A full path is cut to its last part before the mark and tail are added.
    EXPECT_EQ(WindowCaptionText("/home/u/Документы/Реестр 7", true), "Реестр 7* - " + tail);
    // A blank or empty name leaves only the product and version.
    EXPECT_EQ(WindowCaptionText("   ", true), tail);
    EXPECT_EQ(WindowCaptionText("", false), tail);
    EXPECT_EQ(VersionText(), QString("%1.%2.%3")
                                 .arg(platform::VersionMajor())
                                 .arg(platform::VersionMinor())
                                 .arg(platform::VersionRevision()));
}

TEST(AutoSaveInterval, LeadingNumberRoundedAndLimited) {
    struct Case {
        const char* text;
        int minutes;
    } cases[] = {{"15", 15}, {"90", 60},    {"2.5", 2}, {"2,5", 2}, {"-5", 0},  {"", 0},
                 {"3.5", 4}, {" 7 мин", 7}, {"abc", 0}, {"60", 60}, {"1e1", 10}};
    // Expected minutes: values over 60 become 60, negatives and non-numbers give 0, and halves
    // round to even (2.5 gives 2, 3.5 gives 4).
    for (const auto& c : cases) EXPECT_EQ(MinutesFromText(QString::fromUtf8(c.text)), c.minutes) << c.text;
}

TEST(RecipientCode, NamedRowGivesItsCodeElseTheText) {
    editor::Definitions d;
    auto add = [&](const char* list, const char* code, const char* text) {
        d.sIdSpr.push_back(QString::fromUtf8(list));
        d.sKodXML.push_back(QString::fromUtf8(code));
        d.sTSpr.push_back(QString::fromUtf8(text));
        // Each add pushes one value onto all four lists, so they stay parallel row by row.
        d.sKT.push_back("");
    };
    add("dOther", "111", "Москва");
    add("dRegions", "051301023000", "Краснодарский край");
    struct Case {
        const char* text;
        const char* code;
    } cases[] = {{"051301023000", "051301023000"},
                 {"Краснодарский край", "051301023000"},
                 {" 051301023000 - Краснодарский край ", "051301023000"},
                 {"КРАСНОДАРСКИЙ КРАЙ (051301023000)", "051301023000"},
                 {"Москва", "Москва"},
                 {"", ""}};
    // The code is found by itself, by its row's text in any letter case, or inside longer text;
    // "Москва" lies under dOther, so its text comes back as given.
    for (const auto& c : cases) EXPECT_EQ(RecipientCode(d, QString::fromUtf8(c.text)), QString::fromUtf8(c.code));
}
