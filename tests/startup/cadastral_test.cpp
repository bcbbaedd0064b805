/*
 * Tests the cadastral helpers: stripping text down to the characters a cadastral number may hold,
 * reading a number's kind from its colons and part lengths, and naming kinds. CadastralNumberKind
 * takes the text and a kind the caller expects, and returns the kind it finds as a string. The
 * table pairs each text with that expected number and the exact string required, so one text can
 * appear with several expectations.
 */
#include "startup/cadastral.h"

#include <gtest/gtest.h>
#include <vector>

using namespace startup;

namespace {

// Only digits, colons, slashes and round brackets stay; letters and blanks are dropped, so "12/3a"
// gives "12/3" and an empty string stays empty.
TEST(KeepCadastralChars, KeepsDigitsColonsSlashesAndBrackets) {
    EXPECT_EQ(KeepCadastralChars(QStringLiteral("50:20:0010101:12 (ЕЗ)")), QStringLiteral("50:20:0010101:12()"));
    EXPECT_EQ(KeepCadastralChars(QStringLiteral("12/3a")), QStringLiteral("12/3"));
    EXPECT_EQ(KeepCadastralChars(QString()), QString());
}

// One table row: the text to read, the kind passed as expected and the string CadastralNumberKind
// must return.
struct KindCase {
    const char* text;
    int expected;
    const char* kind;
};

TEST(CadastralNumberKind, ReadsTheKindByColonsAndPartLengths) {
    const KindCase cases[] = {
        {"5020", 1, "-1"},
        {"50:20", 0, "0"},
        {"50:20:0010101", 1, "1"},
        {"50:20:001010", 1, "1"},
        {"50:20:0010101:123", 2, "2"},
        {"50:20:0010101:123", 0, "2"},
        {"5:20:0010101:1", 2, "21"},
        {"50:20:00101:1", 2, "21"},
        {"50:20:00101011:1", 2, "21"},
        {"50:20:0010101:", 2, "2"},
        {"50:20:0010101:123:", 4, "41"},
        {"50:20:0010101:123:45", 4, "4"},
        {"50:20:0010101:123:45:6", 5, "5"},
        {"50:20:0010101:123:45:6", 2, "5"},
        {":ЗУ1", 0, "3"},
        {":ЗУ1", 5, "3"},
        {"50:20:0010101:123:ЗУ1", 3, "3"},
        {"50:20:0010101:123:ЗУ1", 4, "3"},
        {"50:20:0010101:123:ЗУ1", 2, "3"},
        {"50:20:0010101:123/чзу1", 3, "2"},
        {"50:20:0010101:1:2:3:4", 2, "61"},
        {"5:20", 0, "01"},
        {"50:2", 0, "01"},
        {"1:ЗУ1", 3, "01"}, // a digit before the single colon: read by the count, two characters needed
    };
    // Rows repeat the same text with different expectations, so each failure prints both the text
    // and the expected kind.
    for (const auto& c : cases) {
        EXPECT_EQ(CadastralNumberKind(QString::fromUtf8(c.text), c.expected), QString::fromUtf8(c.kind))
            << c.text << " expecting " << c.expected;
    }
}

// Kinds outside the named range, 6 and -1 here, give an empty string in both the plain and the
// genitive form.
TEST(CadastralKindName, NamesTheSixKinds) {
    EXPECT_EQ(CadastralKindName(2), QStringLiteral("кадастровый номер земельного участка"));
    EXPECT_EQ(CadastralKindGenitive(1), QStringLiteral("кадастрового квартала"));
    EXPECT_EQ(CadastralKindName(6), QString());
    EXPECT_EQ(CadastralKindGenitive(-1), QString());
}

} // namespace
