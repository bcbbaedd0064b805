/*
 * Converts between the stored text of a sub-document value and a parsed XML document. LoadFragment
 * clears the target document, turns "<ENTER>" markers back into line breaks, puts back the Doc1,
 * Doc2 and DocI3 declarations, and refuses oversized texts or any DOCTYPE or ENTITY declaration
 * before it parses. The writer side walks an element tree into compact markup with its own
 * escaping, so CR, LF and tabs inside values survive as character references. CopyElementInto
 * moves an element from one document into another, and the marker helpers read the comments that
 * say which instance the rows after them belong to.
 */
#include "subdoc/subdoc_fragment.h"

#include "platform/xml_comment.h"

#include <QRegularExpression>

namespace subdoc {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString kEnter = QStringLiteral("<ENTER>");

// &, < and > are always escaped. Quotes and tabs are escaped only inside attribute values, where a
// quote would end the value and a raw tab would be turned into a blank by attribute normalisation.
// CR and LF become references in both places, so the stored text holds no raw line break for the
// parser to fold.
QString EscapeText(const QString& text, bool attribute) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        case '\r':
            out += QStringLiteral("&#13;");
            break;
        case '\n':
            out += QStringLiteral("&#10;");
            break;
        case '\t':
            out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void WriteNode(const XmlNode& node, QString& out) {
    // A CDATA section is written as escaped text, so the output never holds a CDATA block and its
    // content reads back as ordinary text.
    if (node.IsText() || node.NodeName() == QLatin1String("#cdata-section")) {
        out += EscapeText(node.Text(), false);
        return;
    }
    if (platform::IsComment(node)) {
        // Comment text is written as it stands, which keeps the instance markers readable by
        // MarkedInstance.
        out += QStringLiteral("<!--") + node.Text() + QStringLiteral("-->");
        return;
    }
    if (!node.IsElement()) return; // processing instructions carry no value
    const QString name = node.NodeName();
    out += QLatin1Char('<') + name;
    const int count = node.AttributeCount();
    for (int i = 0; i < count; ++i) {
        out += QLatin1Char(' ') + node.AttributeName(i) + QStringLiteral("=\"") +
               EscapeText(node.AttributeValue(i), true) + QLatin1Char('"');
    }
    // Only an element with no child nodes at all is written self-closing.
    if (!node.HasChildNodes()) {
        out += QStringLiteral("/>");
        return;
    }
    out += QLatin1Char('>');
    for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) WriteNode(child, out);
    out += QStringLiteral("</") + name + QLatin1Char('>');
}

} // namespace

QString PrefixDeclaration(const QString& prefix) {
    return QStringLiteral(" xmlns:") + prefix + QStringLiteral("=\"") + prefix + QLatin1Char('"');
}

QString RestoreDeclarations(const QString& text, bool skipPresent) {
    QString result = text;
    for (const QString& prefix : {QStringLiteral("Doc2"), QStringLiteral("DocI3"), QStringLiteral("Doc1")}) {
        if (!result.contains(QLatin1Char('<') + prefix + QLatin1Char(':'))) continue;
        const QString declaration = PrefixDeclaration(prefix);
        if (skipPresent && result.contains(declaration)) continue;
        // The declaration goes into the first tag of the text, which is the root because stored
        // texts carry no XML declaration. Each prefix is added before the current first ">", so
        // the declarations follow one another as Doc2, DocI3, Doc1; for example "<Root/>" that
        // uses Doc1 becomes "<Root xmlns:Doc1=\"Doc1\"/>".
        const qsizetype close = result.indexOf(QLatin1Char('>'));
        if (close < 0) continue;
        // A root written "<a/>" takes the declaration before its "/".
        const qsizetype at = close > 0 && result.at(close - 1) == QLatin1Char('/') ? close - 1 : close;
        result.insert(at, declaration);
    }
    return result;
}

// Only exact copies are removed, wherever they occur; a declaration written with other quotes or
// spacing stays.
QString RemoveDeclarations(const QString& text) {
    QString result = text;
    for (const QString& prefix : {QStringLiteral("Doc2"), QStringLiteral("Doc1"), QStringLiteral("DocI3")})
        result.remove(PrefixDeclaration(prefix));
    return result;
}

QString PrepareForReading(const QString& text) {
    QString result = text;
    result.replace(kEnter, QStringLiteral("\r\n"));
    // skipPresent is true here, so a text that still carries its declarations does not get them a
    // second time, which would give the root duplicate attributes and make it fail to parse.
    return RestoreDeclarations(result, true);
}

QString ElementXml(const XmlNode& element) {
    QString out;
    if (element) WriteNode(element, out);
    return out;
}

QString FragmentText(const XmlDocument& document) {
    const XmlNode root = document.DocumentElement();
    if (!root) return {};
    // Only the root element is written, so comments or processing instructions outside it are
    // dropped; the trailing CR LF belongs to the stored form.
    return ElementXml(root) + QStringLiteral("\r\n");
}

FragmentLoad LoadFragment(const QString& storedText, XmlDocument& document) {
    document.LoadXml(QString()); // whatever happens, no old content stays
    // A text of only whitespace counts as Empty, and the document stays cleared.
    if (storedText.trimmed().isEmpty()) return FragmentLoad::Empty;
    const QString text = PrepareForReading(storedText);
    // The size is measured in UTF-8 bytes after the markers and declarations are restored, so each
    // Cyrillic character counts two bytes toward the limit.
    if (text.toUtf8().size() > MaxFragmentBytes) return FragmentLoad::TooLarge;
    // The pattern matches "<!DOCTYPE" or "<!ENTITY" in any letter case, also with blanks after
    // "<!", anywhere in the text, so a text that only mentions one inside a comment is refused
    // too.
    static const QRegularExpression declarations(QStringLiteral("<!\\s*(DOCTYPE|ENTITY)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (declarations.match(text).hasMatch()) return FragmentLoad::Doctype;
    // A parse that succeeds but gives no root element also counts as NotXml.
    if (!document.LoadXml(text) || !document.DocumentElement()) return FragmentLoad::NotXml;
    return FragmentLoad::Loaded;
}

QString FragmentLoadMessage(FragmentLoad outcome) {
    switch (outcome) {
    case FragmentLoad::NotXml:
        return QStringLiteral("Возникла ошибка при открытии: сведения электронного документа повреждены. Для "
                              "корректной работы программы введите данные заново.");
    case FragmentLoad::Doctype:
        return QStringLiteral("Возникла ошибка при открытии: сведения электронного документа содержат объявление "
                              "типа документа или сущности, которые программа не читает. Сведения не были открыты.");
    case FragmentLoad::TooLarge:
        return QStringLiteral("Возникла ошибка при открытии: сведения электронного документа занимают больше 10 МБ. "
                              "Сведения не были открыты.");
    default:
        return {};
    }
}

// An element whose children include no element is copied as its attributes plus its text, set only
// when it had child nodes. Otherwise only child elements, copied recursively, and comments are
// copied, and text lying between child elements is dropped. A node that is not an element gives a
// null node.
XmlNode CopyElementInto(XmlDocument& document, const XmlNode& element) {
    if (!element.IsElement()) return {};
    XmlNode copy = document.CreateElement(element.NodeName());
    const int count = element.AttributeCount();
    for (int i = 0; i < count; ++i) copy.SetAttribute(element.AttributeName(i), element.AttributeValue(i));
    bool hasElements = false;
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling())
        hasElements = hasElements || child.IsElement();
    if (!hasElements) {
        if (element.HasChildNodes()) copy.SetText(element.Text());
        return copy;
    }
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.IsElement())
            copy.AppendChild(CopyElementInto(document, child));
        else if (platform::IsComment(child))
            platform::AppendComment(copy, child.Text());
    }
    return copy;
}

namespace {
const QString kInstanceMarker = QStringLiteral("Экземпляр ");
} // namespace

QString InstanceMarkerText(int instance) {
    return kInstanceMarker + QString::number(instance);
}

int MarkedInstance(const XmlNode& node) {
    if (!platform::IsComment(node)) return 0;
    const QString text = node.Text();
    if (!text.startsWith(kInstanceMarker)) return 0;
    bool ok = false;
    // The rest after the marker must be the number written exactly as QString::number writes it:
    // "Экземпляр 2" gives 2, while "Экземпляр 02" or "Экземпляр 0" give 0.
    const int instance = text.mid(kInstanceMarker.size()).toInt(&ok);
    return ok && instance >= 1 && QString::number(instance) == text.mid(kInstanceMarker.size()) ? instance : 0;
}

// Climbs from the row to its ancestor that is a direct child of the root, then scans that
// ancestor's earlier siblings backward for the nearest marker. When no such ancestor or marker is
// found, the result is 1.
int InstanceOfRow(const XmlNode& root, const XmlNode& row) {
    XmlNode child = row;
    while (child && !(child.ParentNode() == root)) child = child.ParentNode();
    for (XmlNode n = child ? child.PreviousSibling() : XmlNode(); n; n = n.PreviousSibling())
        if (const int instance = MarkedInstance(n)) return instance;
    return 1;
}

} // namespace subdoc
