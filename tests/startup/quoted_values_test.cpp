/*
 * Pins down how a line of quoted, separated values is read and how list values are escaped around
 * it. ParseQuotedValues has two forms, a fresh QStringList and a reusable holder of string views,
 * and both are checked against one table. The escape routines change their argument and also
 * return a result, so both are compared. Joining and parsing then run as a pair to show which
 * escapes the parser undoes and which are left to UnescapeListValue.
 */
#include "startup/quoted_values.h"
#include "startup/text_routines.h"

#include <gtest/gtest.h>
#include <vector>

using namespace startup;

namespace {

// One row of the table: a raw line and the values both parser forms must give for it.
struct ParseCase {
    QString line;
    QStringList values;
};

// Only quoted text counts: anything between values, such as a comma, a semicolon, a blank or a
// letter, is skipped. A doubled quote inside a value gives one quote. An unclosed last value is
// kept when it holds text and dropped when empty. A line holding just one pair of quotes gives no
// values, while two pairs separated by a comma give two empty ones.
TEST(ParseQuotedValues, ReadsTheValuesOfALine) {
    const std::vector<ParseCase> cases = {
        {QStringLiteral("\"a\",\"b\""), {"a", "b"}},
        {QStringLiteral("\"a\";\"b\""), {"a", "b"}},
        {QStringLiteral("x\"a\" \"b\"y"), {"a", "b"}},
        {QStringLiteral("\"\",\"\""), {"", ""}},
        {QStringLiteral("\"\",\"x\""), {"", "x"}},
        {QStringLiteral("\"a\"\"b\""), {"a\"b"}},
        {QStringLiteral("\"\"\"\""), {"\""}},
        {QStringLiteral("\"\"\"a\""), {"\"a"}},
        {QStringLiteral("\"abc"), {"abc"}},
        {QStringLiteral("\"a\"b\""), {"a"}},
        {QStringLiteral("\"a\"\""), {"a\""}},
        {QStringLiteral("\"a\",\""), {"a"}},
        {QStringLiteral("\"\",\"x"), {"", "x"}},
        {QStringLiteral("\"\""), {}},
        {QString(), {}},
        {QStringLiteral("no quotes at all"), {}},
        {QStringLiteral("\"Раздел\",\"Физлицо\",\"1\",\"-1\""), {"Раздел", "Физлицо", "1", "-1"}},
        {QStringLiteral("\"a<ENTER>b\""), {"a<ENTER>b"}}, // line breaks stay escaped
        {QStringLiteral("\"a,b\",\"c\"\"d\"\"e\""), {"a,b", "c\"d\"e"}},
    };
    // The views of the values, read into one holder line after line as the document reader does, are the same.
    QuotedValueViews views;
    for (const auto& c : cases) {
        const QStringList values = ParseQuotedValues(c.line);
        EXPECT_EQ(values, c.values) << c.line.toStdString();
        // Reusing one holder for every row checks that the values of the previous line are
        // replaced, not appended to.
        ParseQuotedValues(QStringView(c.line), views);
        QStringList viewed;
        for (const QStringView v : views.values) viewed.append(v.toString());
        EXPECT_EQ(viewed, c.values) << c.line.toStdString();
    }
    // An empty result has an upper bound of -1.
    EXPECT_EQ(SafeUBound(ParseQuotedValues(QString())), -1);
}

// value is the input, result what the call returns, and argument what the input holds after the
// call.
struct EscapeCase {
    QString value;
    QString result;
    QString argument;
};

// Only the CR LF pair is turned into <ENTER> in the argument. Quotes are doubled only in the
// result, so a value with two quotes comes back with four while the argument keeps two.
TEST(EscapeListValue, EscapesLineBreaksInPlaceAndDoublesQuotesInTheResult) {
    const std::vector<EscapeCase> cases = {
        {QStringLiteral("say \"hi\""), QStringLiteral("say \"\"hi\"\""), QStringLiteral("say \"hi\"")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a<ENTER>b"), QStringLiteral("a<ENTER>b")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a\rb\nc"), QStringLiteral("a\rb\nc")}, // lone CR, LF stay
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        QString argument = c.value;
        EXPECT_EQ(EscapeListValue(argument), c.result);
        EXPECT_EQ(argument, c.argument);
    }
}

// This mirrors the escape: <ENTER> becomes CR LF in both, and doubled quotes turn single only in
// the result. The marker is matched by case, so <enter> is left alone.
TEST(UnescapeListValue, RestoresLineBreaksInPlaceAndMakesDoubledQuotesSingleInTheResult) {
    const std::vector<EscapeCase> cases = {
        {QStringLiteral("a<ENTER>b"), QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {QStringLiteral("x\"\"y"), QStringLiteral("x\"y"), QStringLiteral("x\"\"y")},
        {QStringLiteral("<enter>"), QStringLiteral("<enter>"), QStringLiteral("<enter>")},
    };
    for (const auto& c : cases) {
        QString argument = c.value;
        EXPECT_EQ(UnescapeListValue(argument), c.result);
        EXPECT_EQ(argument, c.argument);
    }
}

TEST(QuotedValuesLine, AValueComesBackThroughALine) {
    const QStringList values = {QStringLiteral("строка 1\r\nстрока 2"), QStringLiteral("он сказал \"да\""), QString(),
                                QStringLiteral("a,b")};
    const QString line = JoinQuotedValues(values);
    EXPECT_EQ(line, QStringLiteral("\"строка 1<ENTER>строка 2\",\"он сказал \"\"да\"\"\",\"\",\"a,b\""));
    const QStringList read = ParseQuotedValues(line);
    ASSERT_EQ(read.size(), values.size());
    // The parser makes doubled quotes single but keeps <ENTER>, so the quoted value comes back
    // whole while the first value still needs UnescapeListValue for its line break.
    QString first = read[0];
    EXPECT_EQ(UnescapeListValue(first), values[0]);
    EXPECT_EQ(read[1], values[1]);
    EXPECT_EQ(read[2], values[2]);
    EXPECT_EQ(read[3], values[3]);
    // Two quotes in a row come back as one: the parser and the unescaping each make a pair single.
    QString twice = QStringLiteral("a\"\"b");
    // Traced: a, two quotes, b is written with four quotes by the join, the parser halves them to
    // two, and the unescape halves them to one.
    QString again = ParseQuotedValues(JoinQuotedValues({twice}))[0];
    EXPECT_EQ(UnescapeListValue(again), QStringLiteral("a\"b"));
}

} // namespace
