// Printing of section instances: the print commands of the toolbar (the current instance, or the
// instances chosen in the print selection window) print through the print dialog to a printer or a
// PDF file, a page per instance with its title, its fields' labels and values, its tables (an empty cell
// dashed while "Настройки" asks for dashes) and the separators' captions as headings of their blocks. Printed
// to PDF, each instance goes into a file of its own in the folder the "Настройки" section names for
// documents, as a new numbered copy while copies are kept; the join command puts the newest printed
// files of the instances together. And the small file-name routines the office-suite printing used.
#pragma once

#include "platform/printer.h"

#include <QString>

namespace editor {
class Form1;
class OutputReading;
} // namespace editor

namespace document {

// The current instance alone: asks "Печатать текущий раздел?" and prints it; the print flags end as
// they were.
void PrintCurrentSection(editor::Form1& form, bool writer);
// Prints the instances marked in the print flags; onlyMarked false lets the user choose them first
// in the print selection window. The print dialog proposes the file of the first instance; taken as
// proposed (its folder may change) every instance gets its own file, under a name of the user's own
// every page goes into that one file. False when nothing was printed.
bool PrintSections(editor::Form1& form, bool onlyMarked);
// The page of an instance of a section (index) as it is printed: the section's title, then in the editor's order
// the fields that hold something with their labels, the tables with rows that hold something, and the
// separators' captions as headings where they head something printed.
platform::PrintPage PrintedPage(editor::Form1& form, int section, int instance, const editor::OutputReading& reading);
// Joins the printed PDF files of the instances the user chooses into one file.
void JoinDocuments(editor::Form1& form, bool writer);

QString ConvertToUrl(const QString& path);
QString GetFileNameWithoutExtension(const QString& name);
QString GetFileNameFromPath(const QString& path);

void InstallPrintCommands(editor::Form1& form);

} // namespace document
