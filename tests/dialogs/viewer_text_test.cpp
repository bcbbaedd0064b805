/*
 * Tests the text helpers behind the viewer: telling UTF-8 from Windows-1251, counting lines,
 * comparing texts while ignoring trailing breaks, searching, font size steps, reading files and
 * choosing how to save them. ReadViewerFile turns a file's bytes into text with CR LF breaks, and
 * returns the encoding it detected and one remembered break kind per line. BreaksAfterEdit carries
 * those kinds through an edit. ChooseSaveEncoding decides UTF-8 or Windows-1251, or refuses with a
 * message. ViewerFileBytes turns text, encoding, break kinds and mark back into bytes. The last
 * test chains the save and read steps over thousands of random texts to check that what is saved
 * reads back unchanged.
 */
#include "dialogs/viewer_text.h"

#include "platform/filesystem.h"
#include "support/fresh_env.h"

#include <QFile>
#include <algorithm>
#include <random>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// Builds the Windows-1251 bytes of a text, for files that are not UTF-8.
QByteArray Ansi(const QString& text) {
    return platform::EncodeText(text, platform::TextEncoding::Ansi);
}

// Line breaks as the viewer remembers them, one a line.
QByteArray Kinds(std::initializer_list<LineBreak> kinds) {
    // Lays the kinds out one byte per line, the same layout ViewerFile::breaks uses.
    QByteArray out;
    for (const LineBreak k : kinds) out.append(k);
    return out;
}

TEST(ViewerText, EncodingIsToldByMarkDeclarationOrValidUtf8) {
    const QString russian = "Ошибка: 1. Не заполнено обязательное поле";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"UTF-8 declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>" + russian.toUtf8() + "</a>", true},
        {"windows-1251 declaration", "<?xml version='1.0' encoding='windows-1251'?><a>" + Ansi(russian) + "</a>",
         false},
        {"declaration without encoding", "<?xml version=\"1.0\"?><a/>", true},
        {"byte-order mark", "\xEF\xBB\xBF" + russian.toUtf8(), true},
        {"UTF-8 text naming no encoding", russian.toUtf8(), true},
        {"ANSI protocol that mentions utf-8", Ansi(russian + " (кодировка utf-8)"), false},
        {"ASCII text", "plain text", false},
        {"empty", "", false},
    };
    // A declaration decides by itself, even one without an encoding (the XML default is UTF-8).
    // Without a declaration, only valid UTF-8 with non-ASCII bytes or a mark counts. Plain ASCII,
    // empty input, and text that merely mentions "utf-8" all count as not UTF-8.
    for (const auto& c : cases) EXPECT_EQ(DetectUtf8(c.bytes), c.utf8) << c.name;
}

TEST(ViewerText, LineNumbersCountCrLfBeforeTheCaret) {
    const QString text = "первая\r\nвторая\r\nтретья";
    EXPECT_EQ(LineNumberAt("одна строка", 5), 1);
    EXPECT_EQ(LineNumberAt(text, 0), 1);
    EXPECT_EQ(LineNumberAt(text, 8), 2);
    EXPECT_EQ(LineNumberAt(text, 16), 3);
    EXPECT_EQ(LineNumberAt(text, 999), 3);
    // Matches do not overlap, so "aaaa" holds "aa" twice. Counting from index 3 skips the first CR
    // LF at 1, which leaves 1. An empty needle gives 0.
    EXPECT_EQ(CountSubStrings(u"aaaa", u"aa"), 2);
    EXPECT_EQ(CountSubStrings(u"a\r\nb\r\nc", u"\r\n", 3), 1);
    EXPECT_EQ(CountSubStrings(u"abc", u""), 0);
}

TEST(ViewerText, TrailingLineBreaksDoNotCountAsAChange) {
    // Only breaks at the end are ignored; breaks at the start still make the texts differ.
    EXPECT_FALSE(DiffersIgnoringTrailingBreaks(u"текст\r\n\r\n", u"текст"));
    EXPECT_TRUE(DiffersIgnoringTrailingBreaks(u"текст1", u"текст"));
    EXPECT_TRUE(DiffersIgnoringTrailingBreaks(u"\r\n\r\nтекст", u"текст"));
    // The stripping stops at two characters.
    EXPECT_EQ(LengthWithoutTrailingBreaks(u"\r\n\r\n"), 2);
    EXPECT_EQ(LengthWithoutTrailingBreaks(u"a\r\n"), 1);
}

TEST(ViewerText, SearchPassesTheSelectedOccurrenceAndWrapsAround) {
    const QString text = "лес и лес";
    // The search starts after the caret's character. In "лес и лес" from 0 the next match is at 6;
    // from 6 it wraps to 0. When only one match exists it is returned again.
    EXPECT_EQ(FindNextOccurrence(text, "лес", 0), 6);       // the one at the caret is passed over
    EXPECT_EQ(FindNextOccurrence(text, "лес", 6), 0);       // wraps to the start
    EXPECT_EQ(FindNextOccurrence("один лес", "лес", 5), 5); // the only one, selected: found again
    EXPECT_EQ(FindNextOccurrence(text, "бор", 0), -1);
    EXPECT_EQ(FindNextOccurrence(text, "", 0), -1);
}

TEST(ViewerText, FontStepsStayWithinFourAndForty) {
    struct Case {
        double from;
        bool larger;
        double to;
    } cases[] = {{10, true, 12}, {39, true, 40}, {40, true, 40}, {10, false, 8}, {5, false, 4}, {4, false, 4}};
    // Sizes move by 2 and are clamped to 4..40: 39 + 2 = 41 becomes 40, and 5 − 2 = 3 becomes 4.
    for (const auto& c : cases) EXPECT_EQ(NextFontSize(c.from, c.larger), c.to) << c.from;
}

class ViewerFileTest : public testsupport::FreshEnvironment {
protected:
    // Writes into the fresh home folder. The QFile closes when it goes out of scope, so the bytes
    // are on disk before a reader opens the path.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = HomePath() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(ViewerFileTest, BadFilesAreRefusedWithAMessage) {
    EXPECT_TRUE(ReadViewerFile(HomePath() + "/missing.xml").error.contains("missing.xml"));
    // The explicit length 10 keeps the zero bytes, which would otherwise end the literal early.
    const ViewerFile binary = ReadViewerFile(Write("a.bin", QByteArray("PK\x03\x04\0\0data", 10)));
    EXPECT_FALSE(binary.ok);
    EXPECT_TRUE(binary.error.contains("не является текстовым"));
    const QString big = Write("big.xml", QByteArray(kViewerMaxBytes + 1, 'x'));
    EXPECT_TRUE(ReadViewerFile(big).error.contains("слишком велик"));
    const QString locked = Write("locked.txt", "text");
    // Clearing every permission makes the file unreadable for an ordinary user.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (!QFile(locked).open(QIODevice::ReadOnly)) { // root reads any file
        const ViewerFile f = ReadViewerFile(locked);
        EXPECT_FALSE(f.ok);
        EXPECT_TRUE(f.error.contains("Нет доступа"));
    }
}

// Bytes that are not UTF-8 are read in Windows-1251 whatever names UTF-8 for them, so that every byte comes
// back; only a file whose declaration names no encoding is to be written in Windows-1251 again.
TEST_F(ViewerFileTest, BytesThatAreNotUtf8AreReadInWindows1251) {
    // The no-break space and "№" both exist in Windows-1251, so every byte of the body maps back
    // to a character.
    const QString body = "\r\n<a>Лес\u00A0№ 5</a>";
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
        bool bom, keepAnsi;
    } cases[] = {
        {"no encoding named", Ansi("<?xml version=\"1.0\"?>" + body), "<?xml version=\"1.0\"?>" + body, false, true},
        {"a no-break space after the name", Ansi("<?xml version=\"1.0\" encoding=\"windows-1251\u00A0\"?>" + body),
         "<?xml version=\"1.0\" encoding=\"windows-1251\u00A0\"?>" + body, false, true},
        {"UTF-8 named", Ansi("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, false, false},
        {"a byte-order mark", "\xEF\xBB\xBF" + Ansi("Протокол"), "Протокол", true, false},
    };
    // Each case overwrites the same file.
    for (const Case& c : cases) {
        const ViewerFile f = ReadViewerFile(Write("file.xml", c.bytes));
        ASSERT_TRUE(f.ok) << c.name;
        EXPECT_EQ(f.text, c.text) << c.name;
        EXPECT_FALSE(f.utf8) << c.name;
        // In each case the bytes are not valid UTF-8, so the text is read in Windows-1251 whatever
        // the declaration names. The name followed by a no-break space is kept in Windows-1251
        // like the case that names no encoding. A mark is remembered, and it is left out of the
        // text.
        EXPECT_TRUE(f.notUtf8) << c.name;
        EXPECT_EQ(f.bom, c.bom) << c.name;
        EXPECT_EQ(f.keepAnsi, c.keepAnsi) << c.name;
    }
    // Valid UTF-8 under the same declarations is read as UTF-8.
    const ViewerFile utf8 = ReadViewerFile(Write("utf8.xml", ("<?xml version=\"1.0\"?>" + body).toUtf8()));
    EXPECT_TRUE(utf8.utf8);
    EXPECT_FALSE(utf8.notUtf8);

    // Kept in Windows-1251 while the declaration names no encoding; refused when that cannot be read back.
    const QString plain = "<?xml version=\"1.0\"?>" + body;
    // The fifth argument asks to keep Windows-1251. Without it a declaration without encoding
    // saves in UTF-8.
    EXPECT_FALSE(ChooseSaveEncoding(plain, true, false, false, true).utf8);
    EXPECT_TRUE(ChooseSaveEncoding(plain, true, false, false, false).utf8) << "the XML default otherwise";
    const SaveEncoding lacking = ChooseSaveEncoding(plain + "→", true, false, false, true);
    // "→" has no Windows-1251 byte, so keeping that encoding is refused; the message names the
    // character and its code point.
    EXPECT_TRUE(lacking.problem.contains("\"→\" (U+2192)")) << lacking.problem.toStdString();
    const SaveEncoding readBack = ChooseSaveEncoding("<?xml version=\"1.0\"?><a>Рё</a>", true, false, false, true);
    // The Windows-1251 bytes of "Рё" form valid UTF-8, so a later read would detect UTF-8 and
    // change the text; this save is refused.
    EXPECT_TRUE(readBack.problem.contains("читался бы как UTF-8")) << readBack.problem.toStdString();
    EXPECT_TRUE(ChooseSaveEncoding("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body, true, false, false, true).utf8)
        << "a declaration that names UTF-8 is followed";
}

TEST_F(ViewerFileTest, LfFilesAreShownWithCrLfAndRemembered) {
    const ViewerFile f = ReadViewerFile(Write("lf.txt", "a\nb\n"));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.text, "a\r\nb\r\n");
    // Each LF is shown as CR LF and remembered as kLf, one per line.
    EXPECT_EQ(f.breaks, QByteArray(2, kLf));
    // Each line's break is remembered where the file mixes them.
    const ViewerFile mixed = ReadViewerFile(Write("mixed.txt", "a\r\nb\nc\rd\r\n"));
    EXPECT_EQ(mixed.text, "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(mixed.breaks, Kinds({kCrLf, kLf, kCr, kCrLf}));
    // Encoding the shown text with the remembered kinds gives back the original mixed bytes
    // exactly.
    EXPECT_EQ(ViewerFileBytes(mixed.text, true, mixed.breaks, false), QByteArray("a\r\nb\nc\rd\r\n"));
    const ViewerFile bom = ReadViewerFile(Write("bom.xml", "\xEF\xBB\xBF<a>я</a>"));
    EXPECT_TRUE(bom.utf8);
    EXPECT_EQ(bom.text, "<a>я</a>");
}

} // namespace

namespace {

// A text edited from one read with mixed line breaks: the lines the edit left alone keep their breaks, a break
// typed takes the kind of the one before it (else after it).
TEST(ViewerText, AnEditKeepsEachLineItsOwnBreak) {
    // The text has three CR LF breaks shown; in the file they were LF, CR LF and CR.
    const QString before = "a\r\nbb\r\nc\r\nd";
    const QByteArray breaks = Kinds({kLf, kCrLf, kCr});
    struct Case {
        const char* name;
        QString after;
        QByteArray expected;
    } cases[] = {
        {"unchanged", before, breaks},
        {"a character typed", "a\r\nbXb\r\nc\r\nd", breaks},
        {"a character typed before a break", "a\r\nbbX\r\nc\r\nd", breaks},
        {"a character typed after a break", "a\r\nXbb\r\nc\r\nd", breaks},
        {"Enter at the end of a line", "a\r\nbb\r\n\r\nc\r\nd", Kinds({kLf, kCrLf, kCrLf, kCr})},
        {"Enter in a line", "a\r\nb\r\nb\r\nc\r\nd", Kinds({kLf, kLf, kCrLf, kCr})},
        {"Enter at the start of the text", "\r\na\r\nbb\r\nc\r\nd", Kinds({kLf, kLf, kCrLf, kCr})},
        {"a break deleted", "a\r\nbbc\r\nd", Kinds({kLf, kCr})},
        {"a line deleted", "a\r\nc\r\nd", Kinds({kLf, kCr})},
        {"everything replaced", "x\r\ny", Kinds({kLf})},
        {"everything deleted", "", QByteArray()},
    };
    for (const Case& c : cases) EXPECT_EQ(BreaksAfterEdit(before, breaks, c.after), c.expected) << c.name;
    // Breaks of one kind stay of it; a text whose breaks were never read gets CR LF.
    EXPECT_EQ(BreaksAfterEdit("a\r\nb", QByteArray(1, kLf), "a\r\n\r\nb"), QByteArray(2, kLf));
    EXPECT_EQ(BreaksAfterEdit("a\r\nb", QByteArray(), "a\r\n\r\nb"), QByteArray(2, kCrLf));
    EXPECT_EQ(BreaksAfterEdit("a", QByteArray(), "a\r\nb"), QByteArray(1, kCrLf));
}

// This four-argument form of ChooseSaveEncoding is called without the keep-Windows-1251 request.
TEST(ViewerText, TheSaveEncodingFollowsTheDeclarationElseTheXmlDefaultElseTheFile) {
    struct Case {
        const char* name;
        QString text;
        bool isXml, readAsUtf8, bom;
        bool utf8, writesBom;
        QStringList problem; // words of the refusal; empty when the text can be written
    } cases[] = {
        {"protocol read in Windows-1251", "Ошибка: 1.", false, false, false, false, false, {}},
        {"protocol read in UTF-8 with a mark", "Ошибка: 1.", false, true, true, true, true, {}},
        {"a processing instruction is no declaration",
         "<?xml-stylesheet href='a'?>\r\nЛес",
         false,
         false,
         false,
         false,
         false,
         {}},
        {"XML without declaration read in Windows-1251", "<a>Лес</a>", true, false, false, true, false, {}},
        {"protocol whose Windows-1251 bytes read as UTF-8", "Рё 5", false, false, false, true, false, {}},
        {"protocol that begins as a byte-order mark reads in Windows-1251",
         "п»їЛес",
         false,
         false,
         false,
         true,
         false,
         {}},
        {"single quotes and capitals",
         "<?xml version='1.0' encoding='Windows-1251'?><a/>",
         true,
         true,
         true,
         false,
         false,
         {}},
        {"declaration without encoding keeps the mark",
         "<?xml version=\"1.0\"?><a/>",
         true,
         false,
         true,
         true,
         true,
         {}},
        {"an encoding the viewer cannot write",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
         true,
         true,
         false,
         false,
         false,
         {"\"UTF-16\"", "не поддерживается"}},
        {"a character outside the Basic Plane",
         "<?xml version=\"1.0\" encoding=\"cp1251\"?>\r\n<a>ель🌲</a>",
         true,
         true,
         false,
         false,
         false,
         {"\"🌲\" (U+1F332)", "строке 2", "cp1251"}},
    };
    for (const Case& c : cases) {
        const SaveEncoding e = ChooseSaveEncoding(c.text, c.isXml, c.readAsUtf8, c.bom);
        EXPECT_EQ(e.ok(), c.problem.isEmpty()) << c.name << ": " << e.problem.toStdString();
        for (const QString& word : c.problem)
            EXPECT_TRUE(e.problem.contains(word)) << c.name << ": " << e.problem.toStdString();
        // After a refusal only the words of the message are checked; the encoding fields are not
        // compared.
        if (!c.problem.isEmpty()) continue;
        EXPECT_EQ(e.utf8, c.utf8) << c.name;
        EXPECT_EQ(e.bom, c.writesBom) << c.name;
    }
    // "€" and "№" exist in Windows-1251; the first missing character is "→" at index 8. The
    // function gives -1 when every character fits.
    EXPECT_EQ(FirstCharacterAnsiLacks("Лес € № →"), 8);
    EXPECT_EQ(FirstCharacterAnsiLacks("Лес € №"), -1);
}

} // namespace

namespace {

// Texts as a user may write them in the viewer: declarations right and wrong, with no-break spaces, letters
// beyond ASCII, a "?>" in a value, long runs of blanks, and bodies with Cyrillic, characters that Windows-1251
// lacks and line breaks.
class TextMaker {
public:
    // A fixed seed makes the same sequence of texts on every run.
    explicit TextMaker(unsigned seed) : rng_(seed) {}

    // One text in eight starts with something before the declaration, one in eight has no
    // declaration, and the body is 0 to 12 random pieces.
    QString Text() {
        QString text;
        if (Chance(8)) text += Pick({" ", "\r\n", "Лес", "п»ї"});
        if (!Chance(8)) text += Declaration();
        const int pieces = Number(0, 12);
        for (int i = 0; i < pieces; ++i)
            text += Pick({"<a>", "</a>", "Лес", "ёлка", "Рё", "№ 5", "\u00A0", "?>", "\"", "'", "\r\n", "€", "→", "🌲",
                          "encoding=\"utf-8\"", "x", " "});
        return text;
    }
    // Both ends are included. Chance(n) is true about once in n calls.
    int Number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng_); }
    bool Chance(int oneIn) { return Number(1, oneIn) == 1; }

private:
    // Each entry is equally likely, so a repeated entry is weighted: " " listed twice among six is
    // picked one time in three.
    QString Pick(std::initializer_list<const char*> choices) {
        const int at = Number(0, int(choices.size()) - 1);
        return QString::fromUtf8(*(choices.begin() + at));
    }
    // The version part is left out one time in four. One declaration in twelve gets 500 to 5000
    // blanks. The encoding is named four times in five, and one time in ten it closes with the
    // other quote. The closing "?>" may be missing.
    QString Declaration() {
        QString d = "<?xml" + Pick({" ", " ", "\t", "\r\n", "", "\u00A0"});
        if (!Chance(4))
            d += Pick({"version=\"1.0\"", "version='1.0'", "version = \"1.0\"", "version=\"1.0?>\"",
                       "version=\"1.0 encoding='cp1251'\"", "version=\"1.0ё\"", "version=\"1.0"}) +
                 Pick({" ", " ", "", "\u00A0", "\t", "  "});
        if (Chance(12)) d += QString(Number(500, 5000), ' ');
        if (!Chance(5)) {
            const QString quote = Pick({"\"", "\"", "'"});
            d += Pick({"encoding", "encoding", "Encoding"}) + Pick({"=", "=", " = ", "=\u00A0"}) + quote;
            d += Pick({"", "", " ", "\u00A0", "\t"});
            d += Pick({"utf-8", "UTF-8", "utf8", "windows-1251", "Windows-1251", "cp1251", "koi8-r", "utf-16", ""});
            d += Pick({"", "", " ", "\u00A0", "ё"});
            d += Chance(10) ? Pick({"\"", "'"}) : quote;
        }
        if (Chance(4)) d += " standalone=\"yes\"";
        return d + Pick({"?>", "?>", " ?>", "\u00A0?>", "", "?>\r\n"});
    }
    std::mt19937 rng_;
};

// Whatever a text's declaration says, and however wrongly it is written: a text that the viewer saves is read
// back as it was, in the encoding it was saved in. A text the save refuses is not written at all.
TEST_F(ViewerFileTest, AnyTextSavedIsReadBackTheSame) {
    // Three thousand rounds from one seed give a run that is the same each time.
    TextMaker maker(20260);
    int saved = 0, refused = 0;
    const QString path = HomePath() + "/saved.xml";
    for (int round = 0; round < 3000; ++round) {
        const QString text = maker.Text();
        const bool isXml = maker.Chance(2), readAsUtf8 = maker.Chance(2), bom = maker.Chance(3),
                   lfOnly = maker.Chance(3);
        const SaveEncoding encoding = ChooseSaveEncoding(text, isXml, readAsUtf8, bom);
        if (!encoding.ok()) {
            ++refused;
            continue;
        }
        // A plain text with characters that Windows-1251 lacks is saved in UTF-8 once the user agrees.
        const bool utf8 = encoding.utf8 || (!encoding.declared && !platform::IsAnsiRepresentable(text));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // With lfOnly, one kLf per CR LF makes the file use bare LF. An empty array leaves the
        // breaks as the text holds them. A mark is written only with UTF-8.
        file.write(ViewerFileBytes(text, utf8, QByteArray(lfOnly ? text.count("\r\n") : 0, kLf), utf8 && encoding.bom));
        file.close();
        const ViewerFile read = ReadViewerFile(path);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        // Reading turns LF back into CR LF, so the text compares equal whichever breaks were
        // written.
        EXPECT_EQ(read.text.toStdString(), text.toStdString()) << "round " << round;
        // An ASCII text reads the same in either encoding.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            // Only non-ASCII text proves which encoding was detected.
            EXPECT_EQ(read.utf8, utf8) << "round " << round << ": " << text.left(200).toStdString();
        }
        ++saved;
    }
    // The texts tried both ways.
    EXPECT_GT(saved, 1000);
    EXPECT_GT(refused, 50);
}

} // namespace
