#include "platform/clipboard.h"
#include "platform/runtime.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},         {"abc", 0},         {"12", 12},
        {"  12abc", 12}, {"\t\n-3.5", -3.5}, {"+7", 7},
        {"1 2 3", 123},              // blanks between digits are skipped
        {"1 . 5", 1.5},              // and around the point
        {"- 5", -5},     {"2,5", 2}, // the comma is no decimal point
        {"1.2.3", 1.2},  {".5", 0.5},        {"-.5", -0.5},
        {"5.", 5},       {".", 0},           {"-", 0},
        {"1e3", 1000},   {"2.5E+2", 250},    {"1D2", 100},
        {"4e-1", 0.4},   {"1e", 1},  // no exponent digits: the exponent is not read
        {"1e+x", 1},     {"\r5", 0}, // a carriage return is no blank
        {"&HFF", 255},   {"&hff", 255},      {"&H C0FFFF", 12648447},
        {"&O17", 15},    {"&O18", 1},        {"&H80000005", 2147483653.0},
        {"&HG", 0},      {"&", 0},           {"&X1", 0},
        {"0012", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text), &ok), c.value);
        EXPECT_TRUE(ok);
    }
}

TEST(Val, BeyondTheRangeOfADoubleFails) {
    bool ok = true;
    EXPECT_EQ(Val("1e400", &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Val("-1e400", &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Val("1e300", &ok), 1e300);
    EXPECT_TRUE(ok);
}

TEST(CIntRound, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, std::int64_t> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.49, 2},
        {2.51, 3},
        {-2.51, -3},
        {7, 7},
        {0, 0},
        {1e10 + 0.5, 10000000000},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(CIntRound(value), expected);
    }
}

TEST(TextCase, CyrillicFoldsWithYo) {
    EXPECT_EQ(UCase(QStringLiteral("ёлка Ёж щука abc")), QStringLiteral("ЁЛКА ЁЖ ЩУКА ABC"));
    EXPECT_EQ(LCase(QStringLiteral("ЁЛКА Щ ABC")), QStringLiteral("ёлка щ abc"));
    EXPECT_TRUE(SameText(QStringLiteral("МПШиринаГраф"), QStringLiteral("мпширинаграф")));
    EXPECT_TRUE(SameText(QStringLiteral("Ёж"), QStringLiteral("ёЖ")));
    EXPECT_FALSE(SameText(QStringLiteral("Ёж"), QStringLiteral("Еж"))); // ё is not е
    EXPECT_FALSE(SameText("a", "a "));                                  // nothing is trimmed
    EXPECT_EQ(CompareText("a", "B"), -1);
    EXPECT_EQ(CompareText(QStringLiteral("Я"), QStringLiteral("а")), 1);
    EXPECT_EQ(CompareText("", ""), 0);
}

TEST(IsNumeric, WholeTextIsOneNumber) {
    const std::pair<const char*, bool> cases[] = {
        {"12", true},   {" 12 ", true},   {"-3.5", true},   {"3,5", true},  {"+.5", true},  {"1e5", true},
        {"1E-5", true}, {"&HFF", true},   {"&O17", true},   {"", false},    {"  ", false},  {"abc", false},
        {"12a", false}, {"1.2.3", false}, {"1,2.3", false}, {"1e", false},  {"1 2", false}, {"&H", false},
        {"&HG", false}, {"-", false},     {".", false},     {"\n1", false},
    };
    for (const auto& [text, numeric] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsNumeric(QString::fromUtf8(text)), numeric);
    }
}

TEST(Clipboard, LineBreaksAreConvertedAtTheBoundary) {
    EXPECT_EQ(ToCrLf("a\tb\nc\td\n"), "a\tb\r\nc\td\r\n");
    EXPECT_EQ(ToCrLf("a\r\nb"), "a\r\nb"); // already CR LF: unchanged
    EXPECT_EQ(ToCrLf("a\rb"), "a\r\nb");
    EXPECT_EQ(ToLf("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ToLf("a\rb"), "a\nb");
    EXPECT_EQ(ToLf("plain"), "plain");
}

// What a one-line field makes of a text: the line breaks at its ends are no characters (a value copied from a
// spreadsheet's cell, or a line copied whole, ends with one); each one between its lines is a blank, whatever its
// kind.
TEST(Clipboard, AOneLineFieldTakesEveryKindOfLineBreakAsABlankAndNoneAtTheEnds) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Xy\r\nzw", u"Xy zw"},
        {u"1\n2\r3", u"1 2 3"},
        {u"01.02.2000\r\n", u"01.02.2000"},
        {u"\r\n\nXy\r\n\r\n", u"Xy"},
        {u"Xy\r\n\r\nzw", u"Xy  zw"},
        {u"Xy\u2028zw", u"Xy zw"},
        {u"Xy\u2029zw", u"Xy zw"},
        {u"Xy\vzw", u"Xy zw"},
        {u"Xy\fzw", u"Xy zw"},
        {u"Xy\u0085zw", u"Xy zw"},
        {u"Xy\u2029", u"Xy"},
        {u" Xy\tzw ", u" Xy\tzw "}, // blanks and tabs are the text's own
        {u"\r\n", u""},
        {u"", u""},
    };
    for (const auto& [text, line] : cases) {
        const QString t = QString::fromUtf16(text);
        SCOPED_TRACE(ToLf(t).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toStdString());
        EXPECT_EQ(OneLine(t), QString::fromUtf16(line));
    }
}

// What a multi-line field makes of a text: every line break, whatever its kind, is one line break of the field, and
// the same list of line breaks as a one-line field joins.
TEST(Clipboard, AMultiLineFieldTakesEveryKindOfLineBreakAsALineBreak) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"L1\r\nL2", u"L1\r\nL2"},
        {u"L1\nL2\rL3", u"L1\r\nL2\r\nL3"},
        {u"L1\vL2", u"L1\r\nL2"},
        {u"L1\fL2", u"L1\r\nL2"},
        {u"L1\u0085L2", u"L1\r\nL2"},
        {u"L1\u2028L2\u2029", u"L1\r\nL2\r\n"},
        {u"\r\r\n\n", u"\r\n\r\n\r\n"},
        {u" L1\tL2 ", u" L1\tL2 "}, // blanks and tabs are the text's own
        {u"", u""},
    };
    for (const auto& [text, lines] : cases) {
        const QString t = QString::fromUtf16(text);
        SCOPED_TRACE(ToLf(t).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toStdString());
        EXPECT_EQ(LinesAsCrLf(t), QString::fromUtf16(lines));
        // A one-line field joins the same line breaks.
        EXPECT_EQ(OneLine(t), OneLine(QString::fromUtf16(lines)));
    }
}

TEST(Clipboard, TextRoundTripsWithCrLfInside) {
    ClipboardSetText("Раздел\tКлюч\r\nА\tБ\r\n");
    if (ClipboardGetText().isEmpty()) GTEST_SKIP() << "this platform keeps no clipboard";
    EXPECT_EQ(ClipboardGetText(), "Раздел\tКлюч\r\nА\tБ\r\n");
    // What a Linux program puts there has LF only; the program sees CR LF.
    EXPECT_EQ(ToCrLf("x\ny"), "x\r\ny");
    ClipboardClear();
    EXPECT_EQ(ClipboardGetText(), "");
}

} // namespace
