// Reading the size file: field heights ("Размер" lines) and saved column widths.
#pragma once

#include <QString>
#include <QStringList>

namespace editor {

// The most lines a field may be given; a size file's larger number gives this many.
inline constexpr int kMaxFieldLines = 100;

// A field's number of lines as the definitions hold it (iH), bounded to 0 … kMaxFieldLines.
int FieldLines(const QString& text);

// A column's width as the definitions hold it (iWt): its share of the grid in percent, bounded to
// -1 (a column whose width is not kept) … 100; 0 when the text is no number.
double ColumnShare(const QString& text);

// Full path of the main editor's size file in the program folder ("iniqdx.txt").
QString SizeFilePath();

// Lines of the size file (Windows-1251), up to the end or the first empty line; empty when the file is
// missing or cannot be read.
QStringList ReadSizeFileLines();

// Applies the "Размер" lines: the current number of lines iH of the named field, bounded to
// 0 … kMaxFieldLines (a number beyond the range of a double gives 0).
void ApplyFieldSizes(const QStringList& lines);

// Applies the saved column widths: iWt of the named column of the named table; a number is bounded to
// 0 … 100 percent, another text is kept as it stands (and later ignored).
void ApplyColumnWidths(const QStringList& lines);

// Reads the saved column widths from the size file into iWt; a missing file does nothing.
void ЗагрузитьНастройкиТаблиц();

} // namespace editor
