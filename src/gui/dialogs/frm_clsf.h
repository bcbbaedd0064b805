// The classifier search window frmClsf: the user types words, the entries of one classifier list that
// contain all of them show as a tree by code, and the chosen entry goes back as its node text.
//
// Exchange (editor::Dialogs()): the opener sets DialogResult false, ChosenValue to the list name and
// ClassifierPrefix before the window loads; on "Выбрать" (Enter, or a double click on a leaf)
// DialogResult becomes true and ChosenValue the node text; "Отмена", Esc and the close box leave
// DialogResult false. The search runs 500 ms after the last change of the search text, and only when
// the trimmed text changed. The placement ("frmClsf...") and the sort buttons ("keySortA",
// "keySortKod") are kept in the settings section "Settings"; the texts that led to a choice go into the
// history file "clsflist.txt" of the program folder, the newest first.
#pragma once

#include "dialogs/classifier_search.h"
#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/form.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagelist.h"
#include "controls/timer.h"
#include "controls/bars/toolbar.h"
#include "controls/fields/treeview.h"

namespace editor {
struct Definitions;
}

namespace dialogs {

// Pictures of the window's image list.
enum ClsfPicture : int {
    kPicturePage = 1,
    kPictureSortText = 2,
    kPictureOpen = 3,
    kPictureSortCode = 4,
    kPictureExpand = 5,
    kPictureCollapse = 6,
    kPictureClosed = 7
};

class frmClsf : public platform::Form {
public:
    // The rows come from `source`, or from the main editor's classifier table when it is null.
    explicit frmClsf(const editor::Definitions* source = nullptr);
    ~frmClsf() override;

    platform::ImageList ImageList1;
    platform::Toolbar Toolbar1;
    platform::Frame Frame1; // the search frame
    platform::ComboBox cmFind;
    platform::Frame Frame2; // the tree frame
    platform::TreeView trV;
    platform::CommandButton bPrint;
    platform::CommandButton bCancel;
    platform::Timer Timer1;

    // The window's routines.
    void LoadSearchHistory();
    void BuildTree(const QString& search);
    void ApplySort(bool codeButtonClicked);
    void ExpandAll(bool expanded);
    void Choose();
    void Cancel();
    // Runs the pending search now (what the timer does when it fires).
    void RunPendingSearch();

    // The list name, the rows in working order and the found rows.
    QString ListName() const { return listName_; }
    const std::vector<ClassifierRow>& Rows() const { return rows_; }
    const std::vector<ClassifierRow>& FoundRows() const { return found_; }
    QString LastSearch() const { return lastSearch_; }

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void SelectNodeWithText(const QString& text);
    void NodeExpansionChanged(platform::Node& node);

    const editor::Definitions* source_;
    QString listName_;
    std::vector<ClassifierRow> rows_, tableOrder_, found_;
    QString lastSearch_;
    bool focused_ = false;
};

// Opens the search window modally with the caption over the rows of `source` (the main editor's
// classifier table when it is null); the routine ChooseFromClassifier calls.
void ShowClassifierSearch(const QString& caption, const editor::Definitions* source = nullptr);

} // namespace dialogs
