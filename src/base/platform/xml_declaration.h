// The XML declaration at the start of a text, and the encoding it names: one rule for all that reads it (the
// viewer's reader, its save and its check, and the check of a file's bytes), so that a text saved in the
// encoding its declaration names is read back in that encoding.
//
// Only "<?xml" at the very start (after a UTF-8 byte-order mark), followed by a blank (space, tab, CR or
// LF), begins a declaration: "<?xml-stylesheet ...?>" and a declaration after anything else are none. In it,
// an optional version ("version" = quoted value), then "encoding" = quoted value names the encoding, as the
// XML parser reads it: the blank the grammar asks for before "encoding" may be missing and the version may
// be left out (the parser reports both, yet decodes the document in the encoding named), but "encoding"
// must be written in small letters and come first or right after the version.
//
// A text and its bytes are read alike, whatever encoding the bytes are in: only the head of either is read
// (its first kXmlDeclarationHead characters or bytes), and the declaration ends at its first "?>" (even inside
// a quoted value, as the parser ends it) or at its first character beyond ASCII (the declaration has none:
// an encoding quoted with a no-break space in it names none), whichever comes first.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// How much of a text or a file is read for its declaration.
constexpr qsizetype kXmlDeclarationHead = 4096;

struct XmlDeclaration {
    bool present = false; // the text begins with an XML declaration
    QString encoding;     // the encoding it names, as written (blanks around it dropped); "" when none
};

// The declaration at the start of a text (a leading U+FEFF, a byte-order mark, is passed over).
XmlDeclaration ReadXmlDeclaration(QStringView text);
// The same for a file's bytes (after a UTF-8 byte-order mark), whatever encoding they are in: the
// declaration's own characters are ASCII, and it is read from the same characters as in the text.
XmlDeclaration ReadXmlDeclaration(const QByteArray& bytes);

} // namespace platform
