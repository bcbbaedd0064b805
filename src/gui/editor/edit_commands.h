// The editing commands of the main window that work on the focused field or grid: copy and paste
// through the clipboard, symbol insertion and undo, copying from another section instance, the
// popup menus of particular text fields and the bracket marks. Each command finds its target by the
// focused control: a grid, an in-cell editor (standing for the grid entered last, FGIndex) or a
// field control; it reports in the first panel of the status bar.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Control;
class FlexGrid;
} // namespace platform

namespace editor {
class Form1;

// ---- shared helpers ----
void ShowCommandStatus(Form1& form, const QString& text);
// The name of one of the in-cell editors (txtEdit, CmT, CmU2, ICm1).
bool IsCellEditorName(const QString& name);
// The ElementId the calculate and copy-from commands work on: the grid entered last when an in-cell
// editor or nothing has the focus, else the focused control's (-1 when it has none).
int CommandElement(Form1& form);
// A field row whose mode marks it read-only.
bool FieldIsReadOnly(int row);

// ---- copy and paste ----
void CopySelection(Form1& form);
// insertItself true (toolbar, Shift+Ins): the command inserts a single value into a text control
// itself; false (Ctrl+V): the control's own paste inserts it, except into a one-line field, where the
// command inserts the text with its line breaks made blanks and the control's own paste is held back.
void Вставить(Form1& form, bool insertItself);

// ---- symbols and undo ----
// The picker's state kept for the window's life.
struct SymbolState {
    int SavedComboSelStart = 0;
    int SavedComboSelLength = 0;
    bool HoldBackPaste = false; // the next Ctrl+V character is not pasted by the focused control
};
SymbolState& Symbols();
void ShowSymbolDialog(Form1& form);
void ВставитьСИМВ(Form1& form, const QString& token);
// Every "<name>" of the symbol names becomes "{name}", in place; the text is also the result.
QString BraceSymbolTokens(QString& text);
void UndoEdit(Form1& form);

// ---- copy from another section instance ----
void CopyFrom(Form1& form, bool currentFieldOnly);

// ---- popup menus and bracket marks ----
struct PopupState {
    int PopupFieldId = -1;      // the field on which a popup menu was last opened
    QStringList PopupItemTexts; // texts the "АдресУчастка1" entries append, by item index
};
PopupState& Popups();
// The right-button routine of a text field: for the keys that have a popup menu, remembers the field
// and shows the menu; false (nothing shown) for every other field.
bool ShowFieldPopup(Form1& form, int elementId);
// The clicks of the menu items: "Техплан1" puts the item's caption into the field, "АдресУчастка1"
// appends the item's kept text on a line of its own.
void ТехпланClick(Form1& form, const QString& itemCaption);
void АдресУчасткаClick(Form1& form, int index);
QString СкобкиДобавить(const QString& value);
QString СкобкиУбрать(const QString& value);
bool ЕстьСкобки(const QString& value);

// Installs the commands in the window's routines.
void InstallEditCommands(Form1& form);

} // namespace editor
