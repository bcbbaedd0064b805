// The field or cell the user is in, as the window's outputs read it and as other controls leave it: an output
// reads its value as leaving it would make it and changes nothing on screen; a cell whose editor the user
// leaves for a control outside its grid is committed, cleaned and rounded as a move to another cell does.
#include "editor/engine/edit_engine.h"
#include "editor/window_core.h"

namespace editor {

WindowCore::ReadForOutput::ReadForOutput(WindowCore& window) : window_(window) {
    outermost_ = window_.outputDepth_++ == 0;
    if (!outermost_) return;
    window_.outputWritten_ = false;
    if (!window_.editing_) return;
    platform::Control* active = window_.ActiveControl();
    if (!active || window_.EnteredControl() != active) return;
    engine::EditEngine& e = *window_.editing_;
    if (e.IsEditorFocused() || active == e.CurrentGrid()) {
        standIn_ = e.StandInCell();
        return;
    }
    engine::FieldSet set = engine::FieldSet::Text;
    const int id = window_.ЭлементНомер(active);
    if (id < 0 || !window_.FieldSetOf(active, set)) return;
    standIn_ = e.StandInField(*active, id, set);
}

WindowCore::ReadForOutput::~ReadForOutput() {
    --window_.outputDepth_;
    if (!outermost_) return;
    if (window_.editing_) window_.editing_->EndStandIn(standIn_, window_.outputWritten_);
    window_.outputWritten_ = false;
}

void WindowCore::ReadForOutput::DocumentWritten() {
    window_.outputWritten_ = true;
}

bool WindowCore::FieldSetOf(const platform::Control* control, engine::FieldSet& set) const {
    if (!control) return false;
    for (int k = 1; k <= 10; ++k) {
        if (control->Name == Text[k].Name()) {
            set = engine::FieldSet::Text;
            return true;
        }
        if (control->Name == TextM[k].Name()) {
            set = engine::FieldSet::TextM;
            return true;
        }
        if (control->Name == Cm[k].Name()) {
            set = engine::FieldSet::Cm;
            return true;
        }
    }
    return false;
}

void WindowCore::LeaveCellForControl(platform::Control* previous) {
    if (!editing_ || !previous) return;
    engine::EditEngine& e = *editing_;
    platform::FlexGrid* grid = e.CurrentGrid();
    if (!grid) return;
    const auto isEditor = [this](const platform::Control* c) {
        return c == &txtEdit || c == &CmU2 || c->Name == CmT.Name() || c->Name == ICm1.Name();
    };
    if (previous != grid && !isEditor(previous)) return;
    const platform::Control* now = ActiveControl();
    if (!now || now == grid || isEditor(now)) return;
    if (!e.CellEditorOpen()) return;
    e.FG_LeaveCell(e.FGIndex, false);
}

} // namespace editor
