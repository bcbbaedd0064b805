/*
 * Reads the size file from the program folder and applies it to the shared Definitions.
 * ReadSizeFileLines gives the file's lines up to the first empty one. Each Apply function parses
 * every line into quoted values and skips the lines of the other kind, so the same list can be
 * passed to both. Lines led by the size word set a field's line count iH, and ParseTypes then runs
 * once. Other lines of four values set a column width iWt.
 */
#include "editor/size_file_read.h"

#include "editor/definitions.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"
#include "startup/quoted_values.h"
#include "startup/text_routines.h"

#include <cmath>

namespace editor {

namespace {

// First quoted value that marks a field-height line; every other line is read as a column width.
const QString kSizeWord = QStringLiteral("Размер");

// A number of lines as the size file gives it: the number at the start of the text, rounded to a whole
// number with halves to the even neighbour; 0 when the text starts with no number.
QString WholeLines(const QString& text) {
    // nearbyint rounds with the current rounding mode, by default to nearest with halves to even:
    // "2.5" gives 2 and "3.5" gives 4.
    double value = std::nearbyint(startup::LeadingNumber(text));
    // -0.0 compares equal to 0, so assigning 0 drops its sign; NaN and infinities also become "0".
    if (value == 0 || !std::isfinite(value)) value = 0; // no "-0"
    return QString::number(value, 'f', 0);
}

} // namespace

QString SizeFilePath() {
    // The project code is lower-cased between "ini" and ".txt", so a code "ABC" gives
    // "iniabc.txt".
    const QString name = QStringLiteral("ini") + startup::Names().ProjectCode.toLower() + QStringLiteral(".txt");
    return platform::FileSystem().BuildPath(platform::AppFolder(), name);
}

QStringList ReadSizeFileLines() {
    const platform::FileSystem fs;
    const QString path = SizeFilePath();
    // A missing or unreadable file gives an empty list, and the Apply functions then set no value.
    if (!fs.FileExists(path)) return {};
    bool ok = true;
    const QStringList all = fs.ReadLines(path, platform::TextEncoding::Ansi, &ok);
    if (!ok) return {};
    QStringList lines;
    for (const QString& line : all) {
        if (line.isEmpty()) break; // nothing after an empty line is read
        lines.append(line);
    }
    return lines;
}

void ApplyFieldSizes(const QStringList& lines) {
    Definitions& d = Defs();
    for (const QString& line : lines) {
        const QStringList values = startup::ParseQuotedValues(line);
        // A height line needs the word, the field key and the height; shorter lines are skipped.
        if (values.size() < 3 || values[0] != kSizeWord) continue;
        const int row = НомерЗакладки(values[1]);
        // A key that maps to no field row leaves every height as it was.
        if (row < 0 || row >= d.FieldCount()) continue;
        d.iH[row] = WholeLines(values[2]);
    }
    // Runs once after all lines, even when no line matched.
    d.ParseTypes();
}

void ApplyColumnWidths(const QStringList& lines) {
    Definitions& d = Defs();
    for (const QString& line : lines) {
        const QStringList values = startup::ParseQuotedValues(line);
        // Height lines are left to ApplyFieldSizes, so one list read from the file can feed both
        // functions.
        if (values.isEmpty() || values[0] == kSizeWord) continue;
        if (values.size() < 4) continue;
        const QString& tableKey = values[1];
        const QString& columnKey = values[2];
        // When the table key gives no start row, the scan begins at row 0 and stops there unless
        // row 0 belongs to that table.
        const int start = НомерНачальныйТаблицы(tableKey, false).value_or(0);
        // A table's rows are read as one run from its start row; the first row of another table
        // ends the scan.
        for (int row = start; row >= 0 && row < d.ColumnCount(); ++row) {
            if (d.sRt[row] != tableKey) break;
            if (d.sIt[row] == columnKey) {
                // A width stored as "-1" is kept. The first row with the column key ends the scan
                // whether or not it was written; for a table on rows 5–8 with the key on row 7,
                // only iWt[7] can change.
                if (d.iWt[row] != QStringLiteral("-1")) d.iWt[row] = values[3];
                break;
            }
        }
    }
}

// Only column widths are applied here; "Размер" lines in the same file are skipped.
void ЗагрузитьНастройкиТаблиц() {
    ApplyColumnWidths(ReadSizeFileLines());
}

} // namespace editor
