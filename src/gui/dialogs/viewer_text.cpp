/*
 * Decides how the viewer's files are decoded and written back. ReadViewerFile checks a file's
 * size, readability and binary content, picks UTF-8 or Windows-1251 from the byte-order mark, the
 * XML declaration and UTF-8 validity, and turns every line break into CR LF while NormaliseBreaks
 * records each break's original kind. After an edit, BreaksAfterEdit carries those kinds over to
 * the new text. ChooseSaveEncoding then picks the encoding or reports a problem, and
 * ViewerFileBytes restores each break's kind and encodes the text. Small helpers give line
 * numbers, the modified comparison, the search and font steps.
 */
#include "dialogs/viewer_text.h"

#include "platform/filesystem.h"
#include "platform/xml_declaration.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace dialogs {

namespace {
// The UTF-8 byte-order mark; callers test it with startsWith and strip it by its size, 3, before
// validity checks or decoding.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Expects an already lower-cased name, as every caller passes toLower(); "UTF-8" matches only
// after lowering.
bool IsUtf8Name(const QString& name) {
    return name == QLatin1String("utf-8") || name == QLatin1String("utf8");
}

// Pure ASCII bytes decode the same in both encodings, so only a byte of 0x80 or more can count as
// evidence of UTF-8.
bool HasNonAsciiByte(const QByteArray& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}
} // namespace

// The stateless decoder takes the whole buffer at once, so a multi-byte sequence cut off at the
// end also sets hasError; the decoded text is discarded.
bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    (void)text;
    return !decoder.hasError();
}

// The order matters: a mark wins even over a declaration, and a declaration decides before the
// content is looked at. A mark or a declaration makes this true without checking the rest of the
// bytes, which is why ReadViewerFile and ReadsAsUtf8 validate afterwards.
bool DetectUtf8(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom)) return true;
    const platform::XmlDeclaration declaration = platform::ReadXmlDeclaration(bytes);
    // A declaration that names no encoding means the XML default.
    if (declaration.present) return declaration.encoding.isEmpty() || IsUtf8Name(declaration.encoding.toLower());
    // All-ASCII bytes without a declaration give false and are read in Windows-1251, which yields
    // the same text.
    return HasNonAsciiByte(bytes) && IsValidUtf8(bytes);
}

bool ReadsAsUtf8(const QByteArray& bytes) {
    return DetectUtf8(bytes) && IsValidUtf8(bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes);
}

bool HasNonAscii(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// Any NUL byte anywhere marks the buffer as binary; an empty buffer is not binary.
bool LooksBinary(const QByteArray& bytes) {
    return std::memchr(bytes.constData(), 0, static_cast<size_t>(bytes.size())) != nullptr;
}

// Example: "a\nb\r\nc\rd" has 2 CR, 2 LF and 1 pair, so it is rebuilt as "a\r\nb\r\nc\r\nd" with
// breaks {kLf, kCrLf, kCr}. A text without breaks, or with CR LF throughout, is returned
// unchanged.
QString NormaliseBreaks(const QString& text, QByteArray* breaks) {
    if (breaks) breaks->clear();
    const qsizetype crs = text.count(QLatin1Char('\r'));
    const qsizetype lfs = text.count(QLatin1Char('\n'));
    if (crs == 0 && lfs == 0) return text;
    // Already CR LF throughout: as many CR LF pairs as CR and as LF.
    const qsizetype pairs = text.count(QStringLiteral("\r\n"));
    // Equal counts mean every CR is followed by an LF and every LF follows a CR, so no rebuild is
    // needed.
    if (pairs == crs && pairs == lfs) {
        if (breaks) *breaks = QByteArray(pairs, kCrLf);
        return text;
    }
    // Every CR LF pair is one break, so the break count is crs + lfs - pairs.
    if (breaks) breaks->reserve(crs + lfs - pairs);
    QString out;
    out.reserve(text.size() + text.size() / 20);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\r\n");
            // A CR directly followed by LF is one break whose LF is consumed here; a lone CR also
            // becomes CR LF but is recorded as kCr.
            const bool pair = i + 1 < n && text[i + 1] == QLatin1Char('\n');
            if (breaks) breaks->append(pair ? kCrLf : kCr);
            if (pair) ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
            if (breaks) breaks->append(kLf);
        } else {
            out += c;
        }
    }
    return out;
}

// Example: before "a\r\nb\r\nc" with breaks {kLf, kCr}, after "a\r\nb\r\nX\r\nc". The common
// prefix is 6, the suffix is held to 1 ("c"), head 2, tail 0, oldMiddle 0, newMiddle 1. The new
// break copies the last kind before it, giving {kLf, kCr, kCr}.
QByteArray BreaksAfterEdit(const QString& before, const QByteArray& beforeBreaks, const QString& after) {
    const QStringView crlf = u"\r\n";
    const qsizetype count = after.count(crlf);
    // A break list out of step with the text's CR LF count cannot be mapped, so every break
    // becomes CR LF.
    if (beforeBreaks.size() != before.count(crlf)) return QByteArray(count, kCrLf);
    // Breaks of one kind stay of that kind (a text without any gets CR LF).
    const char first = beforeBreaks.isEmpty() ? char(kCrLf) : beforeBreaks.at(0);
    if (std::all_of(beforeBreaks.begin(), beforeBreaks.end(), [first](char k) { return k == first; }))
        return QByteArray(count, first);
    // The edited part: what lies between the common beginning and the common end, never inside a CR LF.
    const qsizetype n = before.size(), m = after.size();
    qsizetype p = std::mismatch(before.begin(), before.begin() + std::min(n, m), after.begin()).first - before.begin();
    // A prefix that ends just after a CR would split a pair, so the CR is moved into the edited
    // part.
    if (p > 0 && before[p - 1] == QLatin1Char('\r')) --p;
    qsizetype s = 0;
    while (s < std::min(n, m) - p && before[n - 1 - s] == after[m - 1 - s]) ++s;
    const auto splitsPair = [](const QString& t, qsizetype at) {
        return at > 0 && at < t.size() && t[at] == QLatin1Char('\n') && t[at - 1] == QLatin1Char('\r');
    };
    // If the suffix starts at the LF of a pair in either text, it is shortened by one so the whole
    // pair falls into the edited part.
    if (s > 0 && (splitsPair(before, n - s) || splitsPair(after, m - s))) --s;
    const qsizetype head = QStringView(before).left(p).count(crlf);
    const qsizetype tail = QStringView(before).right(s).count(crlf);
    // oldMiddle breaks lay in the replaced part and newMiddle breaks lie in its replacement. Old
    // kinds are reused in order and any surplus is dropped.
    const qsizetype oldMiddle = beforeBreaks.size() - head - tail;
    const qsizetype newMiddle = count - head - tail;
    QByteArray out = beforeBreaks.left(head);
    out.reserve(count);
    for (qsizetype i = 0; i < newMiddle; ++i) {
        if (i < oldMiddle)
            out.append(beforeBreaks.at(head + i));
        else if (head + oldMiddle > 0)
            out.append(beforeBreaks.at(head + oldMiddle - 1));
        else
            out.append(tail > 0 ? beforeBreaks.at(head) : char(kCrLf));
    }
    out.append(beforeBreaks.right(tail));
    return out;
}

// Each refusal leaves ok false and puts a message naming the file in error; checks run from
// cheapest to dearest, and the encoding is decided only for a readable text file.
ViewerFile ReadViewerFile(const QString& path) {
    ViewerFile file;
    QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        file.error = QStringLiteral("Файл не найден: ") + path;
        return file;
    }
    if (info.size() > kViewerMaxBytes) {
        file.error = QStringLiteral("Файл слишком велик для просмотра: ") + path + QStringLiteral(" (") +
                     QString::number(info.size() / (1024 * 1024)) + QStringLiteral(" МБ). Наибольший размер - ") +
                     QString::number(kViewerMaxBytes / (1024 * 1024)) + QStringLiteral(" МБ.");
        return file;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("Не удалось прочитать файл: ") + path + QStringLiteral(". Нет доступа к файлу.");
        return file;
    }
    // Reading one byte beyond the limit catches a file that grew past it after the size check.
    QByteArray bytes = f.read(kViewerMaxBytes + 1);
    if (bytes.size() > kViewerMaxBytes) {
        file.error = QStringLiteral("Файл слишком велик для просмотра: ") + path;
        return file;
    }
    if (LooksBinary(bytes)) {
        file.error = QStringLiteral("Файл не является текстовым и не может быть показан: ") + path;
        return file;
    }
    file.bytes = bytes;
    const bool marked = bytes.startsWith(kUtf8Bom);
    file.utf8 = DetectUtf8(bytes);
    // Bytes taken for UTF-8 by their mark or their declaration alone are checked here (the others were
    // taken for UTF-8 because they are valid UTF-8): decoded as UTF-8, bytes that are not would lose their
    // letters to replacement characters.
    const platform::XmlDeclaration declaration = platform::ReadXmlDeclaration(bytes);
    // A mark or declaration claimed UTF-8, but the bytes are invalid, so they are read in
    // Windows-1251 instead. keepAnsi is set only when there is no mark and the declaration names
    // no encoding.
    if (file.utf8 && (marked || declaration.present) && !IsValidUtf8(marked ? bytes.mid(kUtf8Bom.size()) : bytes)) {
        file.utf8 = false;
        file.notUtf8 = true;
        file.keepAnsi = !marked && declaration.present && declaration.encoding.isEmpty();
    }
    // The mark is also stripped from bytes read in Windows-1251, so that it is not shown as text
    // and bom lets it be written back.
    file.bom = (file.utf8 || file.notUtf8) && marked;
    if (file.bom) bytes.remove(0, 3);
    const QString text =
        platform::DecodeText(bytes, file.utf8 ? platform::TextEncoding::Utf8 : platform::TextEncoding::Ansi);
    file.text = NormaliseBreaks(text, &file.breaks);
    file.ok = true;
    return file;
}

// The whole text is tested first as a fast path; then each non-ASCII character is tested alone. A
// surrogate pair is tested as one unit and reported at its high surrogate, and the result is a
// UTF-16 index.
qsizetype FirstCharacterAnsiLacks(const QString& text) {
    if (platform::IsAnsiRepresentable(text)) return -1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i].unicode() < 0x80) continue;
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate() ? 2 : 1;
        if (!platform::IsAnsiRepresentable(text.mid(i, length))) return i;
        i += length - 1;
    }
    return -1;
}

namespace {
// Expects a lower-cased name, like IsUtf8Name.
bool IsAnsiName(const QString& lowerName) {
    return lowerName == QLatin1String("windows-1251") || lowerName == QLatin1String("cp1251");
}

// The character at a position, and its code point as U+XXXX.
QString DescribeCharacter(const QString& text, qsizetype at) {
    // value(0) gives 0 past the end of the text; a code point above 0xFFFF spans a surrogate pair,
    // so two units are quoted. The code is padded to four upper-case hex digits, e.g. 0x2014 gives
    // "U+2014".
    const char32_t code = QStringView(text).mid(at).toUcs4().value(0);
    const qsizetype length = code > 0xFFFF ? 2 : 1;
    return QLatin1Char('"') + text.mid(at, length) + QStringLiteral("\" (U+") +
           QStringLiteral("%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper() + QLatin1Char(')');
}
} // namespace

SaveEncoding ChooseSaveEncoding(const QString& text, bool isXml, bool readAsUtf8, bool bom, bool keepAnsi) {
    SaveEncoding choice;
    const platform::XmlDeclaration declaration = platform::ReadXmlDeclaration(text);
    const QString name = declaration.encoding;
    choice.declared = declaration.present;
    choice.declaredName = name;
    if (!choice.declared) {
        choice.utf8 = isXml || readAsUtf8;
        // Bytes in Windows-1251 that the reader would take for UTF-8 would come back as another text.
        if (!choice.utf8)
            choice.utf8 = choice.readBackAsUtf8 = DetectUtf8(platform::EncodeText(text, platform::TextEncoding::Ansi));
        choice.bom = choice.utf8 && bom;
        return choice;
    }
    const QString lower = name.toLower();
    if (name.isEmpty() && keepAnsi && !readAsUtf8) {
        // A file of another program, read in Windows-1251 as its bytes are: written in it again.
        choice.utf8 = false;
        const qsizetype at = FirstCharacterAnsiLacks(text);
        if (at >= 0) {
            choice.problemLine = LineNumberAt(text, static_cast<int>(at));
            choice.problem = QStringLiteral("символа ") + DescribeCharacter(text, at) + QStringLiteral(" в строке ") +
                             QString::number(choice.problemLine) +
                             QStringLiteral(" нет в кодировке Windows-1251, в которой файл прочитан (объявление XML "
                                            "не называет кодировку). Замените символ или укажите в объявлении "
                                            "кодировку UTF-8.");
        } else if (HasNonAscii(text) && ReadsAsUtf8(platform::EncodeText(text, platform::TextEncoding::Ansi))) {
            choice.problemLine = 1;
            choice.problem = QStringLiteral("записанный в кодировке Windows-1251, в которой файл прочитан, текст "
                                            "читался бы как UTF-8 и стал бы другим. Укажите в объявлении XML "
                                            "кодировку windows-1251 или UTF-8.");
        }
        return choice;
    }
    if (name.isEmpty() || IsUtf8Name(lower)) {
        choice.utf8 = true;
        // The byte-order mark is kept only if the file was read with one.
        choice.bom = bom;
        return choice;
    }
    choice.utf8 = false;
    if (!IsAnsiName(lower)) {
        choice.problemLine = 1;
        choice.problem = QStringLiteral("кодировка \"") + name +
                         QStringLiteral("\", указанная в объявлении XML, не поддерживается. Укажите в объявлении "
                                        "кодировку UTF-8 или windows-1251.");
        return choice;
    }
    const qsizetype at = FirstCharacterAnsiLacks(text);
    if (at >= 0) {
        choice.problemLine = LineNumberAt(text, static_cast<int>(at));
        choice.problem = QStringLiteral("символа ") + DescribeCharacter(text, at) + QStringLiteral(" в строке ") +
                         QString::number(choice.problemLine) + QStringLiteral(" нет в кодировке ") + name +
                         QStringLiteral(", указанной в объявлении XML. Замените символ или укажите в объявлении "
                                        "кодировку UTF-8.");
    }
    return choice;
}

// With an empty break list, or with CR LF throughout, the text is encoded as it stands. Otherwise
// the k-th CR LF pair is written as breaks[k], and pairs beyond the list stay CR LF. Example:
// "a\r\nb\r\nc" with {kLf} gives "a\nb\r\nc". A lone CR or LF is copied as is, and the mark is
// prepended after encoding.
QByteArray ViewerFileBytes(const QString& text, bool utf8, const QByteArray& breaks, bool bom) {
    QString out;
    if (std::all_of(breaks.begin(), breaks.end(), [](char k) { return k == kCrLf; })) {
        out = text;
    } else {
        out.reserve(text.size());
        const qsizetype n = text.size();
        qsizetype k = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
                const char kind = k < breaks.size() ? breaks.at(k) : char(kCrLf);
                ++k;
                out += kind == kLf ? QStringLiteral("\n") : kind == kCr ? QStringLiteral("\r") : QStringLiteral("\r\n");
                ++i;
            } else {
                out += text[i];
            }
        }
    }
    QByteArray bytes = platform::EncodeText(out, utf8 ? platform::TextEncoding::Utf8 : platform::TextEncoding::Ansi);
    if (bom) bytes.prepend(kUtf8Bom);
    return bytes;
}

int CountSubStrings(QStringView text, QStringView sub, int start) {
    if (sub.isEmpty()) return 0;
    // The 1-based start becomes a 0-based index; any start of 1 or less searches from 0.
    qsizetype pos = std::max(0, start - 1);
    int count = 0;
    while (pos <= text.size()) {
        const qsizetype found = text.indexOf(sub, pos);
        if (found < 0) break;
        ++count;
        // Resuming past the whole match keeps occurrences from overlapping: "aa" occurs twice in
        // "aaaa", not three times.
        pos = found + sub.size();
    }
    return count;
}

int LineNumberAt(const QString& text, int position) {
    const qsizetype end = std::clamp<qsizetype>(position, 0, text.size());
    return CountSubStrings(QStringView(text).left(end), u"\r\n") + 1;
}

qsizetype LengthWithoutTrailingBreaks(QStringView text) {
    qsizetype len = text.size();
    while (len > 2 && text.left(len).endsWith(u"\r\n")) len -= 2;
    return len;
}

bool DiffersIgnoringTrailingBreaks(QStringView a, QStringView b) {
    return a.left(LengthWithoutTrailingBreaks(a)) != b.left(LengthWithoutTrailingBreaks(b));
}

// Matching is exact; the caller lower-cases both texts. Example on "abab" for "ab": from 0 the
// match at 0 is passed over and 2 is found; from 2 nothing follows 4, so the search wraps and
// finds 0. A sole occurrence at selStart is found again by the wrap.
int FindNextOccurrence(const QString& lowerText, const QString& search, int selStart) {
    if (search.isEmpty()) return -1;
    qsizetype start = std::clamp<qsizetype>(selStart, 0, lowerText.size());
    if (QStringView(lowerText).mid(start).startsWith(search)) start += search.size();
    qsizetype found = lowerText.indexOf(search, start);
    if (found < 0) found = lowerText.indexOf(search, 0);
    return found < 0 ? -1 : static_cast<int>(found);
}

// Example: 39 up gives 41, clamped to 40; 5 down gives 3, clamped to 4.
double NextFontSize(double current, bool larger) {
    const double next = larger ? current + 2 : current - 2;
    return std::clamp(next, 4.0, 40.0);
}

} // namespace dialogs
