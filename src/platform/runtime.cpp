/*
 * Reading numbers from text: Val takes the leading number through Reader, which hides blanks, tabs
 * and line feeds, and uses ReadRadix for &H and &O forms; CIntRound rounds halves to even;
 * IsNumeric tests a whole text by its own, stricter rules, so it can disagree with Val.
 */
#include "platform/runtime.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

bool IsSkipped(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The characters of a text with blanks, tabs and line feeds left out, as Val reads them.
class Reader {
public:
    // Skipping here and after each Next keeps pos_ on a readable character; the text is held by
    // reference and must outlive the reader.
    explicit Reader(const QString& text) : text_(text) { Skip(); }
    bool AtEnd() const { return pos_ >= text_.size(); }
    QChar Peek() const { return AtEnd() ? QChar() : text_.at(pos_); }
    QChar Next() {
        const QChar c = Peek();
        ++pos_;
        Skip();
        return c;
    }

private:
    void Skip() {
        while (pos_ < text_.size() && IsSkipped(text_.at(pos_))) ++pos_;
    }
    const QString& text_;
    qsizetype pos_ = 0;
};

// Case-insensitive; -1 when the character is no digit of the base. Example: 'b' in base 16 gives
// 11, '8' in base 8 gives -1.
int DigitValue(QChar c, int base) {
    int v = -1;
    const char16_t u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

// "&H" or "&O" and the digits after it; the reader stands on "&".
double ReadRadix(Reader& r, bool* ok) {
    r.Next(); // "&"
    const QChar kind = r.Next().toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : 8;
    double value = 0;
    while (!r.AtEnd()) {
        const int d = DigitValue(r.Peek(), base);
        if (d < 0) break;
        // Accumulated in a double: &H1F gives 1*16+15 = 31.
        value = value * base + d;
        r.Next();
    }
    if (!std::isfinite(value)) {
        if (ok) *ok = false;
        return 0;
    }
    return value;
}

} // namespace

double Val(const QString& text, bool* ok) {
    if (ok) *ok = true;
    Reader r(text);
    // A probe copy looks past "&" without moving r; any letter but H or O yields 0 with ok still
    // true.
    if (r.Peek() == QLatin1Char('&')) {
        Reader probe = r;
        probe.Next();
        const QChar kind = probe.Peek().toUpper();
        if (kind == QLatin1Char('H') || kind == QLatin1Char('O')) return ReadRadix(r, ok);
        return 0;
    }
    QString number;
    // Inner blanks are skipped, so " - 1 2.5" reads as -12.5; a second point ends the number.
    if (r.Peek() == QLatin1Char('+') || r.Peek() == QLatin1Char('-')) number += r.Next();
    bool digits = false, point = false;
    while (!r.AtEnd()) {
        const QChar c = r.Peek();
        if (IsDigit(c)) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        number += r.Next();
    }
    // A bare sign or point, or no number at all, gives 0 with ok true.
    if (!digits) return 0;
    const QChar e = r.Peek().toUpper();
    // D marks an exponent like E; without exponent digits the letter is left unread, so "3E" reads
    // as 3.
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
        Reader probe = r;
        probe.Next();
        QString exponent = QStringLiteral("E");
        if (probe.Peek() == QLatin1Char('+') || probe.Peek() == QLatin1Char('-')) exponent += probe.Next();
        bool expDigits = false;
        while (IsDigit(probe.Peek())) {
            exponent += probe.Next();
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    bool converted = false;
    const double value = number.toDouble(&converted);
    if (!converted || !std::isfinite(value)) {
        if (ok) *ok = false;
        return 0;
    }
    return value;
}

// Halves go to the even neighbour, found from floor and the fraction: 2.5 gives 2, 3.5 gives 4,
// -2.5 (floor -3, odd) gives -2; NaN and infinities give 0.
std::int64_t CIntRound(double value) {
    if (!std::isfinite(value)) return 0;
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5)
        rounded = floor + 1;
    else if (diff == 0.5)
        rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
    // Beyond ±9.2e18 the result saturates at the int64 limits.
    if (rounded >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(rounded);
}

QString UCase(const QString& text) {
    return text.toUpper();
}
QString LCase(const QString& text) {
    return text.toLower();
}

// Upper-cases both sides, compares by UTF-16 code units and narrows the result to -1, 0 or 1.
int CompareText(const QString& a, const QString& b) {
    const int c = UCase(a).compare(UCase(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Only outer blanks and tabs are trimmed, and a comma counts as a point: "1,5" passes here while
// Val reads it as 1.
bool IsNumeric(const QString& text) {
    qsizetype begin = 0, end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin))) ++begin;
    while (end > begin && blank(text.at(end - 1))) --end;
    if (begin == end) return false;
    qsizetype i = begin;
    if (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')) ++i;
    // A radix form needs digits after &H or &O: "-&O17" passes, "&H" and "&X1" fail.
    if (i + 1 < end && text.at(i) == QLatin1Char('&')) {
        const QChar kind = text.at(i + 1).toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : (kind == QLatin1Char('O') ? 8 : 0);
        if (base == 0 || i + 2 == end) return false;
        for (qsizetype k = i + 2; k < end; ++k)
            if (DigitValue(text.at(k), base) < 0) return false;
        return true;
    }
    bool digits = false, point = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (IsDigit(c))
            digits = true;
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point)
            point = true;
        else
            break;
    }
    if (!digits) return false;
    if (i == end) return true;
    const QChar e = text.at(i).toUpper();
    // Only an E or D exponent with digits may follow the number, so "1E" fails.
    if (e != QLatin1Char('E') && e != QLatin1Char('D')) return false;
    ++i;
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) ++i;
    if (i == end) return false;
    for (; i < end; ++i)
        if (!IsDigit(text.at(i))) return false;
    return true;
}

} // namespace platform
