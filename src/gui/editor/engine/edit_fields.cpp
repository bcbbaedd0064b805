// The events of the field controls: the modified flag, the caption and the snapshot of the export
// settings; Enter to the next field; the classifier search of a combo; cleaning and number formats when
// a field is left; the settings boxes that act at once; the coordinate-system combos; popup menus.
#include "editor/engine/edit_engine.h"

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/runtime.h"
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace editor::engine {

namespace {
// The combo entry whose choice opens the classifier search in Cm_Click instead of standing as the
// field's value.
const QString kFind = QStringLiteral("Найти...");
} // namespace

// The context holds references, so the copy still works on the window's own controls, tables and
// flags; hooks and policy are moved in.
EditEngine::EditEngine(EditContext context, EditHooks hooks, EditPolicy policy)
    : ctx_(context), hooks_(std::move(hooks)), policy_(std::move(policy)) {}

// Null when the window has installed no element hook, so every caller checks the control before
// using it.
platform::Control* EditEngine::Element(int id, int part) {
    return hooks_.element ? hooks_.element(id, part) : nullptr;
}

// The definition row is the ElementId modulo 1000, so the same field in every set maps to one row:
// 30007 gives row 7. A result outside the definition tables, including the negative remainder of a
// negative id, gives -1.
int EditEngine::FieldRowOf(int id) const {
    const int row = id % 1000;
    return row >= 0 && row < ctx_.defs.FieldCount() ? row : -1;
}

void EditEngine::Status(const QString& text) {
    if (hooks_.status) hooks_.status(text);
}

// NoSave is the window's modified flag; the caption is renewed so it shows the modified mark, and
// the export settings are copied only when asked.
void EditEngine::MarkModified(bool snapshot) {
    ctx_.flags.NoSave = true;
    if (hooks_.caption) hooks_.caption();
    if (snapshot && hooks_.snapshot) hooks_.snapshot();
}

// With quietWhileLoading, a write made while the window fills itself changes nothing. Otherwise
// every change marks the window modified, and only a user's change also takes the snapshot.
void EditEngine::Text_Change(int id) {
    (void)id;
    if (policy_.quietWhileLoading) {
        if (!ctx_.flags.Loading) MarkModified(false);
        return;
    }
    MarkModified(!ctx_.flags.Loading);
}

// Writes made while Loading are ignored; a user's change takes the snapshot unless
// quietWhileLoading is set.
void EditEngine::Cm_Change(int id) {
    (void)id;
    if (!ctx_.flags.Loading) MarkModified(!policy_.quietWhileLoading);
}

// A date change never takes the snapshot of the export settings.
void EditEngine::DT_Change(int id) {
    (void)id;
    if (policy_.quietWhileLoading && ctx_.flags.Loading) return;
    MarkModified(false);
}

// The classifier search fills and selects this combo, which raises Click again inside the search;
// searching_ makes those nested clicks return at once.
void EditEngine::Cm_Click(int id) {
    if (searching_) return;
    const int row = FieldRowOf(id);
    auto* combo = dynamic_cast<platform::ComboBox*>(Element(id, 0));
    const bool quiet = policy_.quietWhileLoading;
    if (quiet && ctx_.flags.Loading) return;
    // The search opens only for a combo of a field with a classifier list name, and only when its
    // text is the Find entry.
    if (row >= 0 && combo && !ctx_.defs.idCS[row].isEmpty() && combo->Text() == kFind) {
        const bool wasLoading = ctx_.flags.Loading;
        // Loading is set during the search so that Cm_Change ignores the writes the search makes
        // into the combo; only this click decides whether the document changed.
        ctx_.flags.Loading = true;
        bool chosen = false;
        {
            // The rollback clears searching_ when the block ends, so the combo's clicks count
            // again once the search is over.
            const QScopedValueRollback searching(searching_, true);
            chosen = hooks_.chooseFromClassifier &&
                     hooks_.chooseFromClassifier(*combo, ctx_.defs.sC[row], ctx_.defs.idCS[row]);
        }
        // Without quietWhileLoading, Loading is left false after the search, whatever it was
        // before the click.
        ctx_.flags.Loading = quiet ? wasLoading : false;
        // Called off, the search gave the field its value back: nothing changed.
        if (!chosen) return;
    }
    MarkModified(!quiet);
}

void EditEngine::Ch_Click(int id) {
    if (!policy_.checkBoxByFocus) {
        if (ctx_.flags.Loading) return;
        MarkModified(false);
        if (hooks_.checkBoxRule) hooks_.checkBoxRule(id);
        return;
    }
    // The box is the focused control's field, not the one that raised the event.
    const int focused = hooks_.elementId ? hooks_.elementId(ctx_.window.ActiveControl()) : -1;
    if (focused < 0) return;
    const int row = FieldRowOf(focused);
    if (row < 0) return;
    platform::Control* box = Element(focused, 0);
    const int value = box ? box->Value() : 0;
    // While loading, the setting still acts, with loading set to true, but the window is not
    // marked modified.
    if (ctx_.flags.Loading) {
        if (hooks_.settingsBox) hooks_.settingsBox(ctx_.defs.sI[row], value, true);
        return;
    }
    MarkModified(true);
    if (hooks_.settingsBox) hooks_.settingsBox(ctx_.defs.sI[row], value, false);
}

// Only the two coordinate-system combos are refilled on focus, from column 1 of the
// coordinate-systems grid, and the text they showed is kept or selected again.
void EditEngine::Cm_GotFocus(int id) {
    const int row = FieldRowOf(id);
    if (row < 0) return;
    const QString& key = ctx_.defs.sI[row];
    if (key != QStringLiteral("ОбразЧастиСК") && key != QStringLiteral("МЗСистКоорд")) return;
    auto* combo = dynamic_cast<platform::ComboBox*>(Element(id, 0));
    if (!combo || !hooks_.fieldRow) return;
    const QString remembered = combo->Text();
    const int gridRow = hooks_.fieldRow(QStringLiteral("ИДСистемыКоординат"));
    auto* grid = gridRow >= 0 ? dynamic_cast<platform::FlexGrid*>(Element(gridRow, 0)) : nullptr;
    if (!grid) return;
    combo->Clear();
    // With an empty or dash-only grid, the one system in the text field is offered, and the same
    // text is written into cell (1,1) even when it is empty.
    if (startup::GridIsEmptyOrDash(*grid)) {
        const int textRow = hooks_.fieldRow(QStringLiteral("ИДСистемаКоординат"));
        platform::Control* field = textRow >= 0 ? Element(textRow, 0) : nullptr;
        const QString system = field ? field->Text() : QString();
        if (!system.isEmpty() && system != QStringLiteral("-")) combo->AddItem(system);
        if (combo->ListCount() > 0 && combo->List(0) == remembered)
            combo->SetListIndex(0);
        else
            combo->SetText(remembered);
        grid->SetTextMatrix(1, 1, system);
        return;
    }
    // Row 0 is the grid's header; empty and dash cells are skipped, and repeated systems are added
    // as many times as they occur.
    for (int r = 1; r < grid->Rows(); ++r) {
        const QString t = grid->TextMatrix(r, 1);
        if (!t.isEmpty() && t != QStringLiteral("-")) combo->AddItem(t);
    }
    for (int i = 0; i < combo->ListCount(); ++i) {
        if (combo->List(i) == remembered) {
            combo->SetListIndex(i);
            return;
        }
    }
    combo->SetText(remembered);
}

bool EditEngine::FieldTab(int id, int& key, int shift, bool fromButton) {
    if (!IsTabKey(key, shift)) return false;
    // The key is zeroed so the control itself does not handle the Tab; the Shift bit chooses the
    // backward direction.
    key = 0;
    if (hooks_.tabToField) hooks_.tabToField(id, (shift & platform::vbShiftMask) != 0, fromButton);
    return true;
}

void EditEngine::Text_KeyDown(int id, int& key, int shift) {
    if (FieldTab(id, key, shift)) return;
    auto* box = dynamic_cast<platform::TextBox*>(Element(id, 0));
    if (key == platform::vbKeyReturn) {
        // Enter in a multi-line box stays with the box as a line break.
        if (box && box->MultiLine()) return;
        if (hooks_.focusNextField) hooks_.focusNextField(id);
        return;
    }
    if (!policy_.compositeFieldKeys) return;
    // A composite field that the window locks is edited in the nested window only.
    const int row = FieldRowOf(id);
    // Only a composite field is handled here: red is "1" and the field has a classifier list name.
    // It also has to be locked or disabled.
    if (row < 0 || !box || ctx_.defs.red[row] != QStringLiteral("1") || ctx_.defs.idCS[row].isEmpty()) return;
    if (!box->Locked() && box->Enabled()) return;
    if (key == platform::vbKeyDelete || key == platform::vbKeyBack) {
        if (platform::MsgBox(QStringLiteral("Очистить сведения для печатного и электронного документа в данном поле?"),
                             platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
            return;
        box->SetText(QString());
        // The print field is the field just before this one, and it is cleared only when its key
        // equals this field's list name.
        if (row > 0 && ctx_.defs.sI[row - 1] == ctx_.defs.idCS[row])
            if (platform::Control* print = Element(id - 1, 0)) print->SetText(QString());
        return;
    }
    // Caps Lock, Escape, modifier keys, F1 to F12, keys pressed with Ctrl alone held and a key
    // already zeroed are left alone. Any other key opens the nested window through editCommand.
    constexpr int kCapsLock = 20;
    if (key == platform::vbKeyEscape || key == kCapsLock || IsModifierKey(key) ||
        (key >= platform::vbKeyF1 && key <= platform::vbKeyF1 + 11) || shift == platform::vbCtrlMask || key == 0)
        return;
    if (hooks_.editCommand) hooks_.editCommand();
}

void EditEngine::OneLine_KeyDown(int id, int& key, int shift) {
    if (FieldTab(id, key, shift)) return;
    if (key == platform::vbKeyReturn && hooks_.focusNextField) hooks_.focusNextField(id);
}

QString EditEngine::TextM_AsLeft(const QString& text) {
    QString typed = text;
    // A text of line breaks only, such as "\r\n\r\n", cleans to an empty value; an empty text
    // stays empty.
    const QString cleaned = startup::CleanText(typed, false);
    // A text of nothing but line breaks (Enter pressed in an empty field) holds no value.
    return std::all_of(cleaned.cbegin(), cleaned.cend(), platform::IsLineBreak) ? QString() : cleaned;
}

QString EditEngine::Text_AsLeft(int id, const QString& text) const {
    const int row = FieldRowOf(id);
    // A Browse field keeps its text as typed. Other fields are cleaned, then written in the number
    // format of sOkr when formatFieldNumbers is on and the field has a format.
    if (row < 0 || ClassifyFieldKind(ctx_.defs.sE[row]) == FieldKind::Browse) return text;
    const QString cleaned = TextM_AsLeft(text);
    const QString& format = ctx_.defs.sOkr[row];
    if (!policy_.formatFieldNumbers || format.isEmpty()) return cleaned;
    return FormatFieldNumber(cleaned, format);
}

QString EditEngine::Cm_AsLeft(int id, const platform::ComboBox& combo) const {
    const QString text = combo.Text();
    if (policy_.listCombosKeepText) {
        const int row = FieldRowOf(id);
        if (ctx_.flags.Loading || (row >= 0 && !ctx_.defs.idCS[row].isEmpty())) return text;
    }
    const QString cleaned = TextM_AsLeft(text);
    bool ok = false;
    // Tag holds the combo's most characters. A Tag that is not a whole number, or is "-1", sets no
    // limit. With Tag "5", "abcdefg" is cut by LeftWhole to at most 5.
    const int maximum = static_cast<int>(platform::Val(QStringLiteral("0") + combo.Tag));
    combo.Tag.toInt(&ok);
    if (!ok || combo.Tag == QStringLiteral("-1")) return cleaned;
    return !cleaned.isEmpty() && cleaned.size() > maximum ? platform::LeftWhole(cleaned, maximum) : cleaned;
}

namespace {
// A field's text as the cleaning on leaving makes it: what the user can undo stays, so that Undo takes back the
// last edit and the cleaning with it.
void SetCleaned(platform::Control& field, const QString& text) {
    if (auto* box = dynamic_cast<platform::TextBox*>(&field))
        box->SetCleanedText(text);
    else
        field.SetText(text);
}
} // namespace

void EditEngine::TextM_LostFocus(int id) {
    platform::Control* box = Element(id, 0);
    if (!box) return;
    // The guard spans the cleaning, so a leaving that gives the value an output already wrote
    // leaves the document unmodified.
    const LeavingAfterOutput leaving(*this, box);
    const QString left = TextM_AsLeft(box->Text());
    // The text is written only when the cleaning changed it, so a plain leaving raises no Change
    // event and does not mark the window modified.
    if (left != box->Text()) SetCleaned(*box, left);
}

void EditEngine::Text_LostFocus(int id) {
    const int row = FieldRowOf(id);
    if (row < 0) return;
    if (ClassifyFieldKind(ctx_.defs.sE[row]) == FieldKind::Browse) return;
    platform::Control* box = Element(id, 0);
    if (!box) return;
    const LeavingAfterOutput leaving(*this, box);
    const QString left = Text_AsLeft(id, box->Text());
    if (left != box->Text()) SetCleaned(*box, left);
    if (!policy_.formatFieldNumbers || ctx_.defs.sOkr[row].isEmpty()) return;
    // The snapshot is taken only after a formatted number field was left with a value other than
    // empty or "-".
    if (left.isEmpty() || left == QStringLiteral("-")) return;
    if (hooks_.snapshot) hooks_.snapshot();
}

void EditEngine::Cm_LostFocus(int id) {
    auto* combo = dynamic_cast<platform::ComboBox*>(Element(id, 0));
    if (!combo) return;
    if (policy_.listCombosKeepText) {
        const int row = FieldRowOf(id);
        // A combo that keeps its text is left before the leaving guard exists, so nothing of the
        // document is touched.
        if (ctx_.flags.Loading || (row >= 0 && !ctx_.defs.idCS[row].isEmpty())) return;
    }
    const LeavingAfterOutput leaving(*this, combo);
    const QString left = Cm_AsLeft(id, *combo);
    if (left != combo->Text()) combo->SetCleanedText(left);
    bool ok = false;
    combo->Tag.toInt(&ok);
    // Only a combo with a length limit in its Tag takes the snapshot on leaving.
    if (!ok || combo->Tag == QStringLiteral("-1")) return;
    if (hooks_.snapshot) hooks_.snapshot();
}

void EditEngine::Text_MouseUp(int id, int button) {
    const int row = FieldRowOf(id);
    // Button 2 is the right mouse button. PopupTarget records the field so that the menu's command
    // knows which field to write into.
    if (button != 2 || row < 0) return;
    if (ctx_.defs.sI[row] == QStringLiteral("АктСдачиПредоставл")) {
        PopupTarget = id;
        if (hooks_.popupMenu) hooks_.popupMenu(QStringLiteral("ОУВидИспользования"));
    }
}

void EditEngine::TextM_MouseUp(int id, int button) {
    const int row = FieldRowOf(id);
    if (button != 2 || row < 0) return;
    const QString& key = ctx_.defs.sI[row];
    // These two multi-line fields open the popup menu named by their own field key.
    if (key == QStringLiteral("КРНаименование") || key == QStringLiteral("ОУВидИспользования")) {
        PopupTarget = id;
        if (hooks_.popupMenu) hooks_.popupMenu(key);
    }
}

} // namespace editor::engine
