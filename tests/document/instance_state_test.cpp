/*
 * Checks SectionInstanceState, which keeps for each section an instance count and per-instance
 * present, printed and scroll values, together with the tab list built from that state. Reset
 * against a set of definitions clears everything and gives each mandatory section one present
 * instance. Indexes out of range are dropped without error, and counts are clamped to
 * kMaxInstances. TabsForState gives every section at least one tab and adds a numbered tab for
 * each further present instance. InstanceOfCaption reads that number back from a caption.
 */
#include "document/instance_state.h"

#include "editor/definitions.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace document;

namespace {

// Builds seven sections whose keys, captions and titles are the same text. The first two are
// mandatory, and the other five may have several instances.
editor::Definitions SevenSections() {
    editor::Definitions d;
    const char* keys[] = {"Титульный", "Настройки", "Физлицо", "Юрлицо", "ОрганВласти", "Участки", "Документы"};
    for (int s = 0; s < 7; ++s) {
        d.SectionKeys.push_back(QString::fromUtf8(keys[s]));
        d.SectionCaptions.push_back(QString::fromUtf8(keys[s]));
        d.SectionTitles.push_back(QString::fromUtf8(keys[s]));
        d.SectionMandatory.push_back(s < 2);
        d.SectionMultiple.push_back(s >= 2);
    }
    return d;
}

} // namespace

TEST(InstanceState, ResetMakesMandatorySectionsPresentAndOthersEmpty) {
    SectionInstanceState st;
    // Every kind of state is changed first, so the checks below prove that Reset clears it and are
    // not just reading defaults.
    st.SetCount(2, 5);
    st.SetPresent(3, 2, true);
    st.SetPrinted(1, 0, true);
    st.SetScroll(2, 4, 7);
    st.Reset(SevenSections());
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(st.Count(s), s < 2 ? 1 : 0) << s;
        EXPECT_EQ(st.Present(1, s), s < 2) << s;
        EXPECT_FALSE(st.AnyPresent(s) && s >= 2);
    }
    EXPECT_FALSE(st.Present(3, 2));
    EXPECT_FALSE(st.Printed(1, 0));
    EXPECT_EQ(st.Scroll(2, 4), 0);
}

TEST(InstanceState, OutOfRangeIsQuiet) {
    SectionInstanceState st;
    // Instance 301, section 21 and instance -1 are each outside the stored range, so these sets
    // are ignored without failing.
    st.SetPresent(301, 0, true);
    st.SetPresent(1, 21, true);
    st.SetPresent(-1, 0, true);
    st.SetCount(22, 4);
    EXPECT_FALSE(st.Present(301, 0));
    EXPECT_FALSE(st.Present(1, 21));
    EXPECT_EQ(st.Count(22), 0);
    // A count that is too large is clamped to kMaxInstances, not rejected.
    st.SetCount(3, 1000);
    EXPECT_EQ(st.Count(3), kMaxInstances);
}

TEST(InstanceState, TabsFollowPresentInstancesWithNumberedCaptions) {
    const auto defs = SevenSections();
    SectionInstanceState st;
    st.Reset(defs);
    // "Физлицо": count 3, instances 1 and 3 present; "Юрлицо": count 2, none present.
    st.SetCount(2, 3);
    st.SetPresent(1, 2, true);
    st.SetPresent(3, 2, true);
    st.SetCount(3, 2);
    const auto tabs = TabsForState(defs, st);
    QStringList captions;
    for (const auto& t : tabs) captions << t.Caption;
    // Trace: Физлицо has instances 1 and 3 present, so it gets a bare tab and then "Физлицо (3)".
    // Юрлицо has count 2 but nothing present, and like the untouched sections it still gets a
    // single tab for instance 1.
    EXPECT_EQ(captions, (QStringList{"Титульный", "Настройки", "Физлицо", "Физлицо (3)", "Юрлицо", "ОрганВласти",
                                     "Участки", "Документы"}));
    EXPECT_EQ(tabs[3].Tag, QString("Физлицо"));
    EXPECT_EQ(tabs[3].Instance, 3);
    EXPECT_EQ(tabs[4].Instance, 1);
    // Right after a reset, each of the seven sections shows exactly one tab.
    EXPECT_EQ(TabsAfterReset(defs).size(), 7u);
}

TEST(InstanceState, InstanceNumberIsReadBackFromTheCaption) {
    struct Case {
        const char* caption;
        int instance;
    } cases[] = {{"Физлицо", 1}, {"Физлицо (2)", 2}, {"Участки (300)", 300}, {"", 1}, {"X (0)", 1}};
    for (const auto& c : cases) EXPECT_EQ(InstanceOfCaption(QString::fromUtf8(c.caption)), c.instance) << c.caption;
    // Instance 1 keeps the bare caption, and higher instances add their number in parentheses.
    EXPECT_EQ(TabCaption("Физлицо", 1), QString("Физлицо"));
    EXPECT_EQ(TabCaption("Физлицо", 12), QString("Физлицо (12)"));
}

TEST(InstanceState, PresenceQueries) {
    SectionInstanceState st;
    st.SetCount(5, 3);
    st.SetPresent(2, 5, true);
    EXPECT_TRUE(st.AnyPresent(5));
    // AnotherPresent asks whether any instance other than the given one is present. Only instance
    // 2 is, so the answer is false for 2 and true for 1.
    EXPECT_FALSE(st.AnotherPresent(5, 2));
    EXPECT_TRUE(st.AnotherPresent(5, 1));
    EXPECT_EQ(st.ShownInstances(5), std::vector<int>{2});
    // A section with nothing present still shows instance 1.
    EXPECT_EQ(st.ShownInstances(6), std::vector<int>{1});
}
