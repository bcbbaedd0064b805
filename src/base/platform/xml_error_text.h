// The Russian text of an error that the XML parser or the schema validator reports: what is wrong,
// and which element and attribute it is about. The parser's own words go with it as the detail.
#pragma once

#include "platform/xml_check.h"

#include <QString>

namespace platform {

// What the parser tells of one error, as plain values (the fields of libxml2's error record).
struct XmlParserError {
    int domain = 0;
    int code = 0;
    int line = 0;
    int int1 = 0;
    QString str1, str2, str3;
    QString message;          // the parser's own words
    QString element;          // the element the error is about, with its prefix, when the parser names it
    QString attribute;        // the attribute the error is about, when the parser names it
    QString inElement;        // the element the parser was reading when it failed ("" when none)
    QString declaredEncoding; // the encoding the document's XML declaration names ("" when none)
    // The document's text just before the place where the parser stopped, and from that place on (some
    // dozens of characters each, "" when the parser tells no place): a name or a tag written wrong is
    // told by what stands there.
    QString textBefore, textAfter;
};

// The error told in Russian; an error without a text of its own gets a general one. The parser's words
// become the issue's detail.
XmlIssue DescribeXmlError(const XmlParserError& error);

} // namespace platform
