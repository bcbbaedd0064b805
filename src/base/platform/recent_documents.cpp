/*
 * Records a file in the desktop's XBEL recently-used list. AddToRecentlyUsed reads and parses the
 * whole list with libxml2. It then finds or creates the file's bookmark, its info and metadata
 * block, the MIME type and this program's application entry, and writes the tree back out. The
 * helpers look up children by name and namespace, reuse an existing namespace declaration and read
 * attributes as QString. The document is held by a unique_ptr with DocFree, so every early return
 * frees it, together with the nodes and namespaces added to it.
 */
#include "platform/recent_documents.h"

#include "platform/app.h"
#include "platform/filesystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace platform {

namespace {

// Namespaces are matched by href, never by prefix, so a list written with other prefixes still
// matches.
const char* const kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const char* const kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";

// libxml2 takes unsigned xmlChar strings; everything passed through here is ASCII or UTF-8 bytes.
const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// A null parent gives null. With ns set, elements with no namespace or a different href are
// skipped, so an unprefixed applications element does not match kBookmarkNs.
xmlNode* FirstChild(xmlNode* parent, const char* name, const char* ns = nullptr) {
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, X(name)) != 0) continue;
        if (ns && (!n->ns || xmlStrcmp(n->ns->href, X(ns)) != 0)) continue;
        return n;
    }
    return nullptr;
}

// Looks the href up in root's scope first, so a list that declares it under another prefix keeps
// that declaration. Only when none is found is a new one declared on root with the given prefix.
xmlNs* NamespaceOf(xmlNode* root, const char* href, const char* prefix) {
    if (xmlNs* ns = xmlSearchNsByHref(root->doc, root, X(href))) return ns;
    return xmlNewNs(root, X(href), X(prefix));
}

// xmlGetProp returns a copy the caller must free. A missing attribute and an empty one both give
// an empty string.
QString Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, X(name));
    if (!value) return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

} // namespace

QString RecentlyUsedPath() {
    return UserDataHome() + QStringLiteral("/recently-used.xbel");
}

bool AddToRecentlyUsed(const QString& path, const QString& mimeType) {
    // Relative paths are refused because the bookmark's file URL must name the same file whatever
    // the current folder is.
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    const QString listPath = RecentlyUsedPath();
    // Bookmarks are matched on these encoded bytes, so the same path must encode the same way to
    // update its bookmark rather than add a second one.
    const QByteArray href = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    const QByteArray app = ProgramName().toUtf8();
    const QByteArray exec = "'" + ProgramName().toUtf8() + " %u'";

    std::unique_ptr<xmlDoc, DocFree> doc;
    QFile file(listPath);
    if (file.exists()) {
        // A list that cannot be read or parsed, or whose root is not xbel, returns false before
        // anything is written.
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = file.readAll();
        file.close();
        // NONET stops network fetches while parsing; NOBLANKS drops whitespace nodes, so the
        // indented output below does not pile up blank lines.
        doc.reset(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS));
        if (!doc) return false;
        xmlNode* root = xmlDocGetRootElement(doc.get());
        if (!root || xmlStrcmp(root->name, X("xbel")) != 0) return false;
    } else {
        // A missing list starts as an empty xbel 1.0 document.
        doc.reset(xmlNewDoc(X("1.0")));
        xmlNode* root = xmlNewNode(nullptr, X("xbel"));
        xmlDocSetRootElement(doc.get(), root);
        xmlNewProp(root, X("version"), X("1.0"));
    }
    // Root is looked up again because each branch's own root went out of scope.
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // Declared on root before the new elements use them, so they carry these prefixes.
    xmlNs* bookmarkNs = NamespaceOf(root, kBookmarkNs, "bookmark");
    xmlNs* mimeNs = NamespaceOf(root, kMimeNs, "mime");

    xmlNode* bookmark = nullptr;
    // Only direct children of root are searched; a bookmark nested deeper is not matched, and a
    // new top-level one is added.
    for (xmlNode* n = root->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, X("bookmark")) == 0 &&
            Attribute(n, "href").toUtf8() == href) {
            bookmark = n;
            break;
        }
    }
    if (!bookmark) {
        bookmark = xmlNewChild(root, nullptr, X("bookmark"), nullptr);
        xmlSetProp(bookmark, X("href"), X(href.constData()));
        // added is set only when the bookmark is created; modified and visited are updated on
        // every call.
        xmlSetProp(bookmark, X("added"), X(now.constData()));
    }
    xmlSetProp(bookmark, X("modified"), X(now.constData()));
    xmlSetProp(bookmark, X("visited"), X(now.constData()));

    xmlNode* info = FirstChild(bookmark, "info");
    if (!info) info = xmlNewChild(bookmark, nullptr, X("info"), nullptr);
    xmlNode* metadata = FirstChild(info, "metadata");
    if (!metadata) {
        metadata = xmlNewChild(info, nullptr, X("metadata"), nullptr);
        xmlSetProp(metadata, X("owner"), X("http://freedesktop.org"));
    }
    // An existing MIME type is kept even if mimeType differs; the argument only fills in a
    // bookmark that has none.
    if (!FirstChild(metadata, "mime-type", kMimeNs)) {
        xmlNode* mime = xmlNewChild(metadata, mimeNs, X("mime-type"), nullptr);
        xmlSetProp(mime, X("type"), X(mimeType.toUtf8().constData()));
    }
    xmlNode* applications = FirstChild(metadata, "applications", kBookmarkNs);
    if (!applications) applications = xmlNewChild(metadata, bookmarkNs, X("applications"), nullptr);
    xmlNode* application = nullptr;
    for (xmlNode* n = applications->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, X("application")) == 0 &&
            Attribute(n, "name").toUtf8() == app) {
            application = n;
            break;
        }
    }
    int count = 0;
    if (!application) {
        application = xmlNewChild(applications, bookmarkNs, X("application"), nullptr);
        xmlSetProp(application, X("name"), X(app.constData()));
        xmlSetProp(application, X("exec"), X(exec.constData()));
    } else {
        // A missing or non-numeric count reads as 0, so the write below stores 1.
        count = Attribute(application, "count").toInt();
    }
    xmlSetProp(application, X("modified"), X(now.constData()));
    xmlSetProp(application, X("count"), X(QByteArray::number(count + 1).constData()));

    xmlChar* out = nullptr;
    int size = 0;
    // The last argument asks for indented output; out is allocated by libxml2 and freed once
    // copied.
    xmlDocDumpFormatMemoryEnc(doc.get(), &out, &size, "UTF-8", 1);
    if (!out) return false;
    const QByteArray bytes(reinterpret_cast<const char*>(out), size);
    xmlFree(out);
    // The data folder is made first; only the result of the atomic write decides the return value.
    FileSystem().CreateFolder(UserDataHome());
    return WriteFileAtomically(listPath, bytes);
}

} // namespace platform
