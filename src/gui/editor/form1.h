// The main editor window Form1: its controls, load, resize and close, command dispatch, the element
// model, the form builder and the tab layout. The operations are split over several .cpp files, one per
// group of behaviour; the window's state shared with other windows lives in editor_state.h.
#pragma once

#include "editor/field_kind.h"
#include "controls/fields/button.h"
#include "controls/fields/combobox.h"
#include "controls/control.h"
#include "controls/control_array.h"
#include "controls/fields/datepicker.h"
#include "controls/grid/flexgrid.h"
#include "controls/form.h"
#include "controls/fields/frame.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/label.h"
#include "controls/fields/line.h"
#include "controls/fields/scrollbar.h"
#include "controls/bars/statusbar.h"
#include "controls/bars/tabstrip.h"
#include "controls/fields/textbox.h"
#include "controls/timer.h"
#include "controls/bars/toolbar.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

class QPixmap;

namespace document {
struct TabEntry;
}
namespace editor::engine {
class EditEngine;
}

namespace editor {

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

// The routines of other parts of the program that the main window's commands, load and builder hand
// on to. A routine that is not installed does nothing.
struct Form1Routines {
    std::function<void()> OpenCommand;
    std::function<void(bool, bool)> SaveCommand;
    std::function<void()> SaveAsCommand;
    std::function<void(const QString& path, bool modified)> Открыть;
    std::function<void(const QString& path)> OpenXmlFile;
    std::function<void(bool first, bool second)> XmlExport;
    std::function<void(int what)> Sign;
    std::function<void()> CheckSignature;
    std::function<void()> ZipArchive;
    std::function<void()> PrintCurrentSection;
    std::function<void()> PrintCurrentSectionWriter;
    std::function<void()> PrintInWord;
    std::function<void()> FillInWriter;
    std::function<void(bool writer)> JoinDocuments;
    std::function<void()> Templates;
    std::function<void()> CopySelection;
    std::function<void(bool)> Вставить;
    std::function<void()> UndoEdit;
    std::function<void()> InsertRows;
    std::function<bool(bool)> DeleteRows;
    std::function<void()> Расчет;
    std::function<void(bool)> CopyFrom;
    std::function<void()> ShowSymbolDialog;
    // The grid engine's block clipboard: copies the selection of a grid, writes a block into a grid.
    std::function<void(platform::FlexGrid& grid)> CopyClipboard;
    std::function<void(platform::FlexGrid& grid, const QString& text)> PasteClipboard;
    std::function<void()> OpenUserManual;
    std::function<void()> OpenXmlEditor;
    std::function<void()> ShowSchemaBrowser;
    // The builder's fills of remembered values into combos and list editors.
    std::function<void(bool oneSection, int section)> ОткрытьСписки;
    std::function<void()> ОткрытьСпискиТаблиц;
    // The browse button of a field.
    std::function<void(int elementId)> Cmd_Click;
    // A choice in a list cell whose column list chooses files, a folder or an address ("dVibrat",
    // "dFXMLVibrat", "dAddress"): the grid's ElementId, the current cell, the list name, the list
    // editor's text and the cell's text when it was entered.
    std::function<void(int gridElementId, int row, int col, const QString& listName, const QString& comboText,
                       const QString& enteredText)>
        ChooseInListCell;
    // Ends the program when the window unloads.
    std::function<void()> EndProgram;
};

class Form1 : public platform::Form {
public:
    Form1();
    ~Form1() override;

    // ---- controls ----
    // Picture lists, made before the controls that show them: the toolbar's, and those of the picture
    // combos (1 point marks, 2 line types, 3 colours).
    platform::ImageList imlToolbarIcons;
    platform::ControlArray<platform::ImageList> ImageToch;
    platform::Toolbar Toolbar1;
    platform::Frame FrameFile; // inside the toolbar: the document name
    platform::Label LabelFile;
    platform::TextBox TextFile;
    platform::StatusBar SB1;
    platform::TabStrip TS1;
    platform::Frame Frame1;   // the fields of the selected tab
    platform::ScrollBar VS1;  // field rows scrolled past
    platform::ScrollBar VSFg; // number of lines of the current grid
    platform::Frame Frm2;     // the information panel
    platform::TextBox Text11;
    platform::Frame frmPortal;
    platform::Timer Timer1;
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

    Form1Routines Routines;

    // ---- load, resize and close (form1_load.cpp) ----
    bool WindowLoaded = false;
    bool ActivatedOnce = false;
    int OpenMenuBaseCount = 0;
    double GridWidthBeforeResize = 0;
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // The document name box in the toolbar takes the room the window leaves it, up to its own width.
    void FitDocumentNameBox();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    // The working folders the load makes under the program folder, in their order.
    static QStringList WorkingFolders();
    // Entries of the "Open" button's menu.
    int OpenMenuCount() const;
    void AddOpenMenuEntry(int position, const QString& text);

    // ---- commands (form1_commands.cpp) ----
    void Toolbar1_ButtonClick(const platform::ToolbarButton& button);
    void Toolbar1_ButtonMenuClick(const platform::ButtonMenu& entry);
    void Form_KeyDown(int& KeyCode, int& Shift);
    // The command of a button or menu key (the dispatchers' tables).
    void RunButtonCommand(const QString& key);
    void RunMenuCommand(const QString& key);
    // True when the key's row in the tables holds a handler.
    static bool HasButtonCommand(const QString& key);
    static bool HasMenuCommand(const QString& key);
    // The "New" command: a new document, filled as the program's own fill.
    void NewDocumentCommand();
    // The file a recent-file entry of the "Open" menu names: the project extension appended when the
    // text lacks it, a bare name taken from the registers folder.
    static QString RecentFilePath(const QString& entryText);

    // ---- element model and cell routines (form1_elements.cpp) ----

    // The control of a field of a section instance: part 0 the field control (for kind "Расчет" a
    // stand-in whose Text is the stored text), 1 the caption label, 2 the hint label, 3 the button.
    // Null when there is none.
    platform::Control* Элемент(int elementId, int part);
    // The ElementId of a control of the ten field sets, -1 when it has none.
    int ЭлементНомер(const platform::Control* control) const;
    void Cells(platform::FlexGrid& grid, int row, int col);
    static int GetCellIndex(const platform::FlexGrid& grid, int row, int col) { return grid.Cols() * row + col; }
    void ОчиститьТаблицу(platform::Control* grid);
    platform::Control* GetCellCombo(int kind, int columnRow);
    platform::CommandButton* BrowseButtonByIndex(int index);
    void УбратьКомбо();
    void HideBrowseButtons();
    // Writes the row numbers 1 to Rows - 1 into column 0; gives back the grid's ElementId.
    void ПронумероватьСтроки(platform::FlexGrid& grid, int& elementId);

    // ---- form builder (form1_builder.cpp) ----
    void BuildControls(bool oneSection, int section);

    // ---- tab layout (form1_layout.cpp) ----
    int LastShownElement = 0;
    void LayoutTab(QString& sectionKey, int& instanceNumber);
    // Layouts that measured and placed a tab (a layout that only hides an instance is not one).
    int TabLayoutCount = 0;
    // Hides every element of an instance and nothing else (form1_tab_views.cpp).
    void HideInstance(const QString& sectionKey, int instanceNumber);
    // Unloads the controls of an instance of a section (index) that no tab shows any more, so that a
    // deleted instance costs nothing (form1_tab_views.cpp).
    void UnloadInstance(int section, int instanceNumber);
    // The loaded elements of the field arrays, templates not counted.
    int LoadedElements() const;
    // Grids whose columns the next fit sets even when it asks for what the last full fit set: new
    // grids and grids on the screen (form1_tab_views.cpp).
    void NoteGridToFit(int elementId);
    void FocusNextField(int elementId);
    // Gives the focus to the first field of the shown instance, in the tab order, that can take it
    // (form1_focus.cpp).
    void FocusFirstField();

    // ---- operations of document, settings and column routines (form1_style/columns/instances/new/settings .cpp) ----
    // Style cells: styles one cell by the caption of its column (colour, line type, point mark), leaving it
    // the current cell and Busy cleared; the picture number of a line type (lineType true) or point mark,
    // -1 when the name is none.
    void ПокраситьЯчейку(platform::FlexGrid* grid, int row, int col);
    static int ЛинияЧисло(const QString& name, bool lineType);

    // Column widths in percent of the grid width, and the small column routines.
    double CurrentGridWidth();
    void FitColumnWidths(double width, bool reset, bool keep);
    struct ColumnFitMemo {
        std::vector<int> grids;           // ElementIds of the grids to fit in any case
        bool resetValid = false;          // every other grid has the columns its width and resetWidths give
        std::vector<QString> resetWidths; // the percentages of that fit
        bool widthValid = false;          // every other grid has the width widthSet
        double widthSet = 0;
    } ColumnFit;
    static int ColumnRowByIndex(int fieldRow, int n);
    static bool Пустая(const platform::FlexGrid* grid, int row);
    void СдвигВправоАдрес(platform::FlexGrid* grid, int fieldRow);
    void СдвигВлевоАдрес(platform::FlexGrid* grid, int fieldRow);
    void SortContours(platform::FlexGrid* grid, const QString& fieldKey);

    // Section instances and the tab strip.
    void TS1_Click();
    void TS1_BeforeClick();
    void VS1_Change();
    void ДобавитьРаздел(const QString& sectionKey, bool quiet);
    void УдалитьРаздел(const QString& sectionKey);
    void очиститьВкладку(const QString& sectionKey, int instance);
    void OfferOptionalSection(int section, int& instance);
    int bezvopr = 0; // -1: a tab change makes no offer to add an absent instance

    // New document, editor reset and the question to save (2 = Cancel: the caller stops).
    void СоздатьФайл();
    void ResetForm();
    int СохранитьСпросить();

    // Window caption, XML-export parameters, path settings and the auto-save interval.
    void ЗаголовокОкна();
    void запомнитьПараметрыXML();
    // While a document is read into the window, the field events leave the export parameters alone; the
    // reading refreshes them once when every value is in.
    bool ExportParametersHeld = false;
    void ApplyOnePathSetting(bool moveName);
    int СколькоМинут();

    // The document file: reading, the open and save commands, "Сохранить как", the save that the question
    // to save runs (false when nothing was saved), the recent files; the name box's text of a path and the
    // path of a name box's text.
    void Открыть(QString& path, bool modified);
    void OpenCommand();
    void SaveCommand(bool first, bool second);
    bool СохранитьДокумент(const QString& name, bool first, bool second);
    bool SaveAsCommand();
    bool SaveBeforeDrop();
    void ПоследнийФайл();
    static QString DocumentNameOf(const QString& path);
    QString DocumentPathOfName(const QString& name);

    // Side files: remembered values of free combos and list columns, sizes and column widths. The writers
    // give false (and say so in the status bar) when their file cannot be written.
    void ОткрытьСписки(bool oneSection, int section);
    void ОткрытьСпискиТаблиц();
    bool СохранитьСписки();
    bool СохранитьСпискиТаблиц();
    bool СохранитьНастройки();

    // Field and table editing (form1_editing.cpp over the engine of editor/engine/): the grid whose cell
    // was entered last and that cell's text on entry; entering and leaving cells, the row commands, the
    // row numbers, rounding and the clipboard blocks.
    engine::EditEngine& Editing();
    int& FGIndex();
    QString& EnteredCellText();
    int& PopupTarget();
    void FG_EnterCell(int elementId);
    void FG_LeaveCell(int elementId);
    void FG_Click(int elementId);
    void AppendRow();
    void InsertRows();
    bool DeleteRows(bool block);
    void RenumberAllGrids();
    void округлениеТаблиц(int elementId);
    void CopyClipboard(platform::FlexGrid& grid);
    void PasteClipboard(platform::FlexGrid& grid, const QString& text);

    // Field values kept in the settings store.
    void ЗагрузитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey);
    void СохранитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey);
    // ---- end ----

private:
    void BuildToolbar();
    void ApplyToolbarStateAfterLoad();
    QString FirstRegisterFile() const;
    void CreateField(int row, int elementId, int& tabCounter);
    void AddGridColumn(platform::FlexGrid& grid, int columnRow, bool present, float baseWidth);
    void RebuildTabs(const std::vector<document::TabEntry>& tabs);
    bool IsHiddenAddressField(int row) const;
    void PlaceField(FieldKind kind, platform::Control* field, platform::Control* button, const platform::Control* label,
                    int cl, int y, int cw, int lw, int fw, int lines, bool present, bool readOnly);
    platform::Control* StoredTextCell(int elementId);
    template <class T> void RegisterArray(const platform::ControlArray<T>& array) {
        arrayLookup_[array.Name()] = [&array](int index) -> const platform::Control* { return array.at(index); };
    }
    bool IsArrayElement(const platform::Control* control) const;
    void WireEditing();
    std::unique_ptr<engine::EditEngine> editing_;

    // The control arrays by name, for telling an element of an array from a loose control.
    std::unordered_map<QString, std::function<const platform::Control*(int)>> arrayLookup_;

    // Stand-ins of the fields of kind "Расчет", made on demand.
    std::unordered_map<int, std::unique_ptr<platform::Control>> calculationCells_;
};

// A toolbar picture of 20 × 20 pixels: a small drawing for the document commands ("New", "Open", "Save",
// "Print", "Copy", "Paste"), the glyph on a button face for the others.
QPixmap ToolbarPicture(const QString& key, const QString& glyph);

// The program's one main window, made by ShowMainWindow; null before it.
Form1* MainForm();

} // namespace editor
