// The section instances of the main editor's document: which instances of each section exist, which are
// part of the document, which are marked for printing and where each was scrolled to; and the rule that
// names and orders the tabs of the tab strip.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace editor {
struct Definitions;
}

namespace document {

// Sections 0..20, instances 1..300 (index 0 of the instance dimension exists and is never used),
// at most 255 tabs in a document.
constexpr int kMaxSections = 21;
constexpr int kMaxInstances = 300;
constexpr int kMaxTabs = 255;

struct SectionInstanceState {
    // The highest instance number in use in each section; 0 while the section has none.
    std::array<int, kMaxSections> InstanceCount{};
    // [instance][section]: the instance is part of the document (it has been added).
    std::array<std::array<bool, kMaxSections>, kMaxInstances + 1> InstancePresent{};
    // [instance][section]: the instance is chosen for printing.
    std::array<std::array<bool, kMaxSections>, kMaxInstances + 1> PrintFlags{};
    // [instance][section]: position of the field area's scroll bar when the instance's tab was last
    // left; 0 = none remembered.
    std::array<std::array<int, kMaxSections>, kMaxInstances + 1> ScrollMemory{};

    // Bounds-checked access: out of range reads false / 0 and writes nothing.
    bool Present(int instance, int section) const;
    void SetPresent(int instance, int section, bool present);
    bool Printed(int instance, int section) const;
    void SetPrinted(int instance, int section, bool printed);
    int Count(int section) const;
    void SetCount(int section, int count);
    int Scroll(int instance, int section) const;
    void SetScroll(int instance, int section, int value);

    // Any of the instances 1 to max(count, 1) of the section is present.
    bool AnyPresent(int section) const;
    // Some instance 1..count of the section other than `except` is present.
    bool AnotherPresent(int section, int except) const;
    // The instances of a section that get a tab and controls: the present ones among 1..max(count, 1),
    // or instance 1 alone when none is present.
    std::vector<int> ShownInstances(int section) const;

    // Everything cleared to 0 / false.
    void Clear();
    // The start state of a document: everything cleared, then for every section of the definitions
    // instance 1 present and count 1 when the section is mandatory, count 0 otherwise.
    void Reset(const editor::Definitions& defs);
};

// The one program-wide state.
SectionInstanceState& Instances();

// One tab of the tab strip: caption, Tag (the section key), section index and instance number.
struct TabEntry {
    QString Caption;
    QString Tag;
    int Section = 0;
    int Instance = 1;
};

// The caption of an instance's tab: the section caption, from instance 2 on followed by " (", n and ")".
QString TabCaption(const QString& sectionCaption, int instance);
// The instance number of a tab, read back from its caption: its digits as a number, 1 when it has none.
int InstanceOfCaption(const QString& caption);
// The tabs of a rebuilt strip: sections in table order, within a section its shown instances ascending.
std::vector<TabEntry> TabsForState(const editor::Definitions& defs, const SectionInstanceState& state);
// The tabs after a reset: one per section, bare captions.
std::vector<TabEntry> TabsAfterReset(const editor::Definitions& defs);

} // namespace document
