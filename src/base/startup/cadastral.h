// Checks of cadastral numbers in the values of the second editor: which kind of number a value looks
// like, the characters a cadastral number may hold, and the check that words a warning or an error
// into the protocol of the running job.
//
// Kinds: 0 кадастровый район (ХХ:ХХ), 1 кадастровый квартал (ХХ:ХХ:ХХХХХХХ), 2 кадастровый номер
// земельного участка (ХХ:ХХ:ХХХХХХХ:N), 3 обозначение образуемого земельного участка или части
// (ХХ:ХХ:ХХХХХХХ:N/Обозначение, :ЗУ1), 4 кадастровый номер объекта недвижимости (…:N:NОН),
// 5 кадастровый номер помещения (…:N:NОН:Nпом).
#pragma once

#include <QString>

namespace startup {

// The characters of the text that are digits, ":", "/", "(" or ")", in their order.
QString KeepCadastralChars(const QString& text);

// The kind code of a text for the expected kind: "-1" without a colon; otherwise the kind read from
// the colons (the expected one when their count fits it), followed by "1" when a part has a wrong
// length ("21": a parcel number with a bad part).
QString CadastralNumberKind(const QString& text, int expectedKind);

// The names of a kind in the messages: nominative and genitive; "" for an unknown kind.
QString CadastralKindName(int kind);
QString CadastralKindGenitive(int kind);

// Checks a value against the expected kind; fieldName is the field's label or the column's caption,
// row the grid row (-1 for a field that is no table), tableName the caption of the table field. With
// writeFlag the problems go into the protocol (the save job's with saveFlag, else the XML export's)
// as free-text entries: an error when the value has no colon, warnings otherwise. Returns the value
// to store: the value reduced to the characters of a cadastral number when a problem of kind was
// found, else the value unchanged. The messages name the section Protocol().MessageSection.
QString CheckCadastralNumber(const QString& value, int expectedKind, const QString& fieldName, int row,
                             const QString& tableName, bool saveFlag, bool writeFlag);

} // namespace startup
