// The XML declaration at the start of a text, and the encoding it names: one rule for all that reads it (the
// viewer's reader, its save and its check, and the check of a file's bytes), so that a text saved in the
// encoding its declaration names is read back in that encoding.
//
// Only "<?xml" at the very start (after a UTF-8 byte-order mark), followed by a blank (space, tab, CR or
// LF), begins a declaration: "<?xml-stylesheet ...?>" and a declaration after anything else are none. In it,
// an optional version ("version" = quoted value), then "encoding" = quoted value names the encoding, as the
// XML parser reads it: the blank the grammar asks for before "encoding" may be missing and the version may
// be left out (the parser reports both, yet decodes the document in the encoding named), but "encoding"
// must be written in small letters and come first or right after the version. The declaration ends at its
// "?>" or where it stops being one; its length does not matter.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

struct XmlDeclaration {
    bool present = false; // the text begins with an XML declaration
    QString encoding;     // the encoding it names, as written (blanks around it dropped); "" when none
};

// The declaration at the start of a text (a leading U+FEFF, a byte-order mark, is passed over).
XmlDeclaration ReadXmlDeclaration(QStringView text);
// The same for a file's bytes (after a UTF-8 byte-order mark), whatever encoding they are in: the
// declaration's own characters are ASCII.
XmlDeclaration ReadXmlDeclaration(const QByteArray& bytes);

} // namespace platform
