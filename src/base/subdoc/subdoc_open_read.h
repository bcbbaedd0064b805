// Reading a sub-document value into the window: every field and grid of every instance gets what the
// parsed value holds at its path, codes of lists shown in their display forms, dates in the program's
// form, nested values as their own stored text. The reader changes only the controls it fills; it never
// writes into the parent.
#pragma once

#include "platform/xml.h"
#include "subdoc/subdoc_fragment_model.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace subdoc {

struct ReadResult {
    int instances = 1; // the instances the value holds
    // Fields and cells whose code their list does not hold: they keep the code, and the user is told.
    QStringList codesNotInList;
    // Paths of elements of the value that no field or column reads (they would be lost by a save).
    QStringList unreadElements;
};

// The number of instances of the section the value holds (1 unless the section may have several).
int InstancesInFragment(const SubdocModel& model, const platform::XmlDocument& document);

// Fills the fields and grids of the model's present instances from the document.
ReadResult ReadFragment(const SubdocModel& model, const platform::XmlDocument& document);

// The declarant kind of a declarant value: a natural person when an element name holds "Person", else an
// organisation when one holds "Organization", else a natural person. Values are not looked at.
bool DeclarantIsPerson(const platform::XmlDocument& document);

// The message about the codes that no list row holds and the elements that no field reads; "" when
// there are none.
QString ReadWarningMessage(const ReadResult& result);

} // namespace subdoc
