// Lookups of definition rows by key.
#pragma once

#include <QString>
#include <optional>

namespace editor {

// The rows found by the last successful search of НомерНачальныйТаблицы and НомерРаздела; both start at 0
// and survive between calls.
struct RememberedRows {
    int TableRow = 0;
    int Section = 0;
};
RememberedRows& LookupMemory();

// Row of a field key (case-insensitive, nothing trimmed); the first matching row wins; -1 when none.
int НомерЗакладки(const QString& key);

// First column row of a table (case-insensitive), searching from the remembered row and wrapping round
// once. No value when no column row bears the key (callers that need a number read it as 0); the
// remembered row then stays as it was. With reset the search starts at row 0.
std::optional<int> НомерНачальныйТаблицы(const QString& tableKey, bool reset = false);

// 1-based grid column of a column key within its table (keys compared exactly), 0 when none.
int НомерГрафы(const QString& tableKey, const QString& columnKey);

// Index of a section key (case-insensitive), searching from the remembered section; -1 when none.
int НомерРаздела(const QString& sectionKey);

// Full name of an address-object type abbreviation at an address level 0..10, or "-".
QString ПолныйТипАО(const QString& abbreviation, int level);

} // namespace editor
