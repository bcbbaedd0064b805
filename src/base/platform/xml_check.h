// Checks of an XML text as the viewer makes them: whether it is well-formed, and whether it is valid
// against an XSD schema file.
//
// Parsing never touches the network and never reads an external entity or an external DTD: every
// attempt to load a resource while the document is parsed is refused and reported as an error that
// names it. The schema itself may include and import other schema files, but only local files, never
// from the network. No entity is expanded into the text. Errors carry the line they stand on (0 when
// the parser gives none).
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform {

// One error found in a document, told in Russian: what is wrong, and where (line, element, attribute).
struct XmlIssue {
    int line = 0;      // from 1; 0 when the error stands on no line
    QString message;   // what is wrong, in Russian
    QString element;   // the element it is about, with its prefix; "" when the parser names none
    QString attribute; // the attribute of that element it is about; "" when none
    QString detail;    // the parser's own words; "" for the program's own findings
};
// The issue as a line of a protocol: "Строка 4, элемент \"First\": " and the message, the parser's own
// words in brackets after it.
QString XmlIssueText(const XmlIssue& issue);

struct XmlCheckResult {
    bool wellFormed = false;       // the text parsed as XML
    bool schemaChecked = false;    // a schema was loaded and the document checked against it
    bool schemaLoadFailed = false; // a schema was given but could not be read or parsed
    QString rootName;              // the local name of the document element
    QString rootNamespace;         // its namespace URI
    std::vector<XmlIssue> errors;  // parse errors, refused resources, schema errors, validity errors
    bool Valid() const { return wellFormed && errors.empty(); }
};

// Checks a text as CheckXml checks bytes. The text is already characters, so the encoding its XML
// declaration names is not applied (it tells how the text is written into a file).
XmlCheckResult CheckXmlText(const QString& text, const QString& schemaPath = {});

// True when the bytes are well-formed XML with a document element (nothing is loaded from outside).
bool IsWellFormedXml(const QByteArray& bytes);

// Parses the bytes; when schemaPath is not empty, loads that XSD file and validates the document
// against it (xmlSchemaValidateDoc). Every error goes into the result with its line.
XmlCheckResult CheckXml(const QByteArray& bytes, const QString& schemaPath = {});

// The target namespace and the names of the global elements of an XSD file; false when the file is
// no readable schema document. Used to find the schema of a document element.
bool ReadSchemaHeader(const QString& schemaPath, QString& targetNamespace, std::vector<QString>& globalElements);

} // namespace platform
