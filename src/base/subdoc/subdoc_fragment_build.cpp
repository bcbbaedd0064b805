/*
 * Builds the XML fragment of one section's value from the editor's controls. Builder::Run clears
 * the document, creates the fragment root and visits each field definition once per present
 * instance, skipping fields with an empty key, NotXML_ keys, separators and fields the person rule
 * rejects. Plain fields go through FieldValue and WriteField; grids go through WriteTable, which
 * writes each non-blank row cell by cell. Ensure resolves field paths by occurrence, and
 * LocateRowNode resolves row paths within the current table container base_; a composite value is
 * parsed and put in place of a placeholder element. Neighbour numbers and the starts of nested
 * texts that could not be loaded are collected in the BuildResult.
 */
#include "subdoc/subdoc_fragment_build.h"

#include "platform/xml_comment.h"
#include "startup/cadastral.h"
#include "startup/text_routines.h"
#include "subdoc/subdoc_fragment.h"
#include "subdoc/subdoc_text.h"
#include "xml/xml_paths.h"

namespace subdoc {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString kInputData = QStringLiteral("Input_Data/Documents/");
const QString kNotXml = QStringLiteral("NotXML_");

// Every occurrence is removed, so "Input_Data/Documents/Document/@Kind" becomes "Document/@Kind".
QString WithoutInputData(QString text) {
    return text.remove(kInputData);
}

// The text after the first "@": "Document/@Kind" gives "Kind". A key without "@" gives indexOf -1,
// so the whole key comes back.
QString AttributeNameOf(const QString& key) {
    return key.mid(key.indexOf(QLatin1Char('@')) + 1);
}

// These tables put their rows directly under the fragment root, not under an element at the
// field's path; WriteTable marks their instances with comments.
bool IsRootContainerTable(const QString& tableKey, const QString& section) {
    return tableKey == QStringLiteral("Requests_GZK_Realty/ReqДокументы") ||
           section == QLatin1String("OwnerNeighbours") || section == QLatin1String("ParcelNeighbours") ||
           section == QLatin1String("Encumbrance");
}

// Every element of the subtree in document order.
void CollectElements(const XmlNode& element, std::vector<XmlNode>& out) {
    out.push_back(element);
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling())
        if (child.IsElement()) CollectElements(child, out);
}

// True when the element's name and its ancestors' names end with the parts ("//" pattern).
bool MatchesPattern(XmlNode element, const QStringList& parts) {
    // Walks from the last part backward, one ancestor per part: for parts {"Images", "Image"} an
    // Image element whose parent is Images matches, whatever lies above it.
    for (qsizetype k = parts.size() - 1; k >= 0; --k) {
        if (!element || !element.IsElement() || element.NodeName() != parts.at(k)) return false;
        element = element.ParentNode();
    }
    return true;
}

// True when node is base, an ancestor of base or a descendant of base; siblings and cousins fail,
// which keeps row lookups inside the current container and the path leading to it.
bool IsWithinOrAbove(const XmlNode& node, const XmlNode& base) {
    for (XmlNode n = node; n && n.IsElement(); n = n.ParentNode())
        if (n == base) return true;
    for (XmlNode n = base; n && n.IsElement(); n = n.ParentNode())
        if (n == node) return true;
    return false;
}

class Builder {
public:
    Builder(const SubdocModel& model, const BuildOptions& options, XmlDocument& document)
        : m_(model), o_(options), doc_(document) {}

    BuildResult Run() {
        doc_.LoadXml(QString());
        root_ = doc_.CreateElement(FragmentRootName(m_));
        doc_.SetDocumentElement(root_);
        base_ = root_;
        // Fields form the outer loop and instances the inner one, so the elements of one field
        // path are made in instance order before the next field is written.
        for (int i = 0; i < m_.FieldCount(); ++i) {
            const FieldDef& f = m_.fields[i];
            if (f.key.isEmpty() || f.key.startsWith(kNotXml) || f.kind == QStringLiteral("Разделитель")) continue;
            if (!PersonRuleAdmits(m_, f.key, o_.naturalPerson)) continue;
            const int instances = m_.Instances();
            for (int e = 1; e <= instances; ++e) {
                if (!m_.Present(e)) continue;
                // The controls of each instance are numbered 1000 apart: field 7 of instance 3 is
                // control 2007.
                const int id = (e - 1) * 1000 + i;
                if (f.kind == QStringLiteral("Таблица"))
                    WriteTable(i, e, id);
                else
                    WriteField(i, e, id);
            }
        }
        return result_;
    }

private:
    // ---- paths ----
    XmlNode Find(const QString& path, int occurrence) const {
        return xml::FindXmlNode(root_, root_.NodeName() + QLatin1Char('/') + path, occurrence);
    }

    // The element of the given occurrence at a path below the root, made (with the earlier occurrences it
    // lacks) where missing.
    XmlNode Ensure(const QString& path, int occurrence) {
        // Missing parents are made first, always as occurrence 0, so every instance's element sits
        // under the first parent. Then elements named after the last part are appended one at a
        // time until the wanted occurrence exists. Asking for occurrence 2 of "A/B" when none
        // exists appends B three times, creating the elements of instances 1 and 2 as well.
        if (path.isEmpty()) return root_;
        if (XmlNode found = Find(path, occurrence)) return found;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        XmlNode parent = slash < 0 ? root_ : Ensure(path.left(slash), 0);
        if (!parent) return {};
        const QString name = path.mid(slash + 1);
        for (int guard = 0; guard <= occurrence; ++guard) {
            parent.AppendChild(doc_.CreateElement(name));
            if (XmlNode found = Find(path, occurrence)) return found;
        }
        return {};
    }

    // The element of an alternative of a field key for an instance; for an attribute key the element that
    // carries it.
    XmlNode LocateFieldNode(QString a, int row, int instance) {
        a = WithoutInputData(a);
        if (!a.contains(QLatin1Char('/'))) return a == root_.NodeName() ? root_ : XmlNode();
        const QString p = WithoutInputData(m_.fields[row].section);
        if (a.startsWith(p)) a = a.mid(p.size() + 1);
        QStringList parts = a.split(QLatin1Char('/'));
        if (parts.last().startsWith(QLatin1Char('@'))) parts.removeLast();
        return Ensure(parts.join(QLatin1Char('/')), instance - 1);
    }

    // The elements are collected afresh and scanned from the last one in document order, so the
    // most recently appended match wins; only matches related to base_ by ancestry count.
    XmlNode LastMatching(const QStringList& parts) const {
        std::vector<XmlNode> all;
        CollectElements(root_, all);
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (MatchesPattern(*it, parts) && IsWithinOrAbove(*it, base_)) return *it;
        return {};
    }

    // A key of one part has no step below its first part and gives a null node. At each later
    // step, the last matching element is reused. A new one is made when none exists, at the final
    // step, and at the step before it while rowElementMade_ is false. That is how the first cell
    // of a grid row starts a new row element and the row's later cells reuse it. An attribute step
    // adds an empty attribute if it is missing and returns its element.
    XmlNode LocateRowNode(QString a) {
        a = WithoutInputData(a);
        if (a.startsWith(kNotXml)) a = a.mid(kNotXml.size());
        const QStringList parts = a.split(QLatin1Char('/'));
        const qsizetype n = parts.size() - 1;
        XmlNode result;
        if (n == 0) return result;
        QStringList acc{parts.at(0)};
        for (qsizetype k = 1; k <= n; ++k) {
            const QString pk = parts.at(k);
            const bool attribute = pk.startsWith(QLatin1Char('@'));
            XmlNode m = LastMatching(attribute ? acc : acc + QStringList{pk});
            const bool make = !m || k == n || (k == n - 1 && !rowElementMade_);
            if (!make) {
                result = m;
            } else {
                // The parent is base_ itself when the path so far is just base_'s name; otherwise
                // it is the last element matching that path.
                XmlNode parent = base_.NodeName() == acc.join(QLatin1Char('/')) ? base_ : LastMatching(acc);
                if (!parent) {
                    result = {};
                } else if (attribute) {
                    if (!parent.HasAttribute(pk.mid(1))) parent.SetAttribute(pk.mid(1), QString());
                    result = parent;
                } else {
                    result = parent.AppendChild(doc_.CreateElement(pk));
                }
            }
            acc << pk;
        }
        return result;
    }

    // ---- nested values ----
    void InsertNested(const QString& text, XmlNode placeholder, const QString& printText) {
        XmlNode parent = placeholder.ParentNode();
        XmlDocument nested;
        const FragmentLoad load = LoadFragment(text, nested);
        if (load == FragmentLoad::Loaded) {
            XmlNode nestedRoot = nested.DocumentElement();
            if (!printText.isEmpty()) {
                std::vector<XmlNode> all;
                CollectElements(nestedRoot, all);
                XmlNode xmlText;
                for (const XmlNode& e : all)
                    if (e.NodeName() == QLatin1String("XMLText")) {
                        xmlText = e;
                        break;
                    }
                if (!xmlText) xmlText = nestedRoot.AppendChild(nested.CreateElement(QStringLiteral("XMLText")));
                QString x = printText;
                xmlText.SetText(x.remove(QStringLiteral("<ENTER>")));
            }
            if (parent) parent.InsertBefore(CopyElementInto(doc_, nestedRoot), placeholder);
        } else if (load != FragmentLoad::Empty) {
            result_.damagedNested << text.left(60);
        }
        if (parent) parent.RemoveChild(placeholder);
    }

    // ---- fields ----
    QString FieldValue(int row, int id, bool& locked) {
        // A locked request field gives no value and reports locked, so WriteField drops its
        // required flag.
        const FieldDef& f = m_.fields[row];
        platform::FieldValue* c = m_.Control(id);
        locked = IsLockableRequestKey(f.key) && c && c->Locked();
        if (locked) return {};
        QString value;
        if (f.kind == QStringLiteral("ГалочкаДа") || f.kind == QStringLiteral("ГалочкаНет")) {
            // A check box gives "Нет" only for value 0 and "Да" otherwise, also when the control
            // is missing; a date is written yyyy-MM-dd, and a null or missing picker gives an
            // empty value.
            value = c && c->Value() == 0 ? QStringLiteral("Нет") : QStringLiteral("Да");
        } else if (f.kind == QStringLiteral("Дата")) {
            auto* picker = dynamic_cast<platform::DateField*>(c);
            value = picker && !picker->IsNull() ? picker->DateValue().date().toString(QStringLiteral("yyyy-MM-dd"))
                                                : QString();
        } else if (f.kind == QStringLiteral("Обзор") || !f.list.isEmpty()) {
            value = c ? c->Text() : QString();
        } else {
            QString text = c ? c->Text() : QString();
            value = startup::CleanText(text, false);
        }
        if (value == QLatin1String("-")) value.clear();
        // Combo values are replaced by their classifier codes, except for the dVibrat list, whose
        // text is written as entered.
        if (f.kind == QStringLiteral("Комбо") && !value.isEmpty() && !f.list.isEmpty() &&
            f.list != QLatin1String("dVibrat"))
            value = FindClassifierCode(m_.classifiers, value, f.list);
        if (f.kind == QStringLiteral("ТекстДата") && !value.isEmpty()) value = startup::DateToXml(value);
        if (!f.cadKind.isEmpty() && !value.isEmpty())
            value = startup::CheckCadastralNumber(value, f.cadKind.toInt(), QString(), -1, QString(), true, false);
        // Truncation comes after the classifier, date and cadastral conversions, so the limit
        // applies to the written form; when LeadingNumber gives a negative number, the value stays
        // whole.
        const int limit = startup::LeadingNumber(f.lengthRule);
        if (!f.lengthRule.isEmpty() && limit >= 0) value = startup::LeftCharacters(value, limit);
        return value;
    }

    void WriteField(int row, int instance, int id) {
        const FieldDef& f = m_.fields[row];
        bool locked = false;
        QString value = FieldValue(row, id, locked);
        bool required = f.required == QLatin1String("1") && !locked;
        // An absent agent block writes no empty required elements.
        if (o_.agentPartEmpty && m_.sectionKey == QLatin1String("Declarant") && f.key.contains(QLatin1String("Agent")))
            required = false;
        // An optional empty field writes nothing; a required one creates its element even when its
        // value is empty.
        if (!required && value.isEmpty()) return;
        const bool composite = f.kind == QStringLiteral("Исправить") && !f.list.isEmpty();
        if (composite && f.list == QStringLiteral("Адрес") && IsAddressString(value))
            value = AddressStringToLocationXml(value);
        if (composite && value.isEmpty()) return; // no element at the path of an empty composite value
        // A key may name several paths joined by "&"; the same value goes to each of them, and a
        // path that cannot be located is skipped.
        for (const QString& alternative : f.key.split(QLatin1Char('&'))) {
            XmlNode current = LocateFieldNode(alternative, row, instance);
            if (!current) continue;
            if (composite)
                InsertNested(value, current, QString());
            else if (alternative.contains(QLatin1Char('@')))
                current.SetAttribute(AttributeNameOf(alternative), value);
            else
                current.SetText(value);
        }
    }

    // ---- tables ----
    QString ColumnValue(const ColumnDef& col, QString cell) {
        // The same conversions as FieldValue, chosen by the column's numeric editor kind: kind 10
        // with a list other than dVibrat takes the classifier code, and kind 30 goes through
        // DateToXml. List columns keep the raw cell text.
        QString value = col.list.isEmpty() ? startup::CleanText(cell, false) : cell;
        if (value == QLatin1String("-")) value.clear();
        const int kind = startup::LeadingNumber(col.editorKind);
        if (kind == 10 && !value.isEmpty() && !col.list.isEmpty() && col.list != QLatin1String("dVibrat"))
            value = FindClassifierCode(m_.classifiers, value, col.list);
        if (kind == 30 && !value.isEmpty()) value = startup::DateToXml(value);
        if (!col.cadKind.isEmpty() && !value.isEmpty())
            value = startup::CheckCadastralNumber(value, col.cadKind.toInt(), QString(), -1, QString(), true, false);
        const int limit = startup::LeadingNumber(col.maxLength);
        if (!col.maxLength.isEmpty() && limit >= 0) value = startup::LeftCharacters(value, limit);
        return value;
    }

    void WriteTable(int row, int instance, int id) {
        const FieldDef& f = m_.fields[row];
        auto* grid = dynamic_cast<platform::GridCells*>(m_.Control(id));
        // A missing grid or one whose value cells are all empty writes nothing. Row 0 and column 0
        // are not read, so cell c maps to column definition first + c - 1.
        if (!grid || platform::ValueCellsEmpty(*grid, true)) return;
        const int first = m_.FirstColumnRow(f.key);
        for (const QString& alternative : f.key.split(QLatin1Char('&'))) {
            XmlNode container =
                IsRootContainerTable(f.key, f.section) ? root_ : LocateFieldNode(alternative, row, instance);
            if (!container || first < 0) continue;
            // base_ confines LocateRowNode to this container while the table is written, and it is
            // set back to root_ afterwards.
            base_ = container;
            // Rows right under the root: a marker tells whose instance the rows after it are.
            XmlNode marker;
            // A marker is added only when the instance differs from the one the last marker names,
            // so instance 1 needs none at the start and consecutive tables of one instance share
            // one marker.
            if (container == root_ && CurrentMarkedInstance() != instance)
                marker = platform::AppendComment(root_, InstanceMarkerText(instance));
            bool instanceStarted = false;
            for (int r = 1; r < grid->Rows(); ++r) {
                // All rows of an encumbrance share one row element (one for each instance).
                rowElementMade_ = f.section == QLatin1String("Encumbrance") && (instanceStarted || !marker);
                if (platform::RowCellsBlank(*grid, r, false, false, 90)) continue;
                instanceStarted = true;
                for (int c = 1; c < grid->Cols(); ++c) {
                    const int k = first + c - 1;
                    // A grid wider than the remaining column definitions stops at the last
                    // definition.
                    if (k >= static_cast<int>(m_.columns.size())) break;
                    const ColumnDef& col = m_.columns[k];
                    if (col.key.isEmpty() || col.key.startsWith(kNotXml)) continue;
                    // Columns whose list starts with NotXML_ hold a stored nested text that
                    // replaces a placeholder; the others are written as plain values.
                    if (col.list.startsWith(kNotXml))
                        WriteNestedCell(*grid, r, c, k);
                    else
                        WriteCell(*grid, r, c, col);
                }
            }
            // A marker that no row followed is not kept.
            if (marker && root_.LastChild() == marker) root_.RemoveChild(marker);
            base_ = root_;
        }
    }

    // The instance that the last marker among the root's children names; 1 when there is none.
    int CurrentMarkedInstance() const {
        for (XmlNode n = root_.LastChild(); n; n = n.PreviousSibling())
            if (const int instance = MarkedInstance(n)) return instance;
        return 1;
    }

    void WriteNestedCell(const platform::GridCells& grid, int r, int c, int k) {
        const ColumnDef& col = m_.columns[k];
        const QString cell = grid.TextMatrix(r, c);
        // CleanValue only decides whether the cell counts as empty; the raw cell text is what gets
        // parsed.
        const QString v = CleanValue(cell);
        if (v.isEmpty()) return; // an empty nested value leaves no element
        QString printText;
        // When the previous column definition is an XMLText column and a cell lies left of this
        // one, that cell's cleaned text becomes the nested value's XMLText.
        if (k > 0 && m_.columns[k - 1].key.contains(QLatin1String("XMLText")) && c > 1) {
            QString left = grid.TextMatrix(r, c - 1);
            printText = startup::CleanText(left, true);
        }
        for (const QString& alternative : col.key.split(QLatin1Char('&'))) {
            XmlNode placeholder = LocateRowNode(alternative);
            if (!placeholder) continue;
            rowElementMade_ = true;
            InsertNested(cell, placeholder, printText);
        }
    }

    void WriteCell(const platform::GridCells& grid, int r, int c, const ColumnDef& col) {
        const QString value = ColumnValue(col, grid.TextMatrix(r, c));
        if (col.required != QLatin1String("1") && value.isEmpty()) return;
        // Neighbour cadastral numbers are joined with ", ", so rows holding N1 and N2 give "N1,
        // N2".
        if (col.key == QLatin1String("ParcelNeighbours/ParcelNeighbour/Cadastral_Number") && !value.isEmpty()) {
            if (!result_.neighbourNumbers.isEmpty()) result_.neighbourNumbers += QStringLiteral(", ");
            result_.neighbourNumbers += value;
        }
        for (const QString& alternative : col.key.split(QLatin1Char('&'))) {
            XmlNode current = LocateRowNode(alternative);
            // Set after the first lookup of the row, so the row's later cells reuse the row
            // element made here.
            rowElementMade_ = true;
            if (!current) continue;
            if (alternative.contains(QLatin1Char('@')))
                current.SetAttribute(AttributeNameOf(alternative), value);
            else
                current.SetText(value);
        }
    }

    const SubdocModel& m_;
    const BuildOptions& o_;
    XmlDocument& doc_;
    XmlNode root_;
    XmlNode base_;
    bool rowElementMade_ = false;
    BuildResult result_;
};

} // namespace

// Only the Declarant section filters: there a key containing "Person" is written only for a
// natural person, and any other key only when naturalPerson is false.
bool PersonRuleAdmits(const SubdocModel& model, const QString& key, bool naturalPerson) {
    if (model.sectionKey != QLatin1String("Declarant")) return true;
    return key.contains(QLatin1String("Person")) == naturalPerson;
}

// Each call uses a fresh Builder, so nothing from an earlier build carries over; Run clears the
// document first.
BuildResult BuildFragment(const SubdocModel& model, const BuildOptions& options, XmlDocument& document) {
    return Builder(model, options, document).Run();
}

} // namespace subdoc
