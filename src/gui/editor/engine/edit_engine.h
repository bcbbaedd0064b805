// The editing engine of an editor window: the events of the field controls (modified flag, caption,
// snapshot of the export settings, Enter to the next field, cleaning on leaving), the in-cell editors
// laid over grid cells (text, list and picture combos, the related-rows combo), the commit, cleaning
// and rounding of a cell when it is left, the grid keys, the row commands, the row numbers and the
// visible rows of a table, and the clipboard blocks of grid cells.
//
// The engine knows its window only through EditContext (the controls it works with, the definition
// tables and the window's flags) and EditHooks (the window's own routines it calls). A hook that is not
// installed does nothing. Events are synchronous: a write into a control raises that control's event
// inside the write, and the engine's handlers tell the program's writes from the user's by the flags
// Loading and Busy alone.
//
// ElementIds: the control of index i in set k shows the field of ElementId i + (k - 1) * 30000; the
// field's definition row is the ElementId modulo 1000. Grid column c of a table field is defined by
// column row iIt(field row) + c - 1.
#pragma once

#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_rules.h"
#include "editor/engine/field_stand_in.h"
#include "controls/fields/combobox.h"
#include "controls/control_array.h"
#include "controls/grid/flexgrid.h"
#include "controls/form.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/textbox.h"

#include <QString>
#include <functional>
#include <vector>

namespace editor::engine {

// The flags the engine reads and writes: Loading and Busy of the window's kind of editor, and the
// modified flag of the window itself.
struct EditFlags {
    bool& Loading;
    bool& Busy;
    bool& NoSave;
    EditFlags(bool& loading, bool& busy, bool& noSave) : Loading(loading), Busy(busy), NoSave(noSave) {}
    EditFlags(EditorFlags& flags) : Loading(flags.Loading), Busy(flags.Busy), NoSave(flags.NoSave) {}
};

// The controls and tables the engine works with.
struct EditContext {
    platform::Form& window;
    platform::Control& fieldFrame;                               // the frame that holds the field controls
    platform::TextBox& textEditor;                               // txtEdit
    platform::ComboBox& relatedRows;                             // CmU2
    platform::ControlArray<platform::ComboBox>& listEditors;     // CmT, by column row
    platform::ControlArray<platform::ImageCombo>& pictureCombos; // ICm1(1..3)
    platform::ControlArray<platform::ImageList>& pictures;       // ImageToch(1..3)
    Definitions& defs;
    EditFlags flags;
};

// The window's routines the engine calls.
struct EditHooks {
    std::function<platform::Control*(int elementId, int part)> element;
    std::function<int(const platform::Control*)> elementId;
    std::function<void()> caption;  // renews the caption (modified mark)
    std::function<void()> snapshot; // copies the export settings fields
    std::function<void(int elementId)> focusNextField;
    // Tab (backward: Shift+Tab) from a field (fromButton: from its button): the next (previous) stop of the
    // window's keyboard ring.
    std::function<void(int elementId, bool backward, bool fromButton)> tabToField;
    std::function<void(platform::FlexGrid*, int row, int col)> paintCell;
    std::function<void()> hideEditors;
    std::function<void(platform::FlexGrid*, const QString& fieldKey)> sortContours;
    std::function<void(const std::function<void(platform::FlexGrid&)>&)> eachGrid;
    std::function<void(const QString&)> status;
    // The classifier search over a combo with its caption and list name; true when an entry was chosen,
    // false when the search was called off and the combo has its value from before back.
    std::function<bool(platform::ComboBox&, const QString& caption, const QString& listName)> chooseFromClassifier;
    // The file, folder and address choices of a list column (the list names of EditPolicy).
    std::function<void(int columnRow)> listCellChoice;
    std::function<void()> editCommand; // the "keyRed" command
    // A check box whose setting acts at once: its field key, its value and whether the program set it.
    std::function<void(const QString& fieldKey, int value, bool loading)> settingsBox;
    std::function<void(const QString& menu)> popupMenu;
    std::function<void()> layoutCurrentTab;
    std::function<int(const QString& fieldKey)> fieldRow;       // -1 when none
    std::function<int(const QString& tableKey)> firstColumnRow; // -1 when none
    // A check box was clicked outside loading (the rule a window binds to a box).
    std::function<void(int elementId)> checkBoxRule;
    // Whether the sub-document columns of a table field get the marking colour.
    std::function<bool(int fieldRow)> marksSubDocumentColumns;
};

// What differs between the editor windows.
struct EditPolicy {
    // List names whose choice opens a chooser instead of writing the cell.
    QStringList chooserLists{QStringLiteral("dVibrat"), QStringLiteral("dFXMLVibrat"), QStringLiteral("dAddress")};
    // Most rows a paste may leave a grid with; a block that needs more is refused.
    int maxGridRows = 100000;
    int minVisibleRows = 3;
    int maxVisibleRows = 25;

    // Numbers of table cells: false rounds to the decimals of the column's pattern, true to two
    // decimals for every pattern but "-1" (decimal point only) and "-2" (whole numbers).
    bool twoDecimals = false;
    // Columns whose caption, in lower case, contains one of these keep their text as typed on leaving.
    QStringList keepTextCaptions{QStringLiteral("имя файла"), QStringLiteral("путь к файлу")};
    // The change events of fields and the selection events of grids leave the modified flag alone while
    // the window fills itself (Loading), and the snapshot of the export settings is not taken.
    bool quietWhileLoading = false;
    // Leaving a one-line text field writes its number in the field's format.
    bool formatFieldNumbers = true;
    // A combo filled from a classifier list keeps its text as it is when it is left.
    bool listCombosKeepText = false;
    // A check box's rule is found by the focused field (true) or by the box that raised the event.
    bool checkBoxByFocus = true;
    // A locked composite field opens the nested window on a key and clears itself (and its print field)
    // on Delete after a question.
    bool compositeFieldKeys = false;
    // Sub-document columns: false takes the print columns of kind 20 and a column that lists their keys;
    // true takes a column of kind 20 and every column whose list names a "NotXML_" key (the hidden
    // column that holds the row's fragment).
    bool subDocumentPairs = false;
    // The back colour that marks the cells of sub-document columns (a double-click on such a cell opens
    // the nested window).
    long subDocumentColour = 0x80C0FF;
};

class EditEngine {
public:
    EditEngine(EditContext context, EditHooks hooks, EditPolicy policy = {});

    EditContext& Context() { return ctx_; }
    EditHooks& Hooks() { return hooks_; }
    const EditPolicy& Policy() const { return policy_; }

    // The grid whose cell was entered last, and its cell's text on entry.
    int FGIndex = 0;
    QString EnteredCellText;
    // The text field on which a popup menu was opened last.
    int PopupTarget = 0;

    // ---- field events (edit_fields.cpp) ----
    void Text_Change(int id);
    void TextM_Change(int id) { Text_Change(id); }
    void Cm_Change(int id);
    void DT_Change(int id);
    void Cm_Click(int id);
    void Ch_Click(int id);
    void Cm_GotFocus(int id);
    void Text_KeyDown(int id, int& key, int shift);
    void OneLine_KeyDown(int id, int& key, int shift); // combos, check boxes, date pickers
    // Tab in a multi-line box or on a field's button: it goes on as in any field.
    void TextM_KeyDown(int id, int& key, int shift) { FieldTab(id, key, shift); }
    void Cmd_KeyDown(int id, int& key, int shift) { FieldTab(id, key, shift, true); }
    // Tab and Shift+Tab (neither Ctrl nor Alt held) in a field: the key goes no further and the next
    // (previous) field of the tab takes the focus. False for any other key.
    bool FieldTab(int id, int& key, int shift, bool fromButton = false);
    // A table reached by Tab from a field: the editor of its first cell (backward: its last) opens. False when
    // the table takes no focus (hidden or disabled), which leaves the focus where it was.
    bool EnterTableByTab(int id, bool backward);
    void Text_LostFocus(int id);
    void TextM_LostFocus(int id);
    void Cm_LostFocus(int id);
    // The text leaving a field would give it, as its leaving routine makes it: a one-line text of the field
    // sets (Text), a multi-line one (TextM), a combo (Cm). Where the text is cleaned (CleanText), a text of nothing
    // but line breaks, of whichever kind, is cleaned to an empty one.
    QString Text_AsLeft(int id, const QString& text) const;
    static QString TextM_AsLeft(const QString& text);
    QString Cm_AsLeft(int id, const platform::ComboBox& combo) const;
    void Text_MouseUp(int id, int button);
    void TextM_MouseUp(int id, int button);
    void FG_Click(int id) { FG_EnterCell(id); }

    // ---- entering and leaving cells, in-cell editors (edit_cells.cpp, edit_editors.cpp) ----
    void FG_EnterCell(int id);
    // Commits, cleans and rounds the current cell and hides its editors; focusGrid: the grid takes the focus
    // from the editor (not when the user has gone to another control).
    void FG_LeaveCell(int id, bool focusGrid = true);
    void FG_KeyDown(int id, int& key, int& shift);
    void FG_RowColChange(int id);
    void FG_SelChange(int id);
    void FG_Scroll(int id);
    void txtEdit_Change();
    void txtEdit_KeyDown(int& key, int shift);
    // A double-click on the text editor: a cell marked as a sub-document cell opens the nested window.
    void txtEdit_DblClick();
    void EditorKeyPress(int& ascii);
    void CmT_Change(int k);
    void CmT_Click(int k);
    void CmT_KeyDown(int k, int& key, int shift);
    // The focus left a list editor: for another control of the window (a field, a button), the editor no
    // longer stands over its cell and is hidden, as its changes are in the cell already. For its grid,
    // another in-cell editor, a dialog or the list it drops down it stays.
    void CmT_LostFocus(int k);
    void ICm1_Click(int index);
    void ICm1_KeyDown(int index, int& key);
    void ComboCell_KeyDown(int& key);
    // Normalises the numbers and dash cells of a grid.
    void округлениеТаблиц(int id);
    // The cells of a grid whose numbers and dash cells the normalisation changes, with their texts after it.
    std::vector<CellText> RoundedCells(const platform::FlexGrid& grid, int id) const;
    // An in-cell editor is open over a cell of the grid entered last.
    bool CellEditorOpen() const;
    // A command that changes or reads a table (rows inserted, appended or deleted, cells cleared, a block or a
    // value pasted into cells, the calculation, copying from another instance) first leaves the cell the user is
    // typing in, as a move to another cell leaves it: the editor's value committed, cleaned and rounded with its
    // table, the editor hidden, its grid given the focus. Every such command calls it at the point where it goes
    // ahead, whatever its caller has set Busy to. Nothing when no in-cell editor is open over the current cell.
    void LeaveCellInUse();
    // The end of a command that worked on a table: the current cell takes the keys typed next as after a move
    // into it. An editor still open over the cell it was laid over keeps them. Otherwise the grid that holds the
    // window's focus (`grid`, when given, is given the focus first) has its current cell entered anew: the cell's
    // editor is laid over it with the focus. Nothing while Busy is set, nor for a grid without the focus.
    void EnterCellAfterCommand(platform::FlexGrid* grid = nullptr);
    // Ends a command that works on a table as EnterCellAfterCommand ends it, whichever way the command returns.
    class EnterCellAfter {
    public:
        explicit EnterCellAfter(EditEngine& engine, platform::FlexGrid* grid = nullptr)
            : engine_(engine), grid_(grid) {}
        ~EnterCellAfter() { engine_.EnterCellAfterCommand(grid_); }
        EnterCellAfter(const EnterCellAfter&) = delete;
        EnterCellAfter& operator=(const EnterCellAfter&) = delete;

    private:
        EditEngine& engine_;
        platform::FlexGrid* grid_;
    };

    // ---- the field in use while an output reads the document (edit_output.cpp) ----
    // Makes the field `id` (of the set `set`) read as leaving it would make it; nothing on screen changes.
    FieldStandIn StandInField(platform::Control& field, int id, FieldSet set);
    // Puts into the table of the current cell what leaving the cell would make of it (the cell's own value from
    // the routine its leaving takes it from, every cell of the table normalised); the open editor keeps the typed
    // text.
    FieldStandIn StandInCell();
    // Gives the typed text back. `written`: the document file now holds the values that stood in, so
    // leaving the field or cell later makes no change of the document when it gives the field that value, or
    // its table those texts.
    void EndStandIn(const FieldStandIn& standIn, bool written);
    // Forgets a control that goes from the window.
    void ForgetControl(const platform::Control* control);

    // ---- rows (edit_rows.cpp) ----
    // The grid a row command works on: the focused grid, or the grid of FGIndex while an in-cell
    // editor has the focus; null otherwise.
    platform::FlexGrid* WorkingGrid();
    void AppendRow();
    void InsertRows();
    bool DeleteRows(bool block);
    // The last DeleteRows(true) worked on a block of more than one cell: the Delete key that started it
    // is the block command's, whatever the answers, and goes on to no control.
    bool DeleteTookBlock() const { return deleteTookBlock_; }
    int ПронумероватьСтроки(platform::FlexGrid& grid);
    void RenumberAllGrids();
    static bool ПустойСтолбец(const platform::FlexGrid& grid, int col);
    static int НайтиВСтолбце(const platform::FlexGrid& grid, int col, const QString& text);
    static void ВставитьВСтолбец(platform::FlexGrid& grid, int col, int row, int count);
    void VSFg_Change(int value);
    // Empties a grid down to one blank, numbered data row; the current cell stays where it was when
    // that row still exists. Busy is given back as it was found.
    void ОчиститьТаблицу(platform::FlexGrid& grid);
    // The grid columns that are sub-document columns (print or fragment) of a table field's grid.
    bool IsSubDocumentColumn(int gridId, int col) const;
    // A hidden column that holds the fragments of a sub-document column's rows.
    bool IsFragmentColumn(int gridId, int col) const;
    // The grid columns from c1 to c2, with the partner of every sub-document column in that range: a
    // print column and its fragment column move and clear together.
    std::vector<int> ColumnsWithPartners(int gridId, int c1, int c2, int cols) const;

    // ---- clipboard blocks (edit_clipboard.cpp) ----
    void CopyClipboard(platform::FlexGrid& grid);
    // True when the block was written; a refusal says "Вставка не выполнена.". A block with a value longer
    // than its column allows is refused whole, with a message.
    bool PasteClipboard(platform::FlexGrid& grid, const QString& text);
    // A single value (no TAB, no line break) into the selected cells of a grid: into every selected cell
    // after a question, else at the caret of target (an in-cell editor, or the grid, whose current cell
    // takes it) when the command inserts itself or target is a picture combo; the status tells.
    // A value that would leave a cell longer than its column allows is refused whole, with a message.
    void PasteValue(platform::FlexGrid& grid, platform::Control* target, const QString& text, bool insertItself);
    // Inserts a text at the caret of a control in place of its selection; false for a control without a
    // text. A grid takes the text into its current cell.
    static bool InsertAtCaret(platform::Control* control, const QString& text);
    // A symbol the symbol command puts at the caret of a control (InsertAtCaret) fits it: true. Otherwise nothing
    // is put and the user is told as of a paste too long for it, through the window's TextTooLong for a field or a
    // cell's editor, under the column's name for a grid, whose current cell would take the symbol before its text;
    // the status says the paste was not done: false.
    bool SymbolFits(platform::Control& control, const QString& symbol);
    // A text as a field control takes it in: a text box's as the box takes it (its lines kept or joined); any other
    // control's as one line.
    static QString AsFieldTakes(const platform::Control* control, const QString& text);
    // The most characters a field control may hold: a text box's or a combo's MaxLength; 0 when it has none.
    static int FieldLimit(const platform::Control* control);
    // A text put at the caret of a field control, in place of its selection, fits the field: true.
    // Otherwise the user is told, under the field's label, how much of it has no room, and the caller
    // pastes nothing of it: false.
    static bool PasteFitsField(const platform::Control* control, const QString& text, const QString& label);
    // A text box or a combo of the window refused a text of `length` characters put into it by the user
    // (pasted with its menu or the middle button, dropped with the mouse), having room for `room`: the user is
    // told as a paste command tells it, under the field's label (label, when given, else the field's own), or
    // the column of the cell the editor stands for, and the status says the paste was not done.
    void TellTextTooLong(platform::Control& field, int length, int room, const QString& label = {});
    // A text the user put into a text box or a combo of the window with its menu, the middle button or a drop
    // went in: the status says the paste was done.
    void TellTextPasted();
    // A text the user put into a field or a cell's editor with its menu or the middle button held nothing it takes.
    void TellNothingPasted();
    // The most characters a cell of a grid column may hold by the column's definition; 0 for no limit.
    int ColumnLimit(int gridId, int col) const;

    // The grid of FGIndex, or null.
    platform::FlexGrid* CurrentGrid();
    // The column row of a grid column of a table field; -1 when the table has none.
    int ColumnRow(int gridId, int col) const;
    bool IsEditorFocused() const;
    // The control is one of the in-cell editors that take a text (the text editor, a list editor, the
    // related-rows combo).
    bool IsCellEditor(const platform::Control& control) const;
    // An in-cell editor that holds the window's focus and is shown gives the focus to the grid it stands
    // for (with its current cell), when that grid can take it: an editor hidden with the focus would leave
    // it to the window's first control, the document's name. Every routine that hides the editors calls it
    // first.
    void FocusGridOfEditor();
    // The in-cell editor that holds the keys follows its cell as the page moves: it stands over the cell
    // while its grid is shown; false (the editor left where it is) while the grid is out of view.
    bool KeepEditorOverCell(platform::Control& editor);

private:
    // The texts of a grid's data cells and its row count, to tell whether a command changed the grid.
    static QStringList GridTexts(const platform::FlexGrid& grid);
    // Marks the window modified when the grid's texts or rows differ from what they were when the watch
    // began: a change made by a command is an edit, whatever events the grid raised meanwhile.
    class GridWatch {
    public:
        GridWatch(EditEngine& engine, platform::FlexGrid* grid)
            : engine_(engine), grid_(grid), before_(grid ? GridTexts(*grid) : QStringList()) {}
        ~GridWatch() {
            if (grid_ && GridTexts(*grid_) != before_) engine_.MarkModified(false);
        }
        GridWatch(const GridWatch&) = delete;
        GridWatch& operator=(const GridWatch&) = delete;

    private:
        EditEngine& engine_;
        platform::FlexGrid* grid_;
        QStringList before_;
    };
    // Writes the text of an in-cell editor into the cell it was laid over; a changed text is an edit.
    // An editor that is hidden, or no longer over the current cell of its grid, writes nothing.
    void WriteEditorText(const platform::Control& editor, const QString& text);
    void MarkModified(bool snapshot);
    // A field or cell left after an output wrote the document file with the value leaving it gives: the
    // document stays unmodified when it was so before, and the leaving gave that very value.
    class LeavingAfterOutput {
    public:
        LeavingAfterOutput(EditEngine& engine, const platform::Control* field, int row = -1, int col = -1);
        ~LeavingAfterOutput();
        LeavingAfterOutput(const LeavingAfterOutput&) = delete;
        LeavingAfterOutput& operator=(const LeavingAfterOutput&) = delete;

    private:
        EditEngine& engine_;
        const platform::Control* where_;
        int row_, col_;
        bool unmodified_;
    };
    // The current cell's text as leaving it would make it: the value of the editor that commits on leaving,
    // cleaned unless its column keeps its text, rounded by its column.
    QString CellTextAsLeft(platform::FlexGrid& grid);
    // The value the related-rows editor puts into its cell of column `col` when the cell is left: a date typed
    // into a date column, else the entry chosen, else the entry its text names (`named` gets its index, else
    // -1), else nothing.
    QString RelatedRowsValue(int col, int& named) const;
    // A column whose text is kept as typed: hidden, or captioned with a word of keepTextCaptions.
    bool KeepsCellText(const platform::FlexGrid& grid, int col) const;
    // The number format of a grid column; a cell's text rounded by it (dash cells too), as it is where there
    // is none.
    QString CellFormat(int gridId, int col) const;
    static QString RoundedCellText(const QString& format, const QString& text);
    void Status(const QString& text);
    void HideEditors();
    platform::Control* Element(int id, int part);
    int FieldRowOf(int id) const;
    // Moves the current cell by a key's decision (AppendRow included); false when there is no move.
    bool ApplyMove(platform::FlexGrid& grid, const CellMove& move, bool focusGrid);
    void PlaceTextEditor(platform::FlexGrid& grid, int columnRow, int kind);
    void PlaceCombo(platform::FlexGrid& grid, int columnRow, int kind);
    void PlacePictureCombo(platform::ImageCombo& combo, int kind, const QString& cellText);
    void FillRelatedRows(int id, int kind);
    bool IsPrintColumn(int columnRow, int gridId) const;
    int GridIdOf(const platform::FlexGrid& grid) const;
    void ClearPrintColumns(platform::FlexGrid& grid, int gridId);
    void ClearCell(platform::FlexGrid& grid, int row, int col, bool colours);
    // "Столбец "..." таблицы "..."": the column's caption and its table's label, for a message.
    QString ColumnWhere(int gridId, int col) const;
    // Tells that a text of length characters, put beside kept characters of a cell of the column, does not
    // fit it; false then. True when it fits.
    bool CellFits(platform::FlexGrid& grid, int col, qsizetype kept, qsizetype length);

    void AppendRowTo(platform::FlexGrid& grid);
    bool DeleteRowsOf(bool block);
    bool EditorMove(int& key, int shift, int caret, int selLength, int textLength, bool listEditor);
    // Tab (backward: Shift+Tab) in a table: the next (previous) shown cell, row after row; from the last
    // (first) cell the cell is committed and the next (previous) field takes the focus.
    void TableTab(platform::FlexGrid& grid, bool backward);

    EditContext ctx_;
    EditHooks hooks_;
    EditPolicy policy_;
    int vsfgPrevious_ = 0;
    // What the editor laid over the current cell showed when it was placed, and that cell.
    QString textOnEntry_;
    int placedGrid_ = -1, placedRow_ = -1, placedCol_ = -1;
    int indexOnEntry_ = -1;
    long lastColour_ = 0; // the colour the palette showed last
    // The block command was offered for the key being handled and the user declined: the grid's own
    // handling of the same key does not ask again.
    bool blockDeleteDeclined_ = false;
    bool deleteTookBlock_ = false;
    // A block was pasted: the focused editor's own paste of the same key is held back.
    bool holdBackPaste_ = false;
    // The current cell is entered anew after a command: no table is sorted by it.
    bool enteringAgain_ = false;
    // A field combo's classifier search is open: the selections it makes are the outcome of the Click that
    // opened it, which alone decides whether the document changed.
    bool searching_ = false;
    // The field or cell whose value as left the document file was last written with: the field's value, or the
    // texts of the cell's table.
    struct Written {
        const platform::Control* where = nullptr;
        int row = -1, col = -1;
        QString value;
        QStringList texts;
    } written_;
};

} // namespace editor::engine
