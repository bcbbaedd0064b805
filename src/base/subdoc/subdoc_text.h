// Readable texts of sub-document values: the one-line text of a stored value that a print cell shows, and
// the address of a Location element as the address dialog's address string (and back: the Location
// element of an address string, which the fragment builder writes for an address field).
//
// None of these reports anything or keeps any state; a text that does not parse gives the fallback.
#pragma once

#include <QString>

namespace subdoc {

// The texts of the fragment's elements in document order, joined by ", " (attributes are not read, a part
// of "-" is left out); "" for an empty text, "добавлены сведения" for a text that does not parse or has
// nothing readable. The element of a password field (PasswordFieldKeys) never shows, nor anything in it.
QString ReadableFragmentText(const QString& xmlText);
// The same, leaving out the elements at the given field keys ("Document/Password": the element
// "Password" under the root "Document"; a key may carry more of the path in front).
QString ReadableFragmentText(const QString& xmlText, const QStringList& hiddenKeys);
// The same for one element; "" where ReadableFragmentText gives its fallback.
QString ReadableNodeText(const QString& xmlText);

// The address string (sixteen parts joined by "'") of the Location element in the text; "" when the text
// is empty, "-", not XML or not a Location element. A text that already is an address string (it does
// not begin with "<" and holds an apostrophe) is given back unchanged.
QString LocationText(const QString& text);

// True when the text is an address string rather than XML.
bool IsAddressString(const QString& text);

// The stored text of the Location element that an address string describes (without the trailing line
// break); "" when no part of it holds a value.
QString AddressStringToLocationXml(const QString& addressString);

} // namespace subdoc
