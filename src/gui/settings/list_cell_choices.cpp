/*
 * Runs the chooser named by a list cell's item in the main editor's tables and writes its answer
 * into the grid. ChooseInListCell checks the cell and the list name, then looks the item up in the
 * classifier. For "dAddress" it opens the address dialog. For the other two list names it calls a
 * chooser and hands its result to PlaceFileChoice or PlaceImageChoice, which may add rows through
 * AppendRowWithText. Writing happens under the editor's Busy flag. A change marks the document
 * unsaved.
 */
#include "settings/list_cell_choices.h"

#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "controls/grid/flexgrid.h"
#include "platform/prompter.h"
#include "settings/browse_address.h"
#include "settings/browse_buttons.h"
#include "settings/choosers.h"
#include "xml/classifier_lookup.h"

#include <QScopedValueRollback>

namespace settings {

// The new row's index is the old row count: a grid of 5 rows gets row 5.
bool AppendRowWithText(platform::FlexGrid& grid, int col, const QString& text) {
    const int rows = grid.Rows();
    if (!grid.SetRows(rows + 1)) return false;
    return grid.SetTextMatrix(rows, col, text);
}

void PlaceFileChoice(platform::FlexGrid& grid, int row, int col, const QString& result, bool several) {
    if (several && result.contains(kRowFileSeparator)) {
        const QStringList parts = RowFileParts(result);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i == 0)
                grid.SetTextMatrix(row, col, parts[i]);
            else
                AppendRowWithText(grid, col, parts[i]);
        }
        return;
    }
    QString text = result;
    // Without several files a leading "|" is kept, because a single path may start with it.
    if (several && text.startsWith(kCellFileSeparator)) text.remove(0, 1);
    grid.SetTextMatrix(row, col, text);
}

void PlaceImageChoice(platform::FlexGrid& grid, int row, int col, const QString& result) {
    const QStringList paths = ImageChoicePaths(result);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (i > 0) {
            AppendRowWithText(grid, col, paths[i]);
            continue;
        }
        // An empty cell takes the first picture without a question.
        bool intoCell = grid.TextMatrix(row, col).isEmpty();
        if (!intoCell) {
            intoCell = platform::MsgBox(QStringLiteral("В эту строку уже был добавлен файл. Перезаписать? \"Да\" - "
                                                       "перезаписать, \"Нет\" - добавить строку."),
                                        platform::vbYesNo | platform::vbQuestion) == platform::vbYes;
        }
        if (intoCell)
            grid.SetTextMatrix(row, col, paths[i]);
        else
            AppendRowWithText(grid, col, paths[i]);
    }
}

namespace {

// The address dialog over a "dAddress" cell: the address string lies in the cell to its right.
void ChooseAddressInCell(editor::Form1& form, platform::FlexGrid& grid, int gridElementId, int row, int col) {
    editor::AddressExchange& x = editor::AddressValues();
    // The exchange is reset before the dialog so that no answer or flag from an earlier address
    // choice carries over.
    editor::Dialogs().DialogChoice = 0;
    x.AddressValueElement = gridElementId;
    x.AddressTextElement = gridElementId;
    x.AddressSource = grid.TextMatrix(row, col + 1);
    x.AddressCodesInText = false;
    x.AddressOkatoOnly = false;
    x.AddressTypePrefix = false;
    x.AddressTypePrefixForced = false;
    // Both cells are kept so that a cancelled dialog can write them back.
    const QString before = grid.TextMatrix(row, col), beforeRight = grid.TextMatrix(row, col + 1);
    editor::Dialogs().DialogResult = false;
    RunAddressDialog(form);
    // Busy is set only after the dialog and stays set until the end of this function, covering the
    // writes below.
    QScopedValueRollback<bool> busy(editor::Flags().Busy, true);
    if (editor::Dialogs().DialogResult) {
        QString text = x.AddressTextResult.trimmed();
        // One trailing comma is dropped from the address text.
        if (text.endsWith(QLatin1Char(','))) text.chop(1);
        grid.SetTextMatrix(row, col + 1, x.AddressResult);
        grid.SetTextMatrix(row, col, text);
        editor::Flags().NoSave = true;
    } else {
        grid.SetTextMatrix(row, col, before);
        grid.SetTextMatrix(row, col + 1, beforeRight);
    }
}

} // namespace

void ChooseInListCell(editor::Form1& form, int gridElementId, int row, int col, const QString& listName,
                      const QString& comboText, const QString& enteredText) {
    auto* grid = dynamic_cast<platform::FlexGrid*>(form.Элемент(gridElementId, 0));
    // Row 0 and cells outside the grid are rejected.
    if (!grid || row < 1 || row >= grid->Rows() || col < 0 || col >= grid->Cols()) return;
    const bool files = listName == QStringLiteral("dVibrat");
    const bool pictures = listName == QStringLiteral("dFXMLVibrat");
    const bool address = listName == QStringLiteral("dAddress");
    if (!files && !pictures && !address) return;
    const QString code = xml::НайтиВКлассификаторе(comboText, listName, false);
    // An item text that matches no row of the list does nothing.
    if (code.isEmpty()) return;

    if (address) {
        // The address needs a column to its right; without one only the editors are hidden and the
        // caption updated.
        if (col + 1 < grid->Cols()) ChooseAddressInCell(form, *grid, gridElementId, row, col);
        form.УбратьКомбо();
        form.ЗаголовокОкна();
        return;
    }

    Form1ChooserWindow window(form);
    const QString textBefore = grid->TextMatrix(row, col);
    const int rowsBefore = grid->Rows();
    if (files) {
        const int columnRow = editor::Form1::ColumnRowByIndex(gridElementId % 1000, col);
        // Cell mode is used when the column has no column row or its kolSimvT is empty; otherwise
        // each file gets its own row.
        const bool cellMode = columnRow < 0 || editor::Defs().kolSimvT[columnRow].isEmpty();
        const QString result = ChooseFiles(window, enteredText, cellMode, false);
        QScopedValueRollback<bool> busy(editor::Flags().Busy, true);
        PlaceFileChoice(*grid, row, col, result, Choosers().SeveralFilesChosen);
    } else if (code == QStringLiteral("1")) {
        const QString result = ChooseImageFile(window, enteredText, true);
        QScopedValueRollback<bool> busy(editor::Flags().Busy, true);
        if (Choosers().SeveralFilesChosen)
            PlaceImageChoice(*grid, row, col, result);
        else
            grid->SetTextMatrix(row, col, result);
    } else if (code == QStringLiteral("2")) {
        const QString result = ChooseFolder(window, enteredText, false, -1);
        QScopedValueRollback<bool> busy(editor::Flags().Busy, true);
        grid->SetTextMatrix(row, col, result);
    }
    // Either a changed cell or added rows mark the document unsaved.
    if (grid->TextMatrix(row, col) != textBefore || grid->Rows() != rowsBefore) editor::Flags().NoSave = true;
    int id = gridElementId;
    form.ПронумероватьСтроки(*grid, id);
    form.УбратьКомбо();
    form.ЗаголовокОкна();
}

} // namespace settings
