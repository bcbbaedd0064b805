// The XML document object: names as written, blank text dropped at load, no external entities, text
// replacing children, serialisation in both encodings.
#include "platform/xml.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlNode;

// The text between the elements is only blanks and is dropped at load, while the text inside Name
// has a non-blank character and is kept.
TEST(XmlDocument, KeepsQualifiedNamesAndDropsBlankTextAtLoad) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(
        QStringLiteral("<Root xmlns:Doc1=\"urn:x\">\n  <Doc1:Name a=\"1\"/>\n  <Name> x </Name>\n</Root>")));
    const XmlNode root = doc.DocumentElement();
    // Without dropping blank text the root would have 5 children: three blank-only text nodes
    // (before, between and after the elements) plus the two elements.
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.ChildAt(0).NodeName(), QStringLiteral("Doc1:Name"));
    EXPECT_EQ(root.ChildAt(1).NodeName(), QStringLiteral("Name"));
    // Text that is not blank keeps its leading and trailing spaces and is not trimmed.
    EXPECT_EQ(root.ChildAt(1).Text(), QStringLiteral(" x "));
}

TEST(XmlDocument, ExpandsNoExternalEntityAndReportsBadXml) {
    QTemporaryDir dir;
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("TOPSECRET");
    secret.close();
    XmlDocument doc;
    const QString text =
        QStringLiteral("<!DOCTYPE r [<!ENTITY e SYSTEM \"file://%1\">]><r>&e;</r>").arg(secret.fileName());
    // The result of LoadXml is ignored on purpose: whether the load fails or succeeds, the file's
    // contents must never reach the tree.
    doc.LoadXml(text);
    EXPECT_FALSE(doc.DocumentElement().Text().contains(QStringLiteral("TOPSECRET")));
    // The closing tag does not match its opening tag, so the load fails.
    EXPECT_FALSE(doc.LoadXml(QStringLiteral("<r><a></r>")));
    EXPECT_FALSE(doc.ParseError().isEmpty());
    // A failed load leaves no document element, even though this document was loaded successfully
    // just before.
    EXPECT_TRUE(doc.DocumentElement().IsNull());
}

TEST(XmlDocument, SetTextReplacesChildrenAndRemovedNodesStayValid) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<r><a><b/><c/></a></r>")));
    XmlNode a = doc.DocumentElement().FirstChild();
    // The handle to b is taken before SetText removes b from a.
    XmlNode b = a.FirstChild();
    // SetText replaces both children b and c with one text node, and the '<' is escaped only when
    // the document is serialised.
    a.SetText(QStringLiteral("x<y"));
    EXPECT_EQ(a.ChildCount(), 1);
    EXPECT_TRUE(a.FirstChild().IsText());
    EXPECT_EQ(b.NodeName(), QStringLiteral("b")); // detached, still readable
    EXPECT_TRUE(doc.Serialize().contains("<a>x&lt;y</a>"));
}

// The attribute holds Cyrillic letters, which windows-1251 can encode, and one CJK character,
// which it cannot.
TEST(XmlDocument, SerialisesWindows1251WithReferencesForMissingCharacters) {
    XmlDocument doc;
    XmlNode root = doc.CreateElement(QStringLiteral("r"));
    doc.SetDocumentElement(root);
    root.SetAttribute(QStringLiteral("n"), QStringLiteral("Лес 中"));
    const QByteArray bytes = doc.Serialize(QStringLiteral("windows-1251"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    // The CJK character is U+4E2D, which is 20013 in decimal, so it is written as a decimal
    // character reference.
    EXPECT_TRUE(bytes.contains("&#20013;"));
    // A '?' just before the attribute's closing quote would mean the character was replaced with a
    // question mark instead of a reference.
    EXPECT_FALSE(bytes.contains('?' + QByteArray("\"/>")));
    XmlDocument back;
    // Reading the bytes back must restore both scripts through the declared encoding and the
    // reference.
    ASSERT_TRUE(back.LoadXml(bytes));
    EXPECT_EQ(back.DocumentElement().Attribute(QStringLiteral("n")), QStringLiteral("Лес 中"));
}

TEST(XmlDocument, SelectsNodesByXPathFromAContextNode) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<r><p><n>1</n></p><p><n>2</n></p></r>")));
    // The path is relative to the context node, so it starts below r.
    const auto list = doc.DocumentElement().SelectNodes(QStringLiteral("p/n"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Text(), QStringLiteral("2"));
}

TEST(XmlDocument, XmlSafeTextDropsControlCharacters) {
    // The literal is split so that the hex escape \x01 does not take in the following 'b' (\x01b
    // would be one escape).
    EXPECT_FALSE(platform::IsXmlText(QStringLiteral("a\x01"
                                                    "b")));
    // The tab is legal XML text, so only the \x01 is removed.
    EXPECT_EQ(platform::XmlSafeText(QStringLiteral("a\x01"
                                                   "b\tc")),
              QStringLiteral("ab\tc"));
}

TEST(XmlDocument, NamesComparedWithoutCopiesAgreeWithNodeName) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(
        QStringLiteral("<r xmlns:p=\"urn:p\"><p:Name p:k=\"1\" k=\"2\">t<!--c--></p:Name><Имя/><![CDATA[x]]></r>")));
    XmlNode root = doc.DocumentElement();
    const XmlNode name = root.FirstChild();
    // The nodes are the document node, the root, a prefixed element, its text child and comment
    // child, a Cyrillic-named element and a CDATA section.
    const XmlNode nodes[] = {doc.DocumentElement().ParentNode(),
                             root,
                             name,
                             name.FirstChild(),
                             name.LastChild(),
                             root.ChildAt(1),
                             root.ChildAt(2)};
    // The near misses are a bare prefix, a missing prefix, the local name alone, an extra suffix,
    // a change in letter case and the empty name.
    const char* names[] = {"#document", "r",   "p:Name",         "Name", "p:",      ":Name", "#text",
                           "#comment",  "Имя", "#cdata-section", "",     "p:Namex", "P:Name"};
    // Every node is checked against every candidate: NameIs, which takes UTF-8 bytes, must agree
    // with comparing NodeName as a QString.
    for (const XmlNode& node : nodes)
        for (const char* candidate : names)
            EXPECT_EQ(node.NameIs(candidate), node.NodeName() == QString::fromUtf8(candidate))
                << node.NodeName().toStdString() << " / " << candidate;
    // Attribute indexes follow document order, and they match the qualified name, not the local
    // name.
    EXPECT_TRUE(name.AttributeNameIs(0, "p:k"));
    EXPECT_FALSE(name.AttributeNameIs(0, "k"));
    EXPECT_TRUE(name.AttributeNameIs(1, "k"));
    // Index 2 is past the two attributes, so the check is false rather than an error.
    EXPECT_FALSE(name.AttributeNameIs(2, "k"));
    // Elements made from UTF-8 names: the same as from text, also the empty name.
    XmlNode made = doc.CreateElementUtf8(QByteArrayView("Сведения"));
    EXPECT_EQ(made.NodeName(), QStringLiteral("Сведения"));
    EXPECT_EQ(doc.CreateElementUtf8(QByteArrayView()).NodeName(), QString());
    root.AppendChild(made);
    // The serialised bytes are searched for the literal's UTF-8 bytes, so the name is written as
    // raw UTF-8 and not as references.
    EXPECT_TRUE(doc.Serialize().contains("<Сведения/>"));
}
