/*
 * Finds definition rows by key. Field, table and section keys are matched without regard to case
 * against upper-case copies that are cached per column and rebuilt only when the column changes.
 * Table and section searches start at the row found last, kept in LookupMemory, and wrap round
 * once, so repeated lookups of nearby keys end quickly. Address-type abbreviations are expanded
 * from the per-level abbreviation lists.
 */
#include "editor/lookups.h"

#include "address/abbreviations.h"
#include "editor/definitions.h"

#include <QHash>

namespace editor {

RememberedRows& LookupMemory() {
    static RememberedRows rows;
    return rows;
}

namespace {

// The key columns compared without regard to case: fields, columns' tables, sections.
enum class KeyColumn { Fields, Tables, Sections };

// Upper-case copies of a key column, made once and again only when the column no longer holds what
// they were made from (a lookup runs on every changed value; upper-casing every key each time was the
// cost of opening a large document).
struct KeptKeys {
    std::vector<QString> source, upper;
    QHash<QString, int> first; // the first row of each upper-case key
};

// One cache per key column. An entry counts as unchanged when it shares its string data and size
// with the kept copy, or else compares equal. Any difference, including a changed row count,
// rebuilds the upper-case copies and the first-row index.
const KeptKeys& Kept(const std::vector<QString>& column, KeyColumn which) {
    static KeptKeys kept[3];
    KeptKeys& k = kept[static_cast<int>(which)];
    bool same = k.source.size() == column.size();
    for (size_t i = 0; same && i < column.size(); ++i)
        same = (k.source[i].constData() == column[i].constData() && k.source[i].size() == column[i].size()) ||
               k.source[i] == column[i];
    if (!same) {
        k.source = column;
        k.upper.clear();
        k.upper.reserve(column.size());
        k.first.clear();
        for (const QString& key : column) k.upper.push_back(key.toUpper());
        // Walking backwards lets earlier rows overwrite later ones, so the index keeps the first
        // row: keys "A" and "a" both become "A", i=1 stores 1, then i=0 stores 0.
        for (int i = static_cast<int>(k.upper.size()) - 1; i >= 0; --i) k.first[k.upper[i]] = i;
    }
    return k;
}

const std::vector<QString>& UpperKeys(const std::vector<QString>& column, KeyColumn which) {
    return Kept(column, which).upper;
}

} // namespace

int НомерЗакладки(const QString& key) {
    const Definitions& d = Defs();
    const KeptKeys& keys = Kept(d.sI, KeyColumn::Fields);
    const auto found = keys.first.constFind(key.toUpper());
    // A key whose first row lies at or beyond FieldCount also gives -1.
    return found != keys.first.constEnd() && found.value() < d.FieldCount() ? found.value() : -1;
}

std::optional<int> НомерНачальныйТаблицы(const QString& tableKey, bool reset) {
    const Definitions& d = Defs();
    RememberedRows& memory = LookupMemory();
    if (reset) memory.TableRow = 0;
    const QString wanted = tableKey.toUpper();
    const std::vector<QString>& keys = UpperKeys(d.sRt, KeyColumn::Tables);
    const int n = d.ColumnCount();
    // With n = 5 and remembered row 3 the order is 3, 4, 0, 1, 2. Rows still outside 0 … n-1 after
    // one wrap, as when the remembered row lies outside the current column, are skipped.
    const int s = memory.TableRow;
    for (int k = 0; k < n; ++k) {
        int row = s + k;
        if (row >= n) row -= n;
        if (row < 0 || row >= n) continue;
        if (keys[row] == wanted) {
            memory.TableRow = row;
            return row;
        }
    }
    return std::nullopt;
}

int НомерГрафы(const QString& tableKey, const QString& columnKey) {
    const std::optional<int> start = НомерНачальныйТаблицы(tableKey, false);
    if (!start) return 0;
    const Definitions& d = Defs();
    int count = 0;
    // Counts column rows from the table's first row: columns at rows 10, 11 and 12 with the key at
    // 12 give 3. The column key is checked before the table key, and the walk stops at the first
    // row whose table key differs exactly.
    for (int row = *start; row < d.ColumnCount(); ++row) {
        ++count;
        if (d.sIt[row] == columnKey) return count;
        if (d.sRt[row] != tableKey) return 0;
    }
    return 0;
}

int НомерРаздела(const QString& sectionKey) {
    const Definitions& d = Defs();
    RememberedRows& memory = LookupMemory();
    const QString wanted = sectionKey.toUpper();
    const std::vector<QString>& keys = UpperKeys(d.SectionKeys, KeyColumn::Sections);
    const int n = d.SectionCount();
    const int s = memory.Section;
    for (int k = 0; k < n; ++k) {
        int section = s + k;
        if (section >= n) section -= n;
        if (section < 0 || section >= n) continue;
        if (keys[section] == wanted) {
            memory.Section = section;
            return section;
        }
    }
    return -1;
}

QString ПолныйТипАО(const QString& abbreviation, int level) {
    const QString none = QStringLiteral("-");
    if (abbreviation.isEmpty() || abbreviation == none) return none;
    if (level < 0 || level > 10) return none;
    const QStringList& pairs = address::Abbreviations().Level(level);
    const QString wanted = abbreviation.toLower();
    // The level list alternates abbreviation and full name. A trailing unpaired entry is never
    // read, and the first case-insensitive match wins.
    for (qsizetype k = 0; 2 * k + 1 < pairs.size(); ++k) {
        if (pairs[2 * k].toLower() == wanted) return pairs[2 * k + 1];
    }
    return none;
}

} // namespace editor
