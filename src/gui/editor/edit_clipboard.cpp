// Copy and paste of the main window: the selection of the focused control to the clipboard, the
// clipboard's text into the focused field, into the selected cells of a grid or as a block of cells.
#include "editor/definitions.h"
#include "editor/edit_commands.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "startup/grid_helpers.h"

namespace editor {

namespace {

const QString kCopied = QStringLiteral("Копирование в буфер обмена выполнено.");
const QString kNotCopied = QStringLiteral("Копирование в буфер обмена не выполнено.");
const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
const QString kReadOnly = QStringLiteral("Поле доступно только для чтения. Вставка не выполнена.");
const QString kNotDate = QStringLiteral("Текст буфера обмена не является датой. Вставка не выполнена.");

QString SelectedText(platform::Control* c) {
    if (auto* t = dynamic_cast<platform::TextBox*>(c)) return t->SelText();
    if (auto* cb = dynamic_cast<platform::ComboBox*>(c)) return cb->SelText();
    return {};
}

bool InsertAtCaret(platform::Control* c, const QString& text) {
    return engine::EditEngine::InsertAtCaret(c, text);
}

// A block into a grid; true when it was written. The focused control's own paste of the key that
// started the command takes nothing. A written block leaves the grid's current cell taking the keys typed next;
// a refused one leaves them where they were.
bool BlockIntoGrid(Form1& form, platform::FlexGrid& g, const QString& text) {
    g.SetRedraw(false);
    Flags().Busy = true;
    const bool pasted = form.Routines.PasteClipboard && form.Routines.PasteClipboard(g, text);
    Flags().Busy = false;
    g.SetRedraw(true);
    if (pasted) form.Editing().EnterCellAfterCommand(&g);
    Symbols().HoldBackPaste = true;
    return pasted;
}

// A single value into the selected cells of a grid; target is the control that takes the value at its
// caret (an in-cell editor, or the grid itself).
void ValueIntoGrid(Form1& form, platform::FlexGrid& g, platform::Control* target, const QString& text,
                   bool insertItself) {
    form.Editing().PasteValue(g, target, text, insertItself);
}

// A text that a paste puts into a field fits it; else the user is told and nothing is pasted, neither by
// the command nor by the field's own paste of the key that started it.
bool FitsField(Form1& form, const platform::Control* field, const QString& text, const QString& label,
               bool insertItself) {
    if (engine::EditEngine::PasteFitsField(field, text, label)) return true;
    if (!insertItself) Symbols().HoldBackPaste = true;
    ShowCommandStatus(form, kNotPasted);
    return false;
}

} // namespace

void CopySelection(Form1& form) {
    platform::Control* active = form.ActiveControl();
    const Definitions& d = Defs();
    if (active && IsCellEditorName(active->Name)) {
        auto* g = dynamic_cast<platform::FlexGrid*>(form.Элемент(form.FGIndex(), 0));
        if (g && form.Routines.CopyClipboard) form.Routines.CopyClipboard(*g);
        ShowCommandStatus(form, kCopied);
        return;
    }
    if (active == &form.TS1) {
        if (platform::Tab* tab = form.TS1.SelectedItem()) platform::ClipboardSetText(tab->Caption());
        ShowCommandStatus(form, kCopied);
        return;
    }
    if (active == &form.TextFile) {
        platform::ClipboardSetText(form.TextFile.SelText());
        ShowCommandStatus(form, kCopied);
        return;
    }
    const int id = form.ЭлементНомер(active);
    if (id < 0) {
        ShowCommandStatus(form, kNotCopied);
        return;
    }
    const int row = id % 1000;
    const QString kind = row < d.FieldCount() ? d.sE[row] : QString();
    if (kind == QStringLiteral("Таблица")) {
        auto* g = dynamic_cast<platform::FlexGrid*>(form.Элемент(id, 0));
        if (g && form.Routines.CopyClipboard) form.Routines.CopyClipboard(*g);
    } else if (kind == QStringLiteral("Текст") || kind == QStringLiteral("ТекстДата") ||
               kind == QStringLiteral("Комбо")) {
        platform::ClipboardSetText(SelectedText(active));
    } else if (kind == QStringLiteral("Дата")) {
        auto* dt = dynamic_cast<platform::DatePicker*>(active);
        if (!dt || !dt->DateValue().isValid()) {
            ShowCommandStatus(form, kNotCopied);
            return;
        }
        platform::ClipboardSetText(dt->DateValue().date().toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        // Check boxes, buttons and the like have nothing to copy.
        ShowCommandStatus(form, kNotCopied);
        return;
    }
    ShowCommandStatus(form, kCopied);
}

void Вставить(Form1& form, bool insertItself) {
    // Only this command decides whether the focused control's own paste of its key is held back: a hold
    // left by a paste from the toolbar would drop the next Ctrl+V.
    Symbols().HoldBackPaste = false;
    QString text = platform::ClipboardGetText();
    if (text.isEmpty()) {
        ShowCommandStatus(form, QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
        return;
    }
    text.remove(QChar(30));
    const bool block = text.contains(QStringLiteral("\r\n")) || text.contains(QLatin1Char('\t'));
    platform::Control* active = form.ActiveControl();
    const Definitions& d = Defs();
    if (active && IsCellEditorName(active->Name)) {
        auto* g = dynamic_cast<platform::FlexGrid*>(form.Элемент(form.FGIndex(), 0));
        if (!g) {
            ShowCommandStatus(form, kNotPasted);
            return;
        }
        if (!block) {
            ValueIntoGrid(form, *g, active, text, insertItself);
            return;
        }
        // A refused or cancelled block has said so already.
        if (BlockIntoGrid(form, *g, text)) ShowCommandStatus(form, kPasted);
        return;
    }
    if (active == &form.TextFile) {
        // The name box is a one-line field too: every way pastes the lines joined, and says how it went.
        const QString name = platform::OneLine(text);
        if (!insertItself) Symbols().HoldBackPaste = true;
        if (name.isEmpty()) {
            ShowCommandStatus(form, kNotPasted);
            return;
        }
        if (!FitsField(form, active, name, QStringLiteral("Файл"), insertItself)) return;
        ShowCommandStatus(form, InsertAtCaret(active, name) ? kPasted : kNotPasted);
        return;
    }
    const int id = form.ЭлементНомер(active);
    if (id < 0) {
        ShowCommandStatus(form, kNotPasted);
        return;
    }
    const int row = id % 1000;
    const QString kind = row < d.FieldCount() ? d.sE[row] : QString();
    if (kind == QStringLiteral("Таблица")) {
        auto* g = dynamic_cast<platform::FlexGrid*>(form.Элемент(id, 0));
        if (!g) return;
        if (block) {
            // A refused or cancelled block has said so already.
            if (BlockIntoGrid(form, *g, text)) ShowCommandStatus(form, kPasted);
        } else {
            ValueIntoGrid(form, *g, g, text, insertItself);
        }
        return;
    }
    if (FieldIsReadOnly(row) || active->Locked()) {
        ShowCommandStatus(form, kReadOnly);
        return;
    }
    // A field whose control is a text box (a text, a path beside "Обзор", a colour, ...) takes the text as
    // typed.
    auto* box = dynamic_cast<platform::TextBox*>(active);
    if (kind == QStringLiteral("Текст") || kind == QStringLiteral("ТекстДата") || kind == QStringLiteral("Комбо") ||
        box) {
        // A one-line field takes the lines joined by blanks, a multi-line one every kind of line break as one,
        // whichever key or button pastes them.
        const QString inserted = engine::EditEngine::AsFieldTakes(active, text);
        if (inserted.isEmpty()) {
            // Nothing but line breaks, which a one-line field does not take.
            if (!insertItself) Symbols().HoldBackPaste = true;
            ShowCommandStatus(form, kNotPasted);
            return;
        }
        if (!FitsField(form, active, inserted, d.sC[row], insertItself)) return;
        if (insertItself) {
            if (!InsertAtCaret(active, inserted)) {
                ShowCommandStatus(form, kNotPasted);
                return;
            }
        } else if (inserted != text) {
            // A one-line field takes the text as one line; the clipboard stays as it was, and the field's own
            // paste of the same key is held back.
            InsertAtCaret(active, inserted);
            Symbols().HoldBackPaste = true;
        }
        ShowCommandStatus(form, kPasted);
        return;
    }
    if (kind == QStringLiteral("Дата")) {
        auto* dt = dynamic_cast<platform::DatePicker*>(active);
        const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
        if (!dt || !date.isValid()) {
            ShowCommandStatus(form, kNotDate);
            return;
        }
        dt->SetDate(date);
        ShowCommandStatus(form, kPasted);
        return;
    }
    ShowCommandStatus(form, kNotPasted);
}

} // namespace editor
