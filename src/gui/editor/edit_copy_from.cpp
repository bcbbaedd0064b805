// Copying from another section instance: one field (the focused one) or every field and table of the
// current instance, from an instance the user picks.
#include "dialogs/frm_input.h"
#include "dialogs/small_dialogs.h"
#include "editor/definitions.h"
#include "editor/edit_commands.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/prompter.h"
#include "settings/browse_address.h"
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"

namespace editor {

namespace {

// Status text shown when the user cancels a copy, whether in the picker or at a question about a
// filled field or table.
const QString kCancelled = QStringLiteral("Копирование отменено.");

// Instance number of a tab, taken from the digits of its caption. A missing tab, or a caption
// whose digits give 0, counts as instance 1.
int InstanceOfTab(const platform::Tab* tab) {
    if (!tab) return 1;
    const int n = int(startup::DigitsValue(tab->Caption()));
    return n == 0 ? 1 : n;
}

// Date pickers give their date as dd.MM.yyyy, or an empty string when no valid date is set. Every
// other control gives its Text.
QString ControlValue(platform::Control* c) {
    if (!c) return {};
    if (auto* dt = dynamic_cast<platform::DatePicker*>(c))
        return dt->DateValue().isValid() ? dt->DateValue().date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    return c->Text();
}

// Reads back the same dd.MM.yyyy form that ControlValue writes. A value that does not parse as a
// date leaves the picker unchanged, and a null control is ignored.
void SetControlValue(platform::Control* c, const QString& value) {
    if (!c) return;
    if (auto* dt = dynamic_cast<platform::DatePicker*>(c)) {
        const QDate date = QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
        if (date.isValid()) dt->SetDate(date);
        return;
    }
    c->SetText(value);
}

// State shared by one run of CopyFrom. target and source are 1-based instance numbers of the same
// section. whole means every field of the instance is copied: questions are then asked once or not
// at all, and no run is stopped early.
struct CopyRun {
    Form1& form;
    bool whole = false;
    int target = 1;
    int source = 1;
    // In whole mode, one yes/no/cancel answer covers every filled field that can be appended to.
    int wholeAnswer = 0; // 0 until the question for filled fields is answered
    // Set only in single-field mode, when there is nothing to copy or the user cancels. The loop
    // in CopyFrom breaks on it.
    bool stop = false;   // a single-field copy ended early
};

// The partner of an address field: the hidden address field of a read-only display field, or the
// display field of a hidden address field, in the same section; -1 when the field has none.
int AddressPartnerRow(int row) {
    // Each pair holds the hidden field's key first and the shown field's key second. A partner
    // whose row lies in another section is passed over, and the search goes on.
    const Definitions& d = Defs();
    int count = 0;
    const auto* pairs = settings::AddressFieldPairs(count);
    for (int i = 0; i < count; ++i) {
        const QString hidden = QString::fromUtf8(pairs[i].first);
        const QString shown = QString::fromUtf8(pairs[i].second);
        QString partner;
        if (d.sI[row] == shown)
            partner = hidden;
        else if (d.sI[row] == hidden)
            partner = shown;
        else
            continue;
        const int p = НомерЗакладки(partner);
        if (p >= 0 && p < d.FieldCount() && d.sR[p] == d.sR[row]) return p;
    }
    return -1;
}

// Copies the rows of the source instance's table into the target's. An empty or dash-only source
// is skipped; only a single-field copy complains and stops. A filled target asks whether to clear
// it (Yes), append to it (No) or skip it (Cancel).
void CopyTable(CopyRun& run, int row) {
    auto* s = dynamic_cast<platform::FlexGrid*>(run.form.Элемент(ElementIdOf(run.source, row), 0));
    auto* t = dynamic_cast<platform::FlexGrid*>(run.form.Элемент(ElementIdOf(run.target, row), 0));
    if (!s || !t) return;
    if (startup::GridIsEmptyOrDash(*s)) {
        if (!run.whole) {
            platform::MsgBox(QStringLiteral("Нет строк для копирования!"), platform::vbExclamation);
            run.stop = true;
        }
        return;
    }
    bool append = false;
    if (!startup::GridIsEmptyOrDash(*t)) {
        const int answer = platform::MsgBox(
            QStringLiteral("Таблица \"") + Defs().sC[row] +
                QStringLiteral("\" уже заполнена. \"Да\" - очистить таблицу, \"Нет\" - добавить строки в конец "
                               "таблицы, \"Отмена\" - не выполнять копирование."),
            platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2);
        if (answer == platform::vbYes) {
            run.form.ОчиститьТаблицу(t);
        } else if (answer == platform::vbNo) {
            append = true;
        } else {
            if (!run.whole) {
                ShowCommandStatus(run.form, kCancelled);
                run.stop = true;
            }
            return;
        }
    }
    // Redraw is off while rows are added and filled, then turned back on.
    t->SetRedraw(false);
    for (int i = 1; i < s->Rows(); ++i) {
        // Without append, source row 1 is written over the target's last row, and each later row
        // adds one. Example: a source with Rows()=4 holds 3 data rows, so it adds 2 rows to the
        // target. With append, every source row adds a row, so the same source grows a target of
        // Rows()=3 to 6.
        if (append || i > 1) t->SetRows(t->Rows() + 1);
        const int r = t->Rows() - 1;
        for (int j = 1; j < s->Cols(); ++j) {
            t->SetTextMatrix(r, j, s->TextMatrix(i, j));
            const QString cap = t->TextMatrix(0, j);
            // Columns with these captions are repainted to match the text just written into the
            // cell.
            if (cap == QStringLiteral("Цвет точки") || cap == QStringLiteral("Цвет линии") ||
                cap == QStringLiteral("Тип точки") || cap == QStringLiteral("Тип линии"))
                run.form.ПокраситьЯчейку(t, r, j);
        }
    }
    t->SetRedraw(true);
    int id = -1;
    // The rows are renumbered once the table is complete. id is a scratch value here.
    run.form.ПронумероватьСтроки(*t, id);
    // Every completed copy of a field or table sets this flag and refreshes the window title.
    Flags().NoSave = true;
    run.form.ЗаголовокОкна();
}

// Copies one value field. Fields of the kinds Исправить and Обзор are copied raw; every other kind
// passes through CleanText on both sides.
void CopyValue(CopyRun& run, int row) {
    const Definitions& d = Defs();
    const QString kind = d.sE[row];
    platform::Control* target = run.form.Элемент(ElementIdOf(run.target, row), 0);
    platform::Control* source = run.form.Элемент(ElementIdOf(run.source, row), 0);
    if (!target || !source) return;
    const bool raw = kind == QStringLiteral("Исправить") || kind == QStringLiteral("Обзор");
    const bool readOnlyText = kind == QStringLiteral("Текст") && FieldIsReadOnly(row);
    QString current = ControlValue(target);
    if (!raw) current = startup::CleanText(current, true);
    QString prefix;
    if (!current.isEmpty()) {
        // Dates, Исправить fields and read-only texts are either replaced or left alone; they
        // cannot be appended to. In whole mode they are replaced without asking.
        if (kind == QStringLiteral("Дата") || kind == QStringLiteral("Исправить") || readOnlyText) {
            if (!run.whole) {
                const int answer = platform::MsgBox(
                    QStringLiteral("Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - не выполнять копирование."),
                    platform::vbYesNo | platform::vbQuestion);
                if (answer != platform::vbYes) {
                    ShowCommandStatus(run.form, kCancelled);
                    run.stop = true;
                    return;
                }
            }
        } else {
            int answer = 0;
            if (run.whole) {
                if (run.wholeAnswer == 0)
                    run.wholeAnswer = platform::MsgBox(
                        QStringLiteral("Выберите действие для уже заполненных полей: \"Да\" - очищать поля, \"Нет\" - "
                                       "дозаписывать поля, \"Отмена\" - не выполнять копирование полей."),
                        platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2);
                answer = run.wholeAnswer;
            } else {
                answer = platform::MsgBox(QStringLiteral("Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - "
                                                         "дозаписать поле, \"Отмена\" - не выполнять копирование."),
                                          platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2);
            }
            // Appending keeps the trimmed target and adds ", " only when the cleaned source holds
            // something and the target does not already end with a comma. Example: "ул. Ленина"
            // plus "д. 5" gives "ул. Ленина, д. 5".
            if (answer == platform::vbNo) {
                prefix = ControlValue(target).trimmed();
                QString src = ControlValue(source);
                if (!startup::CleanText(src, true).isEmpty() && !prefix.endsWith(QLatin1Char(',')))
                    prefix += QStringLiteral(", ");
            } else if (answer != platform::vbYes) {
                if (!run.whole) {
                    ShowCommandStatus(run.form, kCancelled);
                    run.stop = true;
                }
                return;
            }
        }
    }
    // After a whole-mode Cancel, no later field is copied, not even an empty one or a date. Fields
    // handled before the question was asked keep their copies.
    if (run.whole && run.wholeAnswer == platform::vbCancel) return;
    QString value = ControlValue(source);
    if (!raw) value = startup::CleanText(value, true);
    SetControlValue(target, prefix + value);
    // The stored address of a display field and the display of a stored address go together.
    if (readOnlyText || kind == QStringLiteral("Исправить")) {
        // The partner field is overwritten from the source's partner without a question and
        // without cleaning.
        const int partner = AddressPartnerRow(row);
        if (partner >= 0) {
            platform::Control* pt = run.form.Элемент(ElementIdOf(run.target, partner), 0);
            platform::Control* ps = run.form.Элемент(ElementIdOf(run.source, partner), 0);
            if (pt && ps) SetControlValue(pt, ControlValue(ps));
        }
    }
    Flags().NoSave = true;
    run.form.ЗаголовокОкна();
}

} // namespace

// Finds the target first. An in-cell editor, or no focus at all, means the grid entered last. The
// tab strip, or a control with no element, means the whole instance, except that the single-field
// command then asks the user to pick a field.
void CopyFrom(Form1& form, bool currentFieldOnly) {
    const Definitions& d = Defs();
    CopyRun run{form};
    int field = -1;
    platform::Control* active = form.ActiveControl();
    if (!active || IsCellEditorName(active->Name)) {
        field = form.FGIndex();
    } else if (active == &form.TS1 && !currentFieldOnly) {
        run.whole = true;
    } else {
        field = form.ЭлементНомер(active);
        if (field < 0) {
            if (currentFieldOnly) {
                platform::MsgBox(QStringLiteral("Сначала выберите показатель для копирования."),
                                 platform::vbExclamation);
                return;
            }
            run.whole = true;
        }
    }
    platform::Tab* tab = form.TS1.SelectedItem();
    const QString tag = tab ? tab->Tag : QString();
    const int section = НомерРаздела(tag);
    if (section < 0 || section >= d.SectionCount() || !d.SectionMultiple[section]) {
        platform::MsgBox(QStringLiteral("Копирование не предусмотрено, так как раздел не является множественным."),
                         platform::vbExclamation);
        return;
    }
    // An element id carries its instance as id/1000+1 and its row as id%1000. Example: id 2005 is
    // row 5 of instance 3.
    run.target = run.whole ? InstanceOfTab(tab) : field / 1000 + 1;

    // Preset so that closing the picker without confirming counts as a cancel.
    Dialogs().DialogChoice = 2;
    Dialogs().DialogResult = false;
    dialogs::frmInput picker;
    picker.Form_Load();
    picker.SetCaption(QStringLiteral("Копировать") + (run.whole ? QStringLiteral(" все поля") : QString()) +
                      QStringLiteral(" из раздела..."));
    picker.Frame6.SetCaption(QStringLiteral("Выберите раздел из списка:"));
    // Lists the other tabs of the same section, matched by tag, with a caption different from the
    // current one. Each item's data is the tab's instance number.
    for (int i = 1; i <= form.TS1.Count(); ++i) {
        const platform::Tab* other = form.TS1.Item(i);
        if (!other || !tab || other->Caption() == tab->Caption() || other->Tag != tag) continue;
        picker.Est.AddItem(other->Caption());
        picker.Est.SetItemData(picker.Est.ListCount() - 1, InstanceOfTab(other));
    }
    if (picker.Est.ListCount() == 0) {
        platform::MsgBox(QStringLiteral("Копирование не выполнено, так как не найдены другие вкладки раздела \"") +
                             d.SectionCaptions[section] + QStringLiteral("\"."),
                         platform::vbExclamation);
        return;
    }
    picker.Est.SetListIndex(0);
    dialogs::ShowModal(picker);
    if (!Dialogs().DialogResult) {
        ShowCommandStatus(form, kCancelled);
        return;
    }
    // The picked tab's instance is read back from DialogChoice.
    run.source = Dialogs().DialogChoice;
    // The cell the user is typing in is left before its table takes what is copied.
    form.Editing().LeaveCellInUse();
    // What the status bar says of an earlier copy does not hold for this one.
    ShowCommandStatus(form, QString());

    // Whole mode takes every field row of the section in definition order. Single mode takes only
    // the focused row, and only when it belongs to the current section.
    std::vector<int> rows;
    if (run.whole) {
        for (int r = 0; r < d.FieldCount(); ++r)
            if (d.sR[r] == tag) rows.push_back(r);
    } else {
        const int r = field % 1000;
        if (r >= 0 && r < d.FieldCount() && d.sR[r] == tag) rows.push_back(r);
    }
    static const QStringList valueKinds{QStringLiteral("Обзор"),     QStringLiteral("Текст"),
                                        QStringLiteral("ТекстДата"), QStringLiteral("Комбо"),
                                        QStringLiteral("Исправить"), QStringLiteral("Дата")};
    for (int r : rows) {
        form.УбратьКомбо();
        if (d.sE[r] == QStringLiteral("Таблица")) {
            CopyTable(run, r);
        } else if (valueKinds.contains(d.sE[r])) {
            CopyValue(run, r);
        } else if (!run.whole) {
            platform::MsgBox(QStringLiteral("К сожалению, копирование данного реквизита не предусмотрено."),
                             platform::vbExclamation);
        }
        if (run.stop) break;
    }
    form.УбратьКомбо();
}

} // namespace editor
