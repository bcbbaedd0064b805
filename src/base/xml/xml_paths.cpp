#include "xml/xml_paths.h"

namespace xml {

using platform::XmlNode;

int& XmlSearchCount() {
    static int count = 0;
    return count;
}

QString XmlNodePath(const XmlNode& node) {
    if (!node) return {};
    QString path = node.NodeName();
    XmlNode current = node;
    int steps = 0;
    while (steps < kMaxXmlPathDepth) {
        const XmlNode parent = current.ParentNode();
        if (!parent || parent.NodeName() == QStringLiteral("#document")) break;
        path = parent.NodeName() + QLatin1Char('/') + path;
        current = parent;
        ++steps;
    }
    return steps >= kMaxXmlPathDepth ? QString() : path;
}

bool HasAttributes(const XmlNode& node) {
    return node.AttributeCount() > 0;
}

namespace {

// Takes the node's name off the end of the rest of a path; false when the rest does not end with it.
bool ChopName(const XmlNode& node, QByteArrayView& rest) {
    const QByteArrayView local = node.LocalNameUtf8();
    if (local.isEmpty()) {
        const QByteArray name = node.NodeName().toUtf8();
        if (!rest.endsWith(name)) return false;
        rest.chop(name.size());
        return true;
    }
    if (!rest.endsWith(local)) return false;
    rest.chop(local.size());
    const QByteArrayView prefix = node.PrefixUtf8();
    if (prefix.isEmpty()) return true;
    if (!rest.endsWith(':')) return false;
    rest.chop(1);
    if (!rest.endsWith(prefix)) return false;
    rest.chop(prefix.size());
    return true;
}

bool IsDocumentNode(const XmlNode& node) {
    return node.NameIs("#document");
}

// The target and the element path of a search, as UTF-8, made once per search.
struct Search {
    QByteArray target;
    QByteArray elementPath;
    int n = 0;
    bool attributeSearch = false;
};

// XmlNodePath(node) == path, found by walking up from the node and comparing each name with the end of
// the path, without building the path. The walk takes at most as many steps up as XmlNodePath does, so
// an element whose path is empty never matches.
bool PathIs(const XmlNode& node, const Search& search) {
    QByteArrayView rest(search.elementPath);
    XmlNode current = node;
    for (int steps = 0; steps < kMaxXmlPathDepth; ++steps) {
        if (!ChopName(current, rest)) return false;
        const XmlNode parent = current.ParentNode();
        if (!parent || IsDocumentNode(parent)) return rest.isEmpty();
        if (!rest.endsWith('/')) return false;
        rest.chop(1);
        current = parent;
    }
    return false; // deeper than a path reaches
}

// Counts a match on the element: true when it is the one wanted.
bool CountMatch(int n) {
    if (XmlSearchCount() == n) return true;
    ++XmlSearchCount();
    return false;
}

// Steps 4 of the search: the element itself.
bool MatchesItself(const XmlNode& element, const Search& search) {
    if (search.attributeSearch) {
        const int count = element.AttributeCount();
        for (int i = 0; i < count; ++i) {
            if (element.AttributeNameIs(i, search.target) && PathIs(element, search) && CountMatch(search.n))
                return true;
        }
        return false;
    }
    return element.NameIs(search.target) && PathIs(element, search) && CountMatch(search.n);
}

XmlNode FindIn(const XmlNode& element, const Search& search) {
    if (!element.IsElement()) return {};
    if (MatchesItself(element, search)) return element;
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        if (!search.attributeSearch && child.NameIs(search.target) && PathIs(child, search)) {
            if (CountMatch(search.n)) return child;
            continue;
        }
        if (child.HasChildNodes() || HasAttributes(child)) {
            const XmlNode found = FindIn(child, search);
            if (found) return found;
        }
    }
    return {};
}

} // namespace

XmlNode FindXmlNodeIn(const XmlNode& element, const QString& target, const QString& elementPath, int n,
                      bool attributeSearch) {
    return FindIn(element, Search{target.toUtf8(), elementPath.toUtf8(), n, attributeSearch});
}

namespace {

// The search a path asks for; none (no target) for the empty path and a path of an attribute alone.
struct ParsedPath {
    QString path;
    bool valid = false;
    Search search;
};

ParsedPath Parse(const QString& path) {
    ParsedPath parsed;
    parsed.path = path;
    const QString last = path.isEmpty() ? QStringLiteral("@") : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const bool attributeSearch = last.startsWith(QLatin1Char('@'));
    QString elementPath = path;
    QString target = last;
    if (attributeSearch) {
        const int at = path.indexOf(QLatin1Char('@'));
        elementPath = at > 0 ? path.left(at - 1) : QString();
        target.remove(QLatin1Char('@'));
        if (target.isEmpty() || elementPath.isEmpty()) return parsed;
    }
    parsed.valid = true;
    parsed.search = Search{target.toUtf8(), elementPath.toUtf8(), 0, attributeSearch};
    return parsed;
}

// The paths searched last, parsed: a table's rows search the same few column paths over and over. (A slot
// not yet used holds the empty path, which parses to no search.)
const ParsedPath& ParsedOf(const QString& path) {
    static ParsedPath kept[16];
    static int next = 0;
    for (const ParsedPath& p : kept)
        if ((p.path.constData() == path.constData() && p.path.size() == path.size()) || p.path == path) return p;
    ParsedPath& slot = kept[next];
    next = (next + 1) % 16;
    slot = Parse(path);
    return slot;
}

} // namespace

XmlNode FindXmlNode(const XmlNode& start, const QString& path, int n) {
    XmlSearchCount() = 0;
    if (!start) return {};
    const ParsedPath& parsed = ParsedOf(path);
    if (!parsed.valid) return {};
    Search search = parsed.search;
    search.n = n;
    return FindIn(start, search);
}

} // namespace xml
