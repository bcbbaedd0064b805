// The tab layout's hiding of an instance, and the grids a column fit must set: the parts of the layout
// that keep the cost of a tab change, an add and a delete to what is on the screen.
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"

#include <algorithm>

namespace editor {

void Form1::HideInstance(const QString& sectionKey, int instanceNumber) {
    const Definitions& d = Defs();
    const document::SectionInstanceState& state = document::Instances();
    const LayoutState& flags = Layout();
    УбратьКомбо();
    int processed = -1;
    for (int s = 0; s < d.SectionCount(); ++s) {
        if (d.SectionKeys[s] == sectionKey) {
            processed = s;
            break;
        }
    }
    if (processed >= 0 && processed + 1 < static_cast<int>(d.FirstFieldRow.size())) {
        const int n = instanceNumber <= 0 ? 1 : instanceNumber;
        const int count = state.Count(processed);
        const bool present = state.Present(n, processed);
        if (!(count >= 2 && n > count)) {
            for (int row = d.FirstFieldRow[processed]; row < d.FirstFieldRow[processed + 1]; ++row) {
                // Absent later instances are left alone unless asked for.
                if (n >= 2 && !present && flags.ybrat != -1) continue;
                const int id = ElementIdOf(n, row);
                for (int part = 0; part <= 3; ++part) {
                    if (part == 2 && d.sh[row].isEmpty()) continue;
                    if (part == 3 && !IsBrowseKind(d.Kind[row])) continue;
                    if (platform::Control* c = Элемент(id, part)) c->SetVisible(false);
                }
            }
        }
    }
    ApplyOnePathSetting(false);
    УбратьКомбо();
}

void Form1::NoteGridToFit(int elementId) {
    auto& grids = ColumnFit.grids;
    if (std::find(grids.begin(), grids.end(), elementId) == grids.end()) grids.push_back(elementId);
}

} // namespace editor
