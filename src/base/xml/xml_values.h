// Single values of the electronic document: the text of a field or table cell made ready for XML
// (length limit, number format, decimal point), the writing of a text into an element or one of its
// attributes, the allowed extensions of attached files and the column definition of a grid column.
#pragma once

#include "platform/xml.h"

#include <QDate>
#include <QString>

namespace xml {

// The value of a field (isColumn false: a field definition row) or a table column (a column definition
// row) as it goes into XML: cut to the maximum length (characters as the schema counts them, so that a
// character made of two UTF-16 units is never split: startup::LeftCharacters), then by the number format: empty, as
// typed;
// "-1" the decimal comma made a point; "-2" a whole number; a run of d zeros, d decimals (halves to the
// even neighbour). A value that is not a number under a number format becomes the number it starts
// with (0 without one); `coerced` (when given) is then set true so that the caller can warn. "" and "-"
// come back unchanged.
QString FormatXmlValue(int row, const QString& value, bool isColumn, bool* coerced = nullptr);
// The most characters that FormatXmlValue keeps of a value of the row (the same kinds of row), counted as
// startup::CharacterCount counts them; -1 when the row sets no maximum length.
int XmlMaxLength(int row, bool isColumn);

// Writes the text into the element's text or, with an attribute name, into that attribute. With clone,
// a deep copy of the element is first placed beside it (before it, or as the parent's last child) and
// the element argument then names the copy. "" and "-" are not written unless writeEmpty is set: an
// attribute is then removed, an element's text is left as it is. With dateValue set (a date field), a
// date as ReadFieldDate reads it is written as "yyyy-MM-dd"; every other text is written unchanged.
void EditNode(platform::XmlNode& element, const QString& text, bool clone, const QString& attribute, bool before,
              bool writeEmpty, bool dateValue = false);

// A date typed as day, month and year (or year, month and day) with ".", ",", "/", "-" or a blank
// between them; an invalid date when the text is none.
QDate ReadTypedDate(const QString& text);
// The date of a date field's text: ten characters in which one of ".", ",", "/", "-" and the blank
// stands exactly twice, between day, month and year (01.02.2015, 01/02/2015, 01-02-2015) or, when the
// text begins with a four-digit year, year, month and day (2015-02-01); an invalid date otherwise.
QDate ReadFieldDate(const QString& text);

// True when the file name's extension (after the last "." of its last component, any case) is allowed
// for the kind of attachment: 0 jpg, dwg, tiff, tif, pdf; 1 pdf; 2 pdf, xml; 3 jpg, tiff, tif, pdf;
// 4 xml; 5 jpg; any other kind none.
bool IsAllowedAttachment(const QString& fileName, int kind);

// The column definition row of the column (1-based) of a table field; -1 when there is none.
int ColumnDefinitionRow(int fieldRow, int column);

} // namespace xml
