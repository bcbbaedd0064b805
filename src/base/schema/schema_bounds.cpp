// The check of a schema against the compiler's bounds: the documents of the files are walked one element at a
// time, without recursion, before the compiler sees them.
#include "schema/schema_model.h"

#include "platform/xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <deque>
#include <libxml/tree.h>
#include <vector>

namespace schema {

namespace {

constexpr QLatin1StringView kXsd("http://www.w3.org/2001/XMLSchema");

QString Refusal(const QString& file, const QString& why) {
    return QStringLiteral("Схема не загружена: файл \"") + QFileInfo(file).fileName() + QStringLiteral("\" ") + why +
           QStringLiteral(". Программа не показывает такие схемы.");
}

QString LocalName(const QString& qualified) {
    const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// The local file a schema location names, relative to the file that names it; "" when it is no local file inside
// the folder.
QString LocalFile(const QString& location, const QString& from, const QString& root) {
    if (location.isEmpty()) return {};
    QString path = location;
    const QUrl url(location);
    if (url.scheme().size() > 1) {
        if (url.scheme() != QLatin1String("file")) return {};
        path = url.toLocalFile();
    }
    if (QFileInfo(path).isRelative()) path = QFileInfo(from).absoluteDir().filePath(path);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/'))) return {};
    return canonical;
}

const xmlNode* FirstElement(const xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) node = node->next;
    return node;
}

struct NamedType {
    QString file;
    QString base; // local name of the base type, "" for none
};

} // namespace

QString CheckSchemaBounds(const QString& path, const QString& allowedFolder, const SchemaBounds& bounds,
                          SchemaDocuments* documents) {
    const QString root = QFileInfo(allowedFolder).canonicalFilePath();
    const QString first = QFileInfo(path).canonicalFilePath();
    if (first.isEmpty()) return {};
    SchemaDocuments own;
    SchemaDocuments& docs = documents ? *documents : own;
    std::deque<QString> queue{first};
    QHash<QString, bool> seen{{first, true}};
    QHash<QString, NamedType> types;
    qint64 bytes = 0;
    while (!queue.empty()) {
        const QString file = queue.front();
        queue.pop_front();
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable()) continue;
        bytes += info.size();
        if (bytes > bounds.maxBytes)
            return Refusal(
                file, QStringLiteral("и другие файлы схемы вместе больше %1 МБ").arg(bounds.maxBytes / (1024 * 1024)));
        const platform::XmlDocument* doc = docs.Document(file);
        if (!doc) {
            // The parser refuses a document nested deeper than the bound itself.
            if (docs.ParseError(file).contains(QLatin1String("depth")))
                return Refusal(file, QStringLiteral("содержит вложенность глубже %1 уровней").arg(bounds.maxNesting));
            continue;
        }
        // The elements depth first, without recursion: per open element whether it is an XSD group (sequence,
        // choice, all) and how many members it has so far.
        struct Open {
            const xmlNode* node;
            bool group = false;
            int members = 0;
        };
        std::vector<Open> open;
        QString typeName; // the named top-level type being read
        const xmlNode* node = doc->DocumentElement().Raw();
        while (node) {
            const bool xsd = node->ns && node->ns->href && kXsd == reinterpret_cast<const char*>(node->ns->href);
            const QLatin1StringView name(reinterpret_cast<const char*>(node->name));
            if (!open.empty() && open.back().group && xsd && ++open.back().members > bounds.maxGroupMembers)
                return Refusal(
                    file, QStringLiteral("содержит группу больше чем из %1 элементов").arg(bounds.maxGroupMembers));
            const bool group = xsd && (name == QLatin1String("sequence") || name == QLatin1String("choice") ||
                                       name == QLatin1String("all"));
            open.push_back({node, group, 0});
            if (int(open.size()) > bounds.maxNesting)
                return Refusal(file, QStringLiteral("содержит вложенность глубже %1 уровней").arg(bounds.maxNesting));
            if (xsd) {
                const platform::XmlNode element(const_cast<xmlNode*>(node));
                if (open.size() == 2 && (name == QLatin1String("complexType") || name == QLatin1String("simpleType"))) {
                    typeName = element.Attribute(QStringLiteral("name"));
                    if (!typeName.isEmpty()) {
                        types.insert(typeName, NamedType{file, {}});
                        if (types.size() > bounds.maxTypes)
                            return Refusal(file, QStringLiteral("и другие файлы схемы вместе содержат больше %1 типов")
                                                     .arg(bounds.maxTypes));
                    }
                } else if (!typeName.isEmpty() &&
                           (name == QLatin1String("extension") || name == QLatin1String("restriction"))) {
                    NamedType& type = types[typeName];
                    if (type.base.isEmpty()) type.base = LocalName(element.Attribute(QStringLiteral("base")));
                } else if (name == QLatin1String("include") || name == QLatin1String("import") ||
                           name == QLatin1String("redefine")) {
                    const QString next = LocalFile(element.Attribute(QStringLiteral("schemaLocation")), file, root);
                    if (!next.isEmpty() && !seen.contains(next)) {
                        seen.insert(next, true);
                        queue.push_back(next);
                    }
                }
            }
            // The next element: the first child element, else the next sibling element of this one or of the
            // nearest open ancestor that has one.
            const xmlNode* next = FirstElement(node->children);
            while (!next && !open.empty()) {
                const xmlNode* done = open.back().node;
                open.pop_back();
                if (open.size() == 1) typeName.clear();
                next = FirstElement(done->next);
            }
            node = next;
        }
    }
    // The length of each chain of derived types, without recursion; a loop counts as long as its members.
    QHash<QString, int> depth;
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        std::vector<QString> chain;
        QString at = it.key();
        int known = 0;
        while (!at.isEmpty() && types.contains(at)) {
            if (auto d = depth.constFind(at); d != depth.cend()) {
                known = *d;
                break;
            }
            if (int(chain.size()) > bounds.maxDerivationDepth) break;
            chain.push_back(at);
            const QString base = types.value(at).base;
            if (base == at) break; // a type of another namespace by the same name
            at = base;
        }
        for (auto c = chain.rbegin(); c != chain.rend(); ++c) depth.insert(*c, ++known);
        if (known > bounds.maxDerivationDepth)
            return Refusal(types.value(it.key()).file,
                           QStringLiteral("содержит цепочку производных типов длиннее %1 (тип \"%2\")")
                               .arg(bounds.maxDerivationDepth)
                               .arg(chain.empty() ? it.key() : chain.front()));
    }
    return {};
}

} // namespace schema
