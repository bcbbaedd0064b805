// What the fragment builder, the open and the checks of a sub-document editor read of their window: the
// field and column definitions (as plain rows), the classifier columns, the section, its instances and
// the control of each field (through the window's element lookup, as the values a control holds). The
// window fills it before a save or an open; tests fill it by hand over free-standing controls.
//
// Instances: every present instance of the section keeps its own values. Instance e of a field is the
// e-th element (in document order) at the field's path; a table of instance e lies in the e-th element
// at the table's path. Where an earlier instance has no element at a path that a later one writes, an
// empty element keeps its place, so that reading gives every instance back its own values.
#pragma once

#include "platform/field_values.h"
#include "subdoc/subdoc_text_lists.h"

#include <QString>
#include <functional>
#include <vector>

namespace subdoc {

struct FieldDef {
    QString section, key, label, kind, mode, required, lengthRule, list, cadKind, numberFormat;
};

struct ColumnDef {
    QString table, key, caption, editorKind, maxLength, list, required, cadKind;
};

struct SubdocModel {
    std::vector<FieldDef> fields;
    std::vector<ColumnDef> columns;
    ClassifierView classifiers;
    QString sectionKey;     // the key of the window's one section (SectionKeys entry 0)
    QString sectionCaption; // its tab caption
    bool sectionMultiple = false;
    // The highest instance number handed out (at least 1) and whether an instance is present.
    std::function<int()> instanceCount;
    std::function<bool(int instance)> instancePresent;
    // The control of a field element (ElementId = (instance - 1) * 1000 + row); null when none.
    std::function<platform::FieldValue*(int elementId)> control;

    int FieldCount() const { return static_cast<int>(fields.size()); }
    // The first field row of the key (without regard to case); -1 when none.
    int FieldRow(const QString& key) const;
    // The first column row of the table (without regard to case); -1 when none.
    int FirstColumnRow(const QString& tableKey) const;
    int Instances() const;
    bool Present(int instance) const;
    platform::FieldValue* Control(int elementId) const { return control ? control(elementId) : nullptr; }
};

// The name of the fragment root: the section key of field row 0 without "Input_Data/Documents/", the
// part after its last "/".
QString FragmentRootName(const SubdocModel& model);

// The nine request keys whose fields hold no value while their control is locked.
bool IsLockableRequestKey(const QString& key);

// The value cleaning the checks, the builder and the save share: CleanText without the dash rule
// (with it when dashMeansEmpty), a result of "-" made empty.
QString CleanValue(const QString& text, bool dashMeansEmpty = false);

} // namespace subdoc
