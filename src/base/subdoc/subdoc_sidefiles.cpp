/*
 * Builds the paths, line formats and merge rules of the second editor's side files, and reads and
 * appends those files through platform::FileSystem without keeping state between calls. Size and
 * width lines are formed by SizeLine and WidthLine and filtered by KeptWidth. MergedSizeFile
 * combines them with the old content from ReadSizeFileM, deciding ownership through the caller's
 * SizeFileOwnership callbacks. List files are extended by AppendToListFile, which uses
 * NewListLines to drop records the file already holds, and are read back by ReadListFile. The
 * remaining helpers are pure checks for settings ranges, storable fields and the declarant kind.
 */
#include "subdoc/subdoc_sidefiles.h"

#include "platform/app.h"
#include "platform/filesystem.h"
#include "settings/list_files.h"
#include "startup/program_names.h"
#include "startup/quoted_values.h"
#include "startup/text_routines.h"

#include <QSet>
#include <cmath>

namespace subdoc {

namespace {

// Joins the name onto the program folder; every side-file path here is built through it.
QString InProgramFolder(const QString& name) {
    return platform::FileSystem().BuildPath(platform::AppFolder(), name);
}

// Only the project code is lowered; the stem and ".txt" stay as given. Example: stem "listM" with
// project code "ABC" gives listMabc.txt in the program folder.
QString WithProjectCode(const char* stem) {
    return InProgramFolder(QString::fromUtf8(stem) + startup::Names().ProjectCode.toLower() + QStringLiteral(".txt"));
}

QString Quoted(const QString& value) {
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

QString FieldListPathM() {
    return WithProjectCode("listM");
}

QString ColumnListPathM() {
    return WithProjectCode("listtM");
}

QString TableDefaultsPathM() {
    return InProgramFolder(QStringLiteral("tablM.txt"));
}

QString NotWrittenMessage(const QString& path) {
    return QStringLiteral("Не удалось записать файл \"") + path + QStringLiteral("\".");
}

// Example: SizeLine("Name", 3) gives "Размер","Name","3". The reader tells it from a width line by
// that first value.
QString SizeLine(const QString& fieldKey, int lines) {
    return Quoted(kSizeWord) + QLatin1Char(',') + Quoted(fieldKey) + QLatin1Char(',') + Quoted(QString::number(lines));
}

// Example: WidthLine("S", "T", "C", 40) gives "S","T","C","40". The table key is the second value,
// which MergedSizeFile checks for ownership.
QString WidthLine(const QString& sectionKey, const QString& tableKey, const QString& columnKey, int percent) {
    return QStringList{Quoted(sectionKey), Quoted(tableKey), Quoted(columnKey), Quoted(QString::number(percent))}.join(
        QLatin1Char(','));
}

// A default of -1 marks a column that is never written. Otherwise the percent from
// settings::WidthPercent is kept only when settings::WidthWorthKeeping accepts it against the
// default.
std::optional<int> KeptWidth(int columnWidth, int gridWidth, int defaultPercent) {
    if (defaultPercent == -1) return std::nullopt;
    const int percent = settings::WidthPercent(columnWidth, gridWidth);
    if (!settings::WidthWorthKeeping(percent, defaultPercent)) return std::nullopt;
    return percent;
}

QStringList MergedSizeFile(const QStringList& ownSizeLines, const QStringList& ownWidthLines,
                           const QStringList& oldLines, const SizeFileOwnership& owner) {
    // Old lines are sorted by their first value. Any line whose first value is not "Размер" counts
    // as a width line.
    QStringList otherSizes, otherWidths;
    for (const QString& line : oldLines) {
        const QStringList values = startup::ParseQuotedValues(line);
        if (values.isEmpty()) continue;
        if (values[0] == kSizeWord) {
            // Owned lines are dropped because the own lists replace them. A line with fewer than
            // two values, or a callback that is not set, keeps the line as another kind's.
            if (values.size() >= 2 && owner.OwnsField && owner.OwnsField(values[1])) continue;
            otherSizes << line;
        } else {
            if (values.size() >= 2 && owner.OwnsTable && owner.OwnsTable(values[1])) continue;
            otherWidths << line;
        }
    }
    QStringList all;
    QSet<QString> seen;
    // The cast gives the braced list one pointer type. The order set here puts own sizes, other
    // sizes, own widths, then other widths, so every size line precedes every width line. A line
    // repeated anywhere (exact text) is kept only at its first place.
    for (const QStringList* part : {&ownSizeLines, static_cast<const QStringList*>(&otherSizes), &ownWidthLines,
                                    static_cast<const QStringList*>(&otherWidths)})
        for (const QString& line : *part)
            if (!seen.contains(line)) {
                seen.insert(line);
                all << line;
            }
    return all;
}

QStringList ReadSizeFileM() {
    const platform::FileSystem fs;
    const QString path = SizeFilePathM();
    if (!fs.FileExists(path)) return {};
    bool ok = true;
    QStringList lines = fs.ReadLines(path, platform::TextEncoding::Ansi, &ok);
    if (!ok) return {};
    // Removing empty strings drops blank lines, so callers never get a line without values.
    lines.removeAll(QString());
    return lines;
}

QStringList NewListLines(const QString& known, const QStringList& candidates) {
    QSet<QString> lines;
    // The file's lines and each accepted candidate share one set, so a candidate repeated in the
    // list is appended once. Example: known "A\nB" with candidates B, C, C gives just C. Letter
    // case counts.
    for (const QString& line : platform::SplitLines(known)) lines.insert(line);
    QStringList fresh;
    for (const QString& candidate : candidates) {
        if (lines.contains(candidate)) continue;
        lines.insert(candidate);
        fresh << candidate;
    }
    return fresh;
}

bool AppendToListFile(const QString& path, const QStringList& candidates) {
    const platform::FileSystem fs;
    QString known;
    // An existing file is read first so its records can be compared. A read failure stops before
    // anything is copied or written.
    if (fs.FileExists(path)) {
        bool ok = true;
        known = fs.ReadAll(path, platform::TextEncoding::Ansi, &ok);
        if (!ok) return false;
        // The backup lies beside the file and is made before appending; listMabc.txt gets
        // listMabc_bak.txt.
        const QString backup =
            fs.BuildPath(fs.GetParentFolderName(path), fs.GetBaseName(path) + QStringLiteral("_bak.txt"));
        fs.CopyFile(path, backup, true);
    } else if (!fs.WriteLines(path, {settings::ListFileHeader()})) {
        return false;
    }
    const QStringList fresh = NewListLines(known, candidates);
    // With nothing new there is no append, and the call still counts as success.
    if (fresh.isEmpty()) return true;
    QString text;
    // A last line without its line end would run into the first appended record.
    if (!known.isEmpty() && !known.endsWith(QLatin1Char('\n')) && !known.endsWith(QLatin1Char('\r')))
        text = QStringLiteral("\r\n");
    // Each record ends with CR LF.
    for (const QString& line : fresh) text += line + QStringLiteral("\r\n");
    return fs.AppendText(path, text);
}

std::vector<ListFileRecord> ReadListFile(const QString& path, int keys, bool trimValue, bool* badHeader) {
    if (badHeader) *badHeader = false;
    const platform::FileSystem fs;
    if (!fs.FileExists(path)) return {};
    bool ok = true;
    const QStringList lines = fs.ReadLines(path, platform::TextEncoding::Ansi, &ok);
    if (!ok || lines.isEmpty()) return {};
    // The first line must be the header from settings. A file with any other first line gives no
    // records and sets badHeader.
    if (!settings::IsListFileHeader(lines.first())) {
        if (badHeader) *badHeader = true;
        return {};
    }
    std::vector<ListFileRecord> records;
    // Records start after the header. Lines CutListRecord cannot cut, or that have an empty value,
    // are skipped without complaint.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<settings::ListRecord> record = settings::CutListRecord(lines[i], keys, trimValue);
        if (!record || record->Value.isEmpty()) continue;
        records.push_back({record->Keys, record->Value});
    }
    return records;
}

std::optional<QString> RememberedText(const QString& text) {
    const QString trimmed = text.trimmed();
    // A lone "-" counts as no value, just as an empty text does.
    if (trimmed.isEmpty() || trimmed == QStringLiteral("-")) return std::nullopt;
    return trimmed;
}

std::vector<int> SettingsRange(const QString& firstKey, const QString& lastKey, int rowCount,
                               const std::function<int(const QString&)>& rowOf, bool loading) {
    // A negative row from rowOf means the key names no field.
    const int first = rowOf(firstKey);
    if (first < 0) return {};
    int last = rowCount - 1;
    // A last key of "-1" means the end of the section, so last stays rowCount - 1.
    if (lastKey != QStringLiteral("-1")) {
        const int named = rowOf(lastKey);
        if (named >= 0)
            last = named;
        else if (!loading)
            return {};
    }
    std::vector<int> rows;
    // Example: first row 2, last key "-1", rowCount 5 gives rows 2, 3, 4. A named last row before
    // the first gives no rows, and row < rowCount bounds the loop.
    for (int row = first; row <= last && row < rowCount; ++row) rows.push_back(row);
    return rows;
}

bool StorableField(const QString& key, const QString& kind) {
    return !key.isEmpty() && key != QStringLiteral("МППутьПлана") && kind != QStringLiteral("Пароль");
}

bool DeclarantIsPerson(const QString& fragment) {
    // "Person" is checked first, so a fragment holding both words counts as a person.
    if (fragment.contains(QStringLiteral("Person"))) return true;
    return !fragment.contains(QStringLiteral("Organization"));
}

} // namespace subdoc
