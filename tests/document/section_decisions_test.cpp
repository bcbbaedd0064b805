// What the section commands may do, decided from the section-instance state alone.
#include "document/section_decisions.h"

#include "document/instance_state.h"

#include <gtest/gtest.h>
#include <vector>

using namespace document;

namespace {

// A state with the given instances present in section 2 and its count.
SectionInstanceState StateOf(std::vector<int> present, int count) {
    // Instances are marked present in section 2 only, and the count is set on its own, so a case
    // can have a count above its highest present number, as an empty list with count 3.
    SectionInstanceState state;
    for (int n : present) state.SetPresent(n, 2, true);
    state.SetCount(2, count);
    return state;
}

} // namespace

TEST(DecideAdd, RefusalsAndNumbers) {
    struct Case {
        const char* what;
        std::vector<int> present;
        int count;
        int tabs;
        int section;
        bool multiple;
        int shown;
        AddRefusal refusal;
        int instance;
        int newCount;
        bool beside;
    };
    // As the cases read: with nothing present the shown number is used, 0 taken as 1; with
    // instances present the new one goes after the count, so {1, 3} with count 3 gives 4 rather
    // than 2, and besidePresent is set. Refusals come at tabs equal to kMaxTabs, count equal to
    // kMaxInstances, and a section below 0 or at kMaxSections, with tabs checked before the
    // section.
    const Case cases[] = {
        {"first instance of an empty section", {}, 0, 7, 2, true, 1, AddRefusal::None, 1, 1, false},
        {"an absent shown instance is revived under its number", {}, 3, 7, 2, true, 3, AddRefusal::None, 3, 3, false},
        {"a shown number of 0 counts as 1", {}, 0, 7, 2, true, 0, AddRefusal::None, 1, 1, false},
        {"after the highest in use", {1, 2}, 2, 7, 2, true, 1, AddRefusal::None, 3, 3, true},
        {"a gap is not filled", {1, 3}, 3, 7, 2, true, 2, AddRefusal::None, 4, 4, true},
        {"a single section present once", {1}, 1, 7, 2, false, 1, AddRefusal::SingleInstance, 0, 0, false},
        {"a single section absent", {}, 1, 7, 2, false, 1, AddRefusal::None, 1, 1, false},
        {"the most tabs", {}, 0, kMaxTabs, 2, true, 1, AddRefusal::TooManyTabs, 0, 0, false},
        {"one tab short of the most", {}, 0, kMaxTabs - 1, 2, true, 1, AddRefusal::None, 1, 1, false},
        {"the most instances", {1}, kMaxInstances, 7, 2, true, 1, AddRefusal::TooManyInstances, 0, 0, false},
        {"no such section", {}, 0, 7, -1, true, 1, AddRefusal::NoSuchSection, 0, 0, false},
        {"a section beyond the tables", {}, 0, 7, kMaxSections, true, 1, AddRefusal::NoSuchSection, 0, 0, false},
        {"tabs are checked before the section", {}, 0, kMaxTabs, -1, true, 1, AddRefusal::TooManyTabs, 0, 0, false},
    };
    for (const Case& c : cases) {
        const SectionInstanceState state = StateOf(c.present, c.count);
        const AddDecision d = DecideAdd(state, c.tabs, c.section, c.multiple, c.shown);
        EXPECT_EQ(d.refusal, c.refusal) << c.what;
        // Instance, count and besidePresent of a refused decision are not compared, so the zeros
        // in those cases set no expectation.
        if (c.refusal != AddRefusal::None) continue;
        EXPECT_EQ(d.instance, c.instance) << c.what;
        EXPECT_EQ(d.count, c.newCount) << c.what;
        EXPECT_EQ(d.besidePresent, c.beside) << c.what;
    }
}

TEST(DecideDelete, ActionsAndTheMandatoryRefusal) {
    struct Case {
        const char* what;
        std::vector<int> present;
        int count;
        int instance;
        bool multiple;
        bool mandatory;
        DeleteAction action;
        bool refused;
    };
    // Instance 0 is read as 1. An absent instance can only be added; a present one is removed
    // while others remain, and the last of a multiple section is emptied instead. mandatoryRefusal
    // is a flag of its own: refused cases still name EmptyLast or Remove, so both fields are
    // checked.
    const Case cases[] = {
        {"an absent instance can only be added", {2}, 2, 1, true, false, DeleteAction::OnlyAdd, false},
        {"instance 0 is instance 1", {1}, 1, 0, false, false, DeleteAction::Remove, false},
        {"one of several goes", {1, 2}, 2, 2, true, false, DeleteAction::Remove, false},
        {"the last of a multiple section is emptied", {2}, 2, 2, true, false, DeleteAction::EmptyLast, false},
        {"the last of a mandatory multiple section stays", {1}, 1, 1, true, true, DeleteAction::EmptyLast, true},
        {"one of several of a mandatory section goes", {1, 2}, 2, 1, true, true, DeleteAction::Remove, false},
        {"the only instance of a mandatory single section stays", {1}, 1, 1, false, true, DeleteAction::Remove, true},
        {"the only instance of a single section goes", {1}, 1, 1, false, false, DeleteAction::Remove, false},
    };
    for (const Case& c : cases) {
        const SectionInstanceState state = StateOf(c.present, c.count);
        // Section 2 is the one StateOf fills.
        const DeleteDecision d = DecideDelete(state, 2, c.instance, c.multiple, c.mandatory);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(d.mandatoryRefusal, c.refused) << c.what;
    }
}
