#include "platform/xml_declaration.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A text, whether it begins with a declaration, and the encoding that declaration names.
struct DeclarationCase {
    const char* name;
    QString text;
    bool present;
    const char* encoding;
};

// Only "<?xml" and a blank at the very start begins a declaration; in it the encoding is named as the XML
// parser reads it. The text and the file's bytes are read by the same rule.
TEST(XmlDeclaration, TheDeclaredEncodingIsReadAsTheParserReadsIt) {
    const DeclarationCase cases[] = {
        {"double quotes", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>", true, "windows-1251"},
        {"single quotes and capitals", "<?xml version='1.0' encoding='UTF-8'?>", true, "UTF-8"},
        {"blanks around the equals sign and before the end", "<?xml version = \"1.0\" encoding = 'cp1251' ?>", true,
         "cp1251"},
        {"tabs and line breaks", "<?xml\tversion=\"1.0\"\r\n\tencoding=\"cp1251\"\r\n?>", true, "cp1251"},
        {"no encoding", "<?xml version=\"1.0\"?><a/>", true, ""},
        {"standalone only", "<?xml version=\"1.0\" standalone=\"yes\"?>", true, ""},
        {"no blank before encoding", "<?xml version=\"1.0\"encoding=\"windows-1251\"?>", true, "windows-1251"},
        {"no version", "<?xml encoding=\"windows-1251\"?>", true, "windows-1251"},
        {"longer than 512 characters", "<?xml version=\"1.0\"" + QString(600, ' ') + "encoding=\"cp1251\"?>", true,
         "cp1251"},
        {"not closed", "<?xml version=\"1.0\" encoding=\"cp1251\"\n<a/>", true, "cp1251"},
        {"blanks inside the quotes", "<?xml version=\"1.0\" encoding=\" utf-8 \"?>", true, "utf-8"},
        {"encoding with a capital", "<?xml version=\"1.0\" Encoding=\"windows-1251\"?>", true, ""},
        {"encoding after standalone", "<?xml version=\"1.0\" standalone=\"no\" encoding=\"cp1251\"?>", true, ""},
        {"encoding only in the version's value", "<?xml version=\"1.0 encoding='cp1251'\"?>", true, ""},
        {"encoding in a later instruction", "<?xml version=\"1.0\"?><?pi encoding=\"cp1251\"?>", true, ""},
        {"encoding quoted unevenly", "<?xml version=\"1.0\" encoding=\"cp1251'?>", true, ""},
        {"a style sheet instruction", "<?xml-stylesheet href=\"a.xsl\" encoding=\"cp1251\"?>", false, ""},
        {"no blank after xml", "<?xml?>", false, ""},
        {"capital letters", "<?XML version=\"1.0\" encoding=\"cp1251\"?>", false, ""},
        {"a blank before the declaration", " <?xml version=\"1.0\" encoding=\"cp1251\"?>", false, ""},
        {"a line before the declaration", "\r\n<?xml version=\"1.0\" encoding=\"cp1251\"?>", false, ""},
        {"a byte-order mark", QChar(0xFEFF) + QString("<?xml version=\"1.0\" encoding=\"cp1251\"?>"), true, "cp1251"},
        {"no declaration", "<a encoding=\"cp1251\"/>", false, ""},
        {"an empty text", "", false, ""},
    };
    for (const DeclarationCase& c : cases) {
        const XmlDeclaration text = ReadXmlDeclaration(c.text);
        EXPECT_EQ(text.present, c.present) << c.name;
        EXPECT_EQ(text.encoding, c.encoding) << c.name;
        const XmlDeclaration bytes = ReadXmlDeclaration(c.text.toUtf8());
        EXPECT_EQ(bytes.present, c.present) << c.name << " (bytes)";
        EXPECT_EQ(bytes.encoding, c.encoding) << c.name << " (bytes)";
    }
}

// The two ways round that once disagreed: a "?>" inside the version's quotes, and a no-break space inside the
// encoding's quotes. The text and its bytes in either encoding are read alike.
TEST(XmlDeclaration, TheTextAndItsBytesAreReadAlike) {
    const QString nbsp(QChar(0x00A0));
    const DeclarationCase cases[] = {
        {"the declaration ends at the first \"?>\"", "<?xml version=\"1.0?>\" encoding=\"windows-1251\"?><a>Лес</a>",
         true, ""},
        {"a no-break space inside the encoding's quotes",
         "<?xml version=\"1.0\" encoding=\"utf-8" + nbsp + "\"?><a>Лес</a>", true, ""},
        {"a no-break space before the encoding's quotes",
         "<?xml version=\"1.0\" encoding=" + nbsp + "\"cp1251\"?><a>Лес</a>", true, ""},
        {"a no-break space after the encoding", "<?xml version=\"1.0\" encoding=\"cp1251\"" + nbsp + "?><a>Лес</a>",
         true, "cp1251"},
        {"a letter beyond ASCII in the version", "<?xml version=\"1.0ё\" encoding=\"cp1251\"?><a/>", true, ""},
        {"a no-break space after xml", "<?xml" + nbsp + "version=\"1.0\" encoding=\"cp1251\"?>", false, ""},
    };
    for (const DeclarationCase& c : cases) {
        const XmlDeclaration text = ReadXmlDeclaration(c.text);
        EXPECT_EQ(text.present, c.present) << c.name;
        EXPECT_EQ(text.encoding, c.encoding) << c.name;
        const QByteArray utf8 = c.text.toUtf8();
        const QByteArray ansi = QStringEncoder("windows-1251").encode(c.text);
        for (const QByteArray& bytes : {utf8, "\xEF\xBB\xBF" + utf8, ansi}) {
            const XmlDeclaration read = ReadXmlDeclaration(bytes);
            EXPECT_EQ(read.present, c.present) << c.name << " (bytes)";
            EXPECT_EQ(read.encoding, c.encoding) << c.name << " (bytes)";
        }
    }
}

// A declaration is short: only the head of a text or a file is read, however long the rest, and the rest
// changes nothing.
TEST(XmlDeclaration, OnlyTheHeadIsRead) {
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"windows-1251\"";
    const QByteArray body = QByteArray(8 * 1024 * 1024, 'x');
    for (const QByteArray& bytes : {head + body, head + "\n<a>" + body + "</a>", head + body + "?>"}) {
        const XmlDeclaration read = ReadXmlDeclaration(bytes);
        EXPECT_TRUE(read.present);
        EXPECT_EQ(read.encoding, "windows-1251");
        const XmlDeclaration text = ReadXmlDeclaration(QString::fromLatin1(bytes));
        EXPECT_TRUE(text.present);
        EXPECT_EQ(text.encoding, "windows-1251");
    }
    // An encoding that stands beyond the head is read by neither form.
    const QByteArray far = "<?xml version=\"1.0\"" + QByteArray(kXmlDeclarationHead, ' ') + "encoding=\"cp1251\"?>";
    EXPECT_EQ(ReadXmlDeclaration(far).encoding, "");
    EXPECT_EQ(ReadXmlDeclaration(QString::fromLatin1(far)).encoding, "");
    EXPECT_TRUE(ReadXmlDeclaration(far).present);
}

} // namespace
