// The checks of a second editor's value before it is saved: each field element (a field, or a grid with
// all its cells) of one section instance examined against its definition, every problem one numbered
// line of the save protocol; the consistency warnings between print-only fields and the values of the
// electronic document; the two small tests of SNILS numbers and digits.
#pragma once

#include "subdoc/subdoc_fragment_model.h"

#include <QString>

namespace subdoc {

// "NNN-NNN-NNN NN": 14 characters, "-" at 4 and 8, a blank at 12, digits elsewhere.
bool IsSnilsFormat(const QString& text);
// Some character is not a digit 0 to 9 (false for the empty text).
bool HasNonDigit(const QString& text);

struct CheckContext {
    QString filtrDoc;           // the opener's document-code prefix
    bool agentPartEmpty = true; // a declarant's agent part holds no value
};

// The section text of the messages: the tab caption, from instance 2 on followed by "(n)".
QString MessageSectionOf(const SubdocModel& model, int instance);

// Examines one field element and writes its problems into the save protocol; sets the protocol's
// MessageSection.
void ValidateElement(const SubdocModel& model, int elementId, const CheckContext& context);

// Compares the print-only fields with their electronic values and writes a warning for each pair that
// differs (only for a value opened from the main editor that holds electronic data); then, when warnings
// were counted, appends the closing lines to the save protocol.
void WriteConsistencyWarnings(const SubdocModel& model, bool electronic, bool ownerIsMain,
                              const QString& neighbourNumbers);

// Shows the save protocol modally in the viewer.
void ShowSaveProtocol(const QString& text);

} // namespace subdoc
