/*
 * Checks XML bytes with libxml2 for well-formedness and, optionally, against an XSD schema,
 * turning each libxml error into an XmlIssue. Each entry point builds a Collector and a Guard. For
 * the Guard's lifetime a process-wide structured error callback and external-entity loader are
 * installed, and the loader finds the collector through the file-level activeCollector pointer.
 * Check parses into a tree, reports external DTD and entity declarations, parses the schema with
 * local files allowed while collecting its errors separately, then validates. IsWellFormedXml
 * streams the input instead, and ReadSchemaHeader reads a schema's targetNamespace and top-level
 * element names.
 */
#include "platform/xml_check.h"

#include "platform/xml_declaration.h"
#include "platform/xml_error_text.h"

#include <QFile>

#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// What the loaders and the error handler of one check collect.
struct Collector {
    // The list that currently receives issues; Check points it at a separate list while the schema
    // is parsed.
    std::vector<XmlIssue>* errors = nullptr;
    bool localFilesAllowed = false;    // schema parsing: local includes and imports
    const QByteArray* bytes = nullptr; // the document checked, to find where a failed conversion stands
    // Set by the first conversion error, so that later repeats of it are dropped.
    bool conversionFailed = false;
};
// Read by GuardedLoader, which libxml calls without any user data.
Collector* activeCollector = nullptr;

QString Trimmed(const char* text) {
    return QString::fromUtf8(text ? text : "").trimmed();
}

// Fills only the line and message; element, attribute and detail stay empty.
XmlIssue OwnIssue(int line, const QString& message) {
    XmlIssue issue;
    issue.line = line;
    issue.message = message;
    return issue;
}

QString QualifiedName(xmlNodePtr node) {
    const QString name = Trimmed(reinterpret_cast<const char*>(node->name));
    if (node->ns && node->ns->prefix) return Trimmed(reinterpret_cast<const char*>(node->ns->prefix)) + ':' + name;
    return name;
}

// The line of the bytes a failed conversion names ("0x98 0xD0 0xB2"); 0 when they are not found.
int LineOfBytes(const QByteArray& bytes, const QString& hexBytes) {
    QByteArray wanted;
    for (const QString& part : hexBytes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        if (!ok || value > 0xFF) break;
        wanted.append(static_cast<char>(value));
    }
    const qsizetype at = wanted.isEmpty() ? -1 : bytes.indexOf(wanted);
    return at < 0 ? 0 : static_cast<int>(bytes.left(at).count('\n')) + 1;
}

// The text around the place where the parser stopped (its input is UTF-8 whatever the file's encoding).
void ReadTextAround(const xmlParserCtxt* context, XmlParserError& e) {
    const xmlParserInput* input = context->input;
    // Every pointer is checked to lie within the input before any pointer arithmetic is done.
    if (!input || !input->base || !input->cur || !input->end || input->cur < input->base || input->cur > input->end)
        return;
    constexpr qsizetype kBefore = 200, kAfter = 100;
    const auto* base = reinterpret_cast<const char*>(input->base);
    const auto* cur = reinterpret_cast<const char*>(input->cur);
    const auto* end = reinterpret_cast<const char*>(input->end);
    // Takes at most 200 bytes before the stop and 100 after; if the parser stopped 50 bytes in,
    // the text starts at the beginning.
    const char* from = cur - std::min<qsizetype>(cur - base, kBefore);
    // Not from the middle of a character.
    while (from < cur && (static_cast<unsigned char>(*from) & 0xC0) == 0x80) ++from;
    e.textBefore = QString::fromUtf8(from, cur - from);
    // The tail may end in the middle of a character; fromUtf8 replaces such a cut sequence.
    e.textAfter = QString::fromUtf8(cur, std::min<qsizetype>(end - cur, kAfter));
}

// Called by libxml for parser, I/O, encoding and schema errors alike, with the collector as its
// data.
void CollectError(void* data, xmlErrorPtr error) {
    auto* collector = static_cast<Collector*>(data);
    if (!collector || !collector->errors || !error) return;
    // Warnings of the parser are no errors of the document.
    if (error->level == XML_ERR_WARNING) return;
    XmlParserError e;
    e.domain = error->domain;
    e.code = error->code;
    e.line = error->line;
    e.int1 = error->int1;
    e.str1 = Trimmed(error->str1);
    e.str2 = Trimmed(error->str2);
    e.str3 = Trimmed(error->str3);
    e.message = Trimmed(error->message);
    // For an attribute node, both the attribute and the element that owns it are recorded.
    if (auto* node = static_cast<xmlNodePtr>(error->node)) {
        if (node->type == XML_ATTRIBUTE_NODE) {
            e.attribute = QualifiedName(node);
            node = node->parent;
        }
        if (node && node->type == XML_ELEMENT_NODE) e.element = QualifiedName(node);
    }
    // Only parser errors carry a parser context, which gives the element being read and the text
    // around the stop.
    if (error->domain == XML_FROM_PARSER && error->ctxt) {
        const auto* context = static_cast<xmlParserCtxtPtr>(error->ctxt);
        if (context->name) e.inElement = Trimmed(reinterpret_cast<const char*>(context->name));
        ReadTextAround(context, e);
    }
    // The two codes are treated as one kind of failure.
    const bool conversion = (error->domain == XML_FROM_I18N && error->code == XML_I18N_CONV_FAILED) ||
                            (error->domain == XML_FROM_IO && error->code == XML_IO_ENCODER);
    // The parser reports a failed conversion more than once; it is told once.
    if (conversion && collector->conversionFailed) return;
    if (conversion && collector->bytes) {
        e.declaredEncoding = ReadXmlDeclaration(*collector->bytes).encoding;
        // When libxml gives no line, the line is looked up from the bytes named in str1.
        if (e.line <= 0) e.line = LineOfBytes(*collector->bytes, e.str1);
    }
    // The flag is set only after the first conversion error has been through the check above, so
    // that first one is reported.
    collector->conversionFailed = collector->conversionFailed || conversion;
    const XmlIssue issue = DescribeXmlError(e);
    std::vector<XmlIssue>& errors = *collector->errors;
    // Drops an issue only when it repeats the one just before; the same issue further back is
    // kept.
    if (!errors.empty() && errors.back().line == issue.line && errors.back().message == issue.message &&
        errors.back().detail == issue.detail)
        return;
    errors.push_back(issue);
}

bool IsNetworkUrl(const char* url) {
    if (!url) return false;
    const QString u = QString::fromUtf8(url).trimmed().toLower();
    return u.startsWith(QStringLiteral("http:")) || u.startsWith(QStringLiteral("https:")) ||
           u.startsWith(QStringLiteral("ftp:")) || u.contains(QStringLiteral("://"));
}

// Refuses every resource while a document is parsed, and every resource from the network while a
// schema is parsed; local schema files go to the loader that was installed before.
xmlExternalEntityLoader previousLoader = nullptr;
// Delegates only while a schema is parsed and the address is local; every other request is
// recorded as an issue and gets null, so libxml loads nothing.
xmlParserInputPtr GuardedLoader(const char* url, const char* id, xmlParserCtxtPtr context) {
    Collector* collector = activeCollector;
    if (collector && collector->localFilesAllowed && !IsNetworkUrl(url) && previousLoader)
        return previousLoader(url, id, context);
    if (collector && collector->errors) {
        const QString name = Trimmed(url ? url : id);
        // The issue takes the line the parser's current input has reached.
        const int line = context && context->input ? context->input->line : 0;
        collector->errors->push_back(OwnIssue(line, QStringLiteral("Внешний ресурс не загружается: ") +
                                                        (name.isEmpty() ? QStringLiteral("?") : name)));
    }
    return nullptr;
}

// Installs the guarded loader and the error collector for one check; puts the old ones back after.
class Guard {
public:
    // The collector that was active before is saved, so that an inner guard restores the outer
    // check's collector.
    Guard(Collector& collector) : saved_(activeCollector) {
        savedLoader_ = xmlGetExternalEntityLoader();
        // If a guard is already active, the current loader is GuardedLoader itself, and delegating
        // to it would call itself; the no-network loader is used in its place.
        previousLoader = savedLoader_ == GuardedLoader ? xmlNoNetExternalEntityLoader : savedLoader_;
        xmlSetExternalEntityLoader(GuardedLoader);
        activeCollector = &collector;
        xmlSetStructuredErrorFunc(&collector, CollectError);
    }
    ~Guard() {
        // On exit the error handler is cleared to none, while the loader goes back to the one
        // saved.
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetExternalEntityLoader(savedLoader_);
        activeCollector = saved_;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Collector* saved_;
    xmlExternalEntityLoader savedLoader_;
};

// No network, no external DTD, no entity substitution; line numbers past 65535 kept.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

// Empty bytes give null without calling libxml.
xmlDocPtr ParseDocument(const QByteArray& bytes, int extraOptions = 0) {
    if (bytes.isEmpty()) return nullptr;
    return xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
                         kParseOptions | extraOptions);
}

// The line of the first occurrence of a text in the bytes (1 when it is missing).
int LineOf(const QByteArray& bytes, const char* text) {
    const qsizetype at = bytes.indexOf(text);
    return at < 0 ? 1 : static_cast<int>(bytes.left(at).count('\n')) + 1;
}

struct EntityScan {
    std::vector<XmlIssue>* errors;
    int line;
};

// Callback for xmlHashScan; internal entities are skipped and only the three external kinds are
// reported.
void ReportExternalEntity(void* payload, void* data, const xmlChar* name) {
    auto* entity = static_cast<xmlEntityPtr>(payload);
    auto* scan = static_cast<EntityScan*>(data);
    if (!entity || !scan) return;
    if (entity->etype != XML_EXTERNAL_GENERAL_PARSED_ENTITY && entity->etype != XML_EXTERNAL_GENERAL_UNPARSED_ENTITY &&
        entity->etype != XML_EXTERNAL_PARAMETER_ENTITY)
        return;
    // The system identifier is preferred to the public one.
    const QString target =
        Trimmed(reinterpret_cast<const char*>(entity->SystemID ? entity->SystemID : entity->ExternalID));
    scan->errors->push_back(OwnIssue(scan->line, QStringLiteral("Документ ссылается на внешнюю сущность \"") +
                                                     Trimmed(reinterpret_cast<const char*>(name)) +
                                                     QStringLiteral("\" (") + target +
                                                     QStringLiteral("); она не загружается.")));
}

// A DOCTYPE that names an external DTD or external entities: reported, as nothing of them is read.
void ReportExternalDeclarations(xmlDocPtr doc, const QByteArray& bytes, std::vector<XmlIssue>& errors) {
    // The internal subset exists only when the document has a DOCTYPE.
    xmlDtdPtr dtd = doc ? doc->intSubset : nullptr;
    if (!dtd) return;
    // Every issue about the DOCTYPE carries the line of the first "<!DOCTYPE" in the bytes.
    const int line = LineOf(bytes, "<!DOCTYPE");
    if (dtd->SystemID || dtd->ExternalID) {
        const QString target = Trimmed(reinterpret_cast<const char*>(dtd->SystemID ? dtd->SystemID : dtd->ExternalID));
        errors.push_back(OwnIssue(line, QStringLiteral("Внешнее описание типа документа не загружается: ") + target));
    }
    EntityScan scan{&errors, line};
    // General and parameter entities sit in separate tables and are scanned one after the other.
    if (dtd->entities) xmlHashScan(static_cast<xmlHashTablePtr>(dtd->entities), ReportExternalEntity, &scan);
    if (dtd->pentities) xmlHashScan(static_cast<xmlHashTablePtr>(dtd->pentities), ReportExternalEntity, &scan);
}

} // namespace

// The parts come in a fixed order, line, then element, then attribute, joined by ", ", followed by
// ": ", the message and the detail in parentheses; with none of the place parts it is only the
// message.
QString XmlIssueText(const XmlIssue& issue) {
    QStringList where;
    if (issue.line > 0) where << QStringLiteral("Строка ") + QString::number(issue.line);
    if (!issue.element.isEmpty()) where << QStringLiteral("элемент \"") + issue.element + QLatin1Char('"');
    if (!issue.attribute.isEmpty()) where << QStringLiteral("атрибут \"") + issue.attribute + QLatin1Char('"');
    QString text = where.join(QStringLiteral(", "));
    if (!text.isEmpty()) text += QStringLiteral(": ");
    text += issue.message;
    if (!issue.detail.isEmpty()) text += QStringLiteral(" (") + issue.detail + QLatin1Char(')');
    return text;
}

bool IsWellFormedXml(const QByteArray& bytes) {
    // libxml takes the size as an int, so larger input is refused outright.
    if (bytes.isEmpty() || bytes.size() > INT_MAX) return false;
    std::vector<XmlIssue> errors;
    // The errors are collected only so libxml's default output stays silent; they are not
    // returned.
    Collector collector{&errors, false};
    Guard guard(collector);
    // Read as a stream: no tree is built, so a large document costs little memory.
    xmlTextReaderPtr reader =
        xmlReaderForMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, kParseOptions);
    if (!reader) return false;
    int status = 1;
    bool element = false;
    // The reader returns 1 for each node, 0 at the end and -1 on error; at least one element must
    // be seen.
    while ((status = xmlTextReaderRead(reader)) == 1) {
        if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT) element = true;
    }
    xmlFreeTextReader(reader);
    return status == 0 && element;
}

namespace {
XmlCheckResult Check(const QByteArray& bytes, const QString& schemaPath, int extraOptions) {
    XmlCheckResult result;
    // The collector gets the bytes so that conversion failures can find their line and declared
    // encoding.
    Collector collector{&result.errors, false, &bytes};
    Guard guard(collector);
    if (bytes.size() > INT_MAX) {
        result.errors.push_back(OwnIssue(0, QStringLiteral("Файл слишком велик для проверки.")));
        return result;
    }
    xmlDocPtr doc = ParseDocument(bytes, extraOptions);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root) {
        // The parser has usually reported its error already; the generic issue is added only when
        // nothing was said.
        if (result.errors.empty()) result.errors.push_back(OwnIssue(0, QStringLiteral("Документ не содержит XML.")));
        if (doc) xmlFreeDoc(doc);
        return result;
    }
    // Set whenever a tree with a root came back, even if non-fatal parser errors were collected.
    result.wellFormed = true;
    ReportExternalDeclarations(doc, bytes, result.errors);
    // The root's local name; its namespace URI is read separately.
    result.rootName = QString::fromUtf8(reinterpret_cast<const char*>(root->name));
    if (root->ns && root->ns->href)
        result.rootNamespace = QString::fromUtf8(reinterpret_cast<const char*>(root->ns->href));

    if (!schemaPath.isEmpty()) {
        QFile file(schemaPath);
        QByteArray schemaBytes;
        // A schema file that cannot be opened, or is empty, leaves no bytes and ends in the load
        // failure below.
        if (file.open(QIODevice::ReadOnly)) schemaBytes = file.readAll();
        xmlSchemaPtr schema = nullptr;
        if (!schemaBytes.isEmpty()) {
            // The schema's own errors are told apart from the document's.
            std::vector<XmlIssue> schemaErrors;
            collector.errors = &schemaErrors;
            collector.localFilesAllowed = true;
            // The schema path serves as the base URL, so relative includes and imports resolve
            // against it.
            const QByteArray url = QFile::encodeName(schemaPath);
            xmlDocPtr schemaDoc = xmlReadMemory(schemaBytes.constData(), static_cast<int>(schemaBytes.size()),
                                                url.constData(), nullptr, kParseOptions);
            if (schemaDoc) {
                xmlSchemaParserCtxtPtr parser = xmlSchemaNewDocParserCtxt(schemaDoc);
                if (parser) {
                    xmlSchemaSetParserStructuredErrors(parser, CollectError, &collector);
                    schema = xmlSchemaParse(parser);
                    xmlSchemaFreeParserCtxt(parser);
                }
            }
            // Restored before validation, so validation errors go to the document's list.
            collector.errors = &result.errors;
            collector.localFilesAllowed = false;
            if (!schema) {
                // Schema errors are reported only when no schema could be compiled; their line
                // goes into the message and is cleared, so it is not read as a line of the
                // document.
                for (XmlIssue e : schemaErrors) {
                    e.message = QStringLiteral("Ошибка в файле схемы ") + schemaPath +
                                (e.line > 0 ? QStringLiteral(", строка ") + QString::number(e.line) : QString()) +
                                QStringLiteral(": ") + e.message;
                    e.line = 0;
                    e.element.clear();
                    e.attribute.clear();
                    result.errors.push_back(e);
                }
            }
            // Without a schema the parsed schema document is freed here; otherwise it is freed
            // after the compiled schema.
            if (schemaDoc && !schema) xmlFreeDoc(schemaDoc);
            if (schema) {
                xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
                if (valid) {
                    xmlSchemaSetValidStructuredErrors(valid, CollectError, &collector);
                    xmlSchemaValidateDoc(valid, doc);
                    xmlSchemaFreeValidCtxt(valid);
                    // Marks that validation ran, whether or not it found errors.
                    result.schemaChecked = true;
                }
                xmlSchemaFree(schema);
                xmlFreeDoc(schemaDoc);
            }
        }
        // Covers every path without a compiled schema, including an unopened file.
        if (!schema) {
            result.schemaLoadFailed = true;
            result.errors.push_back(OwnIssue(0, QStringLiteral("Не удалось загрузить схему: ") + schemaPath));
        }
    }
    xmlFreeDoc(doc);
    return result;
}

} // namespace

XmlCheckResult CheckXml(const QByteArray& bytes, const QString& schemaPath) {
    return Check(bytes, schemaPath, 0);
}

// XML_PARSE_IGNORE_ENC makes the parser ignore the declared encoding.
XmlCheckResult CheckXmlText(const QString& text, const QString& schemaPath) {
    // The characters go to the parser as UTF-8, whatever encoding the declaration names.
    return Check(text.toUtf8(), schemaPath, XML_PARSE_IGNORE_ENC);
}

// Returns false when the file cannot be opened or parsed, or its root is not "schema"; the root is
// compared by local name, so "xs:schema" with any prefix passes.
bool ReadSchemaHeader(const QString& schemaPath, QString& targetNamespace, std::vector<QString>& globalElements) {
    targetNamespace.clear();
    globalElements.clear();
    QFile file(schemaPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    std::vector<XmlIssue> errors;
    Collector collector{&errors, false};
    // localFilesAllowed is false here, so the guarded loader refuses every external resource.
    Guard guard(collector);
    xmlDocPtr doc = ParseDocument(bytes);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    const bool isSchema = root && root->name && std::strcmp(reinterpret_cast<const char*>(root->name), "schema") == 0;
    if (isSchema) {
        if (xmlChar* ns = xmlGetProp(root, BAD_CAST "targetNamespace")) {
            targetNamespace = QString::fromUtf8(reinterpret_cast<const char*>(ns));
            xmlFree(ns);
        }
        // Only direct children named "element" count, so nested local elements are skipped, as are
        // elements without a name attribute.
        for (xmlNodePtr n = root->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(n->name), "element") != 0)
                continue;
            if (xmlChar* name = xmlGetProp(n, BAD_CAST "name")) {
                globalElements.push_back(QString::fromUtf8(reinterpret_cast<const char*>(name)));
                xmlFree(name);
            }
        }
    }
    if (doc) xmlFreeDoc(doc);
    return isSchema;
}

} // namespace platform
