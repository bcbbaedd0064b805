#include "settings/written_text.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The test of a record against the records written before gives what a plain search of their joined text
// gives: a record inside an earlier one, a record across the end of one and the start of the next, and
// characters whose bytes would match one byte off.
TEST(WrittenText, FindsWhatASearchOfTheJoinedTextFinds) {
    const QChar ab(0x4241), cd(0x4443), bc(0x4342);
    struct Case {
        QStringList before;
        QString line;
        bool found;
    };
    const Case cases[] = {
        {{}, QStringLiteral("\"Физлицо\",\"ИД\",\"Иванов\""), false},
        {{QStringLiteral("\"Ф\",\"К\",\"Иванова\"")}, QStringLiteral("\"Ф\",\"К\",\"Иванов"), true},
        {{QStringLiteral("\"Ф\",\"К\",\"Иванова\"")}, QStringLiteral("\"Ф\",\"К\",\"Иванов\""), false},
        {{QStringLiteral("\"Ф\",\"К\",\"А\""), QStringLiteral("\"Ф\",\"К\",\"Б\"")},
         QStringLiteral("\"А\"\"Ф\""),
         true},
        {{QStringLiteral("\"Ф\",\"К\",\"А\""), QStringLiteral("\"Ф\",\"К\",\"Б\"")},
         QStringLiteral("\"А\"\r\n\"Ф\""),
         false},
        {{QStringLiteral("abc"), QStringLiteral("def")}, QStringLiteral("cd"), true},
        {{QStringLiteral("abc"), QStringLiteral("def")}, QStringLiteral("abcdef"), true},
        {{QStringLiteral("abc"), QStringLiteral("def")}, QStringLiteral("abcdefg"), false},
        {{QStringLiteral("Abc")}, QStringLiteral("abc"), false},
        {{QString(ab) + cd}, QString(bc), false},
        {{QString(ab) + cd + bc}, QString(bc), true},
        {{QStringLiteral("x")}, QString(), true},
        {{QStringLiteral("\"Физлицо\",\"ИДФамилия\",\"Петров\""), QStringLiteral("\"Физлицо\",\"ИДИмя\",\"Пётр\"")},
         QStringLiteral("Петров\"\"Физлицо\",\"ИДИмя"),
         true},
        {{QStringLiteral("\"Физлицо\",\"ИДФамилия\",\"Петров\""), QStringLiteral("\"Физлицо\",\"ИДИмя\",\"Пётр\"")},
         QStringLiteral("Петров\"\"Физлицо\",\"ИДИмя\",\"Пётр\"\""),
         false},
        {{QStringLiteral("0123456789")}, QStringLiteral("012345678"), true},
        {{QStringLiteral("0123456789")}, QStringLiteral("123456789A"), false},
    };
    for (const Case& c : cases) {
        settings::WrittenText written;
        for (const QString& line : c.before) written.Add(line);
        EXPECT_EQ(written.Contains(c.line), c.found) << c.line.toStdString();
        EXPECT_EQ(written.Contains(c.line), written.Text().contains(c.line)) << c.line.toStdString();
    }
}

// Many records over a small alphabet, whose characters share bytes, short and long, agree with the plain
// search one by one.
TEST(WrittenText, AgreesWithAPlainSearchOverManyRecords) {
    const char16_t alphabet[] = {0x4241, 0x4342, 0x4443, u'"'};
    QRandomGenerator random(20261214);
    settings::WrittenText written;
    int found = 0;
    for (int n = 0; n < 3000; ++n) {
        QString line;
        const int length = 1 + static_cast<int>(random.bounded(n % 2 ? 6 : 20));
        for (int i = 0; i < length; ++i) line += QChar(alphabet[random.bounded(static_cast<int>(std::size(alphabet)))]);
        const bool expected = written.Text().contains(line);
        ASSERT_EQ(written.Contains(line), expected) << n;
        found += expected;
        if (!expected) written.Add(line);
    }
    EXPECT_GT(found, 100);
    EXPECT_LT(found, 2900);
}

} // namespace
