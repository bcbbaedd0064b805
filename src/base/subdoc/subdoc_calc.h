// The calculate command of the second editor (F9): fills the focused field with the values of the other
// fields of the sub-document joined by ", ".
//
// Rules, chosen by the target's key:
// - document rule, for "NotXML_ИДДРеквДокумента" (leaves out "Input_Data/Documents/Document/Name") and
//   "NotXML_ИДДНаимДокумента" (leaves out "Document/IssueOrgan&Document/DocI3:IssueOrgan"): the ordinary
//   fields, line breaks kept, tables left out;
// - calculated-field rule, for a field whose calculated flag is 1: the ordinary fields and the cells of the
//   tables (but the hidden XML columns), line breaks made blanks.
// Rows that take part in neither rule: empty keys, print-only keys ("NotXML_..."), composite fields
// ("Исправить"), password fields ("Пароль") and the target itself. Values are read from the target's own
// instance of each field of its section (instance 1 of the fields of other sections). A value is cleaned;
// an empty one or "-" is left out.
#pragma once

#include <QString>
#include <QStringList>

namespace subdoc {

enum class CalcRule { None, Document, CalculatedField };

// The rule of a target by its key and calculated flag (a numeric 1).
CalcRule CalcRuleFor(const QString& key, const QString& calculatedFlag);

// The key a document-rule target leaves out; "" for any other key.
QString LeftOutKey(const QString& targetKey);

// True when the field row takes part in the join of the target (rows compared by number).
bool TakesPart(CalcRule rule, const QString& targetKey, int targetRow, int row, const QString& key,
               const QString& kind);

// A value as it enters the join: cleaned, line breaks made blanks for the calculated-field rule, "-"
// made empty.
QString JoinValue(CalcRule rule, const QString& raw);

// Appends a value (not empty) to a joined result: the result trimmed, ", " and the value.
void AppendJoined(QString& result, const QString& value);

} // namespace subdoc
