// Symbol insertion, undo, the popup menus of particular text fields and the bracket marks; and the
// helpers the editing commands share.
#include "dialogs/frm_sim.h"
#include "dialogs/small_dialogs.h"
#include "document/calculate.h"
#include "document/print_commands.h"
#include "editor/definitions.h"
#include "editor/edit_commands.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "controls/menu.h"
#include "platform/prompter.h"
#include "startup/grid_helpers.h"
#include "startup/program_names.h"
#include "startup/text_routines.h"

namespace editor {

namespace {
// The three texts ShowCommandStatus puts in the status bar after a symbol insertion: success,
// refusal, and refusal because the field is read-only.
const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
const QString kReadOnly = QStringLiteral("Поле доступно только для чтения. Вставка не выполнена.");

// The grid entered last, when it lies on the tab shown now; null otherwise.
platform::FlexGrid* ShownGridEnteredLast(Form1& form) {
    // FGIndex holds the definition row as id % 1000 and the instance as id / 1000 + 1. For
    // example, 2005 is row 5 of instance 3. That grid is returned only when sR[5] equals the
    // selected tab's Tag and the digits of the tab's caption read as 3.
    auto* g = dynamic_cast<platform::FlexGrid*>(form.Элемент(form.FGIndex(), 0));
    if (!g) return nullptr;
    const platform::Tab* tab = form.TS1.SelectedItem();
    const int row = form.FGIndex() % 1000;
    if (!tab || row >= Defs().FieldCount() || Defs().sR[row] != tab->Tag) return nullptr;
    // A caption with no digits reads as 0 and counts as instance 1.
    int instance = int(startup::DigitsValue(tab->Caption()));
    if (instance == 0) instance = 1;
    return form.FGIndex() / 1000 + 1 == instance ? g : nullptr;
}

// True when the selection spans more than one row or column. A null grid gives false.
bool MoreThanOneCell(const platform::FlexGrid* g) {
    return g && (g->Row() != g->RowSel() || g->Col() != g->ColSel());
}
} // namespace

// Nothing is shown when the status bar has no panel 1.
void ShowCommandStatus(Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

bool IsCellEditorName(const QString& name) {
    return name == QStringLiteral("txtEdit") || name == QStringLiteral("CmT") || name == QStringLiteral("CmU2") ||
           name == QStringLiteral("ICm1");
}

// A command given from an in-cell editor, or with nothing focused, addresses the grid entered
// last. Any other focused control gives its own element number.
int CommandElement(Form1& form) {
    platform::Control* active = form.ActiveControl();
    if (!active || IsCellEditorName(active->Name)) return form.FGIndex();
    return form.ЭлементНомер(active);
}

// A row is read-only only when its red entry, trimmed, reads as the integer 1. Rows out of range,
// and blank or non-numeric entries, count as writable.
bool FieldIsReadOnly(int row) {
    const Definitions& d = Defs();
    if (row < 0 || row >= d.FieldCount()) return false;
    bool ok = false;
    const int mode = d.red[row].trimmed().toInt(&ok);
    return ok && mode == 1;
}

// A single shared instance, built on first use and kept for the life of the process.
SymbolState& Symbols() {
    static SymbolState state;
    return state;
}

// The combo's selection is saved before the modal picker takes focus, and ВставитьСИМВ puts it
// back before inserting. DialogResult is cleared first, so a picker closed without a choice
// inserts nothing.
void ShowSymbolDialog(Form1& form) {
    if (auto* combo = dynamic_cast<platform::ComboBox*>(form.ActiveControl())) {
        Symbols().SavedComboSelStart = combo->SelStart();
        Symbols().SavedComboSelLength = combo->SelLength();
    }
    Dialogs().DialogResult = false;
    dialogs::frmSim picker;
    picker.Form_Load();
    dialogs::ShowModal(picker);
    if (Dialogs().DialogResult) ВставитьСИМВ(form, dialogs::Picks().ChosenSymbol);
}

void ВставитьСИМВ(Form1& form, const QString& token) {
    platform::Control* active = form.ActiveControl();
    if (!active) return;
    const QString n = active->Name.toUpper();
    if (n.size() < 3) return;
    platform::FlexGrid* g = nullptr;
    bool cells = false;
    // Cell editors go the multi-cell way only when the grid shown on this tab has more than one
    // cell selected. Every other control goes that way directly, and its grid is looked up below.
    if (n == QStringLiteral("TXTEDIT") || n.startsWith(QStringLiteral("CM")) || n.startsWith(QStringLiteral("TEXT"))) {
        g = ShownGridEnteredLast(form);
        cells = MoreThanOneCell(g);
    } else {
        cells = true;
    }
    if (cells) {
        if (n.startsWith(QStringLiteral("DT"))) {
            // No symbol reads as a date.
            ShowCommandStatus(form, kNotPasted);
            return;
        }
        if (n.startsWith(QStringLiteral("FG")))
            g = dynamic_cast<platform::FlexGrid*>(active);
        else if (n == QStringLiteral("CMU2") || n == QStringLiteral("ICM1"))
            g = dynamic_cast<platform::FlexGrid*>(form.Элемент(form.FGIndex(), 0));
        if (g) {
            // The corners are ordered whatever way the selection was dragged. For example, Row 5
            // with RowSel 2 gives rows 2 to 5. A single cell, or a "no" to the question, falls
            // through to the caret insertion below.
            int r1 = g->Row(), r2 = g->RowSel(), c1 = g->Col(), c2 = g->ColSel();
            if (r1 > r2) std::swap(r1, r2);
            if (c1 > c2) std::swap(c1, c2);
            startup::SetGridSelection(g, r1, c1, r2, c2);
            form.УбратьКомбо();
            if ((r1 != r2 || c1 != c2) &&
                platform::MsgBox(QStringLiteral("Вставить символ в выделенные ячейки?"),
                                 platform::vbYesNo | platform::vbQuestion) == platform::vbYes) {
                // Busy stays set while the loop moves Row and Col cell by cell, so handlers that
                // check Busy do nothing. The selection is set again afterwards because each
                // SetRow/SetCol moved it.
                Flags().Busy = true;
                for (int r = r1; r <= r2; ++r)
                    for (int c = c1; c <= c2; ++c) {
                        g->SetRow(r);
                        g->SetCol(c);
                        g->SetText(token);
                        // Each filled cell also loses its picture, so the symbol never shows
                        // beside an earlier image.
                        g->SetCellPicture(QPixmap());
                    }
                Flags().Busy = false;
                startup::SetGridSelection(g, r1, c1, r2, c2);
                ShowCommandStatus(form, kPasted);
                return;
            }
        } else {
            form.УбратьКомбо();
        }
    }
    // At the caret of the focused control.
    const int id = form.ЭлементНомер(active);
    // A negative id (a control that is no element) skips the definition check, but a locked
    // control is still refused.
    if ((id >= 0 && FieldIsReadOnly(id % 1000)) || active->Locked()) {
        ShowCommandStatus(form, kReadOnly);
        return;
    }
    // The symbol goes in as a paste of the program's own, which the field's undo takes back.
    if (auto* combo = dynamic_cast<platform::ComboBox*>(active)) {
        // This restores the selection saved by ShowSymbolDialog, so the symbol replaces what was
        // selected before the picker opened. Only combos, text boxes and grids take a caret
        // insertion.
        combo->SetSelStart(Symbols().SavedComboSelStart);
        combo->SetSelLength(Symbols().SavedComboSelLength);
    } else if (!dynamic_cast<platform::TextBox*>(active) && !dynamic_cast<platform::FlexGrid*>(active)) {
        ShowCommandStatus(form, kNotPasted);
        return;
    }
    // A symbol that would take the field past its limit is refused and told, as a paste too long for it is.
    if (!form.Editing().SymbolFits(*active, token)) return;
    ShowCommandStatus(form, engine::EditEngine::InsertAtCaret(active, token) ? kPasted : kNotPasted);
}

// Changes the argument in place and also returns it. For example, "<X>" becomes "{X}" when X is
// one of SymbolNames. Text in angle brackets that is not a listed name stays as it is.
QString BraceSymbolTokens(QString& text) {
    for (const QString& name : startup::Names().SymbolNames)
        text.replace(QStringLiteral("<") + name + QStringLiteral(">"),
                     QStringLiteral("{") + name + QStringLiteral("}"));
    return text;
}

void UndoEdit(Form1& form) {
    startup::UndoActiveControl(form.ActiveControl());
}

PopupState& Popups() {
    static PopupState state;
    return state;
}

// Only three field keys have a popup, each tied to whether the box is multi-line. The third key
// reuses the second's menu. PopupFieldId is stored so the click handlers later write into this
// same field. Returns false when no menu applies.
bool ShowFieldPopup(Form1& form, int elementId) {
    const Definitions& d = Defs();
    const int row = elementId % 1000;
    if (elementId < 0 || row >= d.FieldCount()) return false;
    auto* box = dynamic_cast<platform::TextBox*>(form.Элемент(elementId, 0));
    if (!box) return false;
    const QString& key = d.sI[row];
    QString menu;
    if (key == QStringLiteral("КРНаименование") && box->MultiLine())
        menu = key;
    else if (key == QStringLiteral("ОУВидИспользования") && box->MultiLine())
        menu = key;
    else if (key == QStringLiteral("АктСдачиПредоставл") && !box->MultiLine())
        menu = QStringLiteral("ОУВидИспользования");
    if (menu.isEmpty()) return false;
    Popups().PopupFieldId = elementId;
    // The menu's one item has an empty caption and its click does nothing.
    platform::Menu popup(menu, menu);
    popup.Add(menu + QStringLiteral("1"), QString());
    form.PopupMenu(popup);
    return true;
}

void ТехпланClick(Form1& form, const QString& itemCaption) {
    // Replaces the whole text of the field the popup was opened for. Nothing happens if that
    // element no longer exists.
    if (platform::Control* c = form.Элемент(Popups().PopupFieldId, 0)) c->SetText(itemCaption);
}

// Appends the chosen text on a new CRLF line unless the field is blank. For example, "a" plus item
// "b" gives "a\r\nb". A missing field or an index outside PopupItemTexts does nothing.
void АдресУчасткаClick(Form1& form, int index) {
    platform::Control* c = form.Элемент(Popups().PopupFieldId, 0);
    if (!c || index < 0 || index >= Popups().PopupItemTexts.size()) return;
    QString text = c->Text();
    if (!text.trimmed().isEmpty()) text += QStringLiteral("\r\n");
    c->SetText(text + Popups().PopupItemTexts[index]);
}

// The inverse of СкобкиУбрать: "x" becomes "<x>" and back to "x".
QString СкобкиДобавить(const QString& value) {
    return QStringLiteral("<") + value + QStringLiteral(">");
}

QString СкобкиУбрать(const QString& value) {
    // Strips one pair only, and only when both ends are brackets. "<x" stays as it is, and "<>"
    // becomes empty.
    if (value.size() >= 2 && value.front() == QLatin1Char('<') && value.back() == QLatin1Char('>'))
        return value.mid(1, value.size() - 2);
    return value;
}

// Unlike СкобкиУбрать, this ignores surrounding whitespace and any tab, CR or LF anywhere in the
// text. For example, " <a\r\nb> " counts as bracketed.
bool ЕстьСкобки(const QString& value) {
    QString v = value.trimmed();
    v.remove(QLatin1Char('\t'));
    v.remove(QLatin1Char('\n'));
    v.remove(QLatin1Char('\r'));
    return v.size() >= 2 && v.front() == QLatin1Char('<') && v.back() == QLatin1Char('>');
}

void InstallEditCommands(Form1& form) {
    Form1Routines& r = form.Routines;
    // The lambdas capture the form by reference, so the form must outlive its Routines.
    r.CopySelection = [&form] { CopySelection(form); };
    r.Вставить = [&form](bool insertItself) { Вставить(form, insertItself); };
    r.ShowSymbolDialog = [&form] { ShowSymbolDialog(form); };
    r.UndoEdit = [&form] { UndoEdit(form); };
    r.CopyFrom = [&form](bool currentOnly) { CopyFrom(form, currentOnly); };
    r.Расчет = [&form] { document::Расчет(form); };
    document::InstallPrintCommands(form);
    // Ctrl+V that the paste command has already carried out is not pasted again by the control.
    platform::KeyPressHandler previous = form.KeyPress;
    // Code 22 is Ctrl+V. Every key press clears HoldBackPaste, swallowed or not, so the flag holds
    // back at most the next key. Any other key goes on to the handler that was installed before.
    form.KeyPress = [previous](int& ascii) {
        if (ascii == 22 && Symbols().HoldBackPaste) {
            Symbols().HoldBackPaste = false;
            ascii = 0;
            return;
        }
        Symbols().HoldBackPaste = false;
        if (previous) previous(ascii);
    };
}

} // namespace editor
