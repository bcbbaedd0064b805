// Field values of the document kept in the per-user settings store, and the sheet dump of tables.
#include "editor/form1.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "settings/setting_keys.h"
#include "settings/settings_fields.h"

namespace editor {

// Copies the values of one section's fields between the editor's controls and the per-user
// settings store. ЗагрузитьЛист restores, for every open tab of the section, each field from
// firstKey onward, stopping at the first row of another section. СохранитьЛист saves only when
// some instance of the section is present. It reads the first instance's controls, writes ordinary
// fields to the store and appends non-empty tables to the shared sheet dump.
void Form1::ЗагрузитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey) {
    const auto& d = Defs();
    const int firstRow = НомерЗакладки(firstKey);
    // An unknown first key loads nothing; an empty or unknown last key runs the range to the last
    // field.
    if (firstRow < 0) return;
    int lastRow = lastKey.isEmpty() ? -1 : НомерЗакладки(lastKey);
    if (lastRow < 0) lastRow = d.FieldCount() - 1;
    for (int i = 1; i <= TS1.Count(); ++i) {
        const platform::Tab* tab = TS1.Item(i);
        if (!tab || tab->Tag != sectionKey) continue;
        const int instance = document::InstanceOfCaption(tab->Caption());
        for (int row = firstRow; row <= lastRow && row < d.FieldCount(); ++row) {
            // The range ends at the first row outside the section, even when lastKey lies further
            // on.
            if (d.sR[row] != sectionKey) break;
            const QString& key = d.sI[row];
            if (key.isEmpty() || key == settings::UnstoredFieldKey()) continue;
            const QString value = settings::keys::FieldValue().Suffixed(key).Read();
            // An empty stored value leaves the control as it is, so a stored empty never clears a
            // field.
            if (value.isEmpty()) continue;
            settings::RestoreFieldText(Элемент(ElementIdOf(instance, row), 0), d.sE[row], value);
        }
    }
}

void Form1::СохранитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey) {
    const auto& d = Defs();
    const auto& state = document::Instances();
    bool present = false;
    // The loop stops at the first present instance; a section with no present instance saves
    // nothing.
    for (int i = 1; i <= TS1.Count() && !present; ++i) {
        const platform::Tab* tab = TS1.Item(i);
        if (tab && tab->Tag == sectionKey)
            present = state.Present(document::InstanceOfCaption(tab->Caption()), НомерРаздела(tab->Tag));
    }
    if (!present) return;

    const int firstRow = НомерЗакладки(firstKey);
    // Only "-1" runs the range to the end; an unknown last key gives -1 here, so nothing is saved.
    const int lastRow = lastKey == QLatin1String("-1") ? d.FieldCount() - 1 : НомерЗакладки(lastKey);
    if (firstRow < 0) return;
    for (int row = firstRow; row <= lastRow && row < d.FieldCount(); ++row) {
        // Unlike loading, rows of other sections are skipped rather than ending the range.
        if (d.sR[row] != sectionKey || d.sI[row].isEmpty()) continue;
        const QString& key = d.sI[row];
        // The first instance's control of the field.
        platform::Control* control = Элемент(НомерЗакладки(key), 0);
        if (d.Kind[row] == FieldKind::Таблица) {
            const auto* grid = dynamic_cast<const platform::FlexGrid*>(control);
            if (!grid) continue;
            std::vector<QStringList> rows;
            bool filled = false;
            // Row 0 and column 0 are left out, so only the body cells are dumped.
            for (int r = 1; r < grid->Rows(); ++r) {
                QStringList cells;
                for (int c = 1; c < grid->Cols(); ++c) {
                    cells << grid->TextMatrix(r, c);
                    if (!cells.last().isEmpty()) filled = true;
                }
                rows.push_back(cells);
            }
            // A table whose body cells are all empty adds nothing to the dump.
            if (filled) settings::SheetDump() += settings::TableDumpText(key, rows);
        } else if (key != settings::UnstoredFieldKey()) {
            bool stored = false;
            const QString value = settings::StoredFieldText(control, d.sE[row], &stored);
            if (stored) settings::keys::FieldValue().Suffixed(key).Write(value);
        }
        // Saving stops after the row of lastKey itself, so that field is saved.
        if (key == lastKey && lastKey != QLatin1String("-1")) break;
    }
}

} // namespace editor
