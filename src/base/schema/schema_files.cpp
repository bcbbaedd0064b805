#include "schema/schema_files.h"

#include "platform/filesystem.h"
#include "platform/xml.h"

#include <QFile>
#include <QFileInfo>
#include <libxml/tree.h>

namespace schema {

namespace {

constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// Steps of a path that match XML Schema elements by their namespace URI, whatever their prefix.
QString Xs(const char* localName) {
    return QStringLiteral("*[local-name()='%1' and namespace-uri()='http://www.w3.org/2001/XMLSchema']")
        .arg(QLatin1String(localName));
}

} // namespace

bool SchemaIndex::Read(const QString& mainFile, QStringList* skipped) {
    platform::FileSystem fs;
    MainFileParsed = false;
    MainTargetNamespace.clear();
    if (!fs.FileExists(mainFile)) return false;
    const QString main = QFileInfo(mainFile).absoluteFilePath();
    bool mainMet = false;
    for (const QString& file : fs.ListFiles(QFileInfo(mainFile).absolutePath())) {
        if (!fs.HasExtension(file, QStringLiteral("xsd"))) continue;
        const bool isMain = QFileInfo(file).absoluteFilePath() == main;
        mainMet = mainMet || isMain;
        QFile f(file);
        const bool read =
            f.open(QIODevice::ReadOnly) &&
            ReadDocument(f.readAll(), isMain ? &MainTargetNamespace : nullptr, isMain ? &MainFileParsed : nullptr);
        if (!read && skipped) *skipped << QFileInfo(file).fileName();
    }
    if (!mainMet) {
        // A main file of another extension is not indexed; its root still names the namespace.
        platform::XmlDocument doc;
        MainFileParsed = doc.Load(mainFile);
        if (MainFileParsed) MainTargetNamespace = doc.DocumentElement().Attribute(QStringLiteral("targetNamespace"));
    }
    return true;
}

bool SchemaIndex::ReadDocument(const QByteArray& bytes, QString* targetNamespace, bool* wellFormed) {
    platform::XmlDocument doc;
    if (!doc.LoadXml(bytes)) return false;
    if (wellFormed) *wellFormed = true;
    if (targetNamespace) *targetNamespace = doc.DocumentElement().Attribute(QStringLiteral("targetNamespace"));
    const platform::XmlNode root = doc.DocumentElement().SelectSingleNode(QStringLiteral("//") + Xs("schema"));
    if (!root) return false;

    for (xmlNs* ns = root.Raw()->nsDef; ns; ns = ns->next) {
        const QString uri = QString::fromUtf8(reinterpret_cast<const char*>(ns->href));
        if (IsNamespaceRegistered(uri)) continue;
        NamespaceTable.push_back(
            {ns->prefix ? QString::fromUtf8(reinterpret_cast<const char*>(ns->prefix)) : QString(), uri});
    }

    const QString values = Xs("restriction") + QLatin1Char('/') + Xs("enumeration");
    const QString documentation = Xs("annotation") + QLatin1Char('/') + Xs("documentation");
    for (const platform::XmlNode& type : root.SelectNodes(Xs("simpleType"))) {
        const QString typeName = type.Attribute(QStringLiteral("name"));
        for (const platform::XmlNode& e : type.SelectNodes(values)) {
            const QString value = e.Attribute(QStringLiteral("value"));
            const platform::XmlNode doc = e.SelectSingleNode(documentation);
            EnumerationIndex.push_back({typeName, value, doc ? doc.Text() : value});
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
