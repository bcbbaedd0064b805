// The stored and the readable form of one address. The stored form (AddressString) is seventeen
// parts joined by single apostrophes: KLADR code, OKATO code, postal index, region, district, city,
// locality, street, house, корпус, квартира, строение, city district, сельсовет, description, other,
// name of the association (the OKTMO code instead in modes 1 and 2). No part holds an apostrophe: an
// apostrophe typed into any part becomes a double quote character. The readable form is the
// non-empty fields, each followed by ", ", in reading order. A field of nothing but blanks of any kind (a
// lone no-break space, a tab) is an empty field, in both forms.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace address {

constexpr int kAddressParts = 17;

// The texts of the address dialog's fields as they stand.
struct AddressFields {
    QString Kladr, Okato, Index;    // Txt2, Txt1, Index1
    std::array<QString, 11> Levels; // Com(0)..Com(10)
    QString Note, Other, NameCons, Oktmo;
};

// Blanks (only blanks) removed at both ends.
QString TrimBlanks(const QString& text);
// A free text (description, other, association name) counts as empty when it holds nothing but
// blanks of any kind at its ends and CR LF pairs.
bool FreeTextEmpty(const QString& text);

// The seventeen parts; mode 1 or 2 puts the OKTMO code into the last.
QStringList AddressParts(const AddressFields& fields, int mode);
QString BuildAddressString(const AddressFields& fields, int mode);
// The readable form with its trailing ", "; the codes variant begins with the three codes and has no
// association name.
QString BuildDisplayText(const AddressFields& fields, bool codesVariant);
// What a field shows of a readable form: trimmed and without its last character (the final comma);
// empty when the form is empty.
QString DisplayFieldText(const QString& displayText);

} // namespace address
