/*
 * Keeps the program-wide section-instance table and turns it into the tab strip. Every accessor
 * goes through InRange, so a bad index reads false or 0 and writes nothing. AnyPresent,
 * AnotherPresent and ShownInstances are built only on Present and Count. Reset clears the table,
 * then marks instance 1 of each mandatory section. TabsForState walks ShownInstances and names
 * each tab with TabCaption, and InstanceOfCaption reads a caption back into a number.
 */
#include "document/instance_state.h"

#include "editor/definitions.h"

#include <algorithm>

namespace document {

namespace {
// Instance may equal kMaxInstances (300), since the arrays have kMaxInstances + 1 rows; index 0
// passes the check as well. Section must be below kMaxSections (21).
bool InRange(int instance, int section) {
    return instance >= 0 && instance <= kMaxInstances && section >= 0 && section < kMaxSections;
}
} // namespace

bool SectionInstanceState::Present(int instance, int section) const {
    return InRange(instance, section) && InstancePresent[instance][section];
}

void SectionInstanceState::SetPresent(int instance, int section, bool present) {
    if (InRange(instance, section)) InstancePresent[instance][section] = present;
}

bool SectionInstanceState::Printed(int instance, int section) const {
    return InRange(instance, section) && PrintFlags[instance][section];
}

void SectionInstanceState::SetPrinted(int instance, int section, bool printed) {
    if (InRange(instance, section)) PrintFlags[instance][section] = printed;
}

int SectionInstanceState::Count(int section) const {
    return section >= 0 && section < kMaxSections ? InstanceCount[section] : 0;
}

void SectionInstanceState::SetCount(int section, int count) {
    // The count is clamped into 0..300, so SetCount(s, 500) stores 300 and SetCount(s, -2) stores
    // 0.
    if (section >= 0 && section < kMaxSections) InstanceCount[section] = std::clamp(count, 0, kMaxInstances);
}

int SectionInstanceState::Scroll(int instance, int section) const {
    return InRange(instance, section) ? ScrollMemory[instance][section] : 0;
}

void SectionInstanceState::SetScroll(int instance, int section, int value) {
    if (InRange(instance, section)) ScrollMemory[instance][section] = value;
}

bool SectionInstanceState::AnyPresent(int section) const {
    // At least instance 1 is checked even while the count is 0, so a present instance 1 counts in
    // a section whose count was never raised.
    const int last = std::max(Count(section), 1);
    for (int j = 1; j <= last; ++j)
        if (Present(j, section)) return true;
    return false;
}

bool SectionInstanceState::AnotherPresent(int section, int except) const {
    // Only 1..Count is scanned, unlike AnyPresent, so a section with count 0 always answers false
    // here.
    for (int j = 1; j <= Count(section); ++j)
        if (j != except && Present(j, section)) return true;
    return false;
}

std::vector<int> SectionInstanceState::ShownInstances(int section) const {
    std::vector<int> shown;
    // Example: with count 3 and instances 1 and 3 present, the result is {1, 3}. With nothing
    // present it is {1}, so every section keeps at least one tab.
    const int last = std::max(Count(section), 1);
    for (int j = 1; j <= last; ++j)
        if (Present(j, section)) shown.push_back(j);
    if (shown.empty()) shown.push_back(1);
    return shown;
}

void SectionInstanceState::Clear() {
    InstanceCount.fill(0);
    for (auto& row : InstancePresent) row.fill(false);
    for (auto& row : PrintFlags) row.fill(false);
    for (auto& row : ScrollMemory) row.fill(0);
}

void SectionInstanceState::Reset(const editor::Definitions& defs) {
    Clear();
    const int sections = std::min(defs.SectionCount(), kMaxSections);
    for (int s = 0; s < sections; ++s) {
        const bool mandatory = s < static_cast<int>(defs.SectionMandatory.size()) && defs.SectionMandatory[s];
        SetPresent(1, s, mandatory);
        SetCount(s, mandatory ? 1 : 0);
    }
}

SectionInstanceState& Instances() {
    // A function-local static: it is created on the first call and shared by every caller after
    // that.
    static SectionInstanceState state;
    return state;
}

QString TabCaption(const QString& sectionCaption, int instance) {
    // Example: ("Физлицо", 2) gives "Физлицо (2)", while instance 1, 0 or a negative number gives
    // the bare caption.
    if (instance <= 1) return sectionCaption;
    return sectionCaption + QStringLiteral(" (") + QString::number(instance) + QLatin1Char(')');
}

int InstanceOfCaption(const QString& caption) {
    // The digits of the caption read as one number; a caption without digits is instance 1.
    long long value = 0;
    for (const QChar c : caption) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            value = value * 10 + (c.unicode() - '0');
            if (value > 1000000) break; // no instance number comes near; keep the value finite
        }
    }
    // The loop stops as soon as the value passes 1000000, so the value is at most 10000009 here
    // and the cast to int cannot overflow. A caption with only zeros, such as "(0)", also yields
    // 1.
    return value <= 0 ? 1 : static_cast<int>(value);
}

std::vector<TabEntry> TabsForState(const editor::Definitions& defs, const SectionInstanceState& state) {
    std::vector<TabEntry> tabs;
    const int sections = std::min(defs.SectionCount(), kMaxSections);
    for (int s = 0; s < sections; ++s) {
        const QString caption = s < static_cast<int>(defs.SectionCaptions.size()) ? defs.SectionCaptions[s] : QString();
        // A caption missing from SectionCaptions becomes an empty text. SectionKeys[s] is in
        // range, since the loop bound comes from SectionKeys.size().
        for (int j : state.ShownInstances(s)) tabs.push_back({TabCaption(caption, j), defs.SectionKeys[s], s, j});
    }
    return tabs;
}

// Ignores the instance state and gives one bare-captioned tab per section. After Reset,
// TabsForState gives the same list, because every section then shows instance 1 alone.
std::vector<TabEntry> TabsAfterReset(const editor::Definitions& defs) {
    std::vector<TabEntry> tabs;
    const int sections = std::min(defs.SectionCount(), kMaxSections);
    for (int s = 0; s < sections; ++s) {
        const QString caption = s < static_cast<int>(defs.SectionCaptions.size()) ? defs.SectionCaptions[s] : QString();
        tabs.push_back({caption, defs.SectionKeys[s], s, 1});
    }
    return tabs;
}

} // namespace document
