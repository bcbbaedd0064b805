/*
 * Text helpers for document values: trimming and collapsing blanks, counting and cutting by
 * characters rather than UTF-16 units, dropping or keeping digits, writing and rounding numbers,
 * and turning free-form dates into XML dates. Numbers are written with std::to_chars, so the
 * output does not depend on the C locale and uses "." as the point. CleanText, RoundToWhole,
 * TwoDecimals and CollapseSpaces change their argument in place as well as returning a result.
 */
#include "startup/text_routines.h"

#include "platform/runtime.h"

#include <QDate>
#include <QStringDecoder>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace startup {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Only the space character counts as a blank; tabs and line breaks stay. A copy is made only when
// something is cut.
void TrimInPlace(QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == u' ') ++start;
    while (end > start && text.at(end - 1) == u' ') --end;
    if (start > 0 || end < text.size()) text = text.mid(start, end - start);
}

// Turns each run of spaces into one, so "a   b" gives "a b". It returns at once when no two spaces
// stand together, which saves the copy in the common case.
void CollapseBlankRuns(QString& text) {
    if (!text.contains(QLatin1String("  "))) return;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u' ' && !out.isEmpty() && out.back() == u' ') continue;
        out.append(text.at(i));
    }
    text = out;
}

// Writes a double with std::to_chars in the given format, independent of the C locale.
std::string Chars(double value, std::chars_format format, int precision) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    // The string holds just the characters to_chars wrote, up to result.ptr.
    return std::string(buffer, result.ptr);
}

} // namespace

// RoundToWhole and TwoDecimals parse through this after turning commas into points.
double LeadingNumber(const QString& text, bool* ok) {
    return platform::Val(text, ok);
}

namespace {
// The largest value whose 15-digit text still reads back.
constexpr double kLargest15 = 1.79769313486231e308;

// Rounds a value to two decimals, halves away from zero, on its decimal digits as written to 15
// significant digits; the text has exactly two decimals and "." as point.
std::string TwoDecimalText(double value) {
    // Zero returns at once because the digit work below needs a nonzero first digit.
    if (value == 0) return "0.00";
    // d.dddddddddddddde±X: 15 significant digits and the power of ten of the first.
    const std::string sci = Chars(std::fabs(value), std::chars_format::scientific, 14);
    const auto e = sci.find('e');
    // The mantissa without its point: 123.45 gives "1.23450000000000e+02", so digits is
    // "123450000000000" and power is 2.
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int power = std::stoi(sci.substr(e + 1));
    // Hundredths: the digits that stand before the third decimal, the next digit decides.
    const int keep = power + 3; // digits of value × 100 before its point
    std::string hundredths;
    // Every digit stands before the third decimal, so zeros are padded on: 1e20 has 15 digits,
    // padded to keep 23.
    if (keep >= static_cast<int>(digits.size())) {
        hundredths = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    } else {
        // A keep below zero means a value under 0.001, which gives "0". A keep of zero can still
        // round up: 0.005 gives "0", then "1", and finally "0.01".
        const bool up = keep >= 0 && digits[static_cast<size_t>(keep)] >= '5';
        hundredths = keep > 0 ? digits.substr(0, static_cast<size_t>(keep)) : std::string("0");
        if (up) {
            int i = static_cast<int>(hundredths.size()) - 1;
            while (i >= 0 && hundredths[static_cast<size_t>(i)] == '9') hundredths[static_cast<size_t>(i--)] = '0';
            if (i >= 0)
                ++hundredths[static_cast<size_t>(i)];
            else
                hundredths.insert(0, 1, '1');
        }
    }
    // Padding to three digits keeps a digit before the point, so "7" becomes "007" and then
    // "0.07".
    if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
    hundredths.insert(hundredths.size() - 2, 1, '.');
    // A value that rounds to 0.00 gets no minus sign, so -0.001 gives "0.00".
    const bool zero = hundredths.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + hundredths;
}
} // namespace

QString NumberText(double value) {
    // Zero, infinity and NaN all give "0".
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    // The general format with 15 significant digits drops trailing zeros, so 0.1 + 0.2 gives
    // "0.3".
    std::string text = Chars(value, std::chars_format::general, 15);
    if (std::fabs(value) > kLargest15) {
        // Rounded to 15 digits the largest values would lie beyond the range of a double and could not
        // be read back: they are cut to 15 digits instead.
        text = Chars(value, std::chars_format::scientific, 16);
        const auto e = text.find('e');
        std::string mantissa = text.substr(0, e);
        mantissa.erase(mantissa.size() - 2); // 17 significant digits less the last two
        while (mantissa.back() == '0') mantissa.pop_back();
        // A mantissa left without decimals also loses its point, so "1." becomes "1".
        if (mantissa.back() == '.') mantissa.pop_back();
        text = mantissa + text.substr(e);
    }
    const auto e = text.find('e');
    if (e != std::string::npos) text[e] = 'E'; // exponent form as the platform writes it: "1E+20", "1.5E-07"
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString TrimBlanks(const QString& text) {
    QString out = text;
    TrimInPlace(out);
    return out;
}

// Blanks are trimmed before and after, and line ends and NUL characters are cut from the end one
// at a time, always keeping one character. For example, "ab \r\n " gives "ab".
QString TrimValueEnds(const QString& text) {
    QString out = text;
    TrimInPlace(out);
    while (out.size() > 1) {
        const QChar last = out.back();
        if (last != u'\n' && last != u'\r' && last != QChar(0)) break;
        out.chop(1);
    }
    TrimInPlace(out);
    return out;
}

// Counts code points: a high surrogate followed by a low one counts once, and a lone surrogate
// counts as one character.
qsizetype CharacterCount(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) --count;
    return count;
}

// Steps over count characters, taking a surrogate pair as one, so a pair is never split. A count
// at or beyond the length returns the text itself.
QString LeftCharacters(const QString& text, qsizetype count) {
    if (count <= 0) return {};
    qsizetype end = 0;
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return end == text.size() ? text : text.left(end);
}

// A text made only of dashes and blanks, such as "- -" or "--", becomes "-", or empty when
// dashMeansEmpty is set. A lone "-" stays unless dashMeansEmpty is set.
QString CleanText(QString& text, bool dashMeansEmpty) {
    text = TrimValueEnds(text);
    CollapseBlankRuns(text);
    TrimInPlace(text);
    text.remove(QChar(30));
    if (dashMeansEmpty && text == QLatin1String("-")) text.clear();

    if (!text.isEmpty() && text != QLatin1String("-") && text.contains(u'-')) {
        bool onlyDashesAndBlanks = true;
        for (QChar c : text) {
            if (c != u'-' && c != u' ') {
                onlyDashesAndBlanks = false;
                break;
            }
        }
        if (onlyDashesAndBlanks) return dashMeansEmpty ? QString() : QStringLiteral("-");
    }
    return text;
}

double DigitsValue(const QString& text) {
    // The leading "0" keeps the string a valid number when the text has no digits, which then
    // gives 0. Digits are joined whatever stands between them, so "12-34" gives 1234. A number too
    // large for a double fails the error check and gives 0.
    std::string digits = "0";
    for (QChar c : text)
        if (IsDigit(c)) digits.push_back(static_cast<char>(c.unicode()));
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc()) return 0;
    return value;
}

// Mode 1 keeps what is not a number: it drops digits and any comma, point, blank or dash between
// two digits, so "12.5 m" gives " m". Every other mode keeps digits, ';', ':' and '-', and keeps a
// point or comma only at the start, between digits or after '=', so "a1,5b" gives "1,5".
QString NumericFilter(const QString& text, int mode) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const bool prevDigit = i > 0 && IsDigit(text.at(i - 1));
        const bool nextDigit = i + 1 < n && IsDigit(text.at(i + 1));
        if (mode == 1) {
            if (IsDigit(c)) continue;
            if ((c == u',' || c == u'.' || c == u' ' || c == u'-') && i > 0 && prevDigit && nextDigit) continue;
            out.append(c);
        } else {
            if (IsDigit(c) || c == u';' || c == u':' || c == u'-') {
                out.append(c);
            } else if (c == u'.' || c == u',') {
                if (i == 0 || (prevDigit && nextDigit) || (i > 0 && text.at(i - 1) == u'=')) out.append(c);
            }
        }
    }
    return out;
}

// A text that does not parse, or holds a whole number, is returned as given. Otherwise the
// argument becomes NumberText of the value, and the first decimal rounds half away from zero:
// "2,5" gives "3" and "-2.5" gives "-3".
QString RoundToWhole(QString& text) {
    const QString passed = text;
    QString normal = text;
    normal.replace(u',', u'.');
    bool ok = true;
    const double value = LeadingNumber(normal, &ok);
    if (!ok) return passed;
    text = NumberText(value);
    if (value == std::trunc(value)) return passed;

    // A value that differs from a whole number only beyond the 15th digit is written as that whole
    // number, which is the result.
    if (!text.contains(u'.') && !text.contains(u'E')) return text;
    const double whole = std::trunc(value);
    int firstDecimal = 0;
    const qsizetype point = text.indexOf(u'.');
    if (!text.contains(u'E')) {
        if (point >= 0 && point + 1 < text.size()) firstDecimal = text.at(point + 1).unicode() - u'0';
    } else if (std::fabs(value) >= 1) {
        // In exponent form the first decimal comes from the value itself. Below 1 it stays 0, so
        // 1.5E-07 gives "0".
        firstDecimal = static_cast<int>(std::fmod(std::floor(std::fabs(value) * 10), 10.0));
    }
    double result = whole;
    if (firstDecimal >= 5 && firstDecimal <= 9) result += value < 0 ? -1 : 1;
    return NumberText(result);
}

// The argument is trimmed in place. Text that does not parse, or is infinite, gives "0.00", and
// "3,456" gives "3.46".
QString TwoDecimals(QString& text) {
    TrimInPlace(text);
    QString normal = text;
    normal.replace(u',', u'.');
    bool ok = true;
    const double value = LeadingNumber(normal, &ok);
    if (!ok || !std::isfinite(value)) return QStringLiteral("0.00");
    const std::string s = TwoDecimalText(value);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString CollapseSpaces(QString& text) {
    if (text.isEmpty()) return text;
    // '*' counts as a blank, so "a**b" becomes "a b".
    text.replace(u'*', u' ');
    TrimInPlace(text);
    CollapseBlankRuns(text);
    return text;
}

// Gives the last index of a list held in the variant, so an empty list gives -1. An invalid or
// null value, a string, a byte array or any value that is not a list also gives -1.
int SafeUBound(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return -1;
    if (value.canConvert<QVariantList>() && value.metaType().id() != QMetaType::QString &&
        value.metaType().id() != QMetaType::QByteArray) {
        return static_cast<int>(value.value<QVariantList>().size()) - 1;
    }
    return -1;
}

QStringList SplitText(const QString& text, const QString& separator) {
    // An empty text gives no parts, where QString::split would give one empty part.
    if (text.isEmpty()) return {};
    return text.split(separator);
}

QString Utf8ToText(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // The platform's conversion keeps a byte-order mark and replaces invalid bytes by U+FFFD.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Accepts only text in which one of the separators (point, slash, blank, comma or dash) occurs
// exactly twice. Points become slashes, and the text is cut into parts at slashes, dashes, blanks
// and commas.
QString DateToXml(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("-")) return {};
    bool twoOfAKind = false;
    for (QChar sep : {u'.', u'/', u' ', u',', u'-'})
        if (text.count(sep) == 2) twoOfAKind = true;
    if (!twoOfAKind) return {};

    // Split into the parts of the date and an optional time part.
    QString work = text.trimmed();
    work.replace(u'.', u'/');
    QStringList parts;
    QString current;
    bool timeSeen = false;
    // A part holding ':' is the time and is dropped. Any part after it becomes "?", which raises
    // the part count above three, so the date is refused.
    auto flush = [&] {
        if (current.isEmpty()) return;
        if (current.contains(u':'))
            timeSeen = true;
        else if (!timeSeen)
            parts.append(current);
        else
            parts.append(QStringLiteral("?")); // anything after the time spoils the date
        current.clear();
    };
    for (QChar c : work) {
        if (c == u'/' || c == u'-' || c == u' ' || c == u',')
            flush();
        else
            current.append(c);
    }
    flush();
    // Exactly three parts are needed. For example, "15 Jan 2020" gives "15", "Jan" and "2020",
    // which becomes "2020-01-15".
    if (parts.size() != 3) return {};

    static const char* const monthStems[] = {"ЯНВ", "ФЕВ", "МАР", "АПР", "МА",  "ИЮН",
                                             "ИЮЛ", "АВГ", "СЕН", "ОКТ", "НОЯ", "ДЕК"};
    static const char* const englishMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // A month is either digits or a word of at least three letters, matched by its start against
    // the English names and the stems. The fifth stem is checked only against two whole words.
    auto monthOf = [&](const QString& part) -> int {
        bool isNumber = !part.isEmpty();
        for (QChar c : part)
            if (!IsDigit(c)) isNumber = false;
        if (isNumber) return part.toInt();
        const QString upper = part.toUpper();
        if (upper.size() < 3) return -1;
        for (int m = 0; m < 12; ++m) {
            if (upper.startsWith(QLatin1String(englishMonths[m]))) return m + 1;
            const QString stem = QString::fromUtf8(monthStems[m]);
            if (m == 4) { // май, мая
                if (upper == QStringLiteral("МАЙ") || upper == QStringLiteral("МАЯ")) return 5;
                continue;
            }
            if (upper.startsWith(stem)) return m + 1;
        }
        return -1;
    };
    auto numberOf = [](const QString& part, int maxDigits) -> int {
        if (part.isEmpty() || part.size() > maxDigits) return -1;
        for (QChar c : part)
            if (!IsDigit(c)) return -1;
        return part.toInt();
    };

    int year = -1, month = -1, day = -1;
    QString yearText;
    // A four-digit first part means year, month, day; otherwise the order is day, month, year. The
    // day may have at most two digits and the year at most four.
    if (parts[0].size() == 4 && numberOf(parts[0], 4) >= 0) {
        yearText = parts[0];
        month = monthOf(parts[1]);
        day = numberOf(parts[2], 2);
    } else {
        day = numberOf(parts[0], 2);
        month = monthOf(parts[1]);
        yearText = parts[2];
    }
    year = numberOf(yearText, 4);
    if (year < 0 || month < 1 || day < 1) return {};
    // A year of one or two digits below 30 is read as 20xx, otherwise as 19xx, so "15" gives 2015
    // and "85" gives 1985. A longer year below 100, such as "0085", is refused.
    if (yearText.size() <= 2)
        year += year < 30 ? 2000 : 1900;
    else if (year < 100)
        return {};
    // QDate refuses impossible dates such as 31.02.2020 and month numbers above 12.
    const QDate date(year, month, day);
    if (!date.isValid()) return {};
    // Zero-padded year-month-day, for example "2020-01-05".
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

} // namespace startup
