// Small routines over the grid and combo controls that the editors, the document reader and the viewer
// share: whether a grid table, a row or part of a row holds a value (the tests of the cells themselves are
// those of platform/field_values.h); setting a grid's current cell and selection in one call; the edit box
// inside a combo box; the picture of the picture-combo item that shows a text; the instance number a section
// tab's caption carries.
//
// Row 0 of a grid holds the column captions and column 0 the row numbers: the values of a table are
// the cells of rows 1 to Rows - 1 and columns 1 to Cols - 1.
#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace platform {
class Control;
class ComboBox;
class FlexGrid;
class ImageCombo;
class ImageList;
class Tab;
} // namespace platform

namespace startup {

// True when every value cell is the empty text ("-" is a value). False for a control that is no grid.
bool GridIsEmpty(const platform::Control* grid);
bool GridIsEmpty(const platform::FlexGrid& grid);
// The same, a cell of exactly "-" counting as empty too.
bool GridIsEmptyOrDash(const platform::Control* grid);
bool GridIsEmptyOrDash(const platform::FlexGrid& grid);
// True when the cells of the row in columns 1 to Cols - 1 are all the empty text ("-" is a value).
// False for a row the grid does not have, or a control that is no grid.
bool GridRowIsEmpty(const platform::Control* grid, int row);
bool GridRowIsEmpty(const platform::FlexGrid& grid, int row);
// Tests part of a row: columns 1 to 4 with firstFour, else 1 to the smaller of lastColumn and
// Cols - 1. A cell must be "" (strict) or "" or "-" (not strict); a column the grid lacks counts as
// holding a value. True when no grid is given; false when a cell cannot be read.
bool GridRowIsBlank(const platform::Control* grid, int row, bool strict, bool firstFour, int lastColumn);

// Makes (row, col) the current cell and the block to (endRow, endCol) the selection: sets Row, Col,
// RowSel and ColSel in this order; a value the grid refuses is skipped, the others are still set.
void SetGridSelection(platform::Control* grid, int row, int col, int endRow, int endCol);

// The edit box inside a combo box (its view's line edit), or null when the combo has no view or no
// edit box. SendUndo asks such an edit box (or any text view) to undo its last change, through its control when it
// has one; false for null.
QWidget* ComboEditHandle(const platform::ComboBox& combo);
bool SendUndo(QWidget* handle);
// The undo of the editing commands for the active control: a text box's or a combo's Undo, as its undo keys and its
// menu's entry call it; a locked field takes none, and another control nothing.
void UndoActiveControl(platform::Control* active);

// The picture of the first item of the picture combo whose text equals the text (case aside, Cyrillic
// included), taken from the image list by the item's image number; a null pixmap when no item
// matches or the item has no picture.
QPixmap ComboItemPicture(const platform::ImageList& list, const platform::ImageCombo& combo, const QString& text);

// The instance number a section tab's caption carries (the value of its digits): 0 for a first instance,
// whose caption has none, and for no tab; one more than the most instances of a section for a larger number.
int CaptionNumber(const platform::Tab* tab);

} // namespace startup
