// The clipboard's text. Inside the program line breaks are CR LF; the clipboard of the desktop
// holds LF, so the text is converted at this boundary.
#pragma once

#include <QString>

namespace platform {

// The clipboard's text with every line break (LF, CR LF or a lone CR) as CR LF; "" when it holds none.
QString ClipboardGetText();
// The clipboard holds text to paste: false when it has no owner, holds only other kinds of data (a
// picture) or an empty text.
bool ClipboardHasText();
// Puts the text on the clipboard with every line break as LF.
void ClipboardSetText(const QString& text);
void ClipboardClear();

// The conversions the clipboard uses.
QString ToCrLf(const QString& text);
QString ToLf(const QString& text);

// A line break to a text field, one-line or multi-line alike: LF, CR, the vertical tab (a word processor's manual
// line break), the form feed, U+0085 or a line or paragraph separator. CR LF is one line break.
bool IsLineBreak(QChar c);

// A text as a one-line field takes it, whichever way it comes in: the line breaks at its start and its end
// dropped (a value copied from a cell or a whole line ends with one), each one between its lines a blank (CR LF
// counts as one).
QString OneLine(const QString& text);

// A text as a multi-line field takes it, whichever way it comes in: every line break, of whichever kind, as CR LF.
QString LinesAsCrLf(const QString& text);

} // namespace platform
