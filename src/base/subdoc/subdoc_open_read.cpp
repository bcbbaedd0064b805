#include "subdoc/subdoc_open_read.h"

#include "subdoc/subdoc_fragment.h"
#include "subdoc/subdoc_text.h"
#include "xml/xml_paths.h"

#include <QDate>
#include <set>

namespace subdoc {

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString kNotXml = QStringLiteral("NotXML_");

// A key's path: without "Input_Data/Documents/", cut before its first "&".
QString PathOf(const QString& key) {
    QString path = key;
    path.remove(QStringLiteral("Input_Data/Documents/"));
    const qsizetype amp = path.indexOf(QLatin1Char('&'));
    return amp < 0 ? path : path.left(amp);
}

// The paths of a key's further alternatives (after its first "&"), each without "Input_Data/Documents/".
QStringList AlternativePathsOf(const QString& key) {
    QString paths = key;
    paths.remove(QStringLiteral("Input_Data/Documents/"));
    QStringList alternatives = paths.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    if (!alternatives.isEmpty()) alternatives.removeFirst();
    return alternatives;
}

// The attribute an attribute path names: what follows its "@".
QString AttributeOf(const QString& path) {
    return path.mid(path.indexOf(QLatin1Char('@')) + 1);
}

// The element path of a key (left of "@" for an attribute key).
QString ElementPathOf(const QString& path) {
    const qsizetype at = path.indexOf(QLatin1Char('@'));
    return at < 0 ? path : path.left(at - 1);
}

void CollectAt(const XmlNode& element, const QString& path, std::vector<XmlNode>& out) {
    if (!element.IsElement()) return;
    if (xml::XmlNodePath(element) == path) {
        out.push_back(element);
        return;
    }
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) CollectAt(child, path, out);
}

bool IsRootContainerTable(const QString& tableKey, const QString& section) {
    return tableKey == QStringLiteral("Requests_GZK_Realty/ReqДокументы") ||
           section == QLatin1String("OwnerNeighbours") || section == QLatin1String("ParcelNeighbours") ||
           section == QLatin1String("Encumbrance");
}

bool ConvertsList(const QString& list) {
    return !list.isEmpty() && list != QLatin1String("dVibrat") && !list.contains(kNotXml);
}

class Reader {
public:
    Reader(const SubdocModel& model, const XmlDocument& document) : m_(model), root_(document.DocumentElement()) {}

    ReadResult Run() {
        result_.instances = InstancesInFragment(m_, root_);
        for (int r = 0; r < m_.FieldCount(); ++r) {
            const FieldDef& f = m_.fields[r];
            if (f.key.isEmpty() || f.key.startsWith(kNotXml)) continue;
            for (int e = 1; e <= m_.Instances(); ++e)
                if (m_.Present(e)) ReadField(r, e);
        }
        // The value's own root is read when a field of the window lies under it, even with no value in it.
        for (const FieldDef& f : m_.fields)
            if (!f.key.isEmpty() && PathOf(f.key).section(QLatin1Char('/'), 0, 0) == root_.NodeName()) {
                covered_.insert(root_.Raw());
                break;
            }
        CollectUnread(root_);
        return result_;
    }

    static int InstancesInFragment(const SubdocModel& m, const XmlNode& root) {
        if (!m.sectionMultiple || !root) return 1;
        int most = 1;
        for (const FieldDef& f : m.fields) {
            if (f.key.isEmpty() || f.key.startsWith(kNotXml) || f.kind == QStringLiteral("Разделитель")) continue;
            if (f.kind == QStringLiteral("Таблица") && IsRootContainerTable(f.key, f.section)) continue;
            std::vector<XmlNode> found;
            CollectAt(root, ElementPathOf(PathOf(f.key)), found);
            most = std::max(most, static_cast<int>(found.size()));
        }
        // Rows of tables under the root belong to the instances their markers name.
        for (XmlNode child = root.FirstChild(); child; child = child.NextSibling())
            most = std::max(most, MarkedInstance(child));
        return std::min(most, 300);
    }

private:
    void Cover(const XmlNode& node, bool subtree) {
        for (XmlNode n = node; n && n.IsElement(); n = n.ParentNode()) covered_.insert(n.Raw());
        if (!subtree) return;
        kept_.insert(node.Raw());
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling())
            if (child.IsElement()) Cover(child, true);
    }

    // Elements no field reads, and attributes of read elements that no field reads; what is kept whole
    // (a nested value, an address) keeps its attributes.
    void CollectUnread(const XmlNode& element, bool whole = false) {
        if (!element) return;
        if (!covered_.count(element.Raw())) {
            Unread(xml::XmlNodePath(element));
            return;
        }
        whole = whole || kept_.count(element.Raw()) > 0;
        if (!whole) {
            for (int i = 0; i < element.AttributeCount(); ++i) {
                const QString name = element.AttributeName(i);
                if (!readAttributes_.count({element.Raw(), name}))
                    Unread(xml::XmlNodePath(element) + QStringLiteral("/@") + name);
            }
        }
        for (XmlNode child = element.FirstChild(); child; child = child.NextSibling())
            if (child.IsElement()) CollectUnread(child, whole);
    }

    QString ListText(const QString& value, const QString& list, const QString& where) {
        if (value.isEmpty()) return value;
        const QString text = FindClassifierText(m_.classifiers, value, list);
        if (!text.isEmpty()) return text;
        result_.codesNotInList << where + QStringLiteral(": ") + value;
        return value; // kept as read, so that a save does not drop it
    }

    void ReadField(int r, int instance) {
        const FieldDef& f = m_.fields[r];
        const int id = (instance - 1) * 1000 + r;
        platform::FieldValue* control = m_.Control(id);
        if (!control) return;
        const QString path = PathOf(f.key);
        const bool attribute = path.contains(QLatin1Char('@'));
        const bool table = f.kind == QStringLiteral("Таблица");
        XmlNode element;
        const bool underRoot = table && RowsUnderRoot(f);
        if (underRoot) {
            // Every instance reads its own rows of the one table under the root (by the markers).
            // The builder puts the rows under the root whether or not an element bears the table's key.
            if (instance == 1 || m_.sectionMultiple) {
                element = xml::FindXmlNode(root_, ElementPathOf(path), 0);
                if (!element) element = root_;
            }
        } else {
            element = xml::FindXmlNode(root_, ElementPathOf(path), instance - 1);
        }
        if (!underRoot) CoverAlternatives(f, instance, attribute);
        if (!element) {
            // A date the value does not hold stays empty rather than becoming today's date.
            if (f.kind == QStringLiteral("Дата")) SetDate(control, QString());
            return;
        }
        Cover(element, false);
        QString value;
        if (attribute) {
            const QString name = AttributeOf(path);
            value = element.Attribute(name);
            ReadAttribute(element, name);
        } else if (!table) {
            value = element.Text();
        }
        if (table) {
            if (auto* grid = dynamic_cast<platform::GridCells*>(control))
                ReadGrid(*grid, element, f, underRoot && m_.sectionMultiple ? instance : 0);
        } else if (f.kind == QStringLiteral("ТекстДата")) {
            const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd"));
            control->SetText(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : value);
        } else if (f.kind == QStringLiteral("Дата")) {
            // A date the picker cannot take would be lost by a save: it is told as unread.
            if (!SetDate(control, value)) Unread(xml::XmlNodePath(element));
        } else if (f.kind == QStringLiteral("ГалочкаДа") || f.kind == QStringLiteral("ГалочкаНет")) {
            control->SetValue(value.toLower() == QStringLiteral("да") || value == QLatin1String("1") ||
                                      value == QLatin1String("true")
                                  ? 1
                                  : 0);
        } else if (f.kind == QStringLiteral("Исправить")) {
            if (!attribute) Cover(element, true);
            const bool empty = !element.HasChildNodes() && element.AttributeCount() == 0;
            control->SetText(attribute ? value : empty ? QString() : ElementXml(element));
        } else {
            if (ConvertsList(f.list) && f.mode != QLatin1String("1")) value = ListText(value, f.list, f.label);
            control->SetText(value);
        }
    }

    // False when the value is a text that is no date (the picker is then left empty).
    static bool SetDate(platform::FieldValue* control, const QString& value) {
        auto* picker = dynamic_cast<platform::DateField*>(control);
        if (!picker) return true;
        QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) date = QDate::fromString(value.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (date.isValid()) {
            picker->SetDateValue(QDateTime(date, QTime(0, 0)));
            return true;
        }
        picker->SetCheckBox(true);
        picker->SetDateValue(QDateTime());
        return value.trimmed().isEmpty();
    }

    // The builder writes a value at every alternative of its key: the elements there are read with the first.
    void CoverAlternatives(const FieldDef& f, int instance, bool attribute) {
        for (const QString& alternative : AlternativePathsOf(f.key)) {
            const XmlNode element = xml::FindXmlNode(root_, ElementPathOf(alternative), instance - 1);
            if (!element) continue;
            Cover(element, f.kind == QStringLiteral("Исправить") && !attribute);
            if (alternative.contains(QLatin1Char('@'))) ReadAttribute(element, AttributeOf(alternative));
        }
    }

    void ReadAttribute(const XmlNode& element, const QString& name) { readAttributes_.insert({element.Raw(), name}); }

    void Unread(const QString& path) {
        if (!result_.unreadElements.contains(path)) result_.unreadElements << path;
    }

    // A table whose rows sit right under the root: a table of the request's documents or of a section of
    // neighbours or encumbrances, or one keyed by the root itself.
    bool RowsUnderRoot(const FieldDef& f) const {
        return IsRootContainerTable(f.key, f.section) || ElementPathOf(PathOf(f.key)) == root_.NodeName();
    }

    // Fills the grid from the rows of the table's element; with an instance, only from the rows that the
    // markers under the root give that instance.
    void ReadGrid(platform::GridCells& grid, const XmlNode& tableElement, const FieldDef& f, int instance) {
        if (!tableElement.HasChildNodes()) return;
        const XmlNode scope = IsRootContainerTable(f.key, f.section) ? root_ : tableElement;
        const int first = m_.FirstColumnRow(f.key);
        if (first < 0) return;
        const int cols = grid.Cols();
        const int last = first + cols - 2;
        const QString lastList = last < static_cast<int>(m_.columns.size()) ? m_.columns[last].list : QString();
        int p = -1;
        for (int c = 1; c < cols; ++c) {
            const int d = first + c - 1;
            if (d >= static_cast<int>(m_.columns.size())) break;
            const ColumnDef& col = m_.columns[d];
            const QString path = PathOf(col.key);
            if (path.isEmpty()) continue;
            if (path.startsWith(kNotXml) && col.editorKind.trimmed() == QLatin1String("20")) {
                p = c;
                continue;
            }
            const bool fragment = col.list.startsWith(kNotXml);
            const bool attribute = path.contains(QLatin1Char('@'));
            std::vector<XmlNode> rows;
            CollectAt(scope, fragment ? path : path.left(path.lastIndexOf(QLatin1Char('/'))), rows);
            if (instance > 0)
                std::erase_if(rows, [&](const XmlNode& e) { return InstanceOfRow(root_, e) != instance; });
            int n = 0;
            for (const XmlNode& e : rows) {
                ++n;
                if (grid.Rows() < n + 1) grid.SetRows(n + 1);
                Cover(e, false);
                if (attribute) {
                    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 2);
                    ReadAttribute(e, name);
                    if (!e.HasAttribute(name)) continue;
                    QString value = e.Attribute(name);
                    if (ConvertsList(col.list)) value = ListText(value, col.list, col.caption);
                    grid.SetTextMatrix(n, c, value);
                } else if (fragment) {
                    Cover(e, true);
                    grid.SetTextMatrix(n, c, ElementXml(e));
                    if (lastList.contains(QLatin1String("XMLText")) && c > 1) {
                        for (XmlNode child = e.FirstChild(); child; child = child.NextSibling()) {
                            if (child.IsElement() && child.NodeName() == QLatin1String("XMLText")) {
                                grid.SetTextMatrix(n, c - 1, child.Text());
                                break;
                            }
                        }
                    }
                } else {
                    const XmlNode x = xml::FindXmlNode(e, path, 0);
                    if (!x) continue;
                    Cover(x, false);
                    QString value = x.Text();
                    if (col.editorKind.trimmed() == QLatin1String("30")) {
                        const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd"));
                        if (date.isValid()) value = date.toString(QStringLiteral("dd.MM.yyyy"));
                    } else if (ConvertsList(col.list)) {
                        value = ListText(value, col.list, col.caption);
                    }
                    grid.SetTextMatrix(n, c, value);
                }
            }
        }
        if (p != -1 && lastList.startsWith(kNotXml)) {
            for (int row = 1; row < grid.Rows(); ++row)
                if (grid.TextMatrix(row, p).isEmpty())
                    grid.SetTextMatrix(row, p, ReadableFragmentText(grid.TextMatrix(row, cols - 1)));
        }
    }

    const SubdocModel& m_;
    XmlNode root_;
    ReadResult result_;
    std::set<const void*> covered_;
    std::set<const void*> kept_;                               // read whole, attributes and all
    std::set<std::pair<const void*, QString>> readAttributes_; // (element, attribute name)
};

} // namespace

int InstancesInFragment(const SubdocModel& model, const XmlDocument& document) {
    return Reader::InstancesInFragment(model, document.DocumentElement());
}

ReadResult ReadFragment(const SubdocModel& model, const XmlDocument& document) {
    if (!document.DocumentElement()) return {};
    return Reader(model, document).Run();
}

namespace {
void ElementNames(const XmlNode& element, QStringList& names) {
    if (!element.IsElement()) return;
    names << element.NodeName();
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) ElementNames(child, names);
}
} // namespace

bool DeclarantIsPerson(const XmlDocument& document) {
    QStringList names;
    ElementNames(document.DocumentElement(), names);
    for (const QString& name : names)
        if (name.contains(QStringLiteral("Person"))) return true;
    for (const QString& name : names)
        if (name.contains(QStringLiteral("Organization"))) return false;
    return true;
}

QString ReadWarningMessage(const ReadResult& result) {
    QString message;
    if (!result.codesNotInList.isEmpty())
        message += QStringLiteral("Значения, которых нет в списках, оставлены как записаны (") +
                   result.codesNotInList.join(QStringLiteral("; ")) + QStringLiteral("). Выберите значение из списка.");
    if (!result.unreadElements.isEmpty()) {
        if (!message.isEmpty()) message += QStringLiteral("\r\n\r\n");
        message += QStringLiteral("Сведения содержат элементы, которые в этом окне не показываются (") +
                   result.unreadElements.join(QStringLiteral(", ")) +
                   QStringLiteral("). При сохранении будет задан вопрос, заменять ли эти сведения.");
    }
    return message;
}

} // namespace subdoc
