/*
 * Implements the grid and combo helpers. Each overload that takes a Control* casts it to FlexGrid
 * and hands the work to the FlexGrid overload, which passes the cell tests to
 * platform::ValueCellsEmpty or RowCellsBlank. Undo goes through the ComboBox or TextBox that owns
 * a widget, and otherwise through the widget's own "undo" slot. The last two routines match a
 * picture-combo item by its text and read a section tab's caption as a number.
 */
#include "startup/grid_helpers.h"

#include "controls/bars/tabstrip.h"
#include "controls/fields/combobox.h"
#include "controls/grid/flexgrid.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/textbox.h"
#include "document/instance_state.h"
#include "platform/runtime.h"
#include "startup/text_routines.h"

#include <QMetaObject>
#include <QWidget>
#include <algorithm>

namespace startup {

namespace {

// dynamic_cast gives null both for a null control and for a control of another kind, so the
// Control* overloads answer false in either case.
const platform::FlexGrid* AsGrid(const platform::Control* control) {
    return dynamic_cast<const platform::FlexGrid*>(control);
}

} // namespace

bool GridIsEmpty(const platform::FlexGrid& grid) {
    // false here means a cell of "-" counts as a value; GridIsEmptyOrDash passes true instead.
    return platform::ValueCellsEmpty(grid, false);
}
bool GridIsEmpty(const platform::Control* grid) {
    const auto* g = AsGrid(grid);
    return g && GridIsEmpty(*g);
}

bool GridIsEmptyOrDash(const platform::FlexGrid& grid) {
    return platform::ValueCellsEmpty(grid, true);
}
bool GridIsEmptyOrDash(const platform::Control* grid) {
    const auto* g = AsGrid(grid);
    return g && GridIsEmptyOrDash(*g);
}

bool GridRowIsEmpty(const platform::FlexGrid& grid, int row) {
    // A row the grid lacks answers false, so a missing row is never taken for an empty one.
    if (row < 0 || row >= grid.Rows()) return false;
    // Starts at column 1, skipping the row-number column 0.
    for (int c = 1; c < grid.Cols(); ++c)
        if (!grid.TextMatrix(row, c).isEmpty()) return false;
    return true;
}
bool GridRowIsEmpty(const platform::Control* grid, int row) {
    const auto* g = AsGrid(grid);
    return g && GridRowIsEmpty(*g, row);
}

bool GridRowIsBlank(const platform::Control* grid, int row, bool strict, bool firstFour, int lastColumn) {
    // Unlike the other Control* overloads, a null grid answers true; a control that is no grid
    // still answers false.
    if (!grid) return true;
    const auto* g = AsGrid(grid);
    return g && platform::RowCellsBlank(*g, row, strict, firstFour, lastColumn);
}

void SetGridSelection(platform::Control* grid, int row, int col, int endRow, int endCol) {
    auto* g = dynamic_cast<platform::FlexGrid*>(grid);
    if (!g) return;
    g->SetRow(row);
    g->SetCol(col);
    g->SetRowSel(endRow);
    g->SetColSel(endCol);
}

QWidget* ComboEditHandle(const platform::ComboBox& combo) {
    QWidget* view = combo.View();
    if (!view) return nullptr;
    // Either the view is itself the line edit, or the first line edit among its descendants is
    // used.
    if (view->inherits("QLineEdit")) return view;
    const auto children = view->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (child->inherits("QLineEdit")) return child;
    return nullptr;
}

bool SendUndo(QWidget* handle) {
    if (!handle) return false;
    // The edit box of a combo, or the view of a text box: the undo is the control's, which keeps its rules.
    if (auto* combo = platform::Control::ViewOwner<platform::ComboBox>(handle->parentWidget())) {
        platform::UndoStep(combo, true);
        return true;
    }
    if (auto* box = platform::Control::ViewOwner<platform::TextBox>(handle)) {
        platform::UndoStep(box, true);
        return true;
    }
    // For a widget with no owning control, invokeMethod answers false when the widget has no
    // "undo" method.
    return QMetaObject::invokeMethod(handle, "undo");
}

void UndoActiveControl(platform::Control* active) {
    // Any other control, or null, is left alone.
    if (auto* combo = dynamic_cast<platform::ComboBox*>(active))
        platform::UndoStep(combo, true);
    else if (auto* box = dynamic_cast<platform::TextBox*>(active))
        platform::UndoStep(box, true);
}

QPixmap ComboItemPicture(const platform::ImageList& list, const platform::ImageCombo& combo, const QString& text) {
    const QString upper = platform::UCase(text);
    // Items are numbered from 1 to Count; both texts go through UCase, so the match ignores case.
    for (int i = 1; i <= combo.Count(); ++i) {
        const platform::ComboItem* item = combo.Item(i);
        if (!item || platform::UCase(item->Text()) != upper) continue;
        // The first matching item decides, so when it has an image number of 0 or less, the result
        // is a null pixmap even if a later item would match with a picture.
        if (item->Image() <= 0) return {};
        return list.Picture(item->Image());
    }
    return {};
}

int CaptionNumber(const platform::Tab* tab) {
    if (!tab) return 0;
    const double value = DigitsValue(tab->Caption());
    // Capping at kMaxInstances + 1 keeps a long run of digits from overflowing the int cast; a
    // caption of "Раздел 12" gives 12 when that is within the cap.
    return value > document::kMaxInstances ? document::kMaxInstances + 1 : static_cast<int>(value);
}

} // namespace startup
