// Runtime helpers on texts and numbers, as the program's language offers them.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace platform {

// The number at the start of a text, read as the program reads numbers everywhere: blanks, tabs and
// line feeds are skipped wherever they stand (also between digits: "1 2" is 12); then an optional
// sign, digits with at most one "." as decimal point and an optional exponent ("E" or "D", an
// optional sign, digits); reading stops at the first character that does not fit; 0 when the text
// starts with no number. "&H" and "&O" (any case) start a hexadecimal or octal whole number (read
// as an unsigned value: "&H80000005" is 2147483653). The comma is no decimal point ("2,5" gives 2).
// A value beyond the range of a double gives 0 and sets `ok` false; otherwise `ok` is set true.
double Val(const QString& text, bool* ok = nullptr);

// The one reading of numbers under Val, LeadingNumber and IsNumeric.
struct NumberValue {
    double value = 0;
    bool ok = true; // false when the value is beyond the range of a double (an overflow)
};
// The value of the decimal digits `digits` with the point `pointShift` places from their end and the
// power of ten `exponent`: correctly rounded; an overflow fails, an underflow gives 0.
NumberValue DecimalNumberValue(const std::string& digits, std::int64_t pointShift, std::int64_t exponent);
// The value of hexadecimal (base 16) or octal (base 8) digits, every digit counted, as an unsigned
// whole number; an overflow fails.
NumberValue RadixNumberValue(const std::string& digits, int base);

struct NumberScan {
    double value = 0;
    bool ok = true;     // false on an overflow (value 0)
    bool found = false; // a number (at least one digit) was read
    bool radix = false; // it was a "&H" or "&O" number
    bool negative = false;
    qsizetype end = 0; // the position just past the number's last character
};
// Reads the number that starts at `from`: an optional sign, digits with at most one decimal point
// ("." and, with commaIsPoint, ","), an optional exponent ("E" or "D", a sign, digits); or "&H"/"&O"
// and digits. With blanksInside, blanks, tabs and line feeds are skipped wherever they stand.
NumberScan ScanNumber(const QString& text, qsizetype from, bool blanksInside, bool commaIsPoint);

// A number rounded to a whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4,
// -2.5 gives -2), as CInt and CLng round.
std::int64_t CIntRound(double value);

// Upper and lower case, Cyrillic included ("ё" and "Ё" too).
QString UCase(const QString& text);
QString LCase(const QString& text);
// Texts compared without regard to case (both upper-cased): -1, 0 or 1.
int CompareText(const QString& a, const QString& b);
inline bool SameText(const QString& a, const QString& b) {
    return CompareText(a, b) == 0;
}

// True when the whole text, blanks and tabs at either end aside, is one number: an optional sign,
// digits with at most one decimal point ("." or ","), an optional exponent; or "&H"/"&O" and digits.
bool IsNumeric(const QString& text);

} // namespace platform
