// The file, picture and folder choices of the second editor's list cells.
#include "subdoc/subdoc_editing_choices.h"

#include "controls/grid/flexgrid.h"
#include "settings/choosers.h"
#include "settings/list_cell_choices.h"

namespace subdoc {

bool ChooseInSubdocListCell(settings::ChooserWindow& window, platform::FlexGrid& grid, int row, int col,
                            const QString& listName, const QString& itemText, const QString& enteredText,
                            const ClassifierCodeOf& codeOf) {
    // Without a way to look up codes, no chooser can be picked, so nothing is written.
    if (!codeOf) return false;
    const QString files = QStringLiteral("dVibrat");
    const QString pictures = QStringLiteral("dFXMLVibrat");
    // In "dVibrat" only code "1" opens the file chooser; other codes go on to the next check and
    // return false there.
    if (listName == files && codeOf(itemText, files) == QStringLiteral("1")) {
        const QString result = settings::ChooseFiles(window, enteredText, false, false);
        settings::PlaceFileChoice(grid, row, col, result, settings::Choosers().SeveralFilesChosen);
        return true;
    }
    if (listName != pictures) return false;
    const QString code = codeOf(itemText, pictures);
    if (code == QStringLiteral("1")) {
        const QString result = settings::ChooseImageFile(window, enteredText, true);
        // Several chosen pictures are placed by PlaceImageChoice; a single one is written into the
        // cell as it is.
        if (settings::Choosers().SeveralFilesChosen)
            settings::PlaceImageChoice(grid, row, col, result);
        else
            grid.SetTextMatrix(row, col, result);
        return true;
    }
    if (code == QStringLiteral("2")) {
        grid.SetTextMatrix(row, col, settings::ChooseFolder(window, enteredText, false, -1));
        return true;
    }
    // Any other non-empty code returns true with nothing written; an empty code returns false.
    return !code.isEmpty();
}

} // namespace subdoc
