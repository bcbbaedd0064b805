// Calculated print values of the main editor: short texts composed from ordinary fields and stored as
// the values of calculated fields (kind "Расчет") for printing:
//   "ХАдресЗдНеИное", "ХАдресИное"  the one-line address and the "other" address text of "ЧАдресXML"
//   "ЗакКР", "ЗакФамилияИО"          the customer's short details and short name
//   "КИТелефонКИ", "КИАдресПочта", "КИОргКИ", "КИФИО", "КИДокФЮ"  the engineer's values, taken from the
//                                    natural-person fields or the organisation's by "КИТип"
//   "КИФамилияИО"                    the engineer's surname with initials for the signature, when the box
//                                    "МППодписьКИ" is ticked; "_" otherwise
// A value counts as missing when it is "" or exactly "-" (untrimmed); a present value gives its trimmed
// text. A target that is left empty becomes "-" (but the engineer's document of a natural person).
//
// The composition reads and writes fields through PrintValueFields, so it runs on any store of values;
// the main window's is made by the overload that takes the window.
#pragma once

#include <QString>

namespace editor {
class Form1;
class OutputReading;
} // namespace editor

namespace inherited {

// The field values the print values are made from, and the store they are written into, by field key.
class PrintValueFields {
public:
    virtual ~PrintValueFields() = default;
    // The value of a field as text ("" when no field has the key).
    virtual QString Value(const QString& key) = 0;
    // The stored text of a calculated field ("" when no field has the key).
    virtual QString Stored(const QString& key) = 0;
    // Stores the text of a calculated field; a key that no field has stores nothing.
    virtual void Store(const QString& key, const QString& text) = 0;
};

// With engineerOnly 0: the address values (clearing the address dialog's forced type-prefix flag first),
// the customer values, the engineer values and the signature; otherwise the engineer values and the
// signature alone.
void ComputePrintValues(PrintValueFields& fields, int engineerOnly);

// The same over the main window: a field's value is its control's (a text box's or list's text, a check
// box's state "0" or "1", a calculated field's stored text) in the first section instance, and the
// results go into the calculation store at the rows of their keys.
void ComputePrintValues(editor::Form1& form, int engineerOnly, const editor::OutputReading& reading);

} // namespace inherited
