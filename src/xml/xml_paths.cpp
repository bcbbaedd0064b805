/*
 * Builds slash-joined element paths and finds the n-th element, or element with an attribute, that
 * sits at a given path. The search goes depth-first from a start node. One static counter, zeroed
 * by FindXmlNode and raised by CountMatch, numbers the matches across the whole walk, so n counts
 * from 0 over all matches found so far.
 */
#include "xml/xml_paths.h"

#include <QStringList>

namespace xml {

using platform::XmlNode;

int& XmlSearchCount() {
    static int count = 0;
    return count;
}

// The path runs from the top element down, leaving out the document node: a inside b inside c
// gives "c/b/a" for a. A chain still climbing after 2000 steps gives an empty path.
QString XmlNodePath(const XmlNode& node) {
    if (!node) return {};
    QString path = node.NodeName();
    XmlNode current = node;
    int steps = 0;
    while (steps < 2000) {
        const XmlNode parent = current.ParentNode();
        if (!parent || parent.NodeName() == QStringLiteral("#document")) break;
        path = parent.NodeName() + QLatin1Char('/') + path;
        current = parent;
        ++steps;
    }
    return steps >= 2000 ? QString() : path;
}

bool HasAttributes(const XmlNode& node) {
    return node.AttributeCount() > 0;
}

namespace {

// XmlNodePath(node) == path, found by walking up from the node and comparing each name with the end of
// the path, without building the path.
bool PathIs(const XmlNode& node, const QString& path) {
    // Takes names off the end of the path while climbing. For "a/b/c" at node c: chop "c", then
    // the slash, then "b", then "a"; the node's parent is the document and nothing is left, so the
    // result is true. Leftover text such as the "x" of "xa/b" makes it false.
    QStringView rest(path);
    XmlNode current = node;
    for (int steps = 0; steps <= 2000; ++steps) {
        const QString name = current.NodeName();
        if (!rest.endsWith(name)) return false;
        rest.chop(name.size());
        const XmlNode parent = current.ParentNode();
        if (!parent || parent.NodeName() == QStringLiteral("#document")) return rest.isEmpty();
        if (!rest.endsWith(QLatin1Char('/'))) return false;
        rest.chop(1);
        current = parent;
    }
    return XmlNodePath(node) == path; // deeper than the path builder goes: as it answers
}

// Counts a match on the element: true when it is the one wanted.
bool CountMatch(int n) {
    // With n = 2, the first two matches raise the counter to 1 and 2, and the third match returns
    // true.
    if (XmlSearchCount() == n) return true;
    ++XmlSearchCount();
    return false;
}

// Steps 4 of the search: the element itself.
bool MatchesItself(const XmlNode& element, const QString& target, const QString& elementPath, bool attributeSearch,
                   int n) {
    if (attributeSearch) {
        const int count = element.AttributeCount();
        for (int i = 0; i < count; ++i) {
            if (element.AttributeName(i) == target && PathIs(element, elementPath) && CountMatch(n)) return true;
        }
        return false;
    }
    return element.NodeName() == target && PathIs(element, elementPath) && CountMatch(n);
}

} // namespace

XmlNode FindXmlNodeIn(const XmlNode& element, const QString& target, const QString& elementPath, int n,
                      bool attributeSearch) {
    if (!element.IsElement()) return {};
    // The element is tested before its children, so matches are counted in document order.
    if (MatchesItself(element, target, elementPath, attributeSearch, n)) return element;
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        // A matching child is not searched inside, since its descendants' paths are longer than
        // the path wanted.
        if (!attributeSearch && child.NodeName() == target && PathIs(child, elementPath)) {
            if (CountMatch(n)) return child;
            continue;
        }
        // A child with neither children nor attributes cannot hold any match, so it is skipped.
        if (child.HasChildNodes() || HasAttributes(child)) {
            const XmlNode found = FindXmlNodeIn(child, target, elementPath, n, attributeSearch);
            if (found) return found;
        }
    }
    return {};
}

XmlNode FindXmlNode(const XmlNode& start, const QString& path, int n) {
    // The counter is zeroed even when the start node is null.
    XmlSearchCount() = 0;
    if (!start) return {};
    const QStringList parts = path.split(QLatin1Char('/'));
    const QString last = path.isEmpty() ? QStringLiteral("@") : parts.last();
    const bool attributeSearch = last.startsWith(QLatin1Char('@'));
    QString elementPath = path;
    QString target = last;
    if (attributeSearch) {
        const int at = path.indexOf(QLatin1Char('@'));
        // For "a/b/@id" the '@' is at 4, so the element path is "a/b" and the target is "id". An
        // empty path, or one that starts with '@', leaves the element path empty and finds
        // nothing.
        elementPath = at > 0 ? path.left(at - 1) : QString();
        target = last;
        target.remove(QLatin1Char('@'));
        if (target.isEmpty() || elementPath.isEmpty()) return {};
    }
    return FindXmlNodeIn(start, target, elementPath, n, attributeSearch);
}

} // namespace xml
