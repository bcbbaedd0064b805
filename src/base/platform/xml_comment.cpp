/*
 * Appends a comment node, built in the element's own document, as the element's last child, and
 * tells whether a node is a comment.
 */
#include "platform/xml_comment.h"

#include <libxml/tree.h>

namespace platform {

XmlNode AppendComment(XmlNode element, const QString& text) {
    // Such text would put "--" inside the written comment, or make "-" run into its closing "-->",
    // so it is refused.
    if (!element || !element.IsElement() || text.contains(QStringLiteral("--")) || text.endsWith(QLatin1Char('-')))
        return {};
    const QByteArray bytes = text.toUtf8();
    xmlNodePtr comment = xmlNewDocComment(element.Raw()->doc, reinterpret_cast<const xmlChar*>(bytes.constData()));
    if (!comment) return {};
    return element.AppendChild(XmlNode(comment));
}

bool IsComment(const XmlNode& node) {
    return node && node.Raw()->type == XML_COMMENT_NODE;
}

} // namespace platform
