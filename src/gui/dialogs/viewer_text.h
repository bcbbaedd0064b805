// The rules of the viewer of XML files and protocols, as plain functions of texts: how a file's bytes
// are decoded, the line of a caret, the modified marker's comparison, the search and the font steps.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace dialogs {

// Files larger than this are not shown (a clear message instead of a window that hangs).
constexpr qint64 kViewerMaxBytes = 20 * 1024 * 1024;

// True when the bytes are valid UTF-8 (an empty text is).
bool IsValidUtf8(const QByteArray& bytes);
// Whether a file's bytes are read as UTF-8: a UTF-8 byte-order mark says so; else an XML declaration
// (as platform::ReadXmlDeclaration reads it, the rule the save follows too) that names an encoding decides
// (utf-8 / utf8 yes, any other no); else an XML declaration without encoding means UTF-8 (the XML default);
// else bytes that are valid UTF-8 and hold at least one character beyond ASCII are UTF-8; everything else
// is read in Windows-1251.
bool DetectUtf8(const QByteArray& bytes);
// True when a file's bytes are read as UTF-8: DetectUtf8 takes them for UTF-8 and they are valid UTF-8
// (after a byte-order mark); bytes that are not are read in Windows-1251, where every byte is a character.
bool ReadsAsUtf8(const QByteArray& bytes);
// True when the bytes hold a NUL character (a binary file, not a text).
bool LooksBinary(const QByteArray& bytes);

// A line break as a file holds it; the viewer shows each as CR LF and writes each line's back as it was.
enum LineBreak : char { kCrLf = 0, kLf = 1, kCr = 2 };

// A file as the viewer reads it.
struct ViewerFile {
    bool ok = false;
    QString text;      // with CR LF line breaks
    bool utf8 = false; // read as UTF-8
    QByteArray breaks; // the file's line breaks in their order, one LineBreak a break
    bool bom = false;  // the file began with a UTF-8 byte-order mark (not part of the text)
    // The mark or the declaration named UTF-8, or the declaration named no encoding, but the bytes are not
    // UTF-8: they were read in Windows-1251, so that every byte comes back.
    bool notUtf8 = false;
    // Of those, a file without a mark whose declaration names no encoding (as other programs write their
    // Windows-1251 files): it is written in Windows-1251 again.
    bool keepAnsi = false;
    QString error;    // why it could not be shown (ok false)
    QByteArray bytes; // the file's bytes as read
};
// Reads and decodes a file; refuses a missing or unreadable file, one larger than kViewerMaxBytes
// and a binary one, each with a message that names the file.
ViewerFile ReadViewerFile(const QString& path);
// How a text is written into its file. An XML declaration at the start of the text (as
// platform::ReadXmlDeclaration reads it) decides: the
// encoding it names (UTF-8 or Windows-1251, under any of their names and in any case), UTF-8 when it names
// none. An XML document without a declaration is UTF-8 (the XML default). Any other text keeps the
// encoding it was read in, except a text whose bytes in Windows-1251 DetectUtf8 would take for UTF-8 (they
// would be read back as another text): it is written in UTF-8. A declaration that names an encoding the viewer cannot
// write, or a text with a character that the named encoding lacks, gives a problem instead: such a text is not written.
struct SaveEncoding {
    bool utf8 = true;
    bool bom = false;      // a UTF-8 byte-order mark goes before the text
    bool declared = false; // the text's XML declaration names or implies the encoding
    // UTF-8 only because the text's Windows-1251 bytes would be read back as UTF-8 (another text)
    bool readBackAsUtf8 = false;
    QString declaredName; // the encoding as the declaration writes it ("" when it names none)
    QString problem;      // why the text cannot be written as declared; "" when it can
    int problemLine = 0;  // the line the problem stands on (from 1)
    bool ok() const { return problem.isEmpty(); }
};
// `isXml`: the text counts as an XML document even without a declaration; `readAsUtf8` and `bom`: how the
// file was read; `keepAnsi`: the file was read in Windows-1251 as ViewerFile::keepAnsi tells, and a text whose
// declaration still names no encoding is written in Windows-1251 (refused when that encoding lacks one of
// its characters, or when the bytes would be read back as UTF-8).
SaveEncoding ChooseSaveEncoding(const QString& text, bool isXml, bool readAsUtf8, bool bom, bool keepAnsi = false);
// True when the text holds a character beyond ASCII (its bytes then depend on the encoding).
bool HasNonAscii(QStringView text);
// The position of the first character of the text that Windows-1251 lacks; -1 when there is none.
qsizetype FirstCharacterAnsiLacks(const QString& text);

// The bytes a file of the viewer holds for a text with CR LF line breaks: in UTF-8 or Windows-1251, after a
// UTF-8 byte-order mark when `bom`, each line break written as `breaks` gives it in its order (CR LF for those
// beyond it).
QByteArray ViewerFileBytes(const QString& text, bool utf8, const QByteArray& breaks, bool bom);

// The text with every line break (LF, CR LF, lone CR) as CR LF; `breaks`, when given, gets the breaks as the
// text had them, in their order.
QString NormaliseBreaks(const QString& text, QByteArray* breaks = nullptr);
// The line breaks of a text edited from `before`, whose breaks were `beforeBreaks` (both texts with CR LF
// breaks): each break outside the edited part keeps its kind, the breaks inside it take those the part had
// in their order, and a break more takes the one before it (else after it; else CR LF). When the kinds do
// not match `before` (the text was never read from a file), every break is CR LF.
QByteArray BreaksAfterEdit(const QString& before, const QByteArray& beforeBreaks, const QString& after);

// The number of non-overlapping occurrences of a substring from a 1-based start position; 0 for an
// empty substring.
int CountSubStrings(QStringView text, QStringView sub, int start = 1);
// The line (from 1) of a position in a text with CR LF breaks: the CR LF pairs before it plus one.
int LineNumberAt(const QString& text, int position);
// The length of a text without its trailing CR LF pairs; the stripping stops at a length of 2 or less.
qsizetype LengthWithoutTrailingBreaks(QStringView text);
// True when the two texts differ once trailing CR LF pairs are set aside.
bool DiffersIgnoringTrailingBreaks(QStringView a, QStringView b);

// Where the next occurrence of a lower-case search text stands in a text (0-based), searching from the
// selection start: an occurrence exactly at the selection start is passed over; at the end the search
// goes on from the start of the text. -1 when there is none.
int FindNextOccurrence(const QString& lowerText, const QString& search, int selStart);

// The font size after one step up (larger) or down, by 2 points, kept within 4 and 40.
double NextFontSize(double current, bool larger);

} // namespace dialogs
