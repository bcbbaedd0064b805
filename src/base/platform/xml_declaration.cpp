#include "platform/xml_declaration.h"

#include <algorithm>

namespace platform {

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Reads the declaration's parts one by one from a position; each step fails on what it does not find.
class DeclarationReader {
public:
    explicit DeclarationReader(QStringView text, qsizetype at) : text_(text), at_(at) {}

    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    }
    // name Eq quoted-value, with blanks allowed around "=". False (and nothing read) when the text there is
    // not that name followed by a quoted value.
    bool Read(QLatin1StringView name, QString* value) {
        qsizetype at = at_;
        if (!text_.mid(at).startsWith(name)) return false;
        at += name.size();
        while (at < text_.size() && IsBlank(text_[at])) ++at;
        if (at >= text_.size() || text_[at] != QLatin1Char('=')) return false;
        ++at;
        while (at < text_.size() && IsBlank(text_[at])) ++at;
        if (at >= text_.size() || (text_[at] != QLatin1Char('"') && text_[at] != QLatin1Char('\''))) return false;
        const QChar quote = text_[at++];
        const qsizetype end = text_.indexOf(quote, at);
        if (end < 0) return false;
        if (value) *value = text_.mid(at, end - at).trimmed().toString();
        at_ = end + 1;
        return true;
    }

private:
    QStringView text_;
    qsizetype at_;
};

} // namespace

namespace {

// The part of a text's head (after its byte-order mark) that a declaration can take: up to its first "?>" or
// its first character beyond ASCII.
QStringView DeclarationPart(QStringView head) {
    qsizetype end = 0;
    while (end < head.size() && head[end].unicode() < 0x80) ++end;
    const qsizetype close = head.left(end).indexOf(u"?>");
    return head.left(close < 0 ? end : close);
}

XmlDeclaration ReadDeclarationPart(QStringView text) {
    XmlDeclaration declaration;
    constexpr QLatin1StringView start("<?xml");
    declaration.present = text.startsWith(start) && text.size() > start.size() && IsBlank(text[start.size()]);
    if (!declaration.present) return declaration;
    DeclarationReader reader(text, start.size());
    reader.SkipBlanks();
    if (reader.Read(QLatin1StringView("version"), nullptr)) reader.SkipBlanks();
    reader.Read(QLatin1StringView("encoding"), &declaration.encoding);
    return declaration;
}

} // namespace

XmlDeclaration ReadXmlDeclaration(QStringView text) {
    if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);
    return ReadDeclarationPart(DeclarationPart(text.left(kXmlDeclarationHead)));
}

XmlDeclaration ReadXmlDeclaration(const QByteArray& bytes) {
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Each byte of the head as one character: its ASCII characters stand where they stand in the text, and its
    // first byte beyond ASCII where the text's first character beyond ASCII stands.
    const QString head = QString::fromLatin1(
        QByteArrayView(bytes).sliced(start).first(std::min(kXmlDeclarationHead, bytes.size() - start)));
    return ReadDeclarationPart(DeclarationPart(head));
}

} // namespace platform
