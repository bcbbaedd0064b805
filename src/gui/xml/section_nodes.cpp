/*
 * Finds the elements of section instances in the built document and reads them back.
 * НачальныйАдрес picks the instance element that a field path names and looks the field path up
 * below it. ReadXmlNodeText reads one selected node's text. XmlInstanceOrdinal counts from a node
 * back to the instance number it belongs to. These three only read the document.
 * AddInstanceWithValue instead works through the window: it selects the section's tab, adds an
 * instance through form.ДобавитьРаздел and types a value into the field's control, with
 * form.bezvopr set to -1 until it returns.
 */
#include "xml/section_nodes.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "xml/xml_paths.h"

namespace xml {

using platform::XmlNode;

const char* const kPersonPath = "NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Person";
const char* const kOrganizationPath = "NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Organization";
const char* const kGovernancePath = "NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Governance";
const char* const kAgentPath = "NaturalObjectsToGKN/Request_NaturalObjects/Declarants/Declarant/Agent";
const char* const kParcelPath = "NaturalObjectsToGKN/Request_NaturalObjects/Parcels/Parcel";
const char* const kAppliedDocumentPath =
    "NaturalObjectsToGKN/Request_NaturalObjects/Applied_Documents/Applied_Document";

// The kind is chosen from substrings of the field path, tested in order. A Declarant path
// containing "Person" is taken before "Organization" and "Agent", and any other Declarant path is
// taken as Governance. Paths outside Declarant, Parcels and Applied_Documents resolve against the
// document element itself.
XmlNode НачальныйАдрес(const QString& fieldPath, int instance, const platform::XmlDocument& document, int fieldRow) {
    const XmlNode root = document.DocumentElement();
    // instance counts from 1, while FindXmlNode takes a 0-based index; for example, instance 2
    // asks for match 1.
    auto nth = [&](const char* path) { return FindXmlNode(root, QString::fromUtf8(path), instance - 1); };
    const bool declarant = fieldPath.contains(QStringLiteral("Declarant"));
    XmlNode instanceElement;
    if (declarant && fieldPath.contains(QStringLiteral("Person"))) {
        instanceElement = nth(kPersonPath);
    } else if (declarant && fieldPath.contains(QStringLiteral("Organization"))) {
        instanceElement = nth(kOrganizationPath);
    } else if (declarant && fieldPath.contains(QStringLiteral("Agent"))) {
        const editor::Definitions& d = editor::Defs();
        // The field row's section name tells which kind of declarant owns the Agent. A row out of
        // range gives an empty name, so no owner is found and the result is empty.
        const QString section = fieldRow >= 0 && fieldRow < d.FieldCount() ? d.sR[fieldRow] : QString();
        XmlNode own;
        if (section == QStringLiteral("Физлицо"))
            own = nth(kPersonPath);
        else if (section == QStringLiteral("Юрлицо"))
            own = nth(kOrganizationPath);
        else if (section == QStringLiteral("ОрганВласти"))
            own = nth(kGovernancePath);
        if (!own) return {};
        // The Agent is looked up from the owner's parent, the Declarant element, and only its
        // first match is used.
        instanceElement = FindXmlNode(own.ParentNode(), QString::fromUtf8(kAgentPath), 0);
    } else if (declarant) {
        instanceElement = nth(kGovernancePath);
    } else if (fieldPath.contains(QStringLiteral("Parcels"))) {
        instanceElement = nth(kParcelPath);
    } else if (fieldPath.contains(QStringLiteral("Applied_Documents"))) {
        instanceElement = nth(kAppliedDocumentPath);
    } else {
        return root;
    }
    if (!instanceElement) return {};
    return FindXmlNode(instanceElement, fieldPath, 0);
}

QString ReadXmlNodeText(const XmlNode& node, const QString& xpath, int index) {
    if (!node) return {};
    const auto list = node.SelectNodes(xpath);
    // A negative or too-large index, or a selected node that is not an element, gives empty text
    // instead of failing.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index].IsElement()) return {};
    return list[index].Text();
}

namespace {

// Element siblings before the element whose own name (or, with firstChild, whose first child's name)
// is the name.
int SiblingsBefore(const XmlNode& element, const QString& name, bool firstChild) {
    int n = 0;
    for (XmlNode s = element.PreviousSibling(); s; s = s.PreviousSibling()) {
        if (!s.IsElement()) continue;
        // With firstChild the siblings are Declarant elements, whose kind is the name of their
        // first child.
        const QString sname = firstChild ? s.FirstChild().NodeName() : s.NodeName();
        if (sname == name) ++n;
    }
    return n;
}

} // namespace

int XmlInstanceOrdinal(const QString& name, const XmlNode& node) {
    if (!node) return 1;
    XmlNode current = node;
    // Climbs from the node to itself or its nearest ancestor with the name, stopping below the
    // document node. When none is found the answer stays 1.
    while (current && current.NodeName() != name) {
        const XmlNode parent = current.ParentNode();
        if (!parent || !parent.IsElement()) break;
        current = parent;
    }
    int number = 1;
    if (!current || current.NodeName() != name) return number;
    // Earlier siblings of the same name count first. For declarant kinds, each instance sits in
    // its own Declarant, so earlier Declarants of the same kind are added too. Example: a Person
    // in the third Declarant, with the first holding a Person and the second an Organization,
    // gives 1 + 0 + 1 = 2.
    number += SiblingsBefore(current, name, false);
    if (name == QStringLiteral("Person") || name == QStringLiteral("Organization") ||
        name == QStringLiteral("Governance")) {
        if (XmlNode declarant = current.ParentNode(); declarant.IsElement())
            number += SiblingsBefore(declarant, name, true);
    } else if (name == QStringLiteral("Agent")) {
        // An Agent counts the earlier Declarants whose first child matches its own Declarant's
        // first child, so it gets the ordinal of its owner among declarants of that kind.
        if (XmlNode declarant = current.ParentNode(); declarant.IsElement())
            number += SiblingsBefore(declarant, declarant.FirstChild().NodeName(), true);
    }
    return number;
}

bool AddInstanceWithValue(editor::Form1& form, const QString& sectionKey, const QString& fieldKey,
                          const QString& value) {
    const editor::Definitions& d = editor::Defs();
    auto& state = document::Instances();
    const int kept = form.bezvopr;
    // The Restore guard puts the kept value back on every return, the early false returns
    // included.
    form.bezvopr = -1;
    struct Restore {
        editor::Form1& f;
        int v;
        ~Restore() { f.bezvopr = v; }
    } restore{form, kept};

    int section = -1;
    for (int i = 0; i < d.SectionCount(); ++i)
        if (d.SectionKeys[i] == sectionKey) section = i;
    if (section < 0) return false;
    const platform::Tab* selected = form.TS1.SelectedItem();
    if (!selected || selected->Tag != sectionKey) {
        // Tabs are numbered from 1. The first tab tagged with the section key is selected when the
        // current one belongs to another section.
        for (int i = 1; i <= form.TS1.Count(); ++i) {
            if (platform::Tab* tab = form.TS1.Item(i); tab && tab->Tag == sectionKey) {
                form.TS1.SetSelectedItem(tab);
                break;
            }
        }
    }
    const bool multiple = d.SectionMultiple[section];
    // A multiple section always gets a new instance. A single one gets one only when its instance
    // 1 is missing; otherwise the value goes into the existing instance.
    if (multiple || !state.Present(1, section)) {
        // Limits are checked before adding, and the refusal is shown in status bar panel 1
        // together with the value that was not written.
        if (state.Count(section) >= document::kMaxInstances || form.TS1.Count() >= document::kMaxTabs) {
            if (platform::Panel* panel = form.SB1.Panels(1))
                panel->SetText(QStringLiteral("Раздел \"") + d.SectionCaptions[section] +
                               QStringLiteral("\" не добавлен: достигнуто наибольшее число разделов. Значение \"") +
                               value + QStringLiteral("\" не записано."));
            return false;
        }
        const int before = state.Count(section);
        form.ДобавитьРаздел(sectionKey, true);
        // An unchanged count means nothing was added. That is a failure only for a multiple
        // section that already has instances present.
        if (state.Count(section) == before && state.AnyPresent(section) && multiple) return false;
    }
    // With an empty value or field key the instance is still added and the result is true.
    if (value.isEmpty() || fieldKey.isEmpty()) return true;
    const platform::Tab* tab = form.TS1.SelectedItem();
    // The instance number comes from the selected tab's caption; without a selected tab, instance
    // 1 is used.
    const int instance = tab ? document::InstanceOfCaption(tab->Caption()) : 1;
    const int row = editor::НомерЗакладки(fieldKey);
    // An unknown field key writes nothing but still answers true.
    if (row < 0) return true;
    if (platform::Control* c = form.Элемент(editor::ElementIdOf(instance, row), 0)) c->SetText(value);
    return true;
}

} // namespace xml
