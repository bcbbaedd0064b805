// The fragment builder: the fields and grid rows of a sub-document editor turned into the XML document of
// its value, every value placed by the element path in its field or column key, nested values of composite
// fields and cells put in their places, an address string of an address field written as its Location
// element. It reads the window and changes nothing in it.
#pragma once

#include "platform/xml.h"
#include "subdoc/subdoc_fragment_model.h"

#include <QString>

namespace subdoc {

struct BuildOptions {
    bool naturalPerson = false;  // a "Declarant" value: the declarant is a natural person
    bool agentPartEmpty = false; // a "Declarant" value: no agent field holds a value
};

struct BuildResult {
    QString neighbourNumbers; // the neighbour cadastral numbers written, joined by ", "
    // Nested values (of composite fields and cells) that could not be read and were left out.
    QStringList damagedNested;
};

// Builds the value into the document (its old content is dropped); the root stays even when it ends
// without children.
BuildResult BuildFragment(const SubdocModel& model, const BuildOptions& options, platform::XmlDocument& document);

// Whether a field row of the given key is written for the declarant kind: in a "Declarant" value a key
// with "Person" only for a natural person, any other only for an organisation.
bool PersonRuleAdmits(const SubdocModel& model, const QString& key, bool naturalPerson);

} // namespace subdoc
