// The remembered-value files of the main editor and the record rules of its size file.
//
// List file "listqdx.txt" (free combo fields) and table-list file "listtqdx.txt" (free list columns) in the
// program folder: Windows-1251, CR LF, a header line that begins with the product words in quotes, then one
// record a line, read up to the end or the first empty line:
//     "Гранвел:Зелентарь","","1.0.0"
//     "Физлицо","ИДФамилия","Иванов"              section key, field key, value
//     "Участки","ЗУПриродОб","ЗУЦел","Сад"        section key, table key, column key, value (table-list)
// The keys are cut at the first commas (a key holds no comma); the rest of the line is the value in quotes,
// escaped ("<ENTER>" for a line break, a quote doubled), so a value may hold commas and quotes.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

// The header line the writers put first.
QString ListFileHeader();
// True when a first line is a list file's header (the product words in quotes at its start, case counts).
bool IsListFileHeader(const QString& line);

struct ListRecord {
    QStringList Keys;
    QString Value;
};
// Cuts a record line into `keys` keys and the value (unescaped; trimmed when asked). No value when the line
// cannot be cut: a key without a comma after it, a comma first on the line, or a value part shorter than
// three characters (an empty value).
std::optional<ListRecord> CutListRecord(const QString& line, int keys, bool trimValue);
// A record line: the keys as they stand and the value escaped, each in quotes.
QString ListRecordLine(const QStringList& keys, const QString& value);

// The lines of a side file up to the end or the first empty line; `ok` false when it cannot be read.
QStringList ReadSideFileLines(const QString& path, bool* ok = nullptr);
// Copies the file to its backup ("<base>_bak.txt"), then writes the lines (each ending in CR LF) through a
// temporary file and a rename. False when the file cannot be written.
bool WriteSideFile(const QString& path, const QStringList& lines);

// The width of a column in whole percent of its grid's width, halves to the even neighbour; -1 when the
// grid has no width.
int WidthPercent(int columnWidthTwips, int gridWidthTwips);
// A width is written when it is below 100 and differs from the default by more than 3.
bool WidthWorthKeeping(int percent, int defaultPercent);

} // namespace settings
