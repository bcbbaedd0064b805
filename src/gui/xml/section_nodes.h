// The elements of section instances in the electronic document, and the routines that read a document
// back towards the editor: the element of a field inside the k-th Person, Organization, Governance,
// Agent, Parcel or Applied_Document; the text of a node; the instance a node belongs to; a new section
// instance that receives one value.
#pragma once

#include "platform/xml.h"

#include <QString>

namespace editor {
class Form1;
}

namespace xml {

extern const char* const kPersonPath;
extern const char* const kOrganizationPath;
extern const char* const kGovernancePath;
extern const char* const kAgentPath;
extern const char* const kParcelPath;
extern const char* const kAppliedDocumentPath;

// The element at the field's absolute path inside the element of the instance-th (from 1) section
// instance its path names; the document element for a path outside the instance elements; none when
// the instance element or the element at the path is missing. fieldRow (a field definition row) decides,
// for an Agent path, whose Declarant's Agent is meant. Makes no element.
platform::XmlNode НачальныйАдрес(const QString& fieldPath, int instance, const platform::XmlDocument& document,
                                 int fieldRow);

// The text of the index-th (from 0) node that the XPath selects below the node, when it is an element;
// the empty text otherwise.
QString ReadXmlNodeText(const platform::XmlNode& node, const QString& xpath, int index);

// The section instance (from 1) a node belongs to, counted among the instance elements of that name; for
// Person, Organization, Governance and Agent among the declarants of the same kind.
int XmlInstanceOrdinal(const QString& name, const platform::XmlNode& node);

// Adds an instance of the section and writes the value into its field. A single-instance section takes
// the value in its existing instance. When the section takes no further instance (300 instances, 255
// tabs) nothing is written, the status bar says so and the result is false.
bool AddInstanceWithValue(editor::Form1& form, const QString& sectionKey, const QString& fieldKey,
                          const QString& value);

} // namespace xml
