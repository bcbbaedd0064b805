// Printing of a plain text on a printer the user chooses (Qt Print Support), as a text box's print
// command does. Tests install a printer of their own, which sees the text instead of a printer.
#pragma once

#include <QFont>
#include <QString>
#include <functional>

namespace platform {

// Prints the text in the font; the title names the print job. False when the user cancelled the
// printer dialog or nothing could be printed.
bool PrintText(const QString& text, const QFont& font, const QString& title);

// Replaces the printing (null: back to the printer dialog and the printer).
using TextPrinter = std::function<bool(const QString& text, const QFont& font, const QString& title)>;
void SetTextPrinter(TextPrinter printer);

} // namespace platform
