/*
 * Turns stored XML values into one-line readable texts and converts between Location elements and
 * apostrophe-separated address strings. Readable loads a fragment with LoadFragment and walks it
 * with ReadableOf. ReadableOf descends to elements whose first non-comment child is not an
 * element, takes their visible text, and leaves out elements that IsHidden matches against the
 * path of names from the root. LocationText reads each of the sixteen address parts of a Location
 * with PartOf. AddressStringToLocationXml goes the other way: it builds a Location with every
 * child from xml::kLocationChildren and fills it through xml::AddressToXml.
 */
#include "subdoc/subdoc_text.h"

#include "platform/xml.h"
#include "platform/xml_comment.h"
#include "startup/text_routines.h"
#include "subdoc/subdoc_definitions.h"
#include "subdoc/subdoc_fragment.h"
#include "xml/address_xml.h"
#include "xml/classifier_lookup.h"

#include <QStringList>

namespace subdoc {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString kAdded = QStringLiteral("добавлены сведения");

// Whether the element at the path (names from the root down, joined by "/") is one of the hidden keys.
bool IsHidden(const QString& path, const QStringList& hiddenKeys) {
    // Example: key "Doc/Password" matches path "Doc/Password", and so does key
    // "Root/Doc/Password", since it ends with "/" plus the path. Case is ignored.
    for (const QString& key : hiddenKeys)
        if (key.compare(path, Qt::CaseInsensitive) == 0 || key.endsWith(QLatin1Char('/') + path, Qt::CaseInsensitive))
            return true;
    return false;
}

// The text of all descendant text nodes of an element, in document order, without what hidden elements
// hold.
QString VisibleText(const XmlNode& element, const QString& path, const QStringList& hiddenKeys) {
    // With nothing to hide, the whole descendant text is taken at once. Otherwise the children are
    // walked so that hidden elements are skipped together with everything inside them.
    if (hiddenKeys.isEmpty()) return element.Text();
    QString text;
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.IsElement()) {
            const QString childPath = path + QLatin1Char('/') + child.NodeName();
            if (!IsHidden(childPath, hiddenKeys)) text += VisibleText(child, childPath, hiddenKeys);
        } else if (child.IsText() || child.NodeName() == QLatin1String("#cdata-section")) {
            text += child.Text();
        }
    }
    return text;
}

// The parts of one element: its text when it has no element child first (without the text of hidden
// elements in it), else the parts of each child element in turn; a hidden element gives nothing.
QString ReadableOf(const XmlNode& element, const QString& path, const QStringList& hiddenKeys) {
    // A hidden element is dropped here, before its children are looked at.
    if (!hiddenKeys.isEmpty() && IsHidden(path, hiddenKeys)) return {};
    QStringList parts;
    XmlNode first = element.FirstChild();
    while (platform::IsComment(first)) first = first.NextSibling(); // the markers of instances
    // A leaf, or an element whose first non-comment child is text, gives one part. When the first
    // child is an element, only element children are visited, so text between them is not read.
    if (!first || !first.IsElement()) {
        parts << VisibleText(element, path, hiddenKeys).trimmed();
    } else {
        for (XmlNode child = first; child; child = child.NextSibling())
            if (child.IsElement()) parts << ReadableOf(child, path + QLatin1Char('/') + child.NodeName(), hiddenKeys);
    }
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty() && part != QStringLiteral("-")) kept << part;
    return kept.join(QStringLiteral(", "));
}

QString Readable(const QString& xmlText, const QString& fallback, const QStringList& hiddenKeys) {
    // Empty input gives "" rather than the fallback; only a failed load or an empty result gives
    // the fallback.
    if (xmlText.isEmpty()) return {};
    XmlDocument document;
    if (LoadFragment(xmlText, document) != FragmentLoad::Loaded) return fallback;
    const XmlNode root = document.DocumentElement();
    // The root's name starts the path, so hidden keys are matched from the root down.
    const QString text = ReadableOf(root, root.NodeName(), hiddenKeys);
    return text.isEmpty() ? fallback : text;
}

// The element names of the sixteen parts of an address string, in the order of the parts.
const char* const kPartElements[16] = {
    "Code_KLADR", "Code_OKATO", "Postal_Code", "Region", "District",       "City",           "Locality", "Street",
    "Level1",     "Level2",     "Apartment",   "Level3", "Urban_District", "Soviet_Village", "Note",     "Other"};

// Depth first: a matching child wins, or else the first match among that child's descendants,
// before the next sibling is tried.
XmlNode FirstNamed(const XmlNode& start, const QString& name) {
    for (XmlNode child = start.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        if (child.NodeName() == name) return child;
        if (XmlNode found = FirstNamed(child, name)) return found;
    }
    return {};
}

QString PartOf(const XmlNode& location, const QString& name) {
    const XmlNode element = FirstNamed(location, name);
    if (!element) return {};
    // The Region element's text is passed with the list name "dRegionsRF" to the classifier
    // lookup, and the text found there is shown.
    if (name == QLatin1String("Region")) return xml::НайтиВКлассификатореТекст(element.Text(), "dRegionsRF").trimmed();
    if (element.AttributeCount() == 0) return element.Text().trimmed();
    QString part;
    // With attributes, the element's own text is ignored. Name, Value and Type follow in that
    // order, joined by blanks: Name="Ленина" Type="ул" gives "Ленина ул".
    for (const QString& attribute : {QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Type")}) {
        if (!element.HasAttribute(attribute)) continue;
        if (!part.isEmpty()) part += QLatin1Char(' ');
        part += element.Attribute(attribute);
    }
    return part.trimmed();
}

} // namespace

QString ReadableFragmentText(const QString& xmlText) {
    return Readable(xmlText, kAdded, PasswordFieldKeys());
}

QString ReadableFragmentText(const QString& xmlText, const QStringList& hiddenKeys) {
    return Readable(xmlText, kAdded, hiddenKeys);
}

QString ReadableNodeText(const QString& xmlText) {
    return Readable(xmlText, QString(), PasswordFieldKeys());
}

bool IsAddressString(const QString& text) {
    // A leading "<" marks XML; the apostrophe is the part separator of an address string.
    const QString t = text.trimmed();
    return !t.startsWith(QLatin1Char('<')) && t.contains(QLatin1Char('\''));
}

QString LocationText(const QString& text) {
    QString cleaned = text;
    startup::CleanText(cleaned, true);
    // "-" stands for no address, like an empty text.
    if (cleaned.isEmpty() || cleaned == QStringLiteral("-")) return {};
    if (IsAddressString(cleaned)) return cleaned;
    XmlDocument document;
    if (LoadFragment(cleaned, document) != FragmentLoad::Loaded) return {};
    const XmlNode location = document.DocumentElement();
    if (location.NodeName() != QLatin1String("Location")) return {};
    QStringList parts;
    // Each of the sixteen names gives a part, empty when missing, so the result always has fifteen
    // apostrophes and every part keeps its position.
    for (const char* name : kPartElements) parts << PartOf(location, QString::fromUtf8(name));
    return parts.join(QLatin1Char('\''));
}

QString AddressStringToLocationXml(const QString& addressString) {
    // Padding to 17 parts sends AddressToXml into its full branch and gives parts 14 to 16 an
    // empty value when the string is shorter.
    QStringList parts = addressString.split(QLatin1Char('\''));
    while (parts.size() < 17) parts << QString();
    XmlDocument document;
    XmlNode location = document.CreateElement(QStringLiteral("Location"));
    document.SetDocumentElement(location);
    for (const char* name : xml::kLocationChildren)
        location.AppendChild(document.CreateElement(QString::fromUtf8(name)));
    // AddressToXml is told not to remove a parent. It returns false when no child is left, and
    // then there is no element to return.
    if (!xml::AddressToXml(location, parts, false)) return {};
    // A region the address string leaves empty is no part of the address.
    if (parts.at(3).trimmed().isEmpty() || parts.at(3).trimmed() == QStringLiteral("-")) {
        for (XmlNode child = location.FirstChild(); child; child = child.NextSibling()) {
            if (child.NodeName() == QLatin1String("Region")) {
                location.RemoveChild(child);
                break;
            }
        }
    }
    // A Location left with nothing after Region is dropped also gives "".
    if (!location.HasChildNodes()) return {};
    return ElementXml(location);
}

} // namespace subdoc
