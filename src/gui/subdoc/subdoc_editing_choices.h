// The choices of a list cell in the second editor: an item of the list "dVibrat" whose code is "1"
// chooses files (several go into the current cell and new rows at the end of the grid), an item of
// "dFXMLVibrat" chooses pictures (code "1") or a folder (code "2"). A cancelled choice gives the cell
// the text it had when it was entered.
#pragma once

#include <QString>
#include <functional>

namespace platform {
class FlexGrid;
}
namespace settings {
class ChooserWindow;
}

namespace subdoc {

// The code of a list item by its text in the window's classifier lists, "" when none.
using ClassifierCodeOf = std::function<QString(const QString& text, const QString& listName)>;

// Runs the chooser that the list cell's item calls for and writes its result into the grid at (row,
// col). False when the item calls for no chooser (nothing is written).
bool ChooseInSubdocListCell(settings::ChooserWindow& window, platform::FlexGrid& grid, int row, int col,
                            const QString& listName, const QString& itemText, const QString& enteredText,
                            const ClassifierCodeOf& codeOf);

} // namespace subdoc
