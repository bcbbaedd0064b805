// File, folder and address choices in the list cells of the main editor's tables. Three list names
// turn a list column into a chooser: "dVibrat" (files), "dFXMLVibrat" (a file or pictures, or a
// folder) and "dAddress" (the address dialog). The grid's list editor calls ChooseInListCell when
// the user picks an item (for "dAddress" also on every change of its text); the item's code in the
// list decides, and a text that names no row of the list does nothing.
//
// Several files go into the current cell and new rows added at the end of the grid, in the current
// column; the current cell does not move. A cancelled or refused choice writes the cell's text from
// before the choice back, a text typed into the cell included. Afterwards the rows are renumbered and the
// in-cell editors hidden.
#pragma once

#include <QString>

namespace platform {
class FlexGrid;
}
namespace editor {
class Form1;
}

namespace settings {

// The choice of a list cell: the grid's ElementId, the current cell, the column's list name, the list
// editor's text and the cell's value before the choice (ValueBeforeChoice).
void ChooseInListCell(editor::Form1& form, int gridElementId, int row, int col, const QString& listName,
                      const QString& comboText, const QString& enteredText);

// Writes what ChooseFiles returned into a grid: a row-mode list into the cell and new rows, a cell-mode
// list (several set) less one leading "|", anything else as it is.
void PlaceFileChoice(platform::FlexGrid& grid, int row, int col, const QString& result, bool several);

// Writes the pictures of a NUL-separated choice: the first into the cell (after asking when the cell
// holds text: Yes replaces, No adds a row), each further one into a new row.
void PlaceImageChoice(platform::FlexGrid& grid, int row, int col, const QString& result);

// The value a chooser of a list cell starts from and gives back when it is cancelled: the cell's text as the
// list item finds it, a text typed into the cell's editor included; the text from entry when the cell shows
// the item itself.
inline QString ValueBeforeChoice(const QString& cellText, const QString& itemText, const QString& enteredText) {
    return cellText == itemText ? enteredText : cellText;
}

// Appends a row at the end of the grid holding the text in the column; false when no row can be added.
bool AppendRowWithText(platform::FlexGrid& grid, int col, const QString& text);

} // namespace settings
