// The main editor window Form1: its own controls, load, resize and close, command dispatch, the element
// model, the form builder and the tab layout, over the window core it shares with the second editor. The
// operations are split over several .cpp files, one per group of behaviour; the window's state shared with
// other windows lives in editor_state.h.
#pragma once

#include "controls/timer.h"
#include "document/file_stamp.h"
#include "editor/field_kind.h"
#include "editor/window_core.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>

namespace editor::engine {
class EditEngine;
}

namespace editor {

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
    std::function<bool(platform::FlexGrid& grid, const QString& text)> PasteClipboard;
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

// What the caller of the document save knows before it: the file the user has agreed already to replace (in
// the dialog of "Сохранить как"), and whether the save itself tells of characters written as "?" (the question
// to save tells of them in its own box).
struct SaveWishes {
    QString replaceAgreed;
    bool tellReplacedCharacters = true;
};

class Form1 : public WindowCore {
public:
    Form1();
    ~Form1() override;

    // ---- the window's own controls (the shared ones are the window core's) ----
    platform::Frame FrameFile; // inside the toolbar: the document name
    platform::Label LabelFile;
    platform::TextBox TextFile;
    platform::Frame frmPortal;
    platform::Timer Timer1;
    // Ticks every tenth of a minute from the start: the auto-save looks whether its interval has passed.
    platform::Timer TimerAvtoObn;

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
    void Toolbar1_ButtonMenuClick(const platform::ButtonMenu& entry) override;
    void Form_KeyDown(int& KeyCode, int& Shift);
    // The command of a button or menu key (the dispatchers' tables).
    void RunButtonCommand(const QString& key) override;
    void RunMenuCommand(const QString& key) override;
    // True when the key's row in the tables holds a handler.
    static bool HasButtonCommand(const QString& key);
    static bool HasMenuCommand(const QString& key);
    // The "New" command: a new document, filled as the program's own fill.
    void NewDocumentCommand();
    // The file a recent-file entry of the "Open" menu names: the project extension appended when the
    // text lacks it, a bare name taken from the registers folder.
    static QString RecentFilePath(const QString& entryText);

    // ---- element model and cell routines (form1_elements.cpp) ----

    // The control of a field (the window core's lookup), with the stored texts of kind "Расчет"; the
    // ElementId of a control that is an element of one of the window's control arrays.
    platform::Control* Элемент(int elementId, int part) override;
    int ЭлементНомер(const platform::Control* control) const override;
    // The control of the field `key` in its section's first instance (the "Настройки" fields), and whether
    // that control is a ticked check box (`missing` when the field has no control).
    platform::Control* FirstInstanceField(const char* key);
    bool FieldTicked(const char* key, bool missing = false);
    // The same fields as an output reads them: the text (empty when the field has no control) and the tick.
    QString FirstInstanceText(const char* key, const OutputReading& reading);
    bool FieldTicked(const char* key, const OutputReading& reading, bool missing = false);
    static int GetCellIndex(const platform::FlexGrid& grid, int row, int col) { return grid.Cols() * row + col; }
    void ОчиститьТаблицу(platform::Control* grid);
    platform::Control* GetCellCombo(int kind, int columnRow);
    platform::CommandButton* BrowseButtonByIndex(int index);
    // Writes the row numbers 1 to Rows - 1 into column 0; gives back the grid's ElementId.
    void ПронумероватьСтроки(platform::FlexGrid& grid, int& elementId);

    // ---- form builder (form1_builder.cpp) ----
    void BuildControls(bool oneSection, int section);

    // ---- tab layout (form1_layout.cpp) ----
    int LastShownElement = 0;
    void LayoutTab(QString& sectionKey, int& instanceNumber) override;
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
    void FocusNextField(int elementId) override;
    int LastShownField() const override { return LastShownElement; }
    // After the tab's last stop the keyboard reaches the document's name, then the section strip.
    std::vector<platform::Control*> RingControls() override { return {&TextFile, &TS1}; }
    // Gives the focus to the first field of the shown instance, in the tab order, that can take it
    // (form1_focus.cpp); false when no field of it can.
    bool FocusFirstField();

    // ---- operations of document, settings and column routines (form1_style/columns/instances/new/settings .cpp) ----
    // Style cells: styles one cell by the caption of its column (colour, line type, point mark), leaving it
    // the current cell and Busy cleared; the picture number of a line type (lineType true) or point mark,
    // -1 when the name is none.
    void ПокраситьЯчейку(platform::FlexGrid* grid, int row, int col) override;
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
    void TS1_Click() override;
    void TS1_BeforeClick() override;
    void VS1_Change() override;
    void ДобавитьРаздел(const QString& sectionKey, bool quiet);
    void УдалитьРаздел(const QString& sectionKey);
    void очиститьВкладку(const QString& sectionKey, int instance);
    void OfferOptionalSection(int section, int& instance);
    int bezvopr = 0; // -1: a tab change makes no offer to add an absent instance

    // New document, editor reset and the question to save (2 = Cancel: the caller stops). The question
    // names what the caller goes on to do: when its save has to write "?" for characters Windows-1251
    // lacks, one box tells so and asks whether to do it without them ("Нет" keeps the document).
    enum class DropFor { Closing, NewDocument, OpeningFile };
    void СоздатьФайл();
    void ResetForm();
    int СохранитьСпросить(DropFor dropFor);

    // Window caption, XML-export parameters, path settings and the auto-save interval.
    void ЗаголовокОкна() override;
    void запомнитьПараметрыXML();
    // While a document is read into the window, the field events leave the export parameters alone; the
    // reading refreshes them once when every value is in.
    bool ExportParametersHeld = false;
    void ApplyOnePathSetting(bool moveName);
    int СколькоМинут();

    // The auto-save (form1_autosave.cpp): the timer TimerAvtoObn looks a tenth of a minute at a time whether
    // the interval of "МПАвтоФайл" has passed; then a modified document is saved quietly (SaveQuietly),
    // without touching the focus or an open cell editor. It waits while a question, a dialog or a popup is up
    // and while the program itself fills or changes controls. A change of the interval starts it anew. A save
    // it cannot make quietly is skipped and said in the status bar.
    void AutoSaveTick();
    // One automatic save now; false when it was skipped (the reason is in the status bar).
    bool АвтоСохранить();
    // Milliseconds a minute of the auto-save lasts; tests shorten it (0: back to a real minute).
    static void SetAutoSaveMinute(int milliseconds);
    // The file the document was read from or last saved to by the user; empty for a document never saved.
    QString DocumentFile;
    // What was last read from DocumentFile or written into it (by the user's save or the auto-save): a save
    // that finds other bytes there asks before it replaces them, the auto-save leaves them alone.
    document::FileStamp DocumentStamp;

    // The document file: reading, the open and save commands, "Сохранить как", the save that the question
    // to save runs (false when nothing was saved), the recent files; the name box's text of a path and the
    // path of a name box's text. The save asks before it replaces an existing file that is not the document's
    // own, and before it replaces its own file when another window or program has written that file since.
    void Открыть(QString& path, bool modified);
    void OpenCommand();
    void SaveCommand(bool first, bool second);
    bool СохранитьДокумент(const QString& name, bool first, bool second, const SaveWishes& wishes = {});
    // The auto-save's save: the document alone, into the file the user last opened or saved it as
    // (DocumentFile), while the name box still names that file, it exists and holds what this window read or
    // wrote last. It asks nothing and writes no side file, setting or recent file, leaves the cell editors
    // alone and refuses a save that would have to ask or to replace a character. Gives the reason it refused,
    // empty when the document was written.
    QString SaveQuietly();
    bool SaveAsCommand(bool tellReplacedCharacters = true);
    // The save that the question to save runs; the question's own box tells of characters written as "?".
    bool SaveBeforeDrop();
    void ПоследнийФайл();
    static QString DocumentNameOf(const QString& path);
    QString DocumentPathOfName(const QString& name);
    // The name box's text of a file under the window's folder settings; it leads back to that very file.
    QString NameOfDocumentFile(const QString& path);
    // The file of the open document when its reading stopped at an empty line, and the number of lines
    // after it; a save over that file asks first. Cleared by the reset and by a save that writes it whole.
    QString PartlyReadPath;
    int PartlyReadLines = 0;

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
    int& FGIndex();
    int& PopupTarget();
    void FG_EnterCell(int elementId);
    void FG_LeaveCell(int elementId);
    void FG_Click(int elementId);
    void InsertRows();
    bool DeleteRows(bool block);
    bool PasteClipboard(platform::FlexGrid& grid, const QString& text);

    // Field values kept in the settings store.
    void ЗагрузитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey);
    void СохранитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey);
    // ---- end ----

private:
    void BuildToolbar();
    void ApplyToolbarStateAfterLoad();
    QString FirstRegisterFile() const;
    void CreateField(int row, int elementId, int& tabCounter) override;
    int SectionIndexOf(const QString& sectionKey) override;
    void AddGridColumn(platform::FlexGrid& grid, int columnRow, bool present, float baseWidth);
    void LayoutCurrentTab() override;
    void FieldValueChanged(int elementId) override;
    int FieldRowOf(const QString& key) override;
    int FirstColumnRowOf(const QString& tableKey) override;
    bool IsHiddenAddressField(int row) const;
    void PlaceField(FieldKind kind, platform::Control* field, platform::Control* button, const platform::Control* label,
                    int cl, int y, int cw, int lw, int fw, int lines, bool present, bool readOnly);
    platform::Control* StoredTextCell(int elementId);
    template <class T> void RegisterArray(const platform::ControlArray<T>& array) {
        arrayLookup_[array.Name()] = [&array](int index) -> const platform::Control* { return array.at(index); };
    }
    bool IsArrayElement(const platform::Control* control) const;
    void WireEditing();

    // Restarts the auto-save's count of the interval and sets the timer's pace.
    void StartAutoSaveClock();
    QElapsedTimer autoSaveClock_;
    int autoSaveMinutes_ = 0;

    // The control arrays by name, for telling an element of an array from a loose control.
    std::unordered_map<QString, std::function<const platform::Control*(int)>> arrayLookup_;

    // Stand-ins of the fields of kind "Расчет", made on demand.
    std::unordered_map<int, std::unique_ptr<platform::Control>> calculationCells_;
};

// The program's one main window, made by ShowMainWindow; null before it.
Form1* MainForm();

} // namespace editor
