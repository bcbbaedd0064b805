#include "schema/schema_files.h"

#include "platform/filesystem.h"
#include "platform/xml.h"

#include <QFileInfo>
#include <libxml/tree.h>

namespace schema {

namespace {

constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// An element of the XML Schema namespace with that local name, whatever its prefix.
bool IsXs(const xmlNode* node, const char* localName) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, reinterpret_cast<const xmlChar*>(kXsdNamespace)) &&
           xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(localName));
}

// The first element of the XML Schema namespace with that local name among the children, from `node` on.
xmlNode* NextXs(xmlNode* node, const char* localName) {
    while (node && !IsXs(node, localName)) node = node->next;
    return node;
}

// The first schema element of the document in document order, the document element included. The walk goes
// down into elements only: an entity reference's children are its declaration, whose parents lead through the
// document type back to the document element, so a walk into one would never end.
xmlNode* FirstSchemaElement(xmlNode* top) {
    for (xmlNode* node = top; node;) {
        if (IsXs(node, "schema")) return node;
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node && node != top && !node->next) node = node->parent;
        if (!node || node == top) return nullptr;
        node = node->next;
    }
    return nullptr;
}

// The first documentation of the first annotation that has one, below the enumeration element.
xmlNode* Documentation(xmlNode* enumeration) {
    for (xmlNode* a = NextXs(enumeration->children, "annotation"); a; a = NextXs(a->next, "annotation")) {
        if (xmlNode* d = NextXs(a->children, "documentation")) return d;
    }
    return nullptr;
}

} // namespace

bool SchemaIndex::Read(const QString& mainFile, QStringList* skipped, SchemaDocuments* documents) {
    platform::FileSystem fs;
    MainFileParsed = false;
    MainTargetNamespace.clear();
    if (!fs.FileExists(mainFile)) return false;
    SchemaDocuments own;
    SchemaDocuments& docs = documents ? *documents : own;
    const QString main = QFileInfo(mainFile).absoluteFilePath();
    bool mainMet = false;
    for (const QString& file : fs.ListFiles(QFileInfo(mainFile).absolutePath())) {
        if (!fs.HasExtension(file, QStringLiteral("xsd"))) continue;
        const bool isMain = QFileInfo(file).absoluteFilePath() == main;
        mainMet = mainMet || isMain;
        const platform::XmlDocument* doc = docs.Document(file);
        const bool read =
            doc && ReadParsed(*doc, isMain ? &MainTargetNamespace : nullptr, isMain ? &MainFileParsed : nullptr);
        if (!read && skipped) *skipped << QFileInfo(file).fileName();
    }
    if (!mainMet) {
        // A main file of another extension is not indexed; its root still names the namespace.
        const platform::XmlDocument* doc = docs.Document(mainFile);
        MainFileParsed = doc != nullptr;
        if (doc) MainTargetNamespace = doc->DocumentElement().Attribute(QStringLiteral("targetNamespace"));
    }
    return true;
}

bool SchemaIndex::ReadDocument(const QByteArray& bytes, QString* targetNamespace, bool* wellFormed) {
    platform::XmlDocument doc;
    if (!doc.LoadXml(bytes)) return false;
    return ReadParsed(doc, targetNamespace, wellFormed);
}

bool SchemaIndex::ReadParsed(const platform::XmlDocument& doc, QString* targetNamespace, bool* wellFormed) {
    if (wellFormed) *wellFormed = true;
    if (targetNamespace) *targetNamespace = doc.DocumentElement().Attribute(QStringLiteral("targetNamespace"));
    xmlNode* root = FirstSchemaElement(doc.DocumentElement().Raw());
    if (!root) return false;

    for (xmlNs* ns = root->nsDef; ns; ns = ns->next) {
        const QString uri = QString::fromUtf8(reinterpret_cast<const char*>(ns->href));
        if (IsNamespaceRegistered(uri)) continue;
        NamespaceTable.push_back(
            {ns->prefix ? QString::fromUtf8(reinterpret_cast<const char*>(ns->prefix)) : QString(), uri});
    }

    for (xmlNode* type = NextXs(root->children, "simpleType"); type; type = NextXs(type->next, "simpleType")) {
        const QString typeName = platform::XmlNode(type).Attribute(QStringLiteral("name"));
        for (xmlNode* r = NextXs(type->children, "restriction"); r; r = NextXs(r->next, "restriction")) {
            for (xmlNode* e = NextXs(r->children, "enumeration"); e; e = NextXs(e->next, "enumeration")) {
                const QString value = platform::XmlNode(e).Attribute(QStringLiteral("value"));
                const xmlNode* documentation = Documentation(e);
                EnumerationIndex.push_back(
                    {typeName, value,
                     documentation ? platform::XmlNode(const_cast<xmlNode*>(documentation)).Text() : value});
            }
        }
    }
    return true;
}

QString SchemaIndex::ПолучитьКоммент(const QString& value, const QString& typeName) {
    const int count = static_cast<int>(EnumerationIndex.size());
    if (count == 0) return {};
    for (int i = 0; i < count; ++i) {
        int k = CommentCursor + i;
        if (k >= count) k -= count;
        const EnumerationEntry& e = EnumerationIndex[static_cast<size_t>(k)];
        if (e.value == value && (typeName.isEmpty() || e.typeName == typeName)) {
            CommentCursor = k;
            return e.comment;
        }
    }
    return {};
}

QString SchemaIndex::NamespacePrefix(const QString& uri) const {
    // The XML Schema namespace shows no prefix, whichever prefix a file binds to it.
    if (uri == QLatin1String(kXsdNamespace)) return {};
    for (const NamespaceEntry& e : NamespaceTable) {
        if (e.uri == uri) return e.prefix == QLatin1String("xs") ? QString() : e.prefix;
    }
    return {};
}

bool SchemaIndex::IsNamespaceRegistered(const QString& uri) const {
    for (const NamespaceEntry& e : NamespaceTable) {
        if (e.uri == uri) return true;
    }
    return false;
}

} // namespace schema
