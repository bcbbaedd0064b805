// Reading the size file: field heights ("Размер" lines) and saved column widths.
#pragma once

#include <QString>
#include <QStringList>

namespace editor {

// Full path of the main editor's size file in the program folder ("iniqdx.txt").
QString SizeFilePath();

// Lines of the size file (Windows-1251), up to the end or the first empty line; empty when the file is
// missing or cannot be read.
QStringList ReadSizeFileLines();

// Applies the "Размер" lines: the current number of lines iH of the named field.
void ApplyFieldSizes(const QStringList& lines);

// Applies the saved column widths: iWt of the named column of the named table.
void ApplyColumnWidths(const QStringList& lines);

// Reads the saved column widths from the size file into iWt; a missing file does nothing.
void ЗагрузитьНастройкиТаблиц();

} // namespace editor
