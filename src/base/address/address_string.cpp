/*
 * Builds the two forms of an address from the dialog's field texts: the stored string of seventeen
 * apostrophe-joined parts and the readable comma list. Each part or field first passes a blankness
 * test. Code and level fields count as empty when only in-line blanks remain; free texts also
 * count as empty when only CR LF pairs remain. The stored form cleans each kept text, while the
 * readable form appends it as typed.
 */
#include "address/address_string.h"

namespace address {

namespace {

QString NoApostrophe(QString text) {
    // Every apostrophe becomes a double quote, so no part can contain the separator of the stored
    // form.
    return text.replace(QLatin1Char('\''), QLatin1Char('"'));
}

QString FreeTextPart(const QString& text) {
    if (FreeTextEmpty(text)) return {};
    // Only plain blanks are trimmed here; a tab or line break inside the text stays.
    return TrimBlanks(NoApostrophe(text));
}

// A blank of any kind but a line break: a blank, a no-break space, a tab.
bool IsBlankInLine(QChar c) {
    return c.isSpace() && c != QLatin1Char('\r') && c != QLatin1Char('\n');
}

// The text without the blanks of any kind at its ends (line breaks stay).
QString TrimAnyBlanks(const QString& text) {
    int begin = 0, end = int(text.size());
    while (begin < end && IsBlankInLine(text[begin])) ++begin;
    while (end > begin && IsBlankInLine(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// A part of nothing but blanks of any kind (a lone no-break space, a tab) is an empty part.
bool BlankPart(const QString& text) {
    return TrimAnyBlanks(text).isEmpty();
}

} // namespace

QString TrimBlanks(const QString& text) {
    int begin = 0, end = int(text.size());
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

bool FreeTextEmpty(const QString& text) {
    // Example: " \r\n " trims to "\r\n", which the removal empties, so the text counts as empty; a
    // lone "\n" is not removed and makes it non-empty.
    QString t = TrimAnyBlanks(text);
    t.remove(QStringLiteral("\r\n"));
    return t.isEmpty();
}

QStringList AddressParts(const AddressFields& f, int mode) {
    // A field of only in-line blanks becomes an empty part rather than being dropped, so the part
    // count stays seventeen.
    auto plain = [](const QString& t) { return BlankPart(t) ? QString() : TrimBlanks(NoApostrophe(t)); };
    // Levels go in reading order, not index order: 0..2, 5..8, 10 before 9, then 3 and 4.
    const auto& c = f.Levels;
    return {plain(f.Kladr),
            plain(f.Okato),
            plain(f.Index),
            plain(c[0]),
            plain(c[1]),
            plain(c[2]),
            plain(c[5]),
            plain(c[6]),
            plain(c[7]),
            plain(c[8]),
            plain(c[10]),
            plain(c[9]),
            plain(c[3]),
            plain(c[4]),
            FreeTextPart(f.Note),
            FreeTextPart(f.Other),
            FreeTextPart(mode == 1 || mode == 2 ? f.Oktmo : f.NameCons)};
}

QString BuildAddressString(const AddressFields& fields, int mode) {
    // Seventeen parts always give sixteen apostrophes, even when every part is empty.
    return AddressParts(fields, mode).join(QLatin1Char('\''));
}

QString BuildDisplayText(const AddressFields& f, bool codesVariant) {
    QString out;
    auto field = [&out](const QString& t) {
        // The text is appended untrimmed and with its apostrophes as typed.
        if (!BlankPart(t)) out += t + QStringLiteral(", ");
    };
    auto freeText = [&out](const QString& t) {
        if (!FreeTextEmpty(t)) out += t + QStringLiteral(", ");
    };
    const auto& c = f.Levels;
    if (codesVariant) {
        field(f.Kladr);
        field(f.Okato);
        field(f.Index);
        // Here the levels follow index order, unlike the stored form.
        for (const QString& level : c) field(level);
        freeText(f.Other);
        freeText(f.Note);
        return out;
    }
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) field(c[level]);
    freeText(f.Other);
    freeText(f.Note);
    freeText(f.NameCons);
    return out;
}

QString DisplayFieldText(const QString& displayText) {
    const QString t = TrimBlanks(displayText);
    if (t.isEmpty()) return {};
    // Example: "Москва, " trims to "Москва,", and dropping the last character gives "Москва".
    return t.left(t.size() - 1);
}

} // namespace address
