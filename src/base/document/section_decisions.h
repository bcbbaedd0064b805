// What the section commands may do, decided from the section-instance state alone: whether an
// instance may be added and under which number, and what deleting the shown instance does. The
// window asks, shows the messages and lays out; these routines only decide.
#pragma once

namespace document {

struct SectionInstanceState;

enum class AddRefusal {
    None,
    TooManyTabs,      // the document has the most tabs it may have
    NoSuchSection,    // the key names no section: nothing is said
    SingleInstance,   // the section may stand once and is present
    TooManyInstances, // the section has the most instances it may have
};

struct AddDecision {
    AddRefusal refusal = AddRefusal::None;
    int instance = 0;           // the number the new instance takes
    int count = 0;              // the section's instance count afterwards
    bool besidePresent = false; // other instances are present: the new one comes after the highest
};

// Adding an instance of a section (index, or -1 for a key of no section) while tabCount tabs stand
// and the section's tab shows instance shownInstance (0 or less counts as 1). The new instance takes
// the number after the highest in use; with none present the shown instance is revived under its own
// number.
AddDecision DecideAdd(const SectionInstanceState& state, int tabCount, int section, bool multiple, int shownInstance);

enum class DeleteAction {
    OnlyAdd,   // the shown instance is absent: it can only be added
    EmptyLast, // the last present instance of a multiple section: its fields emptied, its tab kept
    Remove,    // the instance and its tab go
};

struct DeleteDecision {
    DeleteAction action = DeleteAction::OnlyAdd;
    // After the user confirmed: refused, as the section is mandatory and no other instance stays.
    bool mandatoryRefusal = false;
};

// Deleting instance `instance` (0 counts as 1) of a section.
DeleteDecision DecideDelete(const SectionInstanceState& state, int section, int instance, bool multiple,
                            bool mandatory);

} // namespace document
