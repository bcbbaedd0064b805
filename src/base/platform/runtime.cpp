/*
 * Reads numbers out of text the way the program's language does, and rounds, upper-cases and
 * compares texts. ScanNumber walks the text once, collecting a sign, the digits with the position
 * of the decimal point and an exponent, or a "&H"/"&O" form. It then hands the bare digit string
 * to DecimalNumberValue or RadixNumberValue, which build a number text and let std::from_chars
 * make the correctly rounded conversion. Val and IsNumeric differ only in how they call
 * ScanNumber: Val skips blanks inside a number and takes only "." as point, while IsNumeric
 * forbids inner blanks, accepts "," too and needs the number to fill the text.
 */
#include "platform/runtime.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

// Carriage returns and other whitespace are not in this set, so they end a number even where
// blanks inside are allowed.
bool IsSkipped(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int DigitValue(QChar c, int base) {
    int v = -1;
    // Upper-casing first lets "a" to "f" count like "A" to "F"; a digit not below the base, such
    // as "8" in base 8, gives -1 and so ends the digits.
    const char16_t u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

} // namespace

NumberValue DecimalNumberValue(const std::string& digits, std::int64_t pointShift, std::int64_t exponent) {
    // The value is digits × 10^(exponent − pointShift). Leading zeros do not count.
    const std::size_t first = digits.find_first_not_of('0');
    // A digit string of only zeros, or an empty one, gives 0 without further work.
    if (first == std::string::npos) return {0, true};
    std::string significant = digits.substr(first);
    const std::size_t last = significant.find_last_not_of('0');
    // Trailing zeros move into the power: "0123.00" (digits "012300", pointShift 2, exponent 0)
    // becomes significant "123" with power 0.
    std::int64_t power = exponent - pointShift + static_cast<std::int64_t>(significant.size() - 1 - last);
    significant.erase(last + 1);
    // The power of ten of the first significant digit decides overflow and underflow beyond any doubt.
    const std::int64_t magnitude = power + static_cast<std::int64_t>(significant.size()) - 1;
    // A double reaches only about 1.8e308 and its smallest nonzero value is about 4.9e-324, so
    // these bounds cut off only numbers far beyond them and leave the cases near the limits to
    // from_chars.
    if (magnitude > 310) return {0, false};
    if (magnitude < -400) return {0, true};
    const std::string text = significant + 'e' + std::to_string(power);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // When from_chars reports out of range, the sign of the magnitude tells overflow from
    // underflow; an underflow becomes 0 with success.
    if (result.ec == std::errc::result_out_of_range)
        return magnitude > 0 ? NumberValue{0, false} : NumberValue{0, true};
    if (result.ec != std::errc() || !std::isfinite(value)) return {0, false};
    return {value, true};
}

NumberValue RadixNumberValue(const std::string& digits, int base) {
    // Octal digits become hexadecimal ones through their bits, so that every digit counts.
    std::string hex;
    if (base == 8) {
        std::string bits;
        for (char d : digits) {
            const int v = d - '0';
            bits += (v & 4) ? '1' : '0';
            bits += (v & 2) ? '1' : '0';
            bits += (v & 1) ? '1' : '0';
        }
        // Left padding to a multiple of four bits keeps the value: octal "17" gives bits "001111",
        // padded to "00001111", hex "0f", which is 15.
        bits.insert(0, (4 - bits.size() % 4) % 4, '0');
        for (std::size_t i = 0; i < bits.size(); i += 4) {
            const int v = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 + (bits[i + 3] - '0');
            hex += "0123456789abcdef"[v];
        }
    } else {
        hex = digits;
    }
    if (hex.empty()) return {0, true};
    double value = 0;
    // The hexadecimal digits go to from_chars whole, so a long run is rounded once rather than
    // summed digit by digit; too many digits overflow and fail.
    const auto result = std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    if (result.ec != std::errc() || !std::isfinite(value)) return {0, false};
    return {value, true};
}

NumberScan ScanNumber(const QString& text, qsizetype from, bool blanksInside, bool commaIsPoint) {
    NumberScan scan;
    qsizetype i = from;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (blanksInside && i < n && IsSkipped(text.at(i))) ++i;
    };
    auto digitAt = [&](qsizetype k, int base) { return k < n ? DigitValue(text.at(k), base) : -1; };
    skip();
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
        skip();
    }
    const qsizetype signEnd = i;
    if (i < n && text.at(i) == QLatin1Char('&')) {
        ++i;
        skip();
        const QChar kind = i < n ? text.at(i).toUpper() : QChar();
        // An "&" not followed by H or O ends the scan with found false and value 0.
        if (kind != QLatin1Char('H') && kind != QLatin1Char('O')) return scan;
        const int base = kind == QLatin1Char('H') ? 16 : 8;
        ++i;
        skip();
        std::string digits;
        while (digitAt(i, base) >= 0) {
            digits += "0123456789abcdef"[digitAt(i, base)];
            ++i;
            // end is set right after each digit, before blanks are skipped, so trailing blanks
            // never count as part of the number.
            scan.end = i;
            skip();
        }
        if (digits.empty()) return scan;
        scan.found = true;
        scan.radix = true;
        scan.negative = negative;
        const NumberValue v = RadixNumberValue(digits, base);
        scan.ok = v.ok;
        scan.value = v.ok && negative ? -v.value : v.value;
        return scan;
    }
    i = signEnd;
    std::string digits;
    std::int64_t afterPoint = 0;
    bool point = false;
    // A second point fails the point test and ends the number: "1.2.3" reads as 1.2.
    while (i < n) {
        const QChar c = text.at(i);
        if (IsDigit(c)) {
            digits += static_cast<char>(c.unicode());
            if (point) ++afterPoint;
        } else if (!point && (c == QLatin1Char('.') || (commaIsPoint && c == QLatin1Char(',')))) {
            point = true;
        } else {
            break;
        }
        ++i;
        // end moves only once a digit has been read, so a lone sign or point is no number and does
        // not advance it.
        if (!digits.empty()) scan.end = i;
        skip();
    }
    if (digits.empty()) return scan;
    scan.found = true;
    scan.negative = negative;
    // The exponent: "E" or "D", an optional sign and digits; without digits it is no part of the number.
    std::int64_t exponent = 0;
    if (i < n) {
        const QChar e = text.at(i).toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype k = i + 1;
            while (blanksInside && k < n && IsSkipped(text.at(k))) ++k;
            bool expNegative = false;
            if (k < n && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-'))) {
                expNegative = text.at(k) == QLatin1Char('-');
                ++k;
                while (blanksInside && k < n && IsSkipped(text.at(k))) ++k;
            }
            bool expDigits = false;
            while (k < n && IsDigit(text.at(k))) {
                expDigits = true;
                // Beyond any exponent a double can use; held there so that nothing overflows.
                if (exponent < 100000000) exponent = exponent * 10 + (text.at(k).unicode() - '0');
                ++k;
                // Only exponent digits advance end, so with "2E" or "2E+" end stays after the "2"
                // and IsNumeric rejects the text.
                scan.end = k;
                while (blanksInside && k < n && IsSkipped(text.at(k))) ++k;
            }
            if (expDigits && expNegative) exponent = -exponent;
        }
    }
    const NumberValue v = DecimalNumberValue(digits, afterPoint, exponent);
    scan.ok = v.ok;
    scan.value = v.ok && negative ? -v.value : v.value;
    return scan;
}

double Val(const QString& text, bool* ok) {
    if (ok) *ok = true;
    qsizetype i = 0;
    while (i < text.size() && IsSkipped(text.at(i))) ++i;
    // "&H" and "&O" stand at the very start; a sign before them gives no number.
    const bool radixAfterSign = i + 1 < text.size() &&
                                (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')) &&
                                text.mid(i + 1).trimmed().startsWith(QLatin1Char('&'));
    // A signed radix form such as "-&H10" gives 0 while ok stays true.
    if (radixAfterSign) return 0;
    const NumberScan scan = ScanNumber(text, 0, true, false);
    if (!scan.ok) {
        if (ok) *ok = false;
        return 0;
    }
    return scan.value;
}

std::int64_t CIntRound(double value) {
    if (!std::isfinite(value)) return 0;
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    // For -2.5 the floor is -3 with diff 0.5; fmod(-3, 2) is -1, not 0, so the result is -2.
    if (diff > 0.5)
        rounded = floor + 1;
    else if (diff == 0.5)
        rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
    // 9.2e18 lies just inside the int64 range, so the cast below never overflows.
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

int CompareText(const QString& a, const QString& b) {
    const int c = UCase(a).compare(UCase(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IsNumeric(const QString& text) {
    qsizetype begin = 0, end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin))) ++begin;
    while (end > begin && blank(text.at(end - 1))) --end;
    if (begin == end) return false;
    // The same reading as Val's, without blanks inside and with the comma as a decimal point; the
    // number must fill the text and its value must be one a double can hold.
    const NumberScan scan = ScanNumber(text.left(end), begin, false, true);
    return scan.found && scan.ok && scan.end == end;
}

} // namespace platform
