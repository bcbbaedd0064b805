/*
 * Reads the size file of the program folder line by line, up to its first empty line. "Размер"
 * lines set the stored number of lines of a field. Other lines with at least four values set the
 * width of a table column. Keys are resolved with the lookups of lookups.h, and the results are
 * written into the definition columns iH and iWt as text.
 */
#include "editor/size_file_read.h"

#include "editor/definitions.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/runtime.h"
#include "startup/program_names.h"
#include "startup/quoted_values.h"
#include "startup/text_routines.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// The first value that marks a field-height line; any other first value makes a column-width line.
const QString kSizeWord = QStringLiteral("Размер");

// A number of lines as the size file gives it: the number at the start of the text, rounded to a whole
// number with halves to the even neighbour; 0 when the text starts with no number.
QString WholeLines(const QString& text) {
    bool ok = true;
    // nearbyint follows the current rounding mode, which by default gives 2.5 → 2 and 3.5 → 4;
    // "150" is then capped to 100 and "abc" gives 0.
    double value = std::nearbyint(startup::LeadingNumber(text, &ok));
    if (!ok || !std::isfinite(value) || value <= 0) value = 0; // no "-0"
    value = std::min(value, static_cast<double>(kMaxFieldLines));
    return QString::number(value, 'f', 0);
}

} // namespace

int FieldLines(const QString& text) {
    const double value = platform::Val(text);
    // Written as !(value > 0) so a NaN gives 0 along with zero and negative values.
    if (!(value > 0)) return 0;
    return value >= kMaxFieldLines ? kMaxFieldLines : static_cast<int>(value);
}

double ColumnShare(const QString& text) {
    const double value = platform::Val(text);
    if (!std::isfinite(value)) return 0;
    return std::clamp(value, -1.0, 100.0);
}

QString SizeFilePath() {
    // The file name is "ini", the lower-cased project code and ".txt".
    const QString name = QStringLiteral("ini") + startup::Names().ProjectCode.toLower() + QStringLiteral(".txt");
    return platform::FileSystem().BuildPath(platform::AppFolder(), name);
}

QStringList ReadSizeFileLines() {
    const platform::FileSystem fs;
    const QString path = SizeFilePath();
    if (!fs.FileExists(path)) return {};
    bool ok = true;
    const QStringList all = fs.ReadLines(path, platform::TextEncoding::Ansi, &ok);
    if (!ok) return {};
    QStringList lines;
    for (const QString& line : all) {
        // An empty line ends the read even when more lines follow it.
        if (line.isEmpty()) break; // nothing after an empty line is read
        lines.append(line);
    }
    return lines;
}

void ApplyFieldSizes(const QStringList& lines) {
    Definitions& d = Defs();
    for (const QString& line : lines) {
        const QStringList values = startup::ParseQuotedValues(line);
        // Lines with fewer than three values, and unknown field keys, are skipped without a
        // message.
        if (values.size() < 3 || values[0] != kSizeWord) continue;
        const int row = НомерЗакладки(values[1]);
        if (row < 0 || row >= d.FieldCount()) continue;
        d.iH[row] = WholeLines(values[2]);
    }
    // Runs once after all lines, even when none matched.
    d.ParseTypes();
}

void ApplyColumnWidths(const QStringList& lines) {
    Definitions& d = Defs();
    for (const QString& line : lines) {
        const QStringList values = startup::ParseQuotedValues(line);
        if (values.isEmpty() || values[0] == kSizeWord) continue;
        if (values.size() < 4) continue;
        const QString& tableKey = values[1];
        const QString& columnKey = values[2];
        // A table not found starts the walk at row 0, which breaks at once unless row 0 bears the
        // table key exactly.
        const int start = НомерНачальныйТаблицы(tableKey, false).value_or(0);
        for (int row = start; row >= 0 && row < d.ColumnCount(); ++row) {
            if (d.sRt[row] != tableKey) break;
            if (d.sIt[row] == columnKey) {
                // A column stored with width "-1" keeps it whatever the file says.
                if (d.iWt[row] != QStringLiteral("-1")) {
                    const QString& width = values[3];
                    if (platform::IsNumeric(width)) {
                        QString point = width;
                        // A decimal comma becomes a point so that "33,5" reads as 33.5 before it
                        // is clamped to 0 … 100.
                        point.replace(QLatin1Char(','), QLatin1Char('.'));
                        const double share = std::clamp(platform::Val(point), 0.0, 100.0);
                        d.iWt[row] = startup::NumberText(share);
                    } else {
                        d.iWt[row] = width;
                    }
                }
                // Only the first row with the column key is updated.
                break;
            }
        }
    }
}

void ЗагрузитьНастройкиТаблиц() {
    ApplyColumnWidths(ReadSizeFileLines());
}

} // namespace editor
