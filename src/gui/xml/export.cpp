/*
 * Turns the editor form into an XML document and writes it as the export file. Walk makes, for
 * each present section instance, the elements named by every exported field's path in a first
 * pass. In a second pass it fills them with checked values, writing missing fields, warnings and
 * errors to the protocol, and finally removes elements left empty unless they were kept. RunExport
 * serializes the result in UTF-8 or windows-1251 and names the file from the XML parameters. In
 * archive mode it reuses the previous file when the bytes match, and defers the write as pending
 * when a signed file would be replaced, which WritePendingExport completes later.
 */
#include "xml/export.h"

#include "document/document_folders.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/xml_params.h"
#include "sign/gost_signature.h"
#include "startup/paths.h"
#include "startup/program_names.h"
#include "startup/protocol.h"
#include "startup/text_routines.h"
#include "xml/address_xml.h"
#include "xml/classifier_lookup.h"
#include "xml/section_nodes.h"
#include "xml/table_rows.h"
#include "xml/xml_paths.h"
#include "xml/xml_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <unordered_map>
#include <unordered_set>

namespace xml {

using platform::XmlNode;

namespace {

// The root element's name; field paths begin with it, and Prepare cuts it off as the base path.
const QString kRoot = QStringLiteral("NaturalObjectsToGKN");
const QString kKindTable = QStringLiteral("Таблица");
const QChar Q = QLatin1Char('"');

QString Quoted(const QString& text) {
    return Q + text + Q;
}

// The instance element of a section, by its path; empty for the sections without one.
QString InstancePathOf(const QString& sectionKey) {
    if (sectionKey == QStringLiteral("Физлицо")) return QString::fromUtf8(kPersonPath);
    if (sectionKey == QStringLiteral("Юрлицо")) return QString::fromUtf8(kOrganizationPath);
    if (sectionKey == QStringLiteral("ОрганВласти")) return QString::fromUtf8(kGovernancePath);
    if (sectionKey == QStringLiteral("Участки")) return QString::fromUtf8(kParcelPath);
    if (sectionKey == QStringLiteral("Документы")) return QString::fromUtf8(kAppliedDocumentPath);
    return {};
}

// The first child element of that name (UTF-8), made when missing.
XmlNode Child(platform::XmlDocument& doc, XmlNode parent, QByteArrayView name) {
    // The search is linear over the direct children only; a new child is appended after the
    // existing ones.
    for (XmlNode c = parent.FirstChild(); c; c = c.NextSibling())
        if (c.IsElement() && c.NameIs(name)) return c;
    return parent.AppendChild(doc.CreateElementUtf8(name));
}

XmlNode Child(platform::XmlDocument& doc, XmlNode parent, const QString& name) {
    // The temporary UTF-8 array lives until the call returns, so the view passed on stays valid.
    return Child(doc, parent, QByteArrayView(name.toUtf8()));
}

// The parts of a path below some element, as UTF-8: the names of the elements, and perhaps "@name".
using PathParts = std::vector<QByteArray>;

// For example, "A/B/@c" gives {"A", "B", "@c"}. An empty path gives a single empty part.
PathParts PartsOf(QStringView path) {
    PathParts parts;
    for (const QStringView part : path.split(QLatin1Char('/'))) parts.push_back(part.toUtf8());
    return parts;
}

// The elements of a path below a base element, made when missing, from the part "from" on; a last part
// "@name" gives the attribute, prepared empty. Returns the element at the path.
XmlNode Ensure(platform::XmlDocument& doc, XmlNode base, const PathParts& parts, size_t from = 0) {
    XmlNode node = base;
    for (size_t i = from; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        // An "@" part ends the walk, so the node returned is the attribute's element and any parts
        // after it are ignored.
        if (part.startsWith('@')) {
            const QString attribute = QString::fromUtf8(part.mid(1));
            // An attribute already there keeps its value; it is only created empty when missing.
            if (!node.HasAttribute(attribute)) node.SetAttribute(attribute, QString());
            break;
        }
        node = Child(doc, node, QByteArrayView(part));
    }
    return node;
}

bool IsDateField(int row) {
    const editor::Definitions& d = editor::Defs();
    // A field counts as a date either by its kind "Дата" or by a caption containing "дата" in any
    // case.
    return d.sE[row] == QStringLiteral("Дата") || d.sC[row].toLower().contains(QStringLiteral("дата"));
}

bool IsAddressField(int row) {
    return editor::Defs().sXML[row].endsWith(QStringLiteral("/Location"));
}

bool Exported(int row) {
    const editor::Definitions& d = editor::Defs();
    // A field is exported when it has an XML path, is not a separator and is not on the settings
    // section.
    return !d.sXML[row].isEmpty() && d.sE[row] != QStringLiteral("Разделитель") &&
           d.sR[row] != QStringLiteral("Настройки");
}

bool RowFilled(const platform::FlexGrid& grid, int row) {
    // Column 0 is not read. A row counts as filled when any other cell is non-empty after its ends
    // are trimmed.
    for (int c = 1; c < grid.Cols(); ++c)
        if (!startup::TrimValueEnds(grid.TextMatrix(row, c)).isEmpty()) return true;
    return false;
}

// Holds the form, the target document and the output encoding for one export. Run drives both
// passes: prepared_ passes the elements from preparation to filling, and kept_ shields empty
// elements from the final prune.
class Walk {
public:
    Walk(editor::Form1& form, platform::XmlDocument& doc, bool utf8) : form_(form), doc_(doc), utf8_(utf8) {}

    void Run() {
        const editor::Definitions& d = editor::Defs();
        const auto& state = document::Instances();
        XmlNode root = doc_.CreateElement(kRoot);
        doc_.SetDocumentElement(root);
        Child(doc_, root, QStringLiteral("Request_NaturalObjects"));
        // Prepare the elements of every present instance, then fill them.
        for (int pass = 0; pass < 2; ++pass) {
            for (int s = 0; s < d.SectionCount(); ++s) {
                if (d.SectionKeys[s] == QStringLiteral("Настройки")) continue;
                int ordinal = 0;
                // At least instance 1 is tried even when the count is 0. ordinal numbers only the
                // present instances (1, 2, ...) and is passed to Fill as the instance's position.
                for (int i = 1; i <= std::max(state.Count(s), 1); ++i) {
                    if (!state.Present(i, s)) continue;
                    ++ordinal;
                    // Setting the section caption here makes every protocol entry written for this
                    // instance name its tab.
                    startup::Protocol().MessageSection = document::TabCaption(d.SectionCaptions[s], i);
                    if (pass == 0)
                        Prepare(s, i);
                    else
                        Fill(s, i, ordinal);
                }
            }
        }
        Prune(root);
    }

private:
    QString Text(int instance, int row) {
        // A missing control reads as empty text.
        platform::Control* c = form_.Элемент(editor::ElementIdOf(instance, row), 0);
        return c ? c->Text() : QString();
    }
    const platform::FlexGrid* Grid(int instance, int row) {
        return dynamic_cast<const platform::FlexGrid*>(form_.Элемент(editor::ElementIdOf(instance, row), 0));
    }

    bool FieldFilled(int instance, int row) {
        // A table is filled when any data row (from row 1) has a filled cell. Other fields are
        // filled when their trimmed text is neither empty nor "-".
        if (editor::Defs().sE[row] == kKindTable) {
            const platform::FlexGrid* g = Grid(instance, row);
            if (!g) return false;
            for (int r = 1; r < g->Rows(); ++r)
                if (RowFilled(*g, r)) return true;
            return false;
        }
        const QString t = startup::TrimValueEnds(Text(instance, row));
        return !t.isEmpty() && t != QStringLiteral("-");
    }

    // The agent block of an instance holds a value.
    bool AgentFilled(int section, int instance) {
        const editor::Definitions& d = editor::Defs();
        const QString agent = QString::fromUtf8(kAgentPath) + QLatin1Char('/');
        // A section's fields are the rows from FirstFieldRow[section] up to FirstFieldRow[section
        // + 1], so that array holds one more entry than there are sections.
        for (int r = d.FirstFieldRow[section]; r < d.FirstFieldRow[section + 1]; ++r)
            if (Exported(r) && d.sXML[r].startsWith(agent) && FieldFilled(instance, r)) return true;
        return false;
    }

    void Prepare(int section, int instance) {
        const editor::Definitions& d = editor::Defs();
        const QString key = d.SectionKeys[section];
        XmlNode request = Child(doc_, doc_.DocumentElement(), QStringLiteral("Request_NaturalObjects"));
        const QString instancePath = InstancePathOf(key);
        XmlNode own;
        XmlNode agent;
        if (!instancePath.isEmpty()) {
            // The first two path parts are dropped and the rest are made below the request
            // element, so an instance path is taken to begin with the root and request elements.
            const QStringList parts = instancePath.split(QLatin1Char('/')).mid(2);
            XmlNode repeated;
            if (parts.size() == 2) {
                // Parcels/Parcel, Applied_Documents/Applied_Document: the repeated element is the instance's.
                own = repeated = Child(doc_, request, parts[0]).AppendChild(doc_.CreateElement(parts[1]));
            } else {
                // Declarants/Declarant/Person: one Declarant per instance.
                repeated = Child(doc_, request, parts[0]).AppendChild(doc_.CreateElement(parts[1]));
                own = repeated.AppendChild(doc_.CreateElement(parts[2]));
            }
            // The Agent element is made only when one of the section's agent fields has a value.
            // Otherwise its agent fields are skipped below and never prepared.
            if (AgentFilled(section, instance))
                agent = repeated.AppendChild(doc_.CreateElement(QStringLiteral("Agent")));
        }
        const QString agentPath = QString::fromUtf8(kAgentPath);
        for (int r = d.FirstFieldRow[section]; r < d.FirstFieldRow[section + 1]; ++r) {
            if (!Exported(r)) continue;
            const QString& path = d.sXML[r];
            XmlNode base = doc_.DocumentElement();
            // Fields outside the instance and agent blocks are made from the document element.
            // Child reuses existing elements, so such shared elements are made once across all
            // instances.
            QString basePath = kRoot;
            if (path.startsWith(agentPath + QLatin1Char('/'))) {
                if (!agent) continue;
                base = agent;
                basePath = agentPath;
            } else if (!instancePath.isEmpty() && path.startsWith(instancePath + QLatin1Char('/'))) {
                base = own;
                basePath = instancePath;
            }
            // One is added to skip the slash after the base. For example, base "Root" and path
            // "Root/X/@y" give parts {"X", "@y"}.
            const XmlNode element = Ensure(doc_, base, PartsOf(QStringView(path).mid(basePath.size() + 1)));
            prepared_[PreparedKey(instance, r)] = element;
            if (IsAddressField(r)) {
                XmlNode location = element;
                // The location's child elements are added only while it is still empty, so two
                // fields on one location do not double them.
                if (!location.HasChildNodes())
                    for (const char* name : kLocationChildren)
                        location.AppendChild(doc_.CreateElement(QString::fromUtf8(name)));
            } else if (d.sE[r] == kKindTable) {
                PrepareRows(instance, r, path, element);
            }
        }
    }

    // Each column's path below the table is gathered first. Then one row element is appended per
    // filled grid row. Unfilled rows get no element, the same filter FillTable uses, so the row
    // elements match FillTable's row list one for one.
    void PrepareRows(int instance, int fieldRow, const QString& tablePath, XmlNode container) {
        const editor::Definitions& d = editor::Defs();
        const platform::FlexGrid* grid = Grid(instance, fieldRow);
        if (!grid) return;
        // The path of each column below the table's element, the same for every row.
        std::vector<PathParts> columns;
        // Columns are read until ColumnDefinitionRow gives a negative row. Columns whose path lies
        // outside the table path are left out.
        for (int c = 1;; ++c) {
            const int def = ColumnDefinitionRow(fieldRow, c);
            if (def < 0) break;
            const QString& columnPath = d.sXMLT[def];
            if (!columnPath.startsWith(tablePath + QLatin1Char('/'))) continue;
            columns.push_back(PartsOf(QStringView(columnPath).mid(tablePath.size() + 1)));
        }
        for (int g = 1; g < grid->Rows(); ++g) {
            if (!RowFilled(*grid, g)) continue;
            XmlNode row;
            for (const PathParts& parts : columns) {
                // The row element is named by the first part of the first column's path, and every
                // column is then made below it from part 1 on. For example, "Row/A" and "Row/B/@c"
                // give one Row holding A and a B with an empty c.
                if (!row) row = container.AppendChild(doc_.CreateElementUtf8(parts.front()));
                Ensure(doc_, row, parts, 1);
            }
        }
    }

    void Fill(int section, int instance, int ordinal) {
        const editor::Definitions& d = editor::Defs();
        for (int r = d.FirstFieldRow[section]; r < d.FirstFieldRow[section + 1]; ++r) {
            if (!Exported(r)) continue;
            XmlNode element;
            // In the shown code prepared_ lacks only the agent fields of instances prepared
            // without an Agent element. Those are resolved here from the path and the instance's
            // ordinal.
            if (const auto kept = prepared_.find(PreparedKey(instance, r)); kept != prepared_.end()) {
                // The element the preparation made for the field, unless a field before took it away.
                if (InDocument(kept->second)) element = kept->second;
            } else {
                element = НачальныйАдрес(d.sXML[r], ordinal, doc_, r);
                // Outside the instance elements the answer is the document element: the field's own is below it.
                if (element == doc_.DocumentElement() && d.sXML[r] != kRoot)
                    element = FindXmlNode(element, d.sXML[r], 0);
            }
            const bool agentField = d.sXML[r].startsWith(QString::fromUtf8(kAgentPath) + QLatin1Char('/'));
            // An agent field with no element is skipped. Other fields without one still go on, so
            // a required field is still reported missing.
            if (!element) {
                if (agentField) continue; // no agent in this instance
            }
            if (d.sE[r] == kKindTable)
                FillTable(instance, r, element);
            else
                FillField(instance, r, element);
        }
    }

    // The raw pointer identifies the node; Prune leaves every node in this set, so a required
    // field's empty element stays in the file.
    void Keep(const XmlNode& node) { kept_.insert(node.Raw()); }

    // For example, instance 2 and row 345 give 200345. Keys stay distinct while rows stay below
    // 100000.
    static int PreparedKey(int instance, int row) { return instance * 100000 + row; }

    // The element still stands in the document (no element above it was removed).
    bool InDocument(XmlNode node) const {
        // The parent chain is climbed up to the document element. A node whose ancestor was
        // detached never reaches it.
        const XmlNode root = doc_.DocumentElement();
        for (; node; node = node.ParentNode())
            if (node == root) return true;
        return false;
    }

    void Missing(int row) {
        startup::WriteProtocol(false,
                               Quoted(PlainLabel(editor::Defs().sC[row])) + QStringLiteral(" на вкладке ") +
                                   Quoted(startup::Protocol().MessageSection),
                               0, 0, false, true, QString(), false, false, false);
    }

    void Warn(int row, const QString& text) {
        // Warn and Error differ only in their wording and in the last number passed to
        // WriteExportProtocol.
        WriteExportProtocol(QStringLiteral("Возможно, некорректно заполнено поле ") +
                                Quoted(PlainLabel(editor::Defs().sC[row])) + QStringLiteral(" на вкладке ") +
                                Quoted(startup::Protocol().MessageSection) + QStringLiteral(". ") + text,
                            2, 1);
    }

    void Error(int row, const QString& text) {
        WriteExportProtocol(QStringLiteral("Некорректно заполнено поле ") + Quoted(PlainLabel(editor::Defs().sC[row])) +
                                QStringLiteral(" на вкладке ") + Quoted(startup::Protocol().MessageSection) +
                                QStringLiteral(". ") + text,
                            2, 0);
    }

    // The characters a value may not carry into the file.
    QString Checked(int row, const QString& value) {
        QString v = value;
        // Characters XML cannot hold are dropped, with a warning.
        if (!platform::IsXmlText(v)) {
            v = platform::XmlSafeText(v);
            Warn(row, QStringLiteral("Значение содержит управляющие символы, недопустимые в XML; они не записаны"));
        }
        // For a windows-1251 file, characters outside that code page are only warned about; the
        // value itself is left as it is.
        if (!utf8_ && !platform::IsAnsiRepresentable(v))
            Warn(row, QStringLiteral("Значение ") + Quoted(v) +
                          QStringLiteral(" содержит символы, которых нет в кодировке Windows-1251; они записаны "
                                         "ссылками на символы (&#код;)"));
        return v;
    }

    void Remove(XmlNode element) {
        // An element without a parent is left alone.
        if (XmlNode parent = element.ParentNode()) parent.RemoveChild(element);
    }

    // Checks run in a fixed order: classifier lookup, length and number format (not for
    // addresses), date format, then character checks. Any step that empties the value makes the
    // field count as empty afterwards.
    void FillField(int instance, int row, XmlNode element) {
        const editor::Definitions& d = editor::Defs();
        const bool required = d.sXMLO[row] == QStringLiteral("1");
        // The value as the editor's cleaning leaves it at its ends: no-break spaces stay, as in the document file.
        const QString typed = startup::TrimValueEnds(Text(instance, row));
        QString value = typed;
        const QString list = d.idCS[row];
        if (!list.isEmpty() && !value.isEmpty() && value != QStringLiteral("-")) {
            value = НайтиВКлассификаторе(typed, list, false);
            // A value missing from the classifier becomes empty. A required field then also gets a
            // missing-field entry.
            if (value.isEmpty())
                Warn(row, QStringLiteral("Значение ") + Quoted(typed) +
                              QStringLiteral(" не найдено в классификаторе и не записано"));
        }
        if (!IsAddressField(row)) {
            // Length is counted in characters. A too-long value is reported as an error and kept.
            if (const int limit = XmlMaxLength(row, false); limit >= 0 && startup::CharacterCount(value) > limit)
                Error(row, QStringLiteral("Значение ") + TooLongValueText(startup::CharacterCount(value), limit));
            bool coerced = false;
            const QString formatted = FormatXmlValue(row, value, false, &coerced);
            if (coerced)
                Warn(row, QStringLiteral("Значение ") + Quoted(value) +
                              QStringLiteral(" не является числом; в электронный документ записано ") +
                              Quoted(formatted));
            value = formatted;
        }
        // An unreadable date is reported and cleared, so it is never written.
        if (IsDateField(row) && !value.isEmpty() && value != QStringLiteral("-") && !ReadFieldDate(value).isValid()) {
            Error(row, QStringLiteral("Значение ") + Quoted(value) +
                           QStringLiteral(" не соответствует формату даты ДД.ММ.ГГГГ"));
            value.clear();
        }
        value = Checked(row, value);
        const bool empty = value.isEmpty() || value == QStringLiteral("-");
        const QString& path = d.sXML[row];
        const int at = path.indexOf(QLatin1Char('@'));
        // For example, the path "A/B/@c" gives the attribute "c"; a path without "@" gives none.
        const QString attribute = at >= 0 ? path.mid(at + 1) : QString();
        // An empty required field is reported and its element kept. An optional whole-element
        // field loses its element, while an optional attribute field loses only the attribute.
        if (empty) {
            if (required) {
                Missing(row);
                if (element) Keep(element);
            } else if (element && attribute.isEmpty()) {
                Remove(element);
            } else if (element) {
                element.RemoveAttribute(attribute);
            }
            return;
        }
        if (!element) return;
        if (IsAddressField(row)) {
            // The address value is split at apostrophes. An address that AddressToXml cannot place
            // removes its element.
            if (!AddressToXml(element, value.split(QLatin1Char('\'')), false)) Remove(element);
            return;
        }
        EditNode(element, value, false, attribute, false, false, IsDateField(row));
    }

    void FillTable(int instance, int row, XmlNode container) {
        const editor::Definitions& d = editor::Defs();
        const platform::FlexGrid* grid = Grid(instance, row);
        std::vector<int> rows;
        if (grid)
            for (int g = 1; g < grid->Rows(); ++g)
                if (RowFilled(*grid, g)) rows.push_back(g);
        // A required table without filled rows is reported and its container kept.
        if (rows.empty()) {
            if (d.sXMLO[row] == QStringLiteral("1")) {
                Missing(row);
                if (container) Keep(container);
            }
            return;
        }
        if (!container) return;
        // The name of the container's parent is passed to AddStroka as the owner.
        const QString owner = container.ParentNode().NodeName();
        const int total = static_cast<int>(rows.size());
        for (int j = 0; j < total; ++j) {
            // Rows written before may have been pruned: the item is the position among the survivors.
            const int survivors = container.ChildCount() - (total - j);
            AddStroka(kRoot + QLatin1Char('/'), *grid, rows[j], owner, container, survivors + 1, row);
        }
    }

    void Prune(XmlNode element) {
        // The next sibling is saved before recursing, because a child may detach itself. Children
        // are pruned first, so a parent emptied by them is removed in turn.
        for (XmlNode c = element.FirstChild(); c;) {
            XmlNode next = c.NextSibling();
            if (c.IsElement()) Prune(c);
            c = next;
        }
        // An element keeps its place if it has content, any attribute (even an empty one from
        // Ensure), or is marked kept. The document element is never removed.
        if (element.HasChildNodes() || element.AttributeCount() > 0 || kept_.count(element.Raw())) return;
        if (element == doc_.DocumentElement()) return;
        Remove(element);
    }

    editor::Form1& form_;
    platform::XmlDocument& doc_;
    bool utf8_;
    std::unordered_set<void*> kept_;
    std::unordered_map<int, XmlNode> prepared_; // the element of each field, by instance and row
};

void Status(editor::Form1& form, const QString& text) {
    // The status text goes to the second panel when that panel exists.
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

} // namespace

// The parts are joined with "_" in order: prefix (default "NaturalObjects"), recipient, sender,
// date and GUID. Blank recipient or sender is left out. For example, prefix "P", recipient "R", no
// sender, no date and unique give "P_R_<guid>.xml".
QString XmlFileName(const QString& prefix, const QString& recipient, const QString& sender, const QString& date,
                    bool dateInName, bool unique, const QDate& today, const QString& guid) {
    QStringList parts;
    parts << (prefix.trimmed().isEmpty() ? QStringLiteral("NaturalObjects") : prefix.trimmed());
    if (!recipient.trimmed().isEmpty()) parts << recipient.trimmed();
    if (!sender.trimmed().isEmpty()) parts << sender.trimmed();
    if (dateInName) {
        // An unreadable date falls back to today and is written as yyyy-MM-dd.
        QDate d = ReadTypedDate(date);
        if (!d.isValid()) d = today;
        parts << d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (unique) parts << guid;
    QString name = parts.join(QLatin1Char('_')) + QStringLiteral(".xml");
    // A name never leads out of its folder.
    for (const QChar bad : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('*'), QLatin1Char('?'),
                            QLatin1Char('"'), QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('|')})
        name.replace(bad, QLatin1Char('_'));
    return name;
}

void BuildExportDocument(editor::Form1& form, platform::XmlDocument& document, bool utf8,
                         const editor::OutputReading&) {
    // Column paths are prepared before the walk, which reads them in PrepareRows. The protocol
    // call and the batch held across the walk frame every entry the walk writes.
    PrepareColumnPaths();
    startup::WriteProtocol(true, QString(), 0, 0, false, true, form.TextFile.Text(), false, false, false);
    // A filled document gives tens of thousands of entries: they go into the file in large pieces.
    const startup::ProtocolBatch batch;
    Walk(form, document, utf8).Run();
}

namespace {

enum class ExportMode { Check, Write, Archive };

// The file's bytes when it is a regular file of exactly that size; empty otherwise.
QByteArray FileBytesOfSize(const QString& path, qint64 size) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() != size || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Writes the export's bytes into its file, atomically; the file is then named in "XMLПутьКФайлу" and
// "LastFileXML". False, with the message, when it cannot be written.
bool WriteExportFile(editor::Form1& form, ExportResult& result, const QByteArray& bytes) {
    platform::FileSystem fs;
    // The parent folder is created first. The atomic write leaves no half-written file on failure.
    if (!fs.CreateFolder(fs.GetParentFolderName(result.FilePath)) ||
        !platform::WriteFileAtomically(result.FilePath, bytes)) {
        result.Message = QStringLiteral("Не удалось записать XML-файл ") + Quoted(result.FilePath) +
                         QStringLiteral(". Проверьте, что папка существует и доступна для записи.");
        return false;
    }
    result.Written = true;
    if (platform::Control* pathField = form.FirstInstanceField("XMLПутьКФайлу")) pathField->SetText(result.FilePath);
    platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("LastFileXML"),
                          result.FilePath);
    return true;
}

ExportResult RunExport(editor::Form1& form, ExportMode mode) {
    // The scoped ReadForOutput lasts the whole export. The XML parameters are stored before being
    // read back, so the file name uses the form's current values.
    ExportResult result;
    // The field the user is still in goes into the file as leaving it makes it.
    const editor::WindowCore::ReadForOutput output(form);
    form.запомнитьПараметрыXML();
    const settings::XmlExportParameters& p = settings::XmlParameters();
    const bool utf8 = form.FieldTicked("МПXMLКодировка", output.Reading(), true);
    Export().ZipRelativePaths = form.FieldTicked("XMLПутьЗаменить", output.Reading());
    QString zipFolder = form.FirstInstanceText("XMLВложПапка", output.Reading()).trimmed();
    // A blank attachment folder defaults to "Images", and the prefix always ends in "/". The
    // schema root is cleared for each run.
    if (zipFolder.isEmpty()) zipFolder = QStringLiteral("Images");
    Export().ZipFolderPrefix = zipFolder + QLatin1Char('/');
    Export().ExportSchemaRoot.clear();

    platform::XmlDocument document;
    BuildExportDocument(form, document, utf8, output.Reading());

    platform::FileSystem fs;
    // The folder for XML files, or the one folder of all the document's files; the protocol stays where it is kept.
    const QString folder = ::document::FolderOf(form, ::document::FileKind::ExportedXml);
    const QString name =
        XmlFileName(p.XmlFilePrefix, p.XmlRecipientCode, p.XmlSenderCode, p.XmlFileDate, p.XmlDateInFileName,
                    p.XmlUniqueFileName, QDate::currentDate(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    result.FilePath = fs.BuildPath(folder, name);
    // Check mode neither serializes nor writes: the result carries the file path with Written
    // false.
    if (mode != ExportMode::Check) {
        const QByteArray bytes = document.Serialize(utf8 ? QStringLiteral("UTF-8") : QStringLiteral("windows-1251"));
        if (mode == ExportMode::Archive) {
            // The last export still holds what the document gives now: it is kept, with its signatures.
            result.PreviousFile = form.FirstInstanceText("XMLПутьКФайлу", output.Reading()).trimmed();
            // When the previous file has exactly the new bytes, it becomes the result's file and
            // nothing is written, so its signature stays valid.
            if (!result.PreviousFile.isEmpty() && FileBytesOfSize(result.PreviousFile, bytes.size()) == bytes) {
                result.FilePath = result.PreviousFile;
                result.Unchanged = true;
            }
        }
        const QString signature = result.FilePath + QStringLiteral(".sig");
        // A signature beside a file that is to get other bytes; the bytes are compared only then.
        const bool signedBefore = !result.Unchanged && QFileInfo(signature).isFile() &&
                                  FileBytesOfSize(result.FilePath, bytes.size()) != bytes;
        // A signed last export that a file of another name would take the place of.
        const bool replacesSigned = mode == ExportMode::Archive && !result.Unchanged &&
                                    !result.PreviousFile.isEmpty() && result.PreviousFile != result.FilePath &&
                                    QFileInfo(result.PreviousFile + QStringLiteral(".sig")).isFile();
        // Archive mode with a signature at stake stores the bytes as pending; the caller must ask,
        // then call WritePendingExport. The other modes write over a signed file without asking
        // and then drop its signature if it no longer matches.
        if (result.Unchanged) {
            // nothing to write
        } else if (mode == ExportMode::Archive && (signedBefore || replacesSigned)) {
            // The archive asks before a signed export is replaced.
            result.Pending = true;
            result.PendingBytes = bytes;
        } else if (!WriteExportFile(form, result, bytes)) {
            WriteExportProtocol(QStringLiteral("XML-файл ") + Quoted(result.FilePath) + QStringLiteral(" не записан"),
                                2, 0);
        } else if (signedBefore) {
            const QString line = RemoveStaleSignature(result.FilePath);
            if (!line.isEmpty()) WriteExportProtocol(line, 2, 1);
        }
    }
    // Counts come from the protocol after the build; warnings include its other entries.
    result.Errors = startup::Protocol().ErrorCount;
    result.Warnings = startup::Protocol().WarningCount + startup::Protocol().OtherCount;
    return result;
}

} // namespace

ExportResult ExportDocument(editor::Form1& form, bool writeFile) {
    return RunExport(form, writeFile ? ExportMode::Write : ExportMode::Check);
}

ExportResult ExportForArchive(editor::Form1& form) {
    return RunExport(form, ExportMode::Archive);
}

bool WritePendingExport(editor::Form1& form, ExportResult& result) {
    // With nothing pending, the earlier outcome is returned as it stands.
    if (!result.Pending) return result.Written;
    if (!WriteExportFile(form, result, result.PendingBytes)) return false;
    result.Pending = false;
    return true;
}

QString RemoveStaleSignature(const QString& file) {
    const QString signature = file + QStringLiteral(".sig");
    // No signature file, or a signature that still checks valid, gives an empty text. Otherwise
    // the signature file is deleted.
    if (!QFileInfo(signature).isFile() || sign::CheckFileSignature(file, signature).Valid) return QString();
    if (QFile::remove(signature))
        return QStringLiteral("Файл подписи ") + Quoted(signature) + QStringLiteral(" удален: электронный документ ") +
               Quoted(file) + QStringLiteral(" сформирован заново, подпись ему не соответствует");
    // Deletion failed; the text reports that the signature file was left in place.
    return QStringLiteral("Файл подписи ") + Quoted(signature) +
           QStringLiteral(" не соответствует электронному документу, сформированному заново, и не может быть удален");
}

namespace {

// The offer of a protocol with its counts; fallback: the text shown when its file cannot be read.
bool Offer(startup::ProtocolJob job, int errors, int warnings, const QString& fallback) {
    // With zero counts nothing is shown and false is returned. It also returns false when the user
    // declines; it returns true only when the protocol is opened.
    if (errors + warnings == 0) return false;
    const QString path = startup::ProtocolFilePath(job);
    const int answer =
        platform::MsgBox(QStringLiteral("Обнаружены ошибки или предупреждения (ошибок: %1, предупреждений: %2). "
                                        "Протокол сохранен в файле ")
                                 .arg(errors)
                                 .arg(warnings) +
                             Quoted(path) + QStringLiteral(".\r\nОткрыть протокол?"),
                         platform::vbYesNo | platform::vbQuestion);
    if (answer != platform::vbYes) return false;
    platform::FileSystem fs;
    bool read = false;
    // The protocol file is read as ANSI. When it cannot be read, the fallback text is shown in the
    // editor.
    const QString text = fs.ReadAll(path, platform::TextEncoding::Ansi, &read);
    startup::ShowTextEditor(read ? text : fallback, fs.GetParentFolderName(path), fs.GetFileName(path), true, false, 0,
                            false);
    return true;
}

} // namespace

bool OfferProtocol(startup::ProtocolJob job) {
    const startup::ProtocolState& p = startup::Protocol();
    // The fallback is the protocol's own text in memory.
    return Offer(job, p.ErrorCount, p.WarningCount + p.OtherCount, p.Text());
}

bool OfferProtocol(startup::ProtocolJob job, int errors, int warnings) {
    // With explicit counts there is no fallback, so an unreadable file shows empty text.
    return Offer(job, errors, warnings, QString());
}

void XmlExportCommand(editor::Form1& form, [[maybe_unused]] bool check, bool write) {
    Status(form, QStringLiteral("Идет формирование XML-файла..."));
    // Write failures reach the user as a message box before the status line is set.
    const ExportResult r = ExportDocument(form, write);
    if (!r.Message.isEmpty()) platform::MsgBox(r.Message, platform::vbExclamation);
    // The protocol is offered whenever there are entries, even after a successful write.
    if (r.Errors + r.Warnings > 0) {
        Status(form, QStringLiteral("Ошибок: %1, предупреждений: %2.").arg(r.Errors).arg(r.Warnings));
        OfferProtocol(startup::ProtocolJob::XmlExport);
    } else if (r.Written) {
        Status(form, QStringLiteral("XML-файл сформирован без ошибок: ") + r.FilePath);
    } else {
        Status(form, QStringLiteral("Проверка завершена: ошибок и предупреждений нет."));
    }
}

} // namespace xml
