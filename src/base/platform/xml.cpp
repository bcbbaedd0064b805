/*
 * Wraps libxml2 trees in two handle classes. XmlNode holds a bare node pointer and reads or
 * relinks that node directly. XmlDocument owns the document and a set of detached nodes, which it
 * stores in the document's _private pointer. Every path that takes a node out of the tree
 * (RemoveChild, SetText, SetDocumentElement) or makes one (CreateElementUtf8, CloneNode) records
 * it through Adopt, and every path that places a node erases it, so Reset frees detached pieces
 * together with the document. Parse replaces the whole document and strips blank text, while
 * Serialize writes UTF-8 and can re-encode it as windows-1251.
 */
#include "platform/xml.h"

#include "platform/filesystem.h"

#include <QFile>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <unordered_set>

namespace platform {

namespace {

// Nodes taken out of the tree or made and not yet placed: kept until the document goes, so handles to
// them stay valid. The set hangs on the document's private pointer.
using Orphans = std::unordered_set<xmlNodePtr>;

// The set exists only while XmlDocument::Reset has installed it; a node with no document yields
// null, and Adopt then does nothing.
Orphans* OrphansOf(xmlDocPtr doc) {
    return doc ? static_cast<Orphans*>(doc->_private) : nullptr;
}

// A node whose document carries no set stays untracked; adopting the same node twice is harmless
// because the container is a set.
void Adopt(xmlNodePtr node) {
    if (!node) return;
    if (Orphans* o = OrphansOf(node->doc)) o->insert(node);
}

// Views the UTF-8 bytes as libxml's unsigned strings without copying, so the array must outlive
// every use of the pointer.
const xmlChar* X(const QByteArray& bytes) {
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

// A null libxml string becomes a null QString.
QString Q(const xmlChar* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// Only space, tab, carriage return and line feed count as blanks, and a text node with empty
// content counts as blank; CDATA sections and other kinds never do.
bool IsBlankText(xmlNodePtr node) {
    if (node->type != XML_TEXT_NODE || !node->content) return false;
    for (const xmlChar* p = node->content; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

// Recurses only into elements; attribute values are not among an element's children and are left
// alone.
void DropBlankText(xmlNodePtr node) {
    for (xmlNodePtr child = node->children; child;) {
        // The sibling is read before the child may be freed, because freeing makes child->next
        // unreadable.
        xmlNodePtr next = child->next;
        if (IsBlankText(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            DropBlankText(child);
        }
        child = next;
    }
}

// Follows the XML 1.0 character ranges: 0x1 fails (control character), 0xD800 fails (surrogate),
// 0xFFFE fails, and 0x10000 passes.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// ---- XmlNode ----

bool XmlNode::IsElement() const {
    return node_ && node_->type == XML_ELEMENT_NODE;
}

bool XmlNode::IsText() const {
    return node_ && node_->type == XML_TEXT_NODE;
}

// The default branch covers processing instructions, whose libxml name is their target.
QString XmlNode::NodeName() const {
    if (!node_) return {};
    switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        // libxml keeps only the local part in name, so an element with prefix "Doc1" and name
        // "Name" is rebuilt here as "Doc1:Name".
        if (node_->ns && node_->ns->prefix) return Q(node_->ns->prefix) + QLatin1Char(':') + Q(node_->name);
        return Q(node_->name);
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
        return QStringLiteral("#document");
    default:
        return Q(node_->name);
    }
}

namespace {

QByteArrayView View(const xmlChar* text) {
    return text ? QByteArrayView(reinterpret_cast<const char*>(text)) : QByteArrayView();
}

// Only elements and attributes keep a namespace prefix apart from a local name.
bool HasWrittenName(xmlNodePtr node) {
    return node && (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE);
}

// prefix ":" local == name, or local == name without a prefix.
bool QualifiedNameIs(const xmlNs* ns, const xmlChar* local, QByteArrayView name) {
    const QByteArrayView l = View(local);
    // Example: prefix "a" and local "b" against "a:b": size 3 equals 1+1+1, it starts with "a",
    // has ':' at index 1 and ends with "b", so it matches; "ab" fails on size.
    if (!ns || !ns->prefix) return l == name;
    const QByteArrayView p = View(ns->prefix);
    return name.size() == p.size() + 1 + l.size() && name.startsWith(p) && name[p.size()] == ':' && name.endsWith(l);
}

} // namespace

// The views point into libxml's own strings and are valid only while the node or the document
// dictionary lives.
QByteArrayView XmlNode::PrefixUtf8() const {
    return HasWrittenName(node_) && node_->ns ? View(node_->ns->prefix) : QByteArrayView();
}

QByteArrayView XmlNode::LocalNameUtf8() const {
    return HasWrittenName(node_) ? View(node_->name) : QByteArrayView();
}

// Gives the same answer as comparing NodeName(), without building a QString.
bool XmlNode::NameIs(QByteArrayView qualifiedUtf8) const {
    if (!node_) return false;
    switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        return QualifiedNameIs(node_->ns, node_->name, qualifiedUtf8);
    case XML_TEXT_NODE:
        return qualifiedUtf8 == "#text";
    case XML_CDATA_SECTION_NODE:
        return qualifiedUtf8 == "#cdata-section";
    case XML_COMMENT_NODE:
        return qualifiedUtf8 == "#comment";
    case XML_DOCUMENT_NODE:
        return qualifiedUtf8 == "#document";
    default:
        return View(node_->name) == qualifiedUtf8;
    }
}

XmlNode XmlNode::ParentNode() const {
    return XmlNode(node_ ? node_->parent : nullptr);
}
XmlNode XmlNode::FirstChild() const {
    // In libxml an attribute's value is held as child text nodes; attributes are excluded here so
    // that value never shows up as children.
    return XmlNode(node_ && node_->type != XML_ATTRIBUTE_NODE ? node_->children : nullptr);
}
XmlNode XmlNode::LastChild() const {
    return XmlNode(node_ && node_->type != XML_ATTRIBUTE_NODE ? node_->last : nullptr);
}
XmlNode XmlNode::NextSibling() const {
    return XmlNode(node_ ? node_->next : nullptr);
}
XmlNode XmlNode::PreviousSibling() const {
    return XmlNode(node_ ? node_->prev : nullptr);
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    std::vector<XmlNode> list;
    for (XmlNode c = FirstChild(); c; c = c.NextSibling()) list.push_back(c);
    return list;
}

bool XmlNode::HasChildNodes() const {
    return !FirstChild().IsNull();
}

// Walks the sibling chain one node at a time; a position past the last child returns null.
XmlNode XmlNode::ChildAt(int position) const {
    if (position < 0) return {};
    XmlNode c = FirstChild();
    for (int i = 0; c && i < position; ++i) c = c.NextSibling();
    return c;
}

int XmlNode::ChildCount() const {
    int n = 0;
    for (XmlNode c = FirstChild(); c; c = c.NextSibling()) ++n;
    return n;
}

QString XmlNode::Text() const {
    if (!node_) return {};
    // xmlNodeGetContent returns an allocated copy, which is freed after conversion; for an element
    // it joins the text of every descendant.
    xmlChar* content = xmlNodeGetContent(node_);
    QString text = Q(content);
    xmlFree(content);
    return text;
}

void XmlNode::SetText(const QString& text) {
    if (!node_) return;
    // For text, comments and other non-elements, the content is emptied and the new text appended
    // in place of the old.
    if (node_->type != XML_ELEMENT_NODE) {
        xmlNodeSetContent(node_, nullptr);
        const QByteArray bytes = text.toUtf8();
        xmlNodeAddContent(node_, X(bytes));
        return;
    }
    // Children are unlinked rather than freed, and adopted, so handles held to them stay valid.
    for (xmlNodePtr child = node_->children; child;) {
        xmlNodePtr next = child->next;
        xmlUnlinkNode(child);
        Adopt(child);
        child = next;
    }
    if (text.isEmpty()) return;
    const QByteArray bytes = text.toUtf8();
    // The text is stored as given; escaping of markup characters happens only when the document is
    // saved.
    xmlAddChild(node_, xmlNewDocText(node_->doc, X(bytes)));
}

int XmlNode::AttributeCount() const {
    if (!IsElement()) return 0;
    int n = 0;
    for (xmlAttrPtr a = node_->properties; a; a = a->next) ++n;
    return n;
}

// An index past the end yields null, which AttrName and AttrValue turn into empty strings.
static xmlAttrPtr AttributeAt(xmlNodePtr node, int index) {
    if (!node || node->type != XML_ELEMENT_NODE || index < 0) return nullptr;
    xmlAttrPtr a = node->properties;
    for (int i = 0; a && i < index; ++i) a = a->next;
    return a;
}

static QString AttrName(xmlAttrPtr a) {
    if (!a) return {};
    if (a->ns && a->ns->prefix) return Q(a->ns->prefix) + QLatin1Char(':') + Q(a->name);
    return Q(a->name);
}

static QString AttrValue(xmlAttrPtr a) {
    if (!a) return {};
    // The value is assembled from the attribute's child nodes into an allocated string, which is
    // freed once converted.
    xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
    QString text = Q(v);
    xmlFree(v);
    return text;
}

// Matches the qualified name as written and returns the first match, so "b" does not find an
// attribute written "a:b".
static xmlAttrPtr FindAttr(xmlNodePtr node, const QString& name) {
    if (!node || node->type != XML_ELEMENT_NODE) return nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next)
        if (AttrName(a) == name) return a;
    return nullptr;
}

QString XmlNode::AttributeName(int index) const {
    return AttrName(AttributeAt(node_, index));
}
bool XmlNode::AttributeNameIs(int index, QByteArrayView qualifiedUtf8) const {
    const xmlAttrPtr a = AttributeAt(node_, index);
    return a && QualifiedNameIs(a->ns, a->name, qualifiedUtf8);
}
QString XmlNode::AttributeValue(int index) const {
    return AttrValue(AttributeAt(node_, index));
}
bool XmlNode::HasAttribute(const QString& name) const {
    return FindAttr(node_, name) != nullptr;
}
QString XmlNode::Attribute(const QString& name) const {
    return AttrValue(FindAttr(node_, name));
}

void XmlNode::SetAttribute(const QString& name, const QString& value) {
    if (!IsElement()) return;
    const QByteArray v = value.toUtf8();
    // An existing attribute keeps its namespace and local name; only its value changes.
    if (xmlAttrPtr a = FindAttr(node_, name)) {
        xmlSetNsProp(node_, a->ns, a->name, X(v));
        return;
    }
    const QByteArray n = name.toUtf8();
    // A new attribute takes the whole given name, prefix included, with no namespace, so a later
    // FindAttr for "a:b" finds it by that written name.
    xmlNewProp(node_, X(n), X(v));
}

void XmlNode::RemoveAttribute(const QString& name) {
    // xmlRemoveProp frees the attribute outright instead of adopting it.
    if (xmlAttrPtr a = FindAttr(node_, name)) xmlRemoveProp(a);
}

XmlNode XmlNode::AppendChild(XmlNode child) {
    // Rejects null handles and appending a node to itself.
    if (!node_ || !child.node_ || child.node_ == node_) return {};
    if (child.node_->parent) xmlUnlinkNode(child.node_);
    // Once a node is placed it leaves the orphan set, so Reset does not free it a second time
    // along with the tree.
    if (Orphans* o = OrphansOf(child.node_->doc)) o->erase(child.node_);
    // Text nodes are never merged with a neighbour: the program counts child positions.
    child.node_->parent = node_;
    // Linked at the tail by hand: on an empty parent the child becomes both children and last, and
    // otherwise it follows the old last node.
    child.node_->prev = node_->last;
    child.node_->next = nullptr;
    if (node_->last)
        node_->last->next = child.node_;
    else
        node_->children = child.node_;
    node_->last = child.node_;
    return child;
}

XmlNode XmlNode::InsertBefore(XmlNode child, XmlNode reference) {
    // A null reference means "at the end", as in the DOM.
    if (!reference) return AppendChild(child);
    // The reference must be a direct child of this node; inserting a node before itself is
    // refused.
    if (!node_ || !child.node_ || reference.node_->parent != node_ || child.node_ == reference.node_) return {};
    if (child.node_->parent) xmlUnlinkNode(child.node_);
    if (Orphans* o = OrphansOf(child.node_->doc)) o->erase(child.node_);
    xmlNodePtr ref = reference.node_;
    child.node_->parent = node_;
    child.node_->next = ref;
    // Example: with children A and B, inserting C before B sets C.prev to A, A.next to C and
    // B.prev to C; inserting before A makes C the head.
    child.node_->prev = ref->prev;
    if (ref->prev)
        ref->prev->next = child.node_;
    else
        node_->children = child.node_;
    ref->prev = child.node_;
    return child;
}

XmlNode XmlNode::RemoveChild(XmlNode child) {
    if (!node_ || !child.node_ || child.node_->parent != node_) return {};
    // The removed subtree stays with its root and is adopted as one piece.
    xmlUnlinkNode(child.node_);
    Adopt(child.node_);
    return child;
}

XmlNode XmlNode::CloneNode(bool deep) const {
    if (!node_) return {};
    // With 1 libxml copies recursively (attributes, namespaces and children); with 2 it copies
    // attributes and namespaces only.
    xmlNodePtr copy = xmlDocCopyNode(node_, node_->doc, deep ? 1 : 2);
    Adopt(copy);
    return XmlNode(copy);
}

std::vector<XmlNode> XmlNode::SelectNodes(const QString& xpath) const {
    std::vector<XmlNode> list;
    if (!node_ || !node_->doc) return list;
    // A fresh context is made for each call and freed at the end; the returned handles point at
    // the tree's own nodes.
    xmlXPathContextPtr ctx = xmlXPathNewContext(node_->doc);
    if (!ctx) return list;
    ctx->node = node_;
    const QByteArray expr = xpath.toUtf8();
    if (xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expr), ctx)) {
        // Results that are numbers, strings or booleans, and expressions that fail to evaluate,
        // give an empty list.
        if (result->type == XPATH_NODESET && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) list.emplace_back(result->nodesetval->nodeTab[i]);
        }
        xmlXPathFreeObject(result);
    }
    xmlXPathFreeContext(ctx);
    return list;
}

XmlNode XmlNode::SelectSingleNode(const QString& xpath) const {
    // Evaluates the whole expression and keeps the first node of the list.
    const auto list = SelectNodes(xpath);
    return list.empty() ? XmlNode() : list.front();
}

// ---- XmlDocument ----

XmlDocument::XmlDocument() {
    // Every document starts as an empty version 1.0 document, so doc_ is set for the methods that
    // use it without checking.
    Reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}

XmlDocument::~XmlDocument() {
    Reset(nullptr);
}

// Orphans are freed before the document, while their document pointer and dictionary still exist.
void XmlDocument::Reset(xmlDocPtr doc) {
    if (doc_) {
        if (Orphans* o = OrphansOf(doc_)) {
            // Only the roots of detached pieces are freed; what hangs below them goes with them.
            std::vector<xmlNodePtr> roots;
            // Roots are listed before any freeing, because freeing one root also frees set members
            // below it, whose parent pointers could not be read afterwards.
            for (xmlNodePtr n : *o)
                if (!n->parent) roots.push_back(n);
            for (xmlNodePtr n : roots) xmlFreeNode(n);
            delete o;
            doc_->_private = nullptr;
        }
        // xmlFreeDoc frees the attached tree and the dictionary.
        xmlFreeDoc(doc_);
    }
    doc_ = doc;
    if (!doc_) return;
    // Each new document gets its own empty orphan set.
    doc_->_private = new Orphans;
    // Names of elements and attributes are kept once in the document's dictionary, not once per node.
    if (!doc_->dict) doc_->dict = xmlDictCreate();
}

bool XmlDocument::LoadXml(const QString& text) {
    // The text is handed over as UTF-8 with that encoding forced, so a declaration naming another
    // encoding does not change how it is read.
    return Parse(text.toUtf8(), "UTF-8");
}

bool XmlDocument::LoadXml(const QByteArray& bytes) {
    // For raw bytes the encoding comes from a byte order mark or from the declaration.
    return Parse(bytes, nullptr);
}

bool XmlDocument::Parse(const QByteArray& bytes, const char* encoding) {
    parseError_.clear();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return false;
    // No network access, and errors are not printed; the first error is read back from the context
    // instead.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), static_cast<int>(bytes.size()), nullptr, encoding,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        parseError_ = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("parse error");
        if (e) parseError_ += QStringLiteral(" (line %1)").arg(e->line);
    }
    xmlFreeParserCtxt(ctxt);
    // On failure the previous content is still replaced, by an empty document.
    Reset(doc ? doc : xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!doc) return false;
    // Blank text is dropped only below the root element; nodes outside it are untouched.
    if (xmlNodePtr root = xmlDocGetRootElement(doc_)) DropBlankText(root);
    return true;
}

bool XmlDocument::Load(const QString& path) {
    QFile file(path);
    // A file that cannot be opened also leaves the document empty, with the file error as
    // ParseError.
    if (!file.open(QIODevice::ReadOnly)) {
        parseError_ = file.errorString();
        Reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
        return false;
    }
    // Goes through the byte overload, so the file's own declaration decides its encoding.
    return LoadXml(file.readAll());
}

XmlNode XmlDocument::DocumentElement() const {
    return XmlNode(doc_ ? xmlDocGetRootElement(doc_) : nullptr);
}

void XmlDocument::SetDocumentElement(XmlNode element) {
    if (!doc_ || !element) return;
    // The element is detached from wherever it stood and leaves the orphan set before becoming the
    // root.
    if (element.Raw()->parent) xmlUnlinkNode(element.Raw());
    if (Orphans* o = OrphansOf(doc_)) o->erase(element.Raw());
    // The replaced root is adopted, so handles to it stay valid.
    if (xmlNodePtr old = xmlDocSetRootElement(doc_, element.Raw())) Adopt(old);
}

XmlNode XmlDocument::CreateElement(const QString& qualifiedName) {
    return CreateElementUtf8(qualifiedName.toUtf8());
}

XmlNode XmlDocument::CreateElementUtf8(QByteArrayView qualifiedName) {
    // A default-constructed view has null data and is read as the empty name.
    const xmlChar* name = reinterpret_cast<const xmlChar*>(qualifiedName.data() ? qualifiedName.data() : "");
    const int size = static_cast<int>(qualifiedName.size());
    // The node takes the name over: one from the dictionary stays there, a copy is freed with the node.
    xmlChar* kept = doc_->dict ? const_cast<xmlChar*>(xmlDictLookup(doc_->dict, name, size)) : xmlStrndup(name, size);
    // The node is made without a namespace, so a prefixed name such as "Doc1:Name" stays whole as
    // its local name, which is what QualifiedNameIs compares for such nodes.
    const xmlNodePtr node = xmlNewDocNodeEatName(doc_, nullptr, kept, nullptr);
    Adopt(node);
    return XmlNode(node);
}

QByteArray XmlDocument::Serialize(const QString& encodingName) const {
    // Saved into one buffer and copied once into the array returned (a large document is not copied
    // twice more, as the dump to memory would).
    QByteArray utf8;
    if (xmlBufferPtr buffer = xmlBufferCreate()) {
        // XML_SAVE_FORMAT turns on indentation; the output is always produced as UTF-8 first.
        if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT)) {
            xmlSaveDoc(save, doc_);
            xmlSaveClose(save);
        }
        // If no buffer could be made, the result stays empty.
        utf8 = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        xmlBufferFree(buffer);
    }
    // Any name except windows-1251 (in any letter case) returns the UTF-8 bytes unchanged.
    if (encodingName.compare(QStringLiteral("windows-1251"), Qt::CaseInsensitive) != 0) return utf8;
    QString text = QString::fromUtf8(utf8);
    // Everything up to the first "?>", the declaration written as UTF-8, is replaced by one naming
    // windows-1251.
    text.replace(0, text.indexOf(QStringLiteral("?>")) + 2,
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    bool lossy = false;
    // When every character fits the code page, the bytes from this first pass are returned.
    QByteArray bytes = EncodeText(text, TextEncoding::Ansi, &lossy);
    if (!lossy) return bytes;
    // Characters the code page lacks go as character references.
    QString escaped;
    escaped.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is joined into one code point, so U+1F600 is written as "&#128512;"
        // rather than as two halves.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            escaped += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (!IsAnsiRepresentable(QString(c))) {
            escaped += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            escaped += c;
        }
    }
    // The escaped text now holds only characters the code page can represent, plus ASCII
    // references.
    return EncodeText(escaped, TextEncoding::Ansi);
}

bool IsXmlText(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (!IsXmlChar(c)) return false;
    return true;
}

QString XmlSafeText(const QString& text) {
    // Returns the input itself when nothing has to go; "a", U+0001, "b" becomes "ab".
    if (IsXmlText(text)) return text;
    QString out;
    for (char32_t c : text.toUcs4())
        if (IsXmlChar(c)) out += QString::fromUcs4(&c, 1);
    return out;
}

} // namespace platform
