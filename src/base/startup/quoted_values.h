// Quoted-values lines: the record format of the program's own text files (the document file, the
// size and remembered-value files). One record a line, every value in double quotes, a doubled
// quote inside a value standing for one, a line break inside a value written "<ENTER>":
//     "v0","v1","v2"
#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// The values of one line, in their order. Everything outside quotes is ignored (the comma may be any
// character or missing); a last value whose closing quote is missing runs to the end of the line; a
// line without quoted values, and a line whose only value is empty, gives no values.
QStringList ParseQuotedValues(const QString& line);

// Prepares a value for a line: every CR LF of the argument becomes "<ENTER>" (in place); the result
// is that text with every double quote doubled.
QString EscapeListValue(QString& value);

// The reverse: every "<ENTER>" of the argument becomes CR LF (in place); the result is that text
// with every doubled quote made single.
QString UnescapeListValue(QString& value);

// Builds one line of the given values, each escaped and quoted, separated by commas (no line end).
QString JoinQuotedValues(const QStringList& values);

} // namespace startup
