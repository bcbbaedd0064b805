// The focus of the main window's field area: the first field of the instance a tab shows.
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"

#include <algorithm>

namespace editor {

bool Form1::FocusFirstField() {
    const Definitions& d = Defs();
    const LayoutState& layout = Layout();
    const int s = НомерРаздела(layout.CurrentTabKey);
    if (s < 0 || s + 1 >= static_cast<int>(d.FirstFieldRow.size())) return false;
    const int instance = layout.CurrentTabInstance > 0 ? layout.CurrentTabInstance : 1;
    // The field controls and buttons of the instance that are shown and may take the focus.
    std::vector<platform::Control*> fields;
    for (int row = d.FirstFieldRow[s]; row < d.FirstFieldRow[s + 1]; ++row) {
        for (int part : {0, 3}) {
            platform::Control* c = Элемент(ElementIdOf(instance, row), part);
            if (!c || !c->TabStop()) continue;
            // Shown and enabled with its containers (the window itself may not be shown yet, at start).
            bool usable = true;
            for (const platform::Control* k = c; k && k != this && usable; k = k->Container())
                usable = k->Visible() && k->Enabled();
            if (usable && std::find(fields.begin(), fields.end(), c) == fields.end()) fields.push_back(c);
        }
    }
    std::stable_sort(fields.begin(), fields.end(), [](const platform::Control* a, const platform::Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    for (platform::Control* c : fields) {
        if (c->SetFocus()) return true;
    }
    return false;
}

} // namespace editor
