// The tab layout's hiding of an instance, and the grids a column fit must set: the parts of the layout
// that keep the cost of a tab change, an add and a delete to what is on the screen.
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "controls/memory_trim.h"

#include <algorithm>

namespace editor {

// Hides the controls of one section instance: for each field row, part 0 the field, 1 the caption,
// 2 the hint and 3 the button. The in-cell editors are hidden before and after.
void Form1::HideInstance(const QString& sectionKey, int instanceNumber) {
    const Definitions& d = Defs();
    const document::SectionInstanceState& state = document::Instances();
    const LayoutState& flags = Layout();
    УбратьКомбо();
    const int processed = НомерРаздела(sectionKey);
    // FirstFieldRow has one more entry than there are sections, so rows from FirstFieldRow[s] up
    // to FirstFieldRow[s + 1] belong to section s; an unknown key gives -1 and hides nothing.
    if (processed >= 0 && processed + 1 < static_cast<int>(d.FirstFieldRow.size())) {
        // Instance numbers of 0 or below count as instance 1.
        const int n = instanceNumber <= 0 ? 1 : instanceNumber;
        const int count = state.Count(processed);
        const bool present = state.Present(n, processed);
        // With two or more instances, asking for one beyond the count hides nothing.
        if (!(count >= 2 && n > count)) {
            for (int row = d.FirstFieldRow[processed]; row < d.FirstFieldRow[processed + 1]; ++row) {
                // Absent later instances are left alone unless asked for.
                if (n >= 2 && !present && flags.ybrat != -1) continue;
                // Example: instance 3, row 15 gives ElementId 2015.
                const int id = ElementIdOf(n, row);
                for (int part = 0; part <= 3; ++part) {
                    // A hint label exists only for rows with a non-empty sh text, and a button
                    // only for browse kinds.
                    if (part == 2 && d.sh[row].isEmpty()) continue;
                    if (part == 3 && !IsBrowseKind(d.Kind[row])) continue;
                    if (platform::Control* c = Элемент(id, part)) c->SetVisible(false);
                }
            }
        }
    }
    // ApplyOnePathSetting(false) runs whether or not anything was hidden.
    ApplyOnePathSetting(false);
    УбратьКомбо();
}

// Unloads, from all ten arrays of its set, the controls of every field row of one instance. It
// also drops the instance's calculated cells and pending grid fits, then reports how many controls
// went.
void Form1::UnloadInstance(int section, int instanceNumber) {
    const Definitions& d = Defs();
    // An unknown section or an instance below 1 changes nothing.
    if (section < 0 || section + 1 >= static_cast<int>(d.FirstFieldRow.size()) || instanceNumber < 1) return;
    auto& grids = ColumnFit.grids;
    // The loaded count before and after gives the number reported to NoteUnloadedControls.
    const int before = LoadedElements();
    for (int row = d.FirstFieldRow[section]; row < d.FirstFieldRow[section + 1]; ++row) {
        const int id = ElementIdOf(instanceNumber, row);
        const ElementAddress a = AddressOfElement(id);
        // Index 0 of every array is never unloaded here. Example: instance 2, row 5 gives id 1005,
        // which is set 1, index 1005.
        if (a.Set < 1 || a.Set > 10 || a.Index == 0) continue;
        Text[a.Set].Unload(a.Index);
        TextM[a.Set].Unload(a.Index);
        Cm[a.Set].Unload(a.Index);
        DT[a.Set].Unload(a.Index);
        Ch[a.Set].Unload(a.Index);
        FG[a.Set].Unload(a.Index);
        Line[a.Set].Unload(a.Index);
        Label[a.Set].Unload(a.Index);
        LabelH[a.Set].Unload(a.Index);
        Cmd[a.Set].Unload(a.Index);
        calculationCells_.erase(id);
        // Removes every occurrence of the id from the grids still to have their columns fitted.
        std::erase(grids, id);
    }
    platform::NoteUnloadedControls(before - LoadedElements());
}

// Counts loaded controls over the ten sets.
int Form1::LoadedElements() const {
    int loaded = 0;
    for (int set = 1; set <= 10; ++set) {
        // The 10 subtracted per set leaves one element of each of the set's ten arrays out of the
        // count.
        loaded += Text[set].Count() + TextM[set].Count() + Cm[set].Count() + DT[set].Count() + Ch[set].Count() +
                  FG[set].Count() + Line[set].Count() + Label[set].Count() + LabelH[set].Count() + Cmd[set].Count() -
                  10;
    }
    return loaded;
}

// Records a grid for the column fit once; a repeated id is ignored.
void Form1::NoteGridToFit(int elementId) {
    auto& grids = ColumnFit.grids;
    if (std::find(grids.begin(), grids.end(), elementId) == grids.end()) grids.push_back(elementId);
}

} // namespace editor
