// Stateless routines on texts and numbers that every window calls: cleaning a typed value, reading
// the digits or the number of a text, filtering the characters of a number, rounding, collapsing
// blanks, the upper bound of an array, decoding UTF-8 and the XML form of a date.
//
// "Blank" is the space character alone. Routines that take a QString& rewrite the caller's text as
// well as returning a result; a caller that must keep its text passes a copy.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <iterator>

namespace startup {

// The number at the start of a text, read as the program reads every number: blanks, tabs and line
// feeds are skipped wherever they stand; an optional sign, decimal digits with at most one "." and
// an optional exponent ("E" or "D", a sign, digits); reading stops at the first character that does
// not fit; 0 when the text starts with no number. "&H" and "&O" start a hexadecimal or octal whole
// number, read as an unsigned value ("&H80000005" is 2147483653). The comma is no decimal point. A value beyond the
// range of a double sets *ok to false (and gives 0); otherwise *ok is true.
double LeadingNumber(const QString& text, bool* ok = nullptr);

// The standard text of a number: its shortest decimal form with at most 15 significant digits, "-"
// before a negative value, "." as decimal point, no grouping (2.5, -3, 0.125; 1E+20 for very large).
QString NumberText(double value);

// The text without the blanks at either end (tabs and line ends stay).
QString TrimBlanks(const QString& text);

// The text without what cleaning takes from its ends: the blanks at either end, and the line feeds, carriage
// returns and NUL characters at its end (a text of one character keeps it). No-break spaces, tabs and the
// line breaks at its start stay. Every output that writes a value as the editor holds it trims it so.
QString TrimValueEnds(const QString& text);

// The number of characters of a text as an XML schema and the file's reader count them: a character made of
// two UTF-16 units (a surrogate pair, such as most emoji) counts once; a unit left alone counts once.
qsizetype CharacterCount(QStringView text);
// The first `count` characters of a text, counted as CharacterCount counts them: a character made of two
// units is never split.
QString LeftCharacters(const QString& text, qsizetype count);

// Cleans a typed value in place: trims blanks, strips trailing line feeds, carriage returns and NUL
// characters (a text of one character stays), collapses runs of blanks, trims again, removes the
// character of code 30, and with dashMeansEmpty turns "-" into "". The result is the cleaned text,
// except that a text of dashes and blanks only (at least one dash) gives "" with the flag and "-"
// without it while the argument keeps its dashes.
QString CleanText(QString& text, bool dashMeansEmpty);

// The number made of the digits "0" to "9" of the text in their order; 0 without digits.
double DigitsValue(const QString& text);

// Mode 1 removes the numbers of a text; every other mode keeps only the characters of a number.
QString NumericFilter(const QString& text, int mode);

// Rounds a number text ("," read as ".") to a whole number by its first decimal digit, 5 to 9 one
// step away from zero. The argument is rewritten as the standard text of its value ("0" for a text
// that is no number); a whole value returns the text as it was passed.
QString RoundToWhole(QString& text);

// Trims the argument in place and returns its value ("," read as ".") with exactly two decimals.
QString TwoDecimals(QString& text);

// Every "*" becomes a blank, the text is trimmed and runs of blanks become one; in place and as the
// result ("Реестр 1.qdx*" gives "Реестр 1.qdx").
QString CollapseSpaces(QString& text);

// The highest index of an array: its size less one, -1 for an empty one. Note that QString::split
// of an empty text gives one element; use SplitText where an empty text must give no elements.
template <class Container> int SafeUBound(const Container& array) {
    return static_cast<int>(std::size(array)) - 1;
}
template <class Container> int SafeUBound(const Container* array) {
    return array ? SafeUBound(*array) : -1;
}
// A value that may hold an array (a list of any kind); -1 when it holds none.
int SafeUBound(const QVariant& value);

// Splits a text at every separator as the program's files expect: the empty text gives no pieces.
QStringList SplitText(const QString& text, const QString& separator);

// The text that UTF-8 bytes encode; invalid sequences give U+FFFD, a byte-order mark stays.
QString Utf8ToText(const QByteArray& bytes);

// A date text in the form "yyyy-MM-dd", or "" when the text is no date. The text must hold exactly
// two of one separator kind (".", "/", blank, "," or "-"); it is read day, month, year (or year,
// month, day when it starts with a four-digit year), whatever the machine's locale; a two-digit year
// below 30 is in the 2000s, else in the 1900s; a time part is dropped.
QString DateToXml(const QString& text);

} // namespace startup
