// The keyboard's ring of an editor window: Tab and Shift+Tab walk the stops of the current tab (the fields
// in the order Enter follows, each field's button right after it) and, past either end of the tab, the
// window's own controls, round to where they started.
#include "editor/definitions.h"
#include "editor/engine/edit_engine.h"
#include "editor/window_core.h"
#include "startup/grid_helpers.h"

#include <algorithm>

namespace editor {

namespace {

// A one-line text or a list reached by the keyboard has its whole text selected, so that what is typed
// next replaces it.
void SelectWholeText(platform::Control* c) {
    if (auto* box = dynamic_cast<platform::TextBox*>(c); box && !box->MultiLine()) {
        box->SetSelStart(0);
        box->SetSelLength(static_cast<int>(box->Text().size()));
    } else if (auto* combo = dynamic_cast<platform::ComboBox*>(c)) {
        combo->SetSelStart(0);
        combo->SetSelLength(static_cast<int>(combo->Text().size()));
    }
}

// Kinds of field row whose field control takes no keys.
bool NoFieldStop(FieldKind kind) {
    return kind == FieldKind::Разделитель || kind == FieldKind::Надпись || kind == FieldKind::Расчет ||
           kind == FieldKind::ТекстН;
}

} // namespace

void WindowCore::TabToField(int elementId, bool backward, bool fromButton) {
    if (FocusTabStop(elementId, fromButton ? 3 : 0, backward)) return;
    // Past the tab's last (first) stop: the window's own controls.
    FocusAlongRing(-1, backward);
}

bool WindowCore::FocusTabStop(int elementId, int part, bool backward) {
    const Definitions& d = editing_->Context().defs;
    // The section of the field, or of the selected tab when the walk starts at the tab's ends.
    int base = 0, row = -1, section = -1;
    if (elementId >= 0) {
        row = elementId % 1000;
        base = elementId - row;
        for (size_t s = 0; s + 1 < d.FirstFieldRow.size(); ++s) {
            if (row >= d.FirstFieldRow[s] && row < d.FirstFieldRow[s + 1]) {
                section = static_cast<int>(s);
                break;
            }
        }
    } else if (const platform::Tab* tab = TS1.SelectedItem()) {
        section = SectionIndexOf(tab->Tag);
        const int n = startup::CaptionNumber(tab);
        base = (std::max(n, 1) - 1) * 1000;
    }
    if (section < 0 || section + 1 >= static_cast<int>(d.FirstFieldRow.size())) return false;
    const int first = d.FirstFieldRow[section], end = d.FirstFieldRow[section + 1];
    if (end > d.FieldCount() || end > static_cast<int>(d.Kind.size())) return false;
    // Stops by position: the field of row first + p / 2 at an even p, its button at the odd p after it.
    const int count = 2 * (end - first);
    int at = backward ? count : -1;
    const int scrolledBefore = VS1.Value();
    if (elementId >= 0) {
        at = 2 * (row - first) + (part == 3 ? 1 : 0);
    } else {
        // Into the tab from its top (bottom): the area is scrolled to that end first.
        const int other = backward ? VS1.Max() : 0;
        if (VS1.Value() != other) VS1.SetValue(other);
    }
    for (int p = backward ? at - 1 : at + 1; p >= 0 && p < count; p += backward ? -1 : 1) {
        const int r = first + p / 2;
        const bool button = p % 2 == 1;
        if (!button && NoFieldStop(d.Kind[r])) continue;
        const int id = base + r;
        platform::Control* c = Элемент(id, button ? 3 : 0);
        if (!c || !c->TabStop()) continue;
        // A stop out of view comes into it as Enter brings a field: one row at a time.
        if (backward) {
            while (!c->Visible() && r < first + VS1.Value() && VS1.Value() > 0) VS1.SetValue(VS1.Value() - 1);
        } else {
            while (!c->Visible() && id > LastShownField() && VS1.Value() < VS1.Max()) VS1.SetValue(VS1.Value() + 1);
        }
        // Whether a control takes input is told by the layout that has just placed it: a row out of view keeps
        // what it was last laid out as, or built as (before the section was added or declined). A control of no
        // height shows nothing to type into; a hidden address field is reached at its button.
        if (!c->ShownOnScreen() || c->Height() <= 0 || !c->Enabled()) continue;
        if (dynamic_cast<platform::FlexGrid*>(c)) {
            if (editing_->EnterTableByTab(id, backward)) return true;
            continue;
        }
        if (!c->SetFocus()) continue;
        SelectWholeText(c);
        return true;
    }
    // No stop: the area stays where it was.
    if (VS1.Value() != scrolledBefore && scrolledBefore <= VS1.Max()) VS1.SetValue(scrolledBefore);
    return false;
}

void WindowCore::FocusAlongRing(int at, bool backward) {
    const std::vector<platform::Control*> ring = RingControls();
    const int n = static_cast<int>(ring.size());
    // Positions 0 .. n - 1 are the window's own controls, n the stops of the tab.
    int pos = at < 0 ? n : at;
    for (int step = 0; step <= n; ++step) {
        pos = backward ? (pos + n) % (n + 1) : (pos + 1) % (n + 1);
        if (pos == n) {
            if (FocusTabStop(-1, 0, backward)) return;
            continue;
        }
        platform::Control* c = ring[pos];
        bool usable = c->TabStop();
        for (const platform::Control* k = c; k && usable; k = k->Container()) usable = k->Visible() && k->Enabled();
        if (!usable || !c->SetFocusByTab()) continue;
        SelectWholeText(c);
        return;
    }
}

bool WindowCore::FocusNextControl(platform::Control* from, bool backward) {
    const std::vector<platform::Control*> ring = RingControls();
    if (const auto it = std::find(ring.begin(), ring.end(), from); it != ring.end()) {
        FocusAlongRing(static_cast<int>(it - ring.begin()), backward);
        return true;
    }
    // The window itself holds the keys (no control focused): the ring is entered at the tab's first (last) stop.
    if (from == this) {
        if (!FocusTabStop(-1, 0, backward)) FocusAlongRing(-1, backward);
        return true;
    }
    return Form::FocusNextControl(from, backward);
}

} // namespace editor
