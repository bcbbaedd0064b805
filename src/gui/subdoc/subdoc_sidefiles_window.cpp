// The size file and the remembered-value files of the second editor over its window.
#include "controls/fields/combobox.h"
#include "platform/filesystem.h"
#include "controls/grid/flexgrid.h"
#include "platform/runtime.h"
#include "settings/list_files.h"
#include "startup/quoted_values.h"
#include "startup/text_routines.h"
#include "subdoc/subdoc_sidefiles.h"
#include "subdoc/subdoc_sidefiles_port.h"

#include <algorithm>
#include <cmath>

namespace subdoc {

namespace {

const QString kTable = QStringLiteral("Таблица");
const QString kBadListFile = QStringLiteral("Некорректная структура файла списков.");

// The grid a table field is measured on: its grid in the first present instance of its section, else in
// instance 1.
platform::FlexGrid* MeasuredGrid(SubdocPort& w, int row) {
    const int s = w.SectionIndex(w.SectionKey(row));
    // Taking at least 1 means a section with no instances is still checked at instance 1. An
    // unknown section (s < 0) skips the loop.
    const int count = s >= 0 ? std::max(w.InstanceCount(s), 1) : 1;
    for (int n = 1; s >= 0 && n <= count; ++n)
        if (w.InstancePresent(n, s)) return dynamic_cast<platform::FlexGrid*>(w.Element(ElementOf(n, row)));
    // The dynamic_cast gives null when the element is not a grid; callers skip such fields.
    return dynamic_cast<platform::FlexGrid*>(w.Element(row));
}

bool DefinesTable(const SubdocPort& w, const QString& tableKey) {
    for (int c = 0; c < w.ColumnCount(); ++c)
        if (w.TableKey(c) == tableKey) return true;
    return false;
}

// The write result is passed through unchanged, with the status message shown only on failure, so
// callers can return it directly.
bool Written(SubdocPort& w, const QString& path, bool ok) {
    if (!ok) w.ShowStatus(NotWrittenMessage(path));
    return ok;
}

// A null combo is ignored. The match is an exact, case-sensitive scan, so adding n values to one
// list costs quadratic time.
void AddUnique(platform::ComboBox* combo, const QString& text) {
    if (!combo) return;
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->List(i) == text) return;
    combo->AddItem(text);
}

bool IsListColumn(const SubdocPort& w, int column) {
    // The leading "0" gives a blank editor kind a numeric text, so it reads as 0. A kind of " 10"
    // trims to "10" and reads "010" as 10.
    return platform::Val(QStringLiteral("0") + w.EditorKind(column).trimmed()) == 10;
}

// The in-cell list of a table's column: the table's first column row plus the column's number less one.
std::optional<int> CellComboIndex(SubdocPort& w, const QString& tableKey, const QString& columnKey) {
    if (w.FieldRow(tableKey) < 0) return std::nullopt;
    const int number = w.ColumnNumber(tableKey, columnKey);
    const std::optional<int> first = w.FirstColumnRow(tableKey);
    if (number <= 0 || !first) return std::nullopt;
    // For example, a first column row of 12 and column number 3 give in-cell list 14. An unknown
    // table, an unknown column (number 0 or less) or an index above CellComboUpper give nothing.
    const int index = *first + number - 1;
    if (index > w.CellComboUpper()) return std::nullopt;
    return index;
}

} // namespace

// Collects two kinds of lines and merges them into the size file. Size lines go to fields whose
// line count differs from their default. Width lines go to the columns of each table field,
// measured on that field's grid. The result of the write is returned.
bool SaveSizeFile(SubdocPort& w) {
    QStringList sizes, widths;
    for (int row = 0; row < w.FieldCount(); ++row)
        if (w.Lines(row) != w.DefaultLines(row)) sizes << SizeLine(w.FieldKey(row), w.Lines(row));
    for (int row = 0; row < w.FieldCount(); ++row) {
        if (w.Kind(row) != kTable) continue;
        const platform::FlexGrid* grid = MeasuredGrid(w, row);
        const QString key = w.FieldKey(row);
        const std::optional<int> start = w.FirstColumnRow(key);
        if (!grid || !start) continue;
        int col = 0;
        // The columns of one table are taken to be consecutive column rows starting at
        // FirstColumnRow. The loop stops at the first row that belongs to another table key.
        for (int c = *start; c < w.ColumnCount() && w.TableKey(c) == key; ++c) {
            // col is raised before use, so the table's first column maps to grid column 1 and grid
            // column 0 is never written. Columns past the grid's last column are skipped.
            ++col;
            if (col >= grid->Cols()) continue;
            if (const std::optional<int> percent = KeptWidth(grid->ColWidth(col), grid->Width(), w.DefaultWidth(c)))
                widths << WidthLine(w.SectionKey(row), key, w.ColumnKey(c), *percent);
        }
    }
    // The two ownership tests tell MergedSizeFile which field keys and table keys this window
    // defines. Field keys are known rows; table keys are those any column row carries.
    SizeFileOwnership owner;
    owner.OwnsField = [&w](const QString& key) { return w.FieldRow(key) >= 0; };
    owner.OwnsTable = [&w](const QString& key) { return DefinesTable(w, key); };
    const QStringList lines = MergedSizeFile(sizes, widths, ReadSizeFileM(), owner);
    const QString path = SizeFilePathM();
    return Written(w, path, settings::WriteSideFile(path, lines));
}

// Each line is read as quoted values. Values 1, 2 and 3 are the table key, the column key and the
// width percent; lines with fewer than four values, or headed by the size word, are skipped.
void LoadColumnWidths(SubdocPort& w) {
    for (const QString& line : ReadSizeFileM()) {
        const QStringList values = startup::ParseQuotedValues(line);
        if (values.size() < 4 || values[0] == kSizeWord) continue;
        const std::optional<int> start = w.FirstColumnRow(values[1]);
        if (!start) continue;
        for (int c = *start; c < w.ColumnCount() && w.TableKey(c) == values[1]; ++c) {
            if (w.ColumnKey(c) != values[2]) continue;
            bool ok = true;
            // The percent is rounded to the nearest integer and clamped to 0..100. For example,
            // "37.6" gives 38 and "120" gives 100.
            const double percent = std::nearbyint(startup::LeadingNumber(values[3], &ok));
            // A width that is no number, and a column whose width is not kept, stay as they are.
            if (ok && platform::IsNumeric(values[3]) && w.Width(c) != -1 && w.DefaultWidth(c) != -1)
                w.SetWidth(c, static_cast<int>(std::clamp(percent, 0.0, 100.0)));
            // The search stops at the first column with that key, whether or not its width was
            // applied.
            break;
        }
    }
}

// Only combo fields with no list id are handled. Candidates come from two places: the entries of
// the element at the field's own row, and the current text of each present instance. An instance
// text is added only when RememberedText accepts it and it is not already among those entries.
bool SaveFieldLists(SubdocPort& w) {
    QStringList candidates;
    for (int row = 0; row < w.FieldCount(); ++row) {
        if (w.Kind(row).compare(QStringLiteral("Комбо"), Qt::CaseInsensitive) != 0 || !w.ListId(row).isEmpty())
            continue;
        const QStringList keys{w.SectionKey(row), w.FieldKey(row)};
        QStringList items;
        // dynamic_cast gives null when the element is not a combo; the field then contributes only
        // its instance texts.
        if (const auto* combo = dynamic_cast<const platform::ComboBox*>(w.Element(row)))
            for (int i = 0; i < combo->ListCount(); ++i)
                if (const std::optional<QString> item = RememberedText(combo->List(i))) items << *item;
        for (const QString& item : items) candidates << settings::ListRecordLine(keys, item);
        const int s = w.SectionIndex(w.SectionKey(row));
        for (int n = 1; s >= 0 && n <= w.InstanceCount(s); ++n) {
            if (!w.InstancePresent(n, s)) continue;
            const platform::Control* field = w.Element(ElementOf(n, row));
            const std::optional<QString> text = RememberedText(field ? field->Text() : QString());
            if (text && !items.contains(*text)) candidates << settings::ListRecordLine(keys, *text);
        }
    }
    const QString path = FieldListPathM();
    return Written(w, path, AppendToListFile(path, candidates));
}

// Only list columns (editor kind 10) without a column list id are handled. Every non-blank entry
// of the cell combo at the column's own row becomes a candidate. Columns above CellComboUpper have
// no combo and are skipped.
bool SaveColumnLists(SubdocPort& w) {
    QStringList candidates;
    for (int c = 0; c < w.ColumnCount(); ++c) {
        if (!IsListColumn(w, c) || !w.ColumnListId(c).isEmpty()) continue;
        const platform::ComboBox* combo = c <= w.CellComboUpper() ? w.CellCombo(c) : nullptr;
        if (!combo) continue;
        const QStringList keys{w.ColumnSection(c), w.TableKey(c), w.ColumnKey(c)};
        for (int i = 0; i < combo->ListCount(); ++i)
            if (!combo->List(i).trimmed().isEmpty()) candidates << settings::ListRecordLine(keys, combo->List(i));
    }
    const QString path = ColumnListPathM();
    return Written(w, path, AppendToListFile(path, candidates));
}

// Records have two keys: section and field. A file of bad structure only shows the status and
// loads nothing.
void LoadFieldLists(SubdocPort& w, bool oneInstance, int section) {
    bool bad = false;
    const std::vector<ListFileRecord> records = ReadListFile(FieldListPathM(), 2, false, &bad);
    if (bad) {
        w.ShowStatus(kBadListFile);
        return;
    }
    QString lastSection, lastField;
    int s = -1, row = -1;
    bool first = true;
    for (const ListFileRecord& record : records) {
        // The section and field lookups are redone only when a key changes from the record before,
        // so consecutive records of one field cost a single lookup.
        if (first || record.Keys[0] != lastSection) s = w.SectionIndex(record.Keys[0]);
        if (first || record.Keys[1] != lastField) row = w.FieldRow(record.Keys[1]);
        first = false;
        lastSection = record.Keys[0];
        lastField = record.Keys[1];
        if (s < 0 || row < 0) continue;
        // In oneInstance mode only the last instance (number InstanceCount) of the given section
        // gets the value. Records of other sections are passed over.
        if (oneInstance) {
            if (s == section && w.InstanceCount(s) >= 1)
                AddUnique(dynamic_cast<platform::ComboBox*>(w.Element(ElementOf(w.InstanceCount(s), row))),
                          record.Value);
            continue;
        }
        // Otherwise the value goes into the field's combo in every present instance of its
        // section. Elements that are not combos are ignored by AddUnique.
        for (int n = 1; n <= w.InstanceCount(s); ++n)
            if (w.InstancePresent(n, s))
                AddUnique(dynamic_cast<platform::ComboBox*>(w.Element(ElementOf(n, row))), record.Value);
    }
}

// Works in two phases. First it fills classifier lists for list-bound columns, skipping ids
// containing "NotXML_" and editor kind 20. Then it appends remembered values from the column list
// file, whose records have three keys: section, table and column.
void LoadColumnLists(SubdocPort& w) {
    for (int c = 0; c < w.ColumnCount(); ++c) {
        const QString list = w.ColumnListId(c);
        if (list.isEmpty() || list.contains(QStringLiteral("NotXML_"))) continue;
        if (platform::Val(QStringLiteral("0") + w.EditorKind(c).trimmed()) == 20) continue;
        const std::optional<int> index = CellComboIndex(w, w.TableKey(c), w.ColumnKey(c));
        if (!index) continue;
        QString source;
        // The source is the list id of the first column whose column key matches this one's,
        // ignoring case. Column c itself qualifies, so the source is never empty here.
        for (int k = 0; k < w.ColumnCount() && source.isEmpty(); ++k)
            if (!w.ColumnListId(k).isEmpty() && w.ColumnKey(k).compare(w.ColumnKey(c), Qt::CaseInsensitive) == 0)
                source = w.ColumnListId(k);
        if (platform::ComboBox* combo = w.CellCombo(*index); combo && !source.isEmpty())
            w.FillClassifier(*combo, source);
    }
    // A bad column list file stops before the remembered values, but the classifier lists from the
    // first phase stay filled.
    bool bad = false;
    const std::vector<ListFileRecord> records = ReadListFile(ColumnListPathM(), 3, true, &bad);
    if (bad) {
        w.ShowStatus(kBadListFile);
        return;
    }
    for (const ListFileRecord& record : records)
        if (const std::optional<int> index = CellComboIndex(w, record.Keys[1], record.Keys[2]))
            AddUnique(w.CellCombo(*index), record.Value);
}

} // namespace subdoc
