// The file and folder choosers that both editor windows share: files for a cell or a field
// (ChooseFiles), pictures (ChooseImageFile) and folders (ChooseFolder). The calling window is passed
// in through a small interface, so the choosers know no window class.
//
// Every chooser returns the value to write into the cell or field; the current value comes back
// unchanged when the dialog is cancelled, a check refuses the choice or the user declines to
// overwrite. A current value is "filled" when it is neither empty nor a single "-".
//
// Encodings of a multiple choice, kept as callers split them:
// - ChooseFiles, cell mode: the paths each preceded by "|" (after the current value when the user
//   adds to it); the caller drops one leading "|".
// - ChooseFiles, row mode: the paths each preceded by "/***/"; when the user keeps the current
//   value, "/***/" and the current value come first. The caller ignores what stands before the first
//   "/***/", writes the next part into the current cell and each further part into a new row.
// - ChooseImageFile: the folder, then each chosen name, separated by the NUL character.
//
// The choosers change no current directory of the process: every path they give is absolute.
// Messages go to the calling window's status bar; questions and warnings through the Prompter.
#pragma once

#include <QString>
#include <QStringList>

namespace settings {

// Program-wide values of the choosers.
struct ChooserState {
    bool SeveralFilesChosen = false; // the last file choice returned several files (cancel clears it)
    QString ImageFolder;             // the last folder chosen in image mode; empty at start, never saved
};
ChooserState& Choosers();

// What the choosers need of the window that calls them.
class ChooserWindow {
public:
    virtual ~ChooserWindow() = default;
    // Shows a text in the first panel of the window's status bar.
    virtual void ShowStatus(const QString& text) = 0;
    // The text of a field's control, "" when there is none.
    virtual QString FieldText(int elementId) = 0;
    // The key of a field in the window's own definitions, "" when there is none.
    virtual QString FieldKey(int elementId) = 0;
};

// True when a value counts as given: neither empty nor a single "-".
bool IsFilled(const QString& value);

// The separators of the multiple-choice encodings.
inline const QString kCellFileSeparator = QStringLiteral("|");
inline const QString kRowFileSeparator = QStringLiteral("/***/");

// The question before a filled cell is added to or replaced (Yes add, No replace, Cancel keep).
QString CellFilesQuestion();

// Chooses one or several files. Cell mode gives one text for one cell, row mode one path a row;
// document mode offers documents, otherwise pictures.
QString ChooseFiles(ChooserWindow& window, const QString& current, bool cellMode, bool documentMode);

// Chooses a picture, or several when allowed (then the NUL-separated folder and names).
QString ChooseImageFile(ChooserWindow& window, const QString& current, bool allowSeveral);

// Chooses a folder. Without an element (elementId below 0) it starts in the remembered folder of the
// mode; with one, in the field's folder or a folder by the field's key.
QString ChooseFolder(ChooserWindow& window, const QString& current, bool imageMode, int elementId);

// The parts of the row-mode encoding after the first "/***/": the first goes into the current cell,
// each further one into a new row. Empty when the text holds no separator.
QStringList RowFileParts(const QString& result);
// The paths of a NUL-separated picture choice: the folder joined with each name.
QStringList ImageChoicePaths(const QString& result);

} // namespace settings
