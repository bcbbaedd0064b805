// The filler of classifier combos and list editors, and the choice of a classifier entry through the
// search window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace editor {
struct Definitions;
}
namespace platform {
class ComboBox;
class ListBox;
} // namespace platform

namespace dialogs {

// The search entry, first item of a long classifier list.
inline QString SearchItemText() {
    return QStringLiteral("Найти...");
}

// The item text of a classifier row: for the lists "dAllDocuments", "dAllDocumentsAct" and
// "dAllDocumentsFL" the text, " (", the code and ")"; for a row whose display flag is "1" the code,
// " - " and the text; else the text alone.
QString ClassifierItemText(const QString& listName, const QString& code, const QString& text,
                           const QString& displayFlag);

// The items a classifier combo gets: the rows of the list (exact name) in table order, only codes that
// begin with the prefix when it is not empty; "Найти..." first when more than 7 of them have a display
// flag other than "1". Empty when the classifier table is empty.
QStringList ClassifierComboItems(const editor::Definitions& defs, const QString& listName, const QString& codePrefix);

// Empties the combo (or list) and fills it with ClassifierComboItems of the program's definitions.
void FillClassifierCombo(platform::ComboBox& combo, const QString& listName, const QString& codePrefix = {});
void FillClassifierCombo(platform::ListBox& list, const QString& listName, const QString& codePrefix = {});

// While one lives, FillClassifierCombo makes the items of each list (and prefix) once and gives every
// combo filled meanwhile a copy: building the controls of a large document fills hundreds of combos
// from the same few lists. The definitions must not change while it lives; they may nest.
class ClassifierItemsReuse {
public:
    ClassifierItemsReuse();
    ~ClassifierItemsReuse();
    ClassifierItemsReuse(const ClassifierItemsReuse&) = delete;
    ClassifierItemsReuse& operator=(const ClassifierItemsReuse&) = delete;
    struct Store;

private:
    Store* store_;
    Store* outer_;
};

// The item that a chosen node text (code, a blank, text) stands for in a combo of the list: for the
// "dAllDocuments" lists text, " (", code, ")"; for "dConstructions" the node text unchanged; else the text.
QString ClassifierItemForNode(const QString& listName, const QString& nodeText);

// The classifier search window, installed by the window's own module: shows the search modally with
// the given caption over the classifier rows of `source` (the program's own table when it is null),
// reading the list name from ChosenValue and the prefix from ClassifierPrefix, and leaves DialogResult
// true on OK with the chosen node text in ChosenValue. Until one is installed every search counts as
// cancelled.
using ClassifierSearchWindow = std::function<void(const QString& caption, const editor::Definitions* source)>;
void SetClassifierSearchWindow(ClassifierSearchWindow window);
// True once a search window is installed (the main window's start installs it).
bool ClassifierSearchWindowInstalled();

// Runs the classifier search for a list and updates the combo: on OK every item equal to the chosen
// node's item is selected in turn (the last one stays selected; each selection raises the combo's
// Click); on Cancel the combo gets back the text and the item it had before its selection last changed
// (before "Найти..." was chosen), a text with its caret and selection, raising Change and Click as those
// writes do. An empty list name does nothing. A row shown as code - text is found by that form too. The search offers
// the rows of `source` (a window with classifier lists of its own passes them), by default the program's own classifier
// table. True when the user chose a node (OK).
bool ChooseFromClassifier(platform::ComboBox& combo, const QString& caption, const QString& listName,
                          const QString& codePrefix = {}, const editor::Definitions* source = nullptr);

} // namespace dialogs
