// Comments of an XML document: appending one to an element, and telling one. A comment carries no value
// of the document; the program uses comments only as markers that the readers of its own documents look
// for. A comment's text is its NodeName "#comment" node's Text().
#pragma once

#include "platform/xml.h"

#include <QString>

namespace platform {

// A new comment holding the text, appended as the element's last child; null when the element is null
// or the text cannot stand in a comment ("--" inside it, or a "-" at its end).
XmlNode AppendComment(XmlNode element, const QString& text);

bool IsComment(const XmlNode& node);

} // namespace platform
