// The window core both editor windows are built on, the main editor Form1 and the second editor
// frmMDMulti. It holds the controls the two have alike (the toolbar and its pictures, the status bar, the
// tab strip, the field frame with its two scroll bars and the information panel, the in-cell editors and
// the ten sets of field controls) and does over them what the two do alike: the frame's set-up, the
// toolbar made from a window's table of buttons and the command of a key looked up in such a table, the
// tab strip brought to a list of tabs, the field controls of the built instances, the column widths an
// instance takes over from an earlier one, the placement of the window's parts and of a field row's
// controls, the scroll range of a tab, the common parts of the element lookup and the events of the field
// sets handed to the editing engine. Each window keeps what is its own: its definitions and flags, its
// life cycle, its commands, its persistence, its checks and the controls only it has; the core asks for
// them through the window's overrides below.
//
// ElementIds: the controls of index i in set k show the field of ElementId i + (k - 1) * 30000; the field's
// definition row is the ElementId modulo 1000, its section instance the ElementId div 1000 + 1.
#pragma once

#include "controls/bars/statusbar.h"
#include "controls/bars/tabstrip.h"
#include "controls/bars/toolbar.h"
#include "controls/control.h"
#include "controls/control_array.h"
#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/fields/datepicker.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/label.h"
#include "controls/fields/line.h"
#include "controls/fields/scrollbar.h"
#include "controls/fields/textbox.h"
#include "controls/form.h"
#include "controls/grid/flexgrid.h"
#include "editor/engine/field_stand_in.h"
#include "editor/field_kind.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

class QPixmap;

namespace document {
struct SectionInstanceState;
struct TabEntry;
} // namespace document
namespace editor::engine {
class EditEngine;
struct EditHooks;
} // namespace editor::engine

namespace editor {

struct Definitions;

// Where the controls of an ElementId lie: set 1..10, index within the set's arrays, field row.
struct ElementAddress {
    int Set = 1;
    int Index = 0;
    int Row = 0;
};
// The set and index of an ElementId (id 0 to 299999): set = id div 30000 + 1, index = id mod 30000.
inline ElementAddress AddressOfElement(int elementId) {
    ElementAddress a;
    a.Set = elementId / 30000 + 1;
    a.Index = elementId - (a.Set - 1) * 30000;
    a.Row = elementId % 1000;
    return a;
}
// The ElementId of a field row in a section instance: (instance - 1) * 1000 + row.
inline int ElementIdOf(int instance, int row) {
    return (instance - 1) * 1000 + row;
}

// Ten control arrays of one kind, the sets 1 to 10, named by a prefix and the set number ("Text1").
template <class T> class ControlSets {
public:
    template <class... Args> explicit ControlSets(const QString& prefix, Args... args) {
        for (int k = 1; k <= 10; ++k)
            sets_[k - 1] = std::make_unique<platform::ControlArray<T>>(prefix + QString::number(k), args...);
    }
    // The array of set k (1 to 10).
    platform::ControlArray<T>& operator[](int set) const { return *sets_[set - 1]; }
    // The element of an index in set k, or null.
    T* at(int set, int index) const {
        if (set < 1 || set > 10) return nullptr;
        return sets_[set - 1]->at(index);
    }

private:
    std::array<std::unique_ptr<platform::ControlArray<T>>, 10> sets_;
};

class WindowCore;

// What every reader of a window's document for output takes (the document writer and the fields it reads, the
// XML, the archives and the attached files they list, the signing, printing and its print values, the settings
// fields an output reads, the second editor's value for its opener): only an open WindowCore::ReadForOutput
// gives one, so that no output reads the document without the field or cell in use read as leaving it makes it.
class OutputReading {
public:
    OutputReading(const OutputReading&) = delete;
    OutputReading& operator=(const OutputReading&) = delete;

private:
    friend class WindowCore;
    OutputReading() = default;
};

class WindowCore : public platform::Form {
public:
    ~WindowCore() override;

private:
    // The window is being destroyed: the controls going with it need no forgetting. Declared before the
    // controls, so that it outlives them.
    bool dying_ = false;

public:
    // ---- controls ----
    // Picture lists, made before the controls that show them: the toolbar's, and those of the picture
    // combos (1 point marks, 2 line types, 3 colours).
    platform::ImageList imlToolbarIcons;
    platform::ControlArray<platform::ImageList> ImageToch;
    platform::Toolbar Toolbar1;
    platform::StatusBar SB1;
    platform::TabStrip TS1;
    platform::Frame Frame1;   // the fields of the selected tab
    platform::ScrollBar VS1;  // field rows scrolled past
    platform::ScrollBar VSFg; // number of lines of the current grid
    platform::Frame Frm2;     // the information panel
    platform::TextBox Text11;
    // In-cell editors over grid cells.
    platform::TextBox txtEdit;
    platform::ComboBox CmU2;
    platform::ControlArray<platform::ComboBox> CmT;
    platform::ControlArray<platform::ImageCombo> ICm1;
    // The ten sets of field controls: Text[k] is the array Text1 ... Text10.
    ControlSets<platform::TextBox> Text;
    ControlSets<platform::TextBox> TextM;
    ControlSets<platform::ComboBox> Cm;
    ControlSets<platform::DatePicker> DT;
    ControlSets<platform::CheckBox> Ch;
    ControlSets<platform::FlexGrid> FG;
    ControlSets<platform::Line> Line;
    ControlSets<platform::Label> Label;
    ControlSets<platform::Label> LabelH;
    ControlSets<platform::CommandButton> Cmd;

    // ---- element lookup ----
    // The control of a field of a section instance: part 0 the field control (for kind "Расчет" a
    // stand-in whose Text is the stored text), 1 the caption label, 2 the hint label, 3 the button.
    // Null when there is none.
    virtual platform::Control* Элемент(int elementId, int part) = 0;
    // The ElementId of a control of the ten field sets, -1 when it has none.
    virtual int ЭлементНомер(const platform::Control* control) const = 0;
    // Makes (row, col) the current cell, each kept within the value cells of the grid.
    void Cells(platform::FlexGrid& grid, int row, int col);
    // Hides the in-cell editors (while the page moves, the one that holds the keys stays and follows its cell);
    // hides the browse buttons of the first field set and the text editor.
    void УбратьКомбо();
    void HideBrowseButtons();
    // The status bar's first panel.
    void Status(const QString& text);

    // ---- field and table editing: the window's editing engine (made by the window) ----
    engine::EditEngine& Editing();
    // While an output (a save, the auto-save, the XML, the archive, a signature, printing) reads the document,
    // the field or cell the user is typing in reads as leaving it would make it: cleaned, formatted, rounded,
    // committed. On screen nothing changes: its text, caret and selection, what can be undone and an open
    // cell editor stay as the user left them; leaving the field later makes it so. Every routine that reads
    // the document for output holds one; they nest, and the outermost one counts. The readers take what
    // Reading() gives, which nothing else gives.
    class ReadForOutput {
    public:
        explicit ReadForOutput(WindowCore& window);
        ~ReadForOutput();
        // The document file has been written with what was read: leaving the field later marks the
        // document modified only when it gives another value than the one written.
        void DocumentWritten();
        // What the readers of the document for output take while this is open: only from a scope held by
        // name, so that no token outlives the scope that gave it.
        const OutputReading& Reading() const& { return reading_; }
        const OutputReading& Reading() const&& = delete;
        ReadForOutput(const ReadForOutput&) = delete;
        ReadForOutput& operator=(const ReadForOutput&) = delete;

    private:
        WindowCore& window_;
        bool outermost_ = false;
        engine::FieldStandIn standIn_;
        OutputReading reading_ = WindowCore::NewReading();
    };
    // The text the cell entered last had on entry.
    QString& EnteredCellText();
    void AppendRow();
    void RenumberAllGrids();
    void округлениеТаблиц(int elementId);
    void CopyClipboard(platform::FlexGrid& grid);

    // ---- the window's own routines the core calls ----
    virtual void LayoutTab(QString& sectionKey, int& instance) = 0;
    virtual void ЗаголовокОкна() = 0;
    virtual void FocusNextField(int elementId) = 0;
    // The field the last layout of the current tab placed lowest.
    virtual int LastShownField() const = 0;
    // The window's keyboard ring, which Tab walks forwards and Shift+Tab backwards: the stops of the current
    // tab in the order Enter follows (each field, and right after a field its button; a field whose only
    // control is its button is reached at the button), each scrolled into view; then the window's own
    // controls (RingControls) in their order; then the tab's first stop again. A table reached so opens
    // the editor of its first (last) cell; a one-line text or list reached so has its text selected.
    // TabToField goes on from a field (fromButton: from its button).
    void TabToField(int elementId, bool backward, bool fromButton = false);
    // The window's own controls with a keyboard use that the ring passes between the tab's last stop and
    // its first, in the ring's order.
    virtual std::vector<platform::Control*> RingControls() = 0;
    // Tab and Shift+Tab on one of the RingControls go on round the ring; on any other control, in the order
    // of the tab indexes.
    bool FocusNextControl(platform::Control* from, bool backward) override;
    virtual void ПокраситьЯчейку(platform::FlexGrid* grid, int row, int col) = 0;
    virtual void TS1_BeforeClick() = 0;
    virtual void TS1_Click() = 0;
    virtual void VS1_Change() = 0;
    // A key the user types (its code and shift mask, as the window sees it first) that works on the focused
    // field brings the field into view when the page has been moved away from it.
    void BringFieldIntoViewForKey(int keyCode, int shift);
    // The control kept out of sight with the focus while the page is moved away from it; null when none is.
    const platform::Control* KeptOutOfView() const { return outOfView_; }

    // ---- command dispatch ----
    // A click on a toolbar button runs the command of its key; the window looks the key up in its tables.
    void Toolbar1_ButtonClick(const platform::ToolbarButton& button);
    virtual void Toolbar1_ButtonMenuClick(const platform::ButtonMenu& entry) = 0;
    virtual void RunButtonCommand(const QString& key) = 0;
    virtual void RunMenuCommand(const QString& key) = 0;

protected:
    explicit WindowCore(const QString& name);

    // ---- frame set-up ----
    // The window's design size, the key preview and the toolbar along the top edge.
    void SetUpWindow(int width, int height);
    // The tab strip's and the field scroll bar's events handed to the window's tab routines.
    void WireTabStrip();
    // Shows or hides a field's control (or its button) as the layout of a row decides. While the layout
    // places the page of the selected tab (pageOfSelectedTab), the control that holds the keys is not hidden
    // with its row: it keeps them out of sight above the field area.
    void ShowRowControl(platform::Control* control, bool shown, bool pageOfSelectedTab);
    void ActiveControlChanged(platform::Control* previous) override;
    void ControlGone(const platform::Control* control) override;

    // ---- toolbar ----
    // Fills the toolbar with the buttons of a window's table, left to right, each with its picture;
    // `made` sees every button the toolbar took with its row. Button and menu clicks go to the window.
    template <class Row, size_t N>
    void FillToolbar(const Row (&rows)[N],
                     const std::type_identity_t<std::function<void(const Row&, platform::ToolbarButton&)>>& made = {}) {
        ClearToolbar();
        for (const Row& row : rows) {
            platform::ToolbarButton* b = AddToolbarButton(QString::fromUtf8(row.key), QString::fromUtf8(row.tooltip),
                                                          row.style, QString::fromUtf8(row.glyph));
            if (b && made) made(row, *b);
        }
        Toolbar1.ButtonClick = [this](platform::ToolbarButton& button) { Toolbar1_ButtonClick(button); };
        Toolbar1.ButtonMenuClick = [this](platform::ButtonMenu& entry) { Toolbar1_ButtonMenuClick(entry); };
    }
    // ---- builder ----
    // The field controls of every shown instance of every section, or (oneSection) of instance `instance`
    // of the section; the window makes the controls of one field row in CreateField.
    void CreateFields(const Definitions& d, const document::SectionInstanceState& state, bool oneSection, int section,
                      int instance);
    virtual void CreateField(int row, int elementId, int& tabCounter) = 0;
    // The section index of a section key in the window's definitions; -1 when none.
    virtual int SectionIndexOf(const QString& sectionKey) = 0;
    // A grid takes its columns only once: whether a grid had columns before the builder came to it.
    class ColumnsBefore {
    public:
        // True the first time for a grid without columns; a grid seen before answers as it did then.
        bool TakesColumns(const platform::FlexGrid* grid);
        // True for a grid that took its columns since this was made.
        bool TookColumns(const platform::FlexGrid* grid) const;

    private:
        std::unordered_map<const platform::FlexGrid*, bool> had_;
    };
    // The width (percent of the grid's width) of the column a grid of an instance is about to take, as
    // the grid of the nearest earlier present instance of the field row has it; `width` is left as it is
    // when that grid has no such column.
    void KeepEarlierColumnWidth(const platform::FlexGrid& grid, int row, int instance, int section,
                                const document::SectionInstanceState& state, QString& width);
    // Brings the tab strip to exactly these tabs; tabs that already stand where they belong are kept, so
    // that adding or deleting one instance changes one tab of a long strip, not all of them.
    void RebuildTabs(const std::vector<document::TabEntry>& tabs);

    // ---- layout ----
    // The measures of a tab's rows (twips): a line of a field, the gap between rows and under a field
    // before its hint, the top of the first row, a browse button's and a date field's width; the label
    // column's share of the frame's width.
    static constexpr int kLineHeight = 315;
    static constexpr int kRowGap = 100;
    static constexpr int kHintGap = 50;
    static constexpr int kFirstRowTop = 300;
    static constexpr int kButtonWidth = 975;
    static constexpr int kDateWidth = 1335;
    static constexpr double kLabelShare = 0.5;
    // True while the toolbar's "keyPod" button shows the information panel.
    bool PanelShown() const;
    // The information panel below the tab strip when `panel` (its text box 50 twips from the window's
    // left, or from the panel's left with textFromPanelLeft), hidden otherwise; the field scroll bar beside
    // the field frame and the grid scroll bar under it.
    void PlaceSideParts(bool panel, bool textFromPanelLeft);
    // The scroll range of the field rows firstRow to endRow - 1: as many rows as fit in the field frame,
    // counted from the end; a row whose height text is "0" takes no room. `twips` reads a height text.
    void SetFieldScrollRange(int firstRow, int endRow, const std::vector<QString>& heights,
                             const std::function<int(const QString&)>& twips);
    // A separator line across the row: the full width when its label has no caption, else over the
    // value column.
    static void PlaceSeparator(platform::Control* field, const platform::Control* label, int y, int valueLeft,
                               int labelWidth, int fullWidth);
    // A grid over the full width, its caption row grey while its instance is absent; a read-only grid is
    // disabled and keeps its caption row as it is.
    static void PlaceGrid(platform::Control* field, int y, int fullWidth, int height, bool present, bool readOnly);

    // ---- editing ----
    // The hooks every window gives its editing engine: the element lookup, the caption, the next field,
    // the style cells, the in-cell editors, every grid, the status bar, the "keyRed" command, the layout
    // of the current tab and the field and column lookups.
    engine::EditHooks CoreEditHooks();
    virtual void LayoutCurrentTab() = 0;
    virtual int FieldRowOf(const QString& key) = 0;
    virtual int FirstColumnRowOf(const QString& tableKey) = 0;
    // The events of the ten field sets, the grids and the in-cell editors handed to the engine with their
    // ElementIds (index + (set - 1) * 30000). A window sets its own handlers after this.
    void WireFieldEvents(engine::EditEngine& e);
    // Told after the engine has taken a change of a field's value (a text, a list, a check box, a date).
    virtual void FieldValueChanged(int /*elementId*/) {}

    // The editing engine over this window's controls, definitions and flags; the window makes it.
    std::unique_ptr<engine::EditEngine> editing_;

private:
    // The token of an output's reading, for ReadForOutput alone.
    static OutputReading NewReading() { return {}; }
    // Gives the focus to the nearest stop of the current tab after (backward: before) the stop of the field
    // `elementId`, part `part` (0 the field, 3 its button); an elementId of -1 starts before the tab's first
    // stop (past its last one, backward). False when no stop of the tab takes it.
    bool FocusTabStop(int elementId, int part, bool backward);
    // Gives the focus to the ring's next (backward: previous) control after the one at `at` in RingControls
    // (-1: before the first, or after the last backward), and past their end to the tab's first (last) stop.
    void FocusAlongRing(int at, bool backward);
    // ---- the page moving under the focused field (window_core_scroll.cpp) ----
    // The scroll bar's moves, the wheel over the field area and the characters typed.
    void WireFieldAreaScroll();
    // The layout of the field area after the scroll bar moved; a cell's editor that holds the keys follows
    // its cell.
    void ScrollFieldArea();
    // The in-cell editor that holds the window's focus, shown; null when none does.
    platform::Control* FocusedCellEditor();
    // Moves a control out of sight with the focus it holds.
    void KeepOutOfView(platform::Control* control);
    // The row of the field kept out of view comes back into view: to the top of the area from above, the
    // least move from below.
    void ScrollKeptFieldIntoView();
    // A cell whose editor the user leaves for another control of the window outside its grid is left as a
    // move to another cell leaves it.
    void LeaveCellForControl(platform::Control* previous);
    // Which leaving routine a control of the field sets has; false for a control of no text set.
    bool FieldSetOf(const platform::Control* control, engine::FieldSet& set) const;
    bool scrolling_ = false;                  // the layout follows a move of the scroll bar
    int outputDepth_ = 0;                     // outputs reading the document, nested
    bool outputWritten_ = false;              // the document file was written by the outputs under way
    platform::Control* outOfView_ = nullptr;  // the control kept out of sight with the focus
    platform::Control* keptEditor_ = nullptr; // the cell's editor a move of the page kept
    // The row heights the last scroll range was reckoned from, and how a height text reads.
    const std::vector<QString>* rowHeights_ = nullptr;
    std::function<int(const QString&)> rowTwips_;
    void ClearToolbar();
    platform::ToolbarButton* AddToolbarButton(const QString& key, const QString& tooltip, int style,
                                              const QString& glyph);
};

// The row of a window's command table (rows with a key and a handler `run`) whose key is the given one and
// that has a handler; null when there is none.
template <class Row, size_t N> const Row* CommandRow(const Row (&rows)[N], const QString& key) {
    for (const Row& row : rows)
        if (row.run && key == QLatin1String(row.key)) return &row;
    return nullptr;
}

// A toolbar picture of 20 × 20 pixels: a small drawing for the document commands ("New", "Open", "Save",
// "Print", "Copy", "Paste"), the glyph on a button face for the others.
QPixmap ToolbarPicture(const QString& key, const QString& glyph);

} // namespace editor
