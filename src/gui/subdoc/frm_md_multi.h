// The second editor window frmMDMulti: edits one composite value (a declarant, a document, a list of
// documents) that a field or a grid row of its opener keeps, in tabs of field rows and grids built from
// its own definition tables for the one section it is opened for. It is shown modally over its opener
// and opens further instances of itself for the composite values of its own fields and grid rows.
//
// Opening: make the window, set the In: members below and Opener (the window that opens it), clear
// DialogResult and Show(true); when the show returns the window has unloaded. OpenNested does all of it.
//
// The window's own operations are split over the frm_md_multi*.cpp files (window, definitions, lookups,
// builder, layout, load and close, nested opening, instances). Routines of the editing, saving and
// command concerns are declared in the blocks at the end of the class and defined in their own files
// (subdoc_editing*, subdoc_open*, subdoc_save*, subdoc_commands*, subdoc_sidefiles*); what needs no window
// (the fragment model, builder and reader, the checks, the texts, the definitions and the side files) lies
// in src/base/subdoc and reads the window through the SubdocModel the window fills.
#pragma once

#include "document/instance_state.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "editor/window_core.h"
#include "controls/menu.h"
#include "controls/timer.h"
#include "subdoc/subdoc_commands.h"
#include "subdoc/subdoc_definitions.h"
#include "subdoc/subdoc_editing.h"
#include "subdoc/subdoc_fragment_model.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace subdoc {

class frmMDMulti;

// Program-wide values of the second editor: the composite field and its summary field handed to the
// nested editing, and the window that loaded last.
struct SubdocExchange {
    int FragmentElement = -1;
    int SummaryElement = -1;
    frmMDMulti* OpenSubEditor = nullptr;
};
SubdocExchange& Exchange();

// The windows of the second editor that are loaded, oldest first.
const std::vector<frmMDMulti*>& LoadedSubEditors();

class frmMDMulti : public editor::WindowCore {
public:
    frmMDMulti();
    ~frmMDMulti() override;

    // ---- public members ----
    editor::EditorFlags FlagsM;    // NoSaveM and tblM live here; LoadingM and BusyM are MFlags()
    bool& NoSaveM = FlagsM.NoSave; // unsaved changes, shown as " *" in the caption
    int rejim = 0;                 // In: 0, editing a composite value
    bool itsCopy = false;          // In: open the value from the copy buffer
    SubdocDefinitions DefsM;       // the window's definition tables (below by their names)
    std::vector<QString>& sXMLM = DefsM.sXML;
    std::vector<QString>& sXMLOM = DefsM.sXMLO;
    std::vector<QString>& sXMLOTM = DefsM.sXMLOT;
    bool rwetM = false;
    bool& tblM = FlagsM.tbl;
    // Field rows.
    std::vector<QString>& sRM = DefsM.sR;
    std::vector<QString>& sIM = DefsM.sI;
    std::vector<QString>& sCM = DefsM.sC;
    std::vector<QString>& shm = DefsM.sh;
    std::vector<QString>& sEM = DefsM.sE;
    std::vector<QString>& iHM = DefsM.iH;
    std::vector<QString>& iHrM = DefsM.iHr;
    std::vector<QString>& iHtM = DefsM.iHt;
    std::vector<int>& iItM = DefsM.iIt;
    std::vector<QString>& iCcM = DefsM.iCc;
    std::vector<QString>& redM = DefsM.red;
    std::vector<QString>& iorM = DefsM.ior;
    std::vector<QString>& kolSimvM = DefsM.kolSimv;
    std::vector<QString>& idCSM = DefsM.idCS;
    std::vector<QString>& VXMLM = DefsM.VXML;
    std::vector<QString>& sFCadNM = DefsM.sFCadN;
    std::vector<QString>& sFiltrM = DefsM.sFiltr;
    std::vector<QString>& sOkrM = DefsM.sOkr;
    // Column rows.
    std::vector<QString>& sZtM = DefsM.sZt;
    std::vector<QString>& sRtM = DefsM.sRt;
    std::vector<QString>& sItM = DefsM.sIt;
    std::vector<QString>& sCtM = DefsM.sCt;
    std::vector<QString>& iWtM = DefsM.iWt;
    std::vector<QString>& iWtStartM = DefsM.iWtStart;
    std::vector<QString>& ICmm = DefsM.ICm;
    std::vector<QString>& iNmM = DefsM.iNm;
    std::vector<QString>& kolSimvTM = DefsM.kolSimvT;
    std::vector<QString>& idCSTM = DefsM.idCST;
    std::vector<QString>& sFCadNTM = DefsM.sFCadNT;
    // Classifier rows.
    std::vector<QString>& sIdSprM = DefsM.sIdSpr;
    std::vector<QString>& sKodXMLM = DefsM.sKodXML;
    std::vector<QString>& sTSprM = DefsM.sTSpr;
    std::vector<QString>& sKTM = DefsM.sKT;
    // Layout flags: hide every row; lay out absent instances too; no offer on a tab change.
    bool nadomneM = false;
    bool ybratM = false;
    bool bezvoprM = false;
    QString filtrDoc; // In: prefix of the document codes the lists and checks are restricted to
    QString sRVers;   // In: key of the section the window is built for
    QString formname; // In: the title without the unsaved mark
    int qMain = -1;   // In: the owner's fragment field, or the field row of the owner's grid
    int kMain = -1;   // In: the owner's summary field (-1 none), or the ElementId of the owner's grid
    int rowMain = -1; // In: the owner's grid row that holds the value; -1 for a field
    QString isOwner;  // In: the owner's caption through CollapseSpaces
    int FGIndexM = 0; // the grid whose cell was entered last
    bool& LoadingM = MFlags().LoadingM;
    bool& BusyM = MFlags().BusyM;
    // In: the window that opens this one (the main window or another second editor). Without it the
    // owner is looked up by its caption.
    platform::Form* Opener = nullptr;
    // The owner found when the definitions were built: another second editor (null when the main window
    // owns the value), the owner's grid (null for a value in a field), and the main window when it owns it.
    frmMDMulti* ParentEditor() const { return OwnerWindow; }
    platform::FlexGrid* ParentGrid() const { return OwnerGrid; }
    editor::Form1* ParentMain() const { return OwnerMain; }

    // ---- the window's own controls (the shared ones are the window core's) ----
    platform::CommandButton OKButton;     // hidden: "OK"
    platform::CommandButton CancelButton; // hidden: "Отмена"
    platform::CommandButton Комманда2;    // hidden: "Помощь"
    platform::Menu ОПФ;                   // the declarant kind: ОПФ1(0) natural person, ОПФ1(1) organisation
    platform::ControlArray<platform::Menu> ОПФ1;
    platform::Timer Timer1, Timer3, Timer22;

    // ---- commands (frm_md_multi_commands.cpp) ----
    void Toolbar1_ButtonMenuClick(const platform::ButtonMenu& entry) override;
    void RunButtonCommand(const QString& key) override;
    void RunMenuCommand(const QString& key) override;
    void OKButton_Click();
    void CancelButton_Click();
    void Комманда2_Click();
    // The nested editing command ("keyRed").
    void EditCommand();

    // ---- definitions and lookups (subdoc_definitions.cpp, subdoc_lookups.cpp) ----
    // Builds the tables for sRVers; true when no section has that key.
    bool BuildDefinitions();
    int НомерЗакладки(const QString& key) const;
    std::optional<int> НомерНачальныйТаблицы(const QString& tableKey) const;
    int НомерГрафы(const QString& tableKey, const QString& columnKey) const;
    int НомерРаздела(const QString& key);

    // ---- element model (frm_md_multi_elements.cpp) ----
    // The control of a field (the window core's lookup), with the stored texts of kind "Расчет" kept by
    // the window; the ElementId of a control whose name is a field set's.
    platform::Control* Элемент(int elementId, int part) override;
    int ЭлементНомер(const platform::Control* control) const override;
    void ПронумероватьСтроки(platform::FlexGrid& grid, int& elementId);

    // ---- builder (frm_md_multi_builder.cpp) ----
    void BuildControls(bool oneSection, int section);

    // ---- layout and tabs (frm_md_multi_layout.cpp, frm_md_multi_tabs.cpp) ----
    void LayoutTab(QString& sectionKey, int& instance) override;
    void TS1_Click() override;
    void TS1_BeforeClick() override;
    void VS1_Change() override;
    int LastPlacedElement = 0;

    // ---- load, keys and close (frm_md_multi_load.cpp) ----
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void Form_Resize();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    bool WindowLoaded = false;
    double WidthBeforeResize = 0;

    // ---- nested editing (frm_md_multi_nested.cpp) ----
    void Редактирование(bool copy);

    // ---- title, question to save, new sub-document (frm_md_multi_title.cpp, frm_md_multi_new.cpp) ----
    void ЗаголовокОкна() override;
    // Empty when nothing was asked, else 6 (Yes), 7 (No) or 2 (Cancel).
    QVariant СохранитьСпросить();
    void СоздатьФайл();

    // ---- section instances, tab hints and undo (frm_md_multi_instances.cpp) ----
    document::SectionInstanceState InstancesM; // counts, presence and remembered scroll positions
    void ДобавитьРаздел(QString& key, bool& quiet);
    void УдалитьРаздел();
    void очиститьВкладку(const QString& key, int instance);
    // Shows today in a date field, as a blank one does, and forgets that the user set its date.
    void ResetDate(platform::DatePicker& picker, int id);
    void UndoEdit();
    void OfferOptionalSection(int section, int instance);
    void SetTabToolTips();
    void Ch_GotFocus(int elementId);

    // ---- routines of the editing concern the window calls ----
    void InsertRows();
    bool DeleteRows(bool block);
    void FitColumnWidths(double width, bool reset, bool keep);
    double CurrentGridWidth();
    void ApplyKindPersonal();
    void ОчиститьТаблицу(platform::Control* grid);

    // ---- routines of the saving concern the window calls ----
    void SaveCommand(bool close);
    void SaveToOwner(bool close, bool& saved);
    void LoadFromOwner();
    void ResetForm();
    void ЗаполнитьСправочник(platform::ComboBox& combo, const QString& listName);
    QString LocationText(const QString& text);

    // ---- routines of the commands concern the window calls ----
    void Cmd_Click(int elementId);
    void ClearFields(int mode);
    void CopySelection();
    void Вставить(bool insert);
    void Расчет();
    void CopyFrom(bool flag);
    void ShowSymbolDialog();
    void ЗагрузитьНастройкиТаблиц();
    void ОткрытьСписки(bool oneSection, int section);
    void ОткрытьСпискиТаблиц();

    // ---- Commands and side files (subdoc_commands*.cpp, subdoc_sidefiles*.cpp, subdoc_calc*.cpp) ----
    // The size file and the remembered lists, written at the end of every save (the lists first).
    void СохранитьНастройки();
    void СохранитьСписки();
    void СохранитьСпискиТаблиц();
    // The three in the order a save runs them: the field lists, the column lists, the size file.
    void SaveSideFiles();
    // The values of a range of fields of a section in the settings store (last key "-1": to the end).
    void СохранитьЛист(const QString& sectionKey, const QString& firstKey, QString& lastKey);
    void ЗагрузитьЛист(const QString& sectionKey, const QString& firstKey, QString& lastKey);
    // The choosers of the browse modes "12" and "6".
    void ChooseAttachedFile(int elementId);
    void InsertImage(int elementId);
    void ClearTextList();
    QStringList TextList;
    // The declarant kind: item 0 of ОПФ1 a natural person, item 1 an organisation; the toolbar button
    // "keyDeclarant" shows the kind's picture. Opening a value shows the kind it holds through
    // ShowDeclarantKind.
    void ОПФ1_Click(int index);
    void ShowDeclarantKind(bool person);
    // The hidden drive, folder and file lists (Drive1, Dir1, File1) and their routines.
    HiddenFolderLists FolderLists;
    void MoveUp();
    static std::optional<QString> LastPathPart(const QString& path);
    // The built-in default widths of the column rows, kept when the size file's widths become the
    // starting widths (iWtStartM); the size file compares with these.
    std::vector<QString> BuiltInWidthsM;

protected:
    // The owner found by BuildDefinitions: another second editor (null for the main window) and the
    // owner's grid (null for a value in a field). The main window when it is the owner.
    frmMDMulti* OwnerWindow = nullptr;
    platform::FlexGrid* OwnerGrid = nullptr;
    editor::Form1* OwnerMain = nullptr;
    QString CurrentTabKey;      // section key of the tab laid out last (the commands' CurrentTabKeyM)
    int CurrentTabInstance = 0; // its instance (CurrentTabInstanceM)
    int LastSectionHit = 0;     // where НомерРаздела starts its search

private:
    void BuildToolbar();
    void CreateField(int row, int elementId, int& tabCounter) override;
    int SectionIndexOf(const QString& sectionKey) override;
    void LayoutCurrentTab() override;
    int FieldRowOf(const QString& key) override;
    int FirstColumnRowOf(const QString& tableKey) override;
    void AddGridColumn(platform::FlexGrid& grid, int columnRow, bool present, double baseWidth);
    void PlaceRow(int row, int id, int y, bool present, double labelWidth, double valueLeft, double valueWidth,
                  double fullWidth);
    platform::Control* StoredTextCell(int elementId);
    std::vector<std::pair<int, std::unique_ptr<platform::Control>>> calculationCells_;
    bool unloadedByLoad_ = false;

    // ---- saving and opening the value (subdoc_open*.cpp, subdoc_save*.cpp) ----
public:
    // The window's definitions, section, instances and controls as the builder, the reader and the checks
    // read them.
    SubdocModel FragmentModel();
    // The parent is the main editor (the main-editor test).
    bool OwnerIsMain() const { return OwnerMain != nullptr; }
    void ReloadCommand();
    // Checks one field element into the save protocol, as the save reads it.
    void ValidateSection(int elementId, const editor::OutputReading& reading);
    bool AgentPartEmpty = true;
    QString NeighbourNumbersText;
    // The value the owner held could not be read whole (damaged, or with elements that no field reads):
    // a save asks before it replaces it.
    bool StoredValueUnread = false;

private:
    // Writes the print-only values, the value and the summary into the owner, all at once; false (and
    // the reason) when the owner cannot take them, and then nothing is written.
    bool WriteBack(bool electronic, const QString& fragment, QString& failure, const editor::OutputReading& reading);
    QString StoredOwnerText() const;
    bool naturalPersonAtSave_ = false;

    // ---- Field and table editing (subdoc_editing_window.cpp, subdoc_editing_commands.cpp) ----
public:
    void FG_EnterCell(int elementId);
    void FG_LeaveCell(int elementId);
    void FG_Click(int elementId);
    // A block of cells or a single value; active is the focused in-cell editor or the grid itself. True when a
    // block was written.
    bool PasteClipboard(platform::FlexGrid& grid, const QString& text, platform::Control* active, bool insert);
    void ПокраситьЯчейку(platform::FlexGrid* grid, int row, int col) override;
    int НайтиИдентификаторСправочника(const QString& columnKey) const;
    void FocusNextField(int elementId) override;
    int LastShownField() const override { return LastPlacedElement; }
    // After the tab's last stop the keyboard reaches the section strip.
    std::vector<platform::Control*> RingControls() override { return {&TS1}; }
    void ВставитьСИМВ(const QString& symbol);
    // Whether an instance of a section holds a value the user gave.
    bool InstanceHasData(const QString& sectionKey, int instance);

private:
    void WireEditing();
    void ClearFieldGroup(int mode);
    int SavedSelStart = 0, SavedSelLength = 0;
    std::set<int> userDatesM_;   // date fields the user changed
    bool swallowPasteM_ = false; // the paste of the Ctrl+V being handled was made by the command
};

// Opens a second editor whose In: members are set over a composite value of `opener`, modally, and
// gives back DialogResult when it has closed: true when it saved into its opener or closed without
// unsaved changes.
bool ShowNested(frmMDMulti& window, platform::Form& opener);

// How a nested second editor is shown: modally by default; tests install a shower that loads the
// window (Show without a modal loop) and works it by program. nullptr puts the modal show back.
using SubEditorShower = std::function<void(frmMDMulti& window)>;
void SetSubEditorShower(SubEditorShower shower);
// How the address dialog is shown for an address field of the second editor (the owner's caption).
using AddressShower = std::function<void(const QString& owner)>;
void SetSubdocAddressShower(AddressShower shower);

} // namespace subdoc
