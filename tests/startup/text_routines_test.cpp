/*
 * Checks the startup text routines against tables of cases: reading a leading number, writing one
 * back, cleaning typed values, counting characters, filtering and rounding numeric text, array
 * bounds, UTF-8 decoding and date normalising. Several tests run one input through two routines,
 * such as LeadingNumber with platform::Val and platform::IsNumeric, or TrimValueEnds with
 * CleanText, so a change to one reader must keep them agreeing. Routines that take a QString by
 * reference are checked for both their return value and what they leave in the argument. The
 * locale test changes the default QLocale and sets it back before it ends.
 */
#include "startup/text_routines.h"

#include "platform/runtime.h"

#include <QLocale>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace startup;

namespace {

// One LeadingNumber case: the text and the value it must give. Every case in this table is also
// expected to report success.
struct NumberCase {
    const char* text;
    double expected;
};

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfAText) {
    // Empty and non-numeric texts give 0 and still count as success. "&H" and "&O" read
    // hexadecimal and octal, and "&H80000005" comes out as the positive 2147483653, not a 32-bit
    // negative. "2D2" giving 200 shows D acting as an exponent letter like E.
    const NumberCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12abc", 12},
        {"1 2", 12},        // blanks are skipped wherever they stand
        {"\t-\n3.5", -3.5}, // tabs and line feeds too
        {"+7", 7},
        {"--5", 0},
        {"2,5", 2}, // the comma is no decimal point
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1E3", 1000},
        {"1e-2x", 0.01},
        {"2D2", 200},
        {"1E", 1}, // an exponent without digits is no part of the number
        {"1E+", 1},
        {"&HFF", 255},
        {"&hff", 255},
        {"&O17", 15},
        {"&H80000005", 2147483653.0},
        {"&", 0},
        {"&Hz", 0},
        {"1E-400", 0},
    };
    for (const auto& c : cases) {
        // ok starts false, so a reader that never writes the flag fails the check below.
        bool ok = false;
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text), &ok), c.expected) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

TEST(LeadingNumber, AValueBeyondTheRangeOfADoubleIsAFailure) {
    // ok starts true, so the test proves that LeadingNumber clears it on overflow.
    bool ok = true;
    EXPECT_EQ(LeadingNumber("1E400", &ok), 0);
    EXPECT_FALSE(ok);
}

// Every reader of numbers reads alike: an overflow fails, an underflow is 0, every hexadecimal digit
// counts, whatever the size of the exponent written.
TEST(LeadingNumber, ReadsAsValAndIsNumericDo) {
    // ok is whether reading must succeed; value is the result, which is 0 whenever ok is false.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1e-9999999999999999999", true, 0},
        {"0.1e9999999999999999999", false, 0},
        {"1e9223372036854775807", false, 0},
        {"1e-400", true, 0},
        {"-1e-400", true, 0},
        {"0.0000000000000000000000000000001e-300", true, 0},
        {"100000000000000000000000000000000000000e-38", true, 1},
        {"&H10000000000000000", true, 18446744073709551616.0},
        {"&HFFFFFFFFFFFFFFFFF", true, 295147905179352825855.0},
        {"&O2000000000000000000000", true, 18446744073709551616.0},
        {"1.7976931348623157e308", true, 1.7976931348623157e308},
        {"1.7976931348623159e308", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // The flag is seeded with the opposite of the expected outcome, so each reader must
        // actually write it; a reader that left it alone would fail.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(LeadingNumber(text, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
        // Seeded again because the LeadingNumber call just left the expected value in it.
        ok = !c.ok;
        EXPECT_DOUBLE_EQ(platform::Val(text, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(platform::IsNumeric(text), c.ok);
        // A leading plus sign must not change the judgement. Negative texts are skipped because
        // "+-1e-400" would be a different text.
        if (!text.startsWith('-')) {
            EXPECT_EQ(platform::IsNumeric("+" + text), c.ok);
        }
    }
}

TEST(NumberText, ReadsBackForEveryDouble) {
    // Values at the limits of double: the largest magnitude both ways, the smallest normal and the
    // smallest denormal, plus ordinary values.
    const double cases[] = {std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            1.79769313486231e308,
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            0.1,
                            -2.5e-300,
                            123456789012345678.0};
    for (double value : cases) {
        SCOPED_TRACE(value);
        const QString text = NumberText(value);
        bool ok = false;
        const double back = LeadingNumber(text, &ok);
        EXPECT_TRUE(ok) << text.toStdString();
        // A relative tolerance of 1e-14 is allowed because NumberText writes 15 significant
        // digits. For max, the text 1.79769313486231E+308 differs from the value by about 3e-15
        // relative.
        EXPECT_LE(std::fabs(back - value), std::fabs(value) * 1e-14) << text.toStdString();
        EXPECT_TRUE(platform::IsNumeric(text)) << text.toStdString();
    }
    // The largest double is written rounded down to 15 digits. Its text therefore reads back below
    // the limit where 1.7976931348623159e308 already counts as an overflow.
    EXPECT_EQ(NumberText(std::numeric_limits<double>::max()), QString("1.79769313486231E+308"));
}

TEST(NumberText, WritesTheStandardTextOfANumber) {
    // At most 15 significant digits (1/3 gives 0.333333333333333). Very large and very small
    // values use E with a sign and at least two exponent digits. Negative zero is written as plain
    // "0".
    const std::vector<std::pair<double, const char*>> cases = {
        {2.5, "2.5"},
        {-3, "-3"},
        {0.125, "0.125"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {1e20, "1E+20"},
        {1.5e-7, "1.5E-07"},
        {123456789012345.0, "123456789012345"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), QString::fromLatin1(text)) << text;
}

// dash is the flag passed to CleanText; result is what it returns and argument is what the passed
// string holds afterwards.
struct CleanCase {
    QString text;
    bool dash;
    QString result;
    QString argument;
};

TEST(CleanText, CleansATypedValueInPlace) {
    const QString cr = QStringLiteral("\r");
    // Trailing line ends are dropped, but inner CR LF and tabs stay. Characters 30 and 0 are
    // removed, and runs of spaces shrink to one. A text of only dashes and blanks gives empty when
    // dash is true and "-" when it is false. The argument does not always get the result: for "--"
    // and "- -" it keeps the text as passed.
    const std::vector<CleanCase> cases = {
        {QStringLiteral("  Лес \r\n"), false, QStringLiteral("Лес"), QStringLiteral("Лес")},
        {cr, false, cr, cr}, // a text of one character stays as it is
        {QStringLiteral("ab\r\n\r\n"), false, QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("a\r\nb"), false, QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("a\tb"), false, QStringLiteral("a\tb"), QStringLiteral("a\tb")},
        {QStringLiteral("a") + QChar(30) + QStringLiteral("b"), false, QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("ab") + QChar(0), false, QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("a    b  c"), false, QStringLiteral("a b c"), QStringLiteral("a b c")},
        {QStringLiteral("  -  "), true, QString(), QString()},
        {QStringLiteral("  -  "), false, QStringLiteral("-"), QStringLiteral("-")},
        {QStringLiteral("--"), true, QString(), QStringLiteral("--")},
        {QStringLiteral("--"), false, QStringLiteral("-"), QStringLiteral("--")},
        {QStringLiteral("- -"), true, QString(), QStringLiteral("- -")},
        {QStringLiteral("- -"), false, QStringLiteral("-"), QStringLiteral("- -")},
        {QStringLiteral("1-2"), true, QStringLiteral("1-2"), QStringLiteral("1-2")},
        {QString(), true, QString(), QString()},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, since CleanText rewrites its argument.
        QString argument = c.text;
        EXPECT_EQ(CleanText(argument, c.dash), c.result) << c.text.toStdString();
        EXPECT_EQ(argument, c.argument) << c.text.toStdString();
    }
}

// The ends of a value as every output writes it are the ends the cleaning leaves: blanks go at both ends, line
// ends at the end; no-break spaces and tabs stay. Where the cleaning changes nothing inside, both agree.
TEST(TrimValueEnds, TakesFromTheEndsWhatTheCleaningTakes) {
    // U+00A0, a no-break space, which must survive at either end.
    const QChar nbsp(0x00A0);
    const struct {
        QString text;
        QString result;
    } cases[] = {
        {QStringLiteral("  ") + nbsp + QStringLiteral("Лес") + nbsp + QStringLiteral(" "),
         nbsp + QStringLiteral("Лес") + nbsp},
        {QStringLiteral(" Лес \r\n"), QStringLiteral("Лес")},
        {QStringLiteral("\tЛес\t"), QStringLiteral("\tЛес\t")},
        {QStringLiteral("\r\nЛес"), QStringLiteral("\r\nЛес")},
        {QStringLiteral("Лес") + QChar(0), QStringLiteral("Лес")},
        {QStringLiteral(" \r"), QStringLiteral("\r")},
        {QString(nbsp), QString(nbsp)},
        {QStringLiteral("   "), QString()},
    };
    // Both routines see the same input, so the ends TrimValueEnds leaves must match what
    // CleanText(..., false) returns.
    for (const auto& c : cases) {
        EXPECT_EQ(TrimValueEnds(c.text), c.result) << c.text.toStdString();
        QString cleaned = c.text;
        EXPECT_EQ(CleanText(cleaned, false), c.result) << c.text.toStdString();
    }
}

TEST(CharacterCount, CountsACharacterOfTwoUnitsOnceAndCutsBeforeOrAfterIt) {
    // pair is one character stored as two UTF-16 units; high is its first unit on its own.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString high = pair.left(1);
    EXPECT_EQ(CharacterCount(QStringLiteral("Лес")), 3);
    EXPECT_EQ(CharacterCount(pair + QStringLiteral("a") + pair), 3);
    EXPECT_EQ(CharacterCount(high + QStringLiteral("a")), 2); // a unit left alone counts once
    EXPECT_EQ(CharacterCount(QString()), 0);
    EXPECT_EQ(LeftCharacters(QStringLiteral("a") + pair + QStringLiteral("b"), 2), QStringLiteral("a") + pair);
    EXPECT_EQ(LeftCharacters(QStringLiteral("a") + pair + QStringLiteral("b"), 1), QStringLiteral("a"));
    // Asking for more characters than the text holds returns the whole text.
    EXPECT_EQ(LeftCharacters(pair + pair, 5), pair + pair);
    // A lone unit at the end counts as one character and is kept whole.
    EXPECT_EQ(LeftCharacters(QStringLiteral("ab") + high, 3), QStringLiteral("ab") + high);
    EXPECT_EQ(LeftCharacters(QStringLiteral("ab"), 0), QString());
}

TEST(DigitsValue, ReadsTheDigitsOfATextAlone) {
    // Every decimal digit is kept in order and everything else is ignored, so "1.5" gives 15 and
    // "-5" gives 5. Leading zeros vanish in the value, and thirty nines give 1e30 to double
    // precision.
    const std::vector<std::pair<QString, double>> cases = {
        {QStringLiteral("(3)"), 3},
        {QStringLiteral("12 а/б 7"), 127},
        {QStringLiteral("-5"), 5},
        {QStringLiteral("1.5"), 15},
        {QStringLiteral("Земельные участки (12)"), 12},
        {QStringLiteral("Земельные участки"), 0},
        {QString(), 0},
        {QStringLiteral("007"), 7},
        {QString(30, u'9'), 1e30},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(DigitsValue(text), value) << text.toStdString();
}

// mode is the second argument of NumericFilter; the cases show 1 removing the characters of
// numbers and 0 keeping only them.
struct FilterCase {
    const char* text;
    int mode;
    const char* result;
};

TEST(NumericFilter, RemovesOrKeepsTheCharactersOfNumbers) {
    // In mode 1 digits and the separators inside numbers go ("12-14", "3,5", "1 000") and the text
    // around them stays. In mode 0 only the number with its sign, point or comma is left, and
    // "a.b" gives empty because a point with no digits is not kept.
    const FilterCase cases[] = {
        {"", 0, ""},
        {"", 1, ""},
        {"ул. Мира, 12-14", 1, "ул. Мира, "},
        {"точка 3,5", 1, "точка "},
        {"1 000 руб", 1, " руб"},
        {"5", 1, ""},
        {"-5", 1, "-"}, // the first character is never judged by its neighbours
        {"r=.5", 0, ".5"},
        {"r=0.5м", 0, "0.5"},
        {"R 12,5", 0, "12,5"},
        {"a.b", 0, ""},
        {"-1.5", 0, "-1.5"},
        {".5", 0, ".5"},
        {"5.", 2, "5"},
        {"1;2:3", 0, "1;2:3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericFilter(QString::fromUtf8(c.text), c.mode), QString::fromUtf8(c.result))
            << c.text << " mode " << c.mode;
    }
}

// result is what the routine returns; argument is what the passed string holds afterwards.
struct RoundCase {
    const char* text;
    const char* result;
    const char* argument;
};

TEST(RoundToWhole, RoundsByTheFirstDecimalAndRewritesTheArgument) {
    // Comma and point both mark decimals, and the argument is rewritten in NumberText form: "2,5"
    // becomes "2.5" and rounds to "3". Only the first decimal decides, so "2.45" gives 2, and
    // halves go away from zero. A whole value returns the text as passed ("3,0") while the
    // argument becomes "3". Non-numeric text is returned unchanged but its argument becomes "0".
    const RoundCase cases[] = {
        {"2,5", "3", "2.5"},
        {"2.49", "2", "2.49"},
        {"-2.6", "-3", "-2.6"},
        {"-2.4", "-2", "-2.4"},
        {"2,45", "2", "2.45"},
        {"3", "3", "3"},
        {"3,0", "3,0", "3"},
        {"abc", "abc", "0"},
        {"0.5", "1", "0.5"},
        {"-0.4", "0", "-0.4"},
        {" 7,9 м", "8", "7.9"},
        {"1.5E-7", "0", "1.5E-07"},
        {"1E400", "1E400", "1E400"}, // a value that cannot be read leaves everything as passed
        {"2.9999999999999996", "3", "3"},
    };
    for (const auto& c : cases) {
        QString argument = QString::fromUtf8(c.text);
        EXPECT_EQ(RoundToWhole(argument), QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(argument, QString::fromUtf8(c.argument)) << c.text;
    }
}

TEST(TwoDecimals, WritesTheValueWithTwoDecimals) {
    // The argument is never changed here. The result always has two decimals and a point. Empty,
    // non-numeric and unreadable texts give "0.00", and a negative that rounds to zero loses its
    // sign, while -0.005 rounds to -0.01.
    const RoundCase cases[] = {
        {"3", "3.00", "3"},
        {"1234,567", "1234.57", "1234,567"},
        {"", "0.00", ""},
        {" 0,005 ", "0.01", "0,005"},
        {"-0.001", "0.00", "-0.001"},
        {"-2.5", "-2.50", "-2.5"},
        {"abc", "0.00", "abc"},
        {"1E400", "0.00", "1E400"},
        // Halves round away from zero on the value as written, to 15 significant digits.
        {"0,015", "0.02", "0,015"},
        {"1,005", "1.01", "1,005"},
        {"0,125", "0.13", "0,125"},
        {"-0,125", "-0.13", "-0,125"},
        {"2.675", "2.68", "2.675"},
        {"0,0049", "0.00", "0,0049"},
        {"-0.005", "-0.01", "-0.005"},
        {"9.995", "10.00", "9.995"},
        {"-0.0049", "0.00", "-0.0049"},
        {"1234567.125", "1234567.13", "1234567.125"},
        {"1e20", "100000000000000000000.00", "1e20"},
        {"0.004999999999999999", "0.01", "0.004999999999999999"}, // 15 digits: 0.00500000000000000
        {"1e-300", "0.00", "1e-300"},
    };
    for (const auto& c : cases) {
        QString argument = QString::fromUtf8(c.text);
        EXPECT_EQ(TwoDecimals(argument), QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(argument, QString::fromUtf8(c.argument)) << c.text;
    }
}

TEST(CollapseSpaces, TurnsAWindowCaptionIntoAnOwnerName) {
    // Trailing asterisks are dropped, runs of blanks and asterisks shrink to single spaces, and
    // the argument is rewritten to the same value that is returned.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Реестр 1.qdx*"), QStringLiteral("Реестр 1.qdx")},
        {QStringLiteral("  a  **  b "), QStringLiteral("a b")},
        {QString(), QString()},
        {QStringLiteral("*"), QString()},
    };
    for (const auto& [text, expected] : cases) {
        QString argument = text;
        EXPECT_EQ(CollapseSpaces(argument), expected);
        EXPECT_EQ(argument, expected);
    }
}

TEST(SafeUBound, GivesTheHighestIndexOrMinusOne) {
    // For lists, vectors and a QVariant holding a list, the result is size minus one. It is -1 for
    // a null pointer, an empty container or a QVariant that is invalid or not a list. Splitting
    // "a'b'" on "'" gives three parts, the last one empty, hence 2.
    EXPECT_EQ(SafeUBound(QStringList{}), -1);
    EXPECT_EQ(SafeUBound(QStringList{"a", "b"}), 1);
    EXPECT_EQ(SafeUBound(SplitText(QString(), QStringLiteral("'"))), -1);
    EXPECT_EQ(SafeUBound(SplitText(QStringLiteral("a'b'"), QStringLiteral("'"))), 2);
    EXPECT_EQ(SafeUBound(std::vector<int>(5)), 4);
    const QStringList* none = nullptr;
    EXPECT_EQ(SafeUBound(none), -1);
    EXPECT_EQ(SafeUBound(QVariant()), -1);
    EXPECT_EQ(SafeUBound(QVariant(QStringLiteral("text"))), -1);
    EXPECT_EQ(SafeUBound(QVariant(QVariantList{1, 2, 3})), 2);
}

TEST(Utf8ToText, DecodesAsThePlatformConversionDoes) {
    // A leading byte-order mark is kept as the character U+FEFF rather than dropped, and an
    // invalid byte becomes U+FFFD.
    EXPECT_EQ(Utf8ToText(QByteArray()), QString());
    EXPECT_EQ(Utf8ToText(QByteArray("\xd0\x9b\xd0\xb5\xd1\x81")), QStringLiteral("Лес"));
    EXPECT_EQ(Utf8ToText(QByteArray("\xef\xbb\xbf"
                                    "a")),
              QString(QChar(0xFEFF)) + QStringLiteral("a"));
    EXPECT_EQ(Utf8ToText(QByteArray("a\xff"
                                    "b")),
              QStringLiteral("a") + QChar(0xFFFD) + QStringLiteral("b"));
}

TEST(DateToXml, WritesADateAsYearMonthDay) {
    // Day-month-year with dots, slashes, spaces or a month name is accepted, ISO form passes
    // through and a time part is ignored. Two-digit years split as "3" to 2003 and "45" to 1945.
    // Impossible dates, too few or too many parts, and "-" give empty.
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QString()},
        {QStringLiteral("-"), QString()},
        {QStringLiteral("05.03.2021"), QStringLiteral("2021-03-05")},
        {QStringLiteral("5.3.2021"), QStringLiteral("2021-03-05")},
        {QStringLiteral("2021-03-05"), QStringLiteral("2021-03-05")},
        {QStringLiteral("05/03/2021"), QStringLiteral("2021-03-05")},
        {QStringLiteral("5 3 2021"), QStringLiteral("2021-03-05")},
        {QStringLiteral("05.03.2021 10:30:00"), QStringLiteral("2021-03-05")},
        {QStringLiteral("5 марта 2021"), QStringLiteral("2021-03-05")},
        {QStringLiteral("1.2.3"), QStringLiteral("2003-02-01")},
        {QStringLiteral("1.2.45"), QStringLiteral("1945-02-01")},
        {QStringLiteral("05.2021"), QString()},
        {QStringLiteral("31.02.2021"), QString()},
        {QStringLiteral("1.2.3.4"), QString()},
        {QStringLiteral("ab.cd.ef"), QString()},
        {QStringLiteral("13.13.2021"), QString()},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DateToXml(text), expected) << text.toStdString();
}

TEST(DateToXml, DoesNotDependOnTheMachineLocale) {
    // Holds the default locale at entry. EXPECT_EQ does not leave the test on failure, so the
    // restore at the end always runs.
    const QLocale saved;
    // US English would read "05/03/2021" month first, yet the expected result stays day first.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DateToXml(QStringLiteral("05.03.2021")), QStringLiteral("2021-03-05"));
    EXPECT_EQ(DateToXml(QStringLiteral("05/03/2021")), QStringLiteral("2021-03-05"));
    QLocale::setDefault(saved);
}

} // namespace
