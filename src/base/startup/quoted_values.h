// Quoted-values lines: the record format of the program's own text files (the document file, the
// size and remembered-value files). One record a line, every value in double quotes, a doubled
// quote inside a value standing for one, a line break inside a value written "<ENTER>":
//     "v0","v1","v2"
#pragma once

#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <deque>

namespace startup {

// The values of one line, in their order. Everything outside quotes is ignored (the comma may be any
// character or missing); a last value whose closing quote is missing runs to the end of the line; a
// line without quoted values, and a line whose only value is empty, gives no values.
QStringList ParseQuotedValues(const QString& line);

// The same values as views into the line, for a reader that keeps few of them: a value with a doubled quote is
// built into `built`, which must outlive the views (it only grows; clear it between lines).
struct QuotedValueViews {
    QVarLengthArray<QStringView, 16> values;
    std::deque<QString> built;
};
void ParseQuotedValues(QStringView line, QuotedValueViews& out);

// Prepares a value for a line: every CR LF of the argument becomes "<ENTER>" (in place); the result
// is that text with every double quote doubled.
QString EscapeListValue(QString& value);

// The reverse: every "<ENTER>" of the argument becomes CR LF (in place); the result is that text
// with every doubled quote made single.
QString UnescapeListValue(QString& value);

// Builds one line of the given values, each escaped and quoted, separated by commas (no line end).
QString JoinQuotedValues(const QStringList& values);

} // namespace startup
