// The XML document object: a DOM document, its elements, attributes and node lists, over libxml2, with
// the operations the program asks of an XML engine: create, append, insert, clone, remove, set and
// remove attributes, text, select by XPath, load from text or a file, serialise.
//
// - Names are qualified names as written: an element "Doc1:Name" is named "Doc1:Name", never "Name".
// - Loading drops every text node made only of blanks, tabs and line ends, so the positions of child
//   nodes that the program counts do not depend on the indentation of the file. Loading never touches
//   the network, reads no external DTD and expands no external entity.
// - Setting a node's text replaces all its children with one text node.
// - XmlNode is a handle: copying it copies the reference. A node removed from the tree stays valid (it
//   belongs to the document until the document is destroyed), so a handle to it never dangles; a handle
//   must not outlive its document.
// - Serialising writes the XML declaration naming the encoding (UTF-8 or windows-1251) and indents the
//   elements by two blanks; a character that windows-1251 lacks is written as a character reference, so
//   nothing is lost or replaced by "?".
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace platform {

class XmlDocument;

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

    bool IsElement() const;
    bool IsText() const;
    // The qualified name as written ("Doc1:Name"); "#text", "#comment", "#cdata-section", "#document"
    // and the target of a processing instruction for the other kinds.
    QString NodeName() const;
    // The parts of the name of an element or attribute as UTF-8 bytes owned by the document, without
    // copies: the prefix (empty when none) and the local name; both empty for the other kinds.
    QByteArrayView PrefixUtf8() const;
    QByteArrayView LocalNameUtf8() const;
    // NodeName() equals the UTF-8 name, compared without copies for elements and attributes.
    bool NameIs(QByteArrayView qualifiedUtf8) const;

    XmlNode ParentNode() const;
    XmlNode FirstChild() const;
    XmlNode LastChild() const;
    XmlNode NextSibling() const;
    XmlNode PreviousSibling() const;
    // Every child node, of every kind, in document order.
    std::vector<XmlNode> ChildNodes() const;
    bool HasChildNodes() const;
    // The child node at a position counted from 0 among all child nodes; null when there is none.
    XmlNode ChildAt(int position) const;
    int ChildCount() const;

    // The text of the node: for an element the text of all its descendants.
    QString Text() const;
    // Replaces the children with one text node holding the text (none for the empty text).
    void SetText(const QString& text);

    // Attributes, in their order.
    int AttributeCount() const;
    QString AttributeName(int index) const;
    QString AttributeValue(int index) const;
    // The attribute at the position is named so (qualified, as UTF-8), compared without copies.
    bool AttributeNameIs(int index, QByteArrayView qualifiedUtf8) const;
    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name) const;
    void SetAttribute(const QString& name, const QString& value);
    void RemoveAttribute(const QString& name);

    // Tree changes; each returns the node that was placed or removed (null when it could not be).
    XmlNode AppendChild(XmlNode child);
    XmlNode InsertBefore(XmlNode child, XmlNode reference);
    XmlNode RemoveChild(XmlNode child);
    // A copy of the node (with deep: its attributes and descendants), not yet placed in the tree.
    XmlNode CloneNode(bool deep) const;

    // The nodes an XPath 1.0 expression selects, evaluated with this node as the context node.
    std::vector<XmlNode> SelectNodes(const QString& xpath) const;
    XmlNode SelectSingleNode(const QString& xpath) const;

    _xmlNode* Raw() const { return node_; }

private:
    _xmlNode* node_ = nullptr;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content by the parsed text; false (content empty, ParseError set) when it is not
    // well-formed XML.
    bool LoadXml(const QString& text);
    bool LoadXml(const QByteArray& bytes);
    bool Load(const QString& path);
    QString ParseError() const { return parseError_; }

    XmlNode DocumentElement() const;
    // Makes the element the document element (replacing one that stood there).
    void SetDocumentElement(XmlNode element);
    // A new element of the document, not yet placed.
    XmlNode CreateElement(const QString& qualifiedName);
    XmlNode CreateElementUtf8(QByteArrayView qualifiedName);

    // The document with an XML declaration; encodingName "UTF-8" or "windows-1251".
    QByteArray Serialize(const QString& encodingName = QStringLiteral("UTF-8")) const;

    _xmlDoc* Raw() const { return doc_; }

private:
    void Reset(_xmlDoc* doc);
    // Parses bytes in the encoding given (null: as the bytes declare), keeping the first error.
    bool Parse(const QByteArray& bytes, const char* encoding);
    _xmlDoc* doc_ = nullptr;
    QString parseError_;
};

// True when every character of the text may stand in an XML 1.0 document (tab, line feed and carriage
// return are the only control characters allowed).
bool IsXmlText(const QString& text);
// The text without the characters XML cannot hold.
QString XmlSafeText(const QString& text);

} // namespace platform
