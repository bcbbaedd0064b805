// Field values kept in the per-user settings store, and the text layout of table defaults ("tabl.txt")
// and of the sheet dump that shares it.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Control;
}

namespace settings {

// The settings section of the stored field values.
inline QString FieldValuesSection() {
    return QStringLiteral("Settings");
}
// The field whose value is never stored nor restored.
inline QString UnstoredFieldKey() {
    return QStringLiteral("МППутьПлана");
}

// The value of a field's control as the store keeps it, by the field's kind: the text of a text box or
// combo, the state of a check box as "0", "1" or "2", a date as day.month.year (a time as hours:minutes:
// seconds), a label's caption. `stored` is set false for the kinds that keep no value ("Разделитель",
// "Таблица", unknown kinds) and for a missing control.
QString StoredFieldText(const platform::Control* control, const QString& kind, bool* stored = nullptr);

// Writes a stored value into a field's control by its kind; false (field unchanged) for a value the
// control refuses (a check-box state that is no number 0..2, a text that is no date), for the kinds that
// are not restored ("Расчет", "Разделитель", "Таблица") and for a missing control.
bool RestoreFieldText(platform::Control* control, const QString& kind, const QString& text);

// The program-wide sheet dump: tables appended in the layout of the table defaults. Starts empty.
QString& SheetDump();

// One entry of a table-defaults text: the field key of a table and its default data rows, each row the
// texts of grid columns 1, 2, ...
struct TableDefaultsEntry {
    QString Key;
    std::vector<QStringList> Rows;
};

// Splits a table-defaults text: pieces at "|" (the piece before the first is ignored), each piece's
// first line the key and its second line the rows, rows at "*", cells at "//" (the text before the
// first "//" of a row is ignored). An entry without a second line has no rows. An empty text or one
// of CR LF alone gives no entry. Lines end in CR LF; a bare LF is taken as a line end too.
std::vector<TableDefaultsEntry> ParseTableDefaults(const QString& text);

// One table in the dump layout: CR LF, "|", the key, CR LF, then the rows joined by "*", each row made of
// "//" and the cell text for every cell.
QString TableDumpText(const QString& key, const std::vector<QStringList>& rows);

} // namespace settings
