// Stand-ins for the routines of the editing, saving and command concerns that the window calls, until
// each is defined in its own file. Each stand-in does the least that keeps the window usable; its owner
// deletes it when defining the real routine.
#include "subdoc/frm_md_multi.h"

namespace subdoc {

// ---- editing ----
void frmMDMulti::InsertRows() {}
bool frmMDMulti::DeleteRows(bool) {
    return false;
}
void frmMDMulti::FitColumnWidths(double, bool, bool) {}
double frmMDMulti::CurrentGridWidth() {
    return 0;
}
void frmMDMulti::ApplyKindPersonal() {}
void frmMDMulti::ОчиститьТаблицу(platform::Control* control) {
    auto* grid = dynamic_cast<platform::FlexGrid*>(control);
    if (!grid) return;
    for (int r = grid->Rows() - 1; r >= 2; --r) grid->RemoveItem(r);
    for (int c = 1; c < grid->Cols(); ++c) grid->SetTextMatrix(1, c, QString());
    int id = -1;
    ПронумероватьСтроки(*grid, id);
}

// ---- commands ----
void frmMDMulti::ClearFields(int) {}
void frmMDMulti::CopySelection() {}
void frmMDMulti::Вставить(bool) {}
void frmMDMulti::ShowSymbolDialog() {}

} // namespace subdoc
