/*
 * Decides the section commands from the instance state alone. DecideAdd tests its refusals in a
 * fixed order, and the first that applies is returned. DecideDelete chooses between emptying,
 * removing or only offering to add.
 */
#include "document/section_decisions.h"

#include "document/instance_state.h"

namespace document {

AddDecision DecideAdd(const SectionInstanceState& state, int tabCount, int section, bool multiple, int shownInstance) {
    AddDecision d;
    // The tab limit is tested before the section index, so a full strip reports TooManyTabs even
    // for a key of no section.
    if (tabCount >= kMaxTabs) {
        d.refusal = AddRefusal::TooManyTabs;
        return d;
    }
    if (section < 0 || section >= kMaxSections) {
        d.refusal = AddRefusal::NoSuchSection;
        return d;
    }
    if (!multiple && state.Present(1, section)) {
        d.refusal = AddRefusal::SingleInstance;
        return d;
    }
    if (state.Count(section) >= kMaxInstances) {
        d.refusal = AddRefusal::TooManyInstances;
        return d;
    }
    d.besidePresent = state.AnyPresent(section);
    if (d.besidePresent) {
        // Example: a multiple section with count 3 and instances 1 and 3 present gives instance 4
        // and count 4. A single section here gets number 1 and count 1.
        d.count = multiple ? state.Count(section) + 1 : 1;
        d.instance = d.count;
    } else {
        d.instance = shownInstance <= 0 ? 1 : shownInstance;
        // With nothing present, the count is kept unless it is 0. Example: count 0 and
        // shownInstance 0 give instance 1 and count 1.
        d.count = state.Count(section) == 0 ? 1 : state.Count(section);
    }
    return d;
}

DeleteDecision DecideDelete(const SectionInstanceState& state, int section, int instance, bool multiple,
                            bool mandatory) {
    DeleteDecision d;
    // Only 0 is mapped to 1. A negative number fails Present and leaves the default OnlyAdd.
    const int n = instance == 0 ? 1 : instance;
    if (!state.Present(n, section)) return d;
    const bool another = state.AnotherPresent(section, n);
    // Example: in a multiple section, deleting 2 while 1 and 2 are present gives Remove with no
    // refusal. Deleting it while 2 alone is present gives EmptyLast, refused when the section is
    // mandatory.
    if (multiple && state.Count(section) >= 1 && !another) {
        d.action = DeleteAction::EmptyLast;
        d.mandatoryRefusal = mandatory;
    } else {
        d.action = DeleteAction::Remove;
        d.mandatoryRefusal = mandatory && !another;
    }
    return d;
}

} // namespace document
