// The calculate command and the section values in the settings store of the second editor, over its
// window.
#include "platform/app.h"
#include "controls/control.h"
#include "controls/grid/flexgrid.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/settings_fields.h"
#include "startup/grid_helpers.h"
#include "subdoc/subdoc_calc.h"
#include "subdoc/subdoc_sidefiles.h"
#include "subdoc/subdoc_sidefiles_port.h"

namespace subdoc {

namespace {

// Kind of table fields. Their grids are joined cell by cell instead of read as one text.
const QString kTable = QStringLiteral("Таблица");

// A field's value as text: the check state of a check box, the text of any other control.
QString ValueText(const platform::Control* control, const QString& kind) {
    // A missing element contributes an empty value.
    if (!control) return {};
    // Both check box kinds give the number from Value(), for example "1", not the control's text.
    if (kind == QStringLiteral("ГалочкаДа") || kind == QStringLiteral("ГалочкаНет"))
        return QString::number(control->Value());
    return control->Text();
}

// The cells of a table field that take part in the calculated-field rule, row by row, left to right; the
// row-number column and the hidden XML columns left out.
void JoinCells(SubdocPort& w, const platform::FlexGrid& grid, const QString& tableKey, QString& result) {
    // Grid column c maps to column definition first+c-1 because grid column 0 holds row numbers.
    // With first 40, grid column 3 maps to definition 42.
    const std::optional<int> first = w.FirstColumnRow(tableKey);
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c) {
            const int column = first ? *first + c - 1 : -1;
            // When the table's first column is unknown, no column is skipped.
            if (column >= 0 && column < w.ColumnCount() && w.ColumnListId(column).startsWith(QStringLiteral("NotXML_")))
                continue;
            AppendJoined(result, JoinValue(CalcRule::CalculatedField, grid.TextMatrix(r, c)));
        }
}

// The instance of a section whose tab shows it, present in the window; 0 when none.
int PresentInstance(SubdocPort& w, const QString& sectionKey) {
    // Returns the first tab of the section whose instance is present. With 0 returned, StoreSheet
    // stores nothing.
    const int s = w.SectionIndex(sectionKey);
    for (const auto& [tag, instance] : w.Tabs())
        if (tag == sectionKey && s >= 0 && w.InstancePresent(instance, s)) return instance;
    return 0;
}

// The empty default makes a missing setting look like an empty value, which LoadSheet skips.
QString ProgramSetting(const QString& key) {
    return platform::GetSetting(platform::ProgramName(), settings::FieldValuesSection(), key, QString());
}

} // namespace

// The id is the focused element. Its thousands give the instance and the remainder gives the field
// row: id 1007 is row 7, instance 2.
void Calculate(SubdocPort& w) {
    const int id = w.FocusedElement();
    if (id < 0) {
        w.ShowStatus(QStringLiteral("Расчет не выполнен."));
        platform::MsgBox(QStringLiteral("Сначала выберите показатель для расчета."), platform::vbExclamation);
        return;
    }
    const int row = id % 1000;
    w.HideCellEditors();
    // An id whose row lies past the field definitions gets no rule and ends with the message.
    const bool known = row < w.FieldCount();
    const QString key = known ? w.FieldKey(row) : QString();
    const CalcRule rule = known ? CalcRuleFor(key, w.CalculatedFlag(row)) : CalcRule::None;
    // The status tells how the calculation ended, whatever an earlier command left there.
    const QString notDone = QStringLiteral("Расчет не выполнен.");
    if (rule == CalcRule::None) {
        w.ShowStatus(notDone);
        platform::MsgBox(QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен."),
                         platform::vbExclamation);
        w.HideCellEditors();
        return;
    }
    platform::Control* target = w.Element(id);
    // The question is asked only when the target already holds a value. A null target reads as
    // empty and proceeds without asking.
    if (!JoinValue(CalcRule::Document, ValueText(target, w.Kind(row))).isEmpty() &&
        platform::MsgBox(QStringLiteral("Поле уже заполнено. Продолжить?"),
                         platform::vbOKCancel | platform::vbQuestion) == platform::vbCancel) {
        w.ShowStatus(notDone);
        return;
    }

    // The values of the target's own instance of its section; the fields of other sections from instance 1.
    const int instance = id / 1000 + 1;
    const QString section = w.SectionKey(row);
    QString result;
    for (int i = 0; i < w.FieldCount(); ++i) {
        const QString kind = w.Kind(i);
        if (!TakesPart(rule, key, row, i, w.FieldKey(i), kind)) continue;
        platform::Control* field = w.Element(ElementOf(w.SectionKey(i) == section ? instance : 1, i));
        if (kind == kTable) {
            // A table field whose element is not a FlexGrid contributes nothing.
            if (const auto* grid = dynamic_cast<const platform::FlexGrid*>(field))
                JoinCells(w, *grid, w.FieldKey(i), result);
        } else {
            AppendJoined(result, JoinValue(rule, ValueText(field, kind)));
        }
    }
    // The result is written even when empty. The window is marked modified even if the target
    // element is missing.
    if (target) target->SetText(result);
    w.MarkModified();
    w.HideCellEditors();
    w.ShowStatus(QStringLiteral("Готово."));
}

// Only the first present instance of the section is stored. Non-empty tables are appended to
// SheetDump, and other fields are saved only when StoredFieldText reports something to store.
void StoreSheet(SubdocPort& w, const QString& sectionKey, const QString& firstKey, const QString& lastKey) {
    const int instance = PresentInstance(w, sectionKey);
    if (instance == 0) return;
    const auto rowOf = [&w](const QString& key) { return w.FieldRow(key); };
    for (const int row : SettingsRange(firstKey, lastKey, w.FieldCount(), rowOf, false)) {
        const QString key = w.FieldKey(row);
        if (w.SectionKey(row) != sectionKey || key.isEmpty()) continue;
        platform::Control* field = w.Element(ElementOf(instance, row));
        if (w.Kind(row) == kTable) {
            const auto* grid = dynamic_cast<const platform::FlexGrid*>(field);
            if (!grid || startup::GridIsEmpty(*grid)) continue;
            std::vector<QStringList> rows;
            // Row 0 and column 0 are left out of the dump.
            for (int r = 1; r < grid->Rows(); ++r) {
                QStringList cells;
                for (int c = 1; c < grid->Cols(); ++c) cells << grid->TextMatrix(r, c);
                rows.push_back(cells);
            }
            settings::SheetDump() += settings::TableDumpText(key, rows);
            continue;
        }
        if (!StorableField(key, w.Kind(row))) continue;
        bool stored = false;
        const QString text = settings::StoredFieldText(field, w.Kind(row), &stored);
        if (stored) platform::SaveSetting(platform::ProgramName(), settings::FieldValuesSection(), key, text);
    }
}

// Unlike StoreSheet, this restores every tab of the section, so each instance gets the same stored
// values. Table fields are not restored here.
void LoadSheet(SubdocPort& w, const QString& sectionKey, const QString& firstKey, const QString& lastKey) {
    const auto rowOf = [&w](const QString& key) { return w.FieldRow(key); };
    const std::vector<int> rows = SettingsRange(firstKey, lastKey, w.FieldCount(), rowOf, true);
    for (const auto& [tag, instance] : w.Tabs()) {
        if (tag != sectionKey) continue;
        for (const int row : rows) {
            const QString key = w.FieldKey(row);
            const QString kind = w.Kind(row);
            if (w.SectionKey(row) != sectionKey || kind == kTable || !StorableField(key, kind)) continue;
            const QString value = ProgramSetting(key);
            // An empty stored value leaves the field as it is.
            if (!value.isEmpty()) settings::RestoreFieldText(w.Element(ElementOf(instance, row)), kind, value);
        }
    }
}

} // namespace subdoc
