// Search of the elements of an XML document by absolute path: the path of a node, and the n-th element
// below a start element whose path equals a given path, or that carries an attribute the path names.
//
// A path is the element names (qualified, as written) joined by "/" from the document element down, as
// "NaturalObjectsToGKN/Request_NaturalObjects/Parcels/Parcel"; its last part may be "@" and an attribute
// name, and then means the elements at the path before it that carry that attribute. Paths are absolute
// whatever element the search starts from; names compare exactly (case and prefix count).
#pragma once

#include "platform/xml.h"

#include <QString>

namespace xml {

// The number of matches the running search has passed over; FindXmlNode sets it to 0 when it starts.
int& XmlSearchCount();

// How far below the document element a path reaches: an element this many levels down or deeper has
// the empty path, and no search finds it by a path.
constexpr int kMaxXmlPathDepth = 2000;

// The names of the node's ancestors below the document node and of the node itself, joined by "/"; the
// empty text when the walk up took kMaxXmlPathDepth steps. A detached element gives the path up to its topmost
// ancestor.
QString XmlNodePath(const platform::XmlNode& node);

// The n-th (from 0) element, in depth-first document order, among the start element and its
// descendants whose path equals the path; for a path ending in "@name" the n-th such element that
// carries the attribute (the element is returned). None when there are fewer matches, for a null start,
// the empty path and a path of an attribute alone. The subtree of a counted match is not searched.
platform::XmlNode FindXmlNode(const platform::XmlNode& start, const QString& path, int n);

// The same search below one element, without resetting the counter.
platform::XmlNode FindXmlNodeIn(const platform::XmlNode& element, const QString& target, const QString& elementPath,
                                int n, bool attributeSearch);

// True when the node has at least one attribute.
bool HasAttributes(const platform::XmlNode& node);

} // namespace xml
