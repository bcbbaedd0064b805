// Messages are joined from many pieces: each join builds its text at once.
#define QT_USE_QSTRINGBUILDER
#include "xml/table_rows.h"

#include "editor/definitions.h"
#include "startup/protocol.h"
#include "startup/text_routines.h"
#include "xml/address_xml.h"
#include "xml/classifier_lookup.h"
#include "xml/xml_paths.h"
#include "xml/xml_values.h"

#include <QStringList>
#include <QStringTokenizer>

namespace xml {

using platform::XmlNode;

// Function-local static: every caller shares one ExportValues, created on the first call.
ExportValues& Export() {
    static ExportValues values;
    return values;
}

// Copies the column paths and required flags out of the definitions. AddStroka's column targets
// are read from these copies, so this must run before rows are written.
void PrepareColumnPaths() {
    const editor::Definitions& d = editor::Defs();
    Export().ColumnXmlPaths = d.sXMLT;
    Export().ColumnRequiredFlags = d.sXMLOT;
}

// Each export protocol line goes through the same WriteProtocol flags; only kind and severity
// vary. Here severity 0 goes with the definite errors and 1 with the "Возможно" warnings.
void WriteExportProtocol(const QString& text, int kind, int severity) {
    startup::WriteProtocol(false, text, kind, severity, false, true, QString(), false, false, false);
}

// Example: length 120 and limit 100 give "символов: 120, допустимо: 100", then "(100)" for the
// characters written and "(20)" for those left out. %2 is used twice, and both are filled by
// limit.
QString TooLongValueText(qsizetype length, int limit) {
    return QStringLiteral("длиннее допустимого (символов: %1, допустимо: %2); в электронный документ записаны только "
                          "первые символы значения (%2), остальные (%3) не записаны")
        .arg(length)
        .arg(limit)
        .arg(length - limit);
}

// Backslashes count as separators too. With no separator, lastIndexOf gives -1 and mid(0) returns
// the whole text; "C:\a\b.pdf" gives "b.pdf".
QString FileNameOf(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {

const QChar Q = QLatin1Char('"');

QString Quoted(const QString& text) {
    return Q + text + Q;
}

QString At(const std::vector<QString>& column, int row) {
    return row >= 0 && row < static_cast<int>(column.size()) ? column[row] : QString();
}

// The two texts are equal (the same shared text is answered without comparing).
bool SameText(const QString& a, const QString& b) {
    // Equal data pointer and size mean the same shared characters, so texts handed out again from
    // the definition vectors skip the character comparison.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The column's caption holds "дата" once lowered, compared character by character without a lowered copy.
bool HoldsDate(const QString& caption) {
    static const QString kDate = QStringLiteral("дата");
    // A caption shorter than four characters makes last negative, so the loop never runs and the
    // answer is false. "Дата выдачи" matches at position 0 once 'Д' is lowered.
    const qsizetype last = caption.size() - kDate.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype k = 0;
        while (k < kDate.size() && caption[i + k].toLower() == kDate[k]) ++k;
        if (k == kDate.size()) return true;
    }
    return false;
}

// The same, answered once per caption of a column while the caption stays (every row asks it again).
bool IsDateCaption(int column, const QString& caption) {
    // Kept per grid column across calls; a negative column bypasses the cache.
    static std::vector<std::pair<QString, bool>> kept;
    if (column < 0) return HoldsDate(caption);
    if (column >= static_cast<int>(kept.size())) kept.resize(column + 1);
    auto& [text, answer] = kept[column];
    // A fresh slot holds null text, which SameText would find equal to an empty caption; the
    // isNull test makes sure the first answer is always worked out.
    if (!SameText(text, caption) || text.isNull()) {
        text = caption;
        answer = HoldsDate(caption);
    }
    return answer;
}

// What a column writes for a document: the first of its blank-separated paths that holds the path
// selector, the attribute the path ends in, its required flag, and whether it is an address.
struct ColumnTarget {
    bool found = false;
    QString path;
    QString attribute;
    bool required = false;
    bool location = false;
    // What the answer was worked out from.
    QString selector, pathList, flagList;
};

ColumnTarget WorkOutTarget(const QString& selector, const QString& pathList, const QString& flagList) {
    ColumnTarget t;
    t.selector = selector;
    t.pathList = pathList;
    t.flagList = flagList;
    int v = -1;
    int index = 0;
    // Paths are separated by spaces, and empty tokens are skipped. The first path containing the
    // selector as a substring wins, and v keeps its position for the flag lookup.
    for (const QStringView path : QStringTokenizer(pathList, u' ', Qt::SkipEmptyParts)) {
        if (path.contains(selector)) {
            v = index;
            t.path = path.toString();
            break;
        }
        ++index;
    }
    if (v < 0) return t;
    t.found = true;
    const int at = t.path.indexOf(QLatin1Char('@'));
    // The attribute is whatever follows the first '@'; "…/Document/@Number" gives "Number".
    // Without '@' the attribute stays empty.
    if (at >= 0) t.attribute = t.path.mid(at + 1);
    index = 0;
    // Flags match paths by position: the v-th flag being "1" makes the column required. A missing
    // flag leaves it optional.
    for (const QStringView flag : QStringTokenizer(flagList, u' ', Qt::SkipEmptyParts)) {
        if (index++ == v) {
            t.required = flag == u"1";
            break;
        }
    }
    t.location = t.path.contains(QStringLiteral("Location"));
    return t;
}

// The target of a column definition row, worked out once and kept while its paths, flags and the
// selector stay the same (a table writes the same columns for each of its rows).
const ColumnTarget& TargetOf(int def, const QString& selector) {
    // One target is kept per column definition row, indexed by def.
    static std::vector<ColumnTarget> kept;
    const ExportValues& e = Export();
    const QString pathList = At(e.ColumnXmlPaths, def);
    const QString flagList = At(e.ColumnRequiredFlags, def);
    if (def >= static_cast<int>(kept.size())) kept.resize(def + 1);
    ColumnTarget& t = kept[def];
    // Any change of selector, paths or flags recomputes the target, so switching to another
    // document's tables never reuses a stale path.
    if (!SameText(t.selector, selector) || !SameText(t.pathList, pathList) || !SameText(t.flagList, flagList))
        t = WorkOutTarget(selector, pathList, flagList);
    return t;
}

bool IsEmptyValue(const QString& v) {
    // "-" counts as empty for writing, although the ХКадНомерРанееЗУ rule in AddStroka still looks
    // at it.
    return v.isEmpty() || v == QStringLiteral("-");
}

// The names of a message: the table's label, the section, the column's caption, the grid row.
struct RowNames {
    QString table, section, column;
    int row = 0;
};

// Warnings and errors of a table row.
void M1(const RowNames& n, const QString& value) {
    WriteExportProtocol(
        QStringLiteral("Возможно, некорректно заполнена таблица ") + Quoted(n.table) + QStringLiteral(" на вкладке ") +
            Quoted(n.section) +
            QStringLiteral(". При выгрузке электронного документа рекомендуется заменять полные пути к файлам на "
                           "пути, построенные от корневой папки ZIP-архива. Значение ") +
            Quoted(value) + QStringLiteral(" поля ") + Quoted(n.column) + QStringLiteral(" в строке ") +
            QString::number(n.row) +
            QStringLiteral(" не соответствует данным рекомендациям. При необходимости установите галочку ") +
            Quoted(QStringLiteral("Заменять в электронном документе полные пути к прилагающимся файлам на пути, "
                                  "построенные от корневой папки ZIP-архива")) +
            QStringLiteral(" на вкладке ") + Quoted(QStringLiteral("Настройки")),
        2, 1);
}

void M2(const RowNames& n, const QString& value) {
    WriteExportProtocol(
        QStringLiteral("Возможно, некорректно заполнена таблица ") + Quoted(n.table) + QStringLiteral(" на вкладке ") +
            Quoted(n.section) +
            QStringLiteral(". При выгрузке электронного документа рекомендуется прикладывать файлы изображений в "
                           "форматах jpg, dwg, tiff (tif), pdf. Значение ") +
            Quoted(value) + QStringLiteral(" поля ") + Quoted(n.column) + QStringLiteral(" в строке ") +
            QString::number(n.row) +
            QStringLiteral(" не соответствует данным рекомендациям, так как формат файла не соответствует указанным"),
        2, 1);
}

void M3(const RowNames& n, const QString& value) {
    WriteExportProtocol(QStringLiteral("Некорректно заполнена таблица ") + Quoted(n.table) +
                            QStringLiteral(" в разделе ") + Quoted(n.section) + QStringLiteral(". Значение ") +
                            Quoted(value) + QStringLiteral(" поля ") + Quoted(n.column) + QStringLiteral(" в строке ") +
                            QString::number(n.row) + QStringLiteral(" не соответствует формату даты"),
                        2, 0);
}

void M4(const RowNames& n) {
    WriteExportProtocol(QStringLiteral("Возможно, некорректно заполнена таблица ") + Quoted(n.table) +
                            QStringLiteral(" в разделе ") + Quoted(n.section) + QStringLiteral(". Значения поля ") +
                            Quoted(n.column) + QStringLiteral(" в строке ") + QString::number(n.row) +
                            QLatin1Char(' ') + Quoted(QStringLiteral("-")) +
                            QStringLiteral(" допускается только в случаях, когда помещение ставится на учет "
                                           "одновременно со зданием или сооружением, в котором оно расположено"),
                        2, 1);
}

void M5(const RowNames& n) {
    WriteExportProtocol(QStringLiteral("Возможно, некорректно заполнена таблица ") + Quoted(n.table) +
                            QStringLiteral(" в разделе ") + Quoted(n.section) + QStringLiteral(". Значения поля ") +
                            Quoted(n.column) + QStringLiteral(" в строке ") + QString::number(n.row) +
                            QStringLiteral(" не является корректным и не сохранено в электронный документ"),
                        2, 1);
}

void M6(const RowNames& n) {
    WriteExportProtocol(Quoted(n.table) + QStringLiteral(" на вкладке ") + Quoted(n.section) +
                            QStringLiteral(". Не заполнено обязательное поле ") + Quoted(n.column) +
                            QStringLiteral(" в строке ") + QString::number(n.row),
                        1, 0);
}

// A list cell whose text is not in its list: nothing goes into the document. An error when the column is
// required, else a warning.
void NotInList(const RowNames& n, const QString& typed, bool required) {
    WriteExportProtocol((required ? QStringLiteral("Некорректно заполнена таблица ")
                                  : QStringLiteral("Возможно, некорректно заполнена таблица ")) +
                            Quoted(n.table) + QStringLiteral(" на вкладке ") + Quoted(n.section) +
                            QStringLiteral(". Значение ") + Quoted(typed) + QStringLiteral(" поля ") +
                            Quoted(n.column) + QStringLiteral(" в строке ") + QString::number(n.row) +
                            QStringLiteral(" не найдено в классификаторе и не записано"),
                        2, required ? 0 : 1);
}

// A value longer than the column allows: only its first characters go into the document.
void TooLong(const RowNames& n, qsizetype length, int limit) {
    WriteExportProtocol(QStringLiteral("Некорректно заполнена таблица ") + Quoted(n.table) +
                            QStringLiteral(" на вкладке ") + Quoted(n.section) + QStringLiteral(". Значение поля ") +
                            Quoted(n.column) + QStringLiteral(" в строке ") + QString::number(n.row) +
                            QLatin1Char(' ') + TooLongValueText(length, limit),
                        2, 0);
}

// A value that is not a number although the column has a number format.
void NotANumber(const RowNames& n, const QString& typed, const QString& kept) {
    WriteExportProtocol(QStringLiteral("Возможно, некорректно заполнена таблица ") + Quoted(n.table) +
                            QStringLiteral(" на вкладке ") + Quoted(n.section) + QStringLiteral(". Значение ") +
                            Quoted(typed) + QStringLiteral(" поля ") + Quoted(n.column) + QStringLiteral(" в строке ") +
                            QString::number(n.row) +
                            QStringLiteral(" не является числом; в электронный документ записано ") + Quoted(kept),
                        2, 1);
}

// The file name in the archive's folder, or the warnings about a full path and the file's format.
QString AttachedFileValue(const RowNames& n, const QString& file) {
    const ExportValues& e = Export();
    QString value = file;
    // With ZipRelativePaths on, the typed path becomes the archive prefix plus the bare file name.
    // Otherwise the path is kept, with an M1 warning unless it already equals that form, compared
    // case-insensitively with slashes.
    if (e.ZipRelativePaths) {
        value = e.ZipFolderPrefix + FileNameOf(file);
    } else {
        QString slashed = file;
        slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QString(e.ZipFolderPrefix + FileNameOf(file)).compare(slashed, Qt::CaseInsensitive) != 0) M1(n, file);
    }
    // The format check always looks at the file as typed, not at the rewritten value.
    if (!IsAllowedAttachment(file, 0)) M2(n, file);
    return value;
}

struct FileColumns {
    int name;
    int url;
};

// The file columns of the document tables of other schemas, by the path selector.
FileColumns FileColumnsOf(const QString& selector) {
    const QString root = Export().ExportSchemaRoot;
    if (!root.isEmpty()) {
        // Grid column numbers of the name and URL columns. {-1, -1} matches no column, because
        // AddStroka visits columns 1 and up only.
        if (selector == QStringLiteral("STD_TP/") + root + QStringLiteral("/Appendix")) return {13, 14};
        if (selector == QStringLiteral("STD_TP/") + root + QStringLiteral("/Input_Data/Documents")) return {12, 13};
    }
    if (selector == QStringLiteral("BoundToGKN/Request_BoundToGKN/Bounds/Bound/Documents")) return {12, 13};
    return {-1, -1};
}

void WriteFileColumn(const RowNames& n, const QString& selector, const QString& ownerKind, XmlNode container,
                     int itemNumber, bool nameColumn, const QString& value) {
    // itemNumber counts from 1. Person and Organization owners find Images through the selector
    // path; other owners take the item's eleventh child.
    XmlNode item = container.ChildAt(itemNumber - 1);
    XmlNode images;
    if (ownerKind == QStringLiteral("Person") || ownerKind == QStringLiteral("Organization"))
        images = FindXmlNode(item, selector + QStringLiteral("/Document/Images"), 0);
    else
        images = item.ChildAt(10);
    if (!images) return;
    if (!IsEmptyValue(value)) {
        // One cell may list several files separated by '|'. Each one is trimmed, and blank or "-"
        // entries are skipped.
        for (QString file : value.split(QLatin1Char('|'))) {
            file = file.trimmed();
            if (IsEmptyValue(file)) continue;
            if (nameColumn) file = AttachedFileValue(n, file);
            XmlNode used = images.FirstChild();
            if (images.ChildCount() >= 2 || HasAttributes(used))
                EditNode(used, QString(), true, QString(), false, false);
            used.SetAttribute(nameColumn ? QStringLiteral("Name") : QStringLiteral("URL"), file);
            images.LastChild().RemoveAttribute(nameColumn ? QStringLiteral("URL") : QStringLiteral("Name"));
        }
    } else if (nameColumn && images.ChildCount() <= 1 && !HasAttributes(images.FirstChild())) {
        if (XmlNode parent = images.ParentNode()) parent.RemoveChild(images);
    }
}

} // namespace

void AddStroka(const QString& pathSelector, const platform::FlexGrid& grid, int gridRow, const QString& ownerKind,
               XmlNode container, int itemNumber, int tableFieldRow) {
    const editor::Definitions& d = editor::Defs();
    const ExportValues& e = Export();
    // Sub_ kinds find their row element by key instead of by position.
    const bool subKind = ownerKind == QStringLiteral("Sub_") + e.ExportSchemaRoot ||
                         ownerKind == QStringLiteral("Sub_Uncompleted_Building");
    const QString tableKey = At(d.sI, tableFieldRow);
    RowNames names{PlainLabel(At(d.sC, tableFieldRow)), startup::Protocol().MessageSection, QString(), gridRow};

    // Columns are walked from the last one down to 1; column 0 is never written.
    for (int c = grid.Cols() - 1; c >= 1; --c) {
        const int def = ColumnDefinitionRow(tableFieldRow, c);
        if (def < 0 || At(e.ColumnXmlPaths, def).isEmpty()) continue;
        const ColumnTarget& target = TargetOf(def, pathSelector);
        // A column without a path for this document is not written.
        if (!target.found) continue;
        const QString& columnPath = target.path;
        const QString& attribute = target.attribute;
        const bool required = target.required;
        names.column = PlainLabel(At(d.sCt, def));

        // The cell as the editor's cleaning leaves it at its ends: no-break spaces stay, as in the document file.
        const QString typed = startup::TrimValueEnds(grid.TextMatrix(gridRow, c));
        // Only a warning: the length is counted with CharacterCount, and the value still goes on
        // to formatting.
        if (const int limit = XmlMaxLength(def, true); limit >= 0 && startup::CharacterCount(typed) > limit)
            TooLong(names, startup::CharacterCount(typed), limit);
        bool coerced = false;
        QString value = FormatXmlValue(def, typed, true, &coerced);
        // coerced is set by FormatXmlValue; the warning quotes both the typed text and what was
        // written instead.
        if (coerced) NotANumber(names, typed, value);

        // The row element.
        XmlNode rowElement;
        bool rowHasElement = true;
        if (subKind) {
            // The row element is the sibling, under container's parent, whose first attribute
            // equals the formatted text of grid column 1. When none matches, rowHasElement turns
            // false and the column is passed over at the check after writing, without any message.
            const QString key =
                FormatXmlValue(ColumnDefinitionRow(tableFieldRow, 1), grid.TextMatrix(gridRow, 1), true);
            rowHasElement = false;
            for (XmlNode child = container.ParentNode().FirstChild(); child; child = child.NextSibling()) {
                if (child.AttributeCount() > 0 && child.AttributeValue(0) == key) {
                    rowElement = child;
                    rowHasElement = true;
                    break;
                }
            }
        } else {
            // Otherwise the row element is the itemNumber-th child of container, counting from 1.
            rowElement = container.ChildAt(itemNumber - 1);
        }

        const FileColumns files = FileColumnsOf(pathSelector);
        // File columns are handled by WriteFileColumn alone and skip all the checks below.
        if (c == files.name || c == files.url) {
            WriteFileColumn(names, pathSelector, ownerKind, container, itemNumber, c == files.name, value);
            continue;
        }

        // A row element without children is itself the target; otherwise the column path is found
        // below it.
        XmlNode column = rowElement.HasChildNodes() ? FindXmlNode(rowElement, columnPath, 0) : rowElement;
        bool written = false;
        bool shortAddress = false;
        bool notInList = false;
        if (!IsEmptyValue(value) && rowHasElement) {
            const QString list = At(d.idCST, def);
            // File picker lists rewrite the path for the archive. dQFactor looks up a factor first
            // and then searches the list named "dQFactor" plus that factor. Any other list except
            // dAddress is translated through the classifier. An empty answer means the text is not
            // in the list.
            if (list == QStringLiteral("dVibrat") || list == QStringLiteral("dFXMLVibrat")) {
                value = AttachedFileValue(names, value);
            } else if (list == QStringLiteral("dQFactor")) {
                const QString factor =
                    НайтиВКлассификаторе(grid.TextMatrix(c, gridRow - 1), QStringLiteral("dFactor"), false);
                value = НайтиВКлассификаторе(value, QStringLiteral("dQFactor") + factor, false);
                notInList = value.isEmpty();
            } else if (!list.isEmpty() && list != QStringLiteral("dAddress")) {
                value = НайтиВКлассификаторе(value, list, false);
                notInList = value.isEmpty();
            }
            // Only values of up to 10 characters are treated as dates, and only in columns whose
            // header (grid row 0) contains "дата". Dots become slashes before reading, and a valid
            // date is written as yyyy-MM-dd. A value that cannot be read as a date raises M3 and
            // is cleared, so nothing is written for it.
            if (value.size() <= 10 && IsDateCaption(c, grid.TextMatrix(0, c))) {
                const QDate date = ReadTypedDate(QString(value).replace(QLatin1Char('.'), QLatin1Char('/')));
                if (date.isValid()) {
                    value = date.toString(QStringLiteral("yyyy-MM-dd"));
                } else {
                    if (!IsEmptyValue(value)) M3(names, value);
                    value.clear();
                }
            }
            if (!value.isEmpty()) {
                if (target.location) {
                    const QStringList parts = value.split(QLatin1Char('\''));
                    // An address is a text split on apostrophes; with fewer than 15 parts nothing
                    // is written, and M5 reports it later, when the column is optional.
                    if (parts.size() >= 15) {
                        AddressToXml(column, parts, true);
                        written = true;
                    } else {
                        shortAddress = true;
                    }
                } else {
                    EditNode(column, value, false, attribute, false, false);
                    written = true;
                }
            }
        }
        // Everything after this point deals with a column that got no value while its row element
        // exists.
        if (written || !rowHasElement) continue;

        if (notInList) NotInList(names, typed, required);
        // A required column keeps its element and raises M6, unless NotInList has already reported
        // it. Under ХКадНомерРанееЗУ, a "-" in Number is written as a warning (M4) instead.
        if (required) {
            if (tableKey == QStringLiteral("ХКадНомерРанееЗУ") && value == QStringLiteral("-") &&
                attribute == QStringLiteral("Number")) {
                M4(names);
                column.SetAttribute(QStringLiteral("Number"), QStringLiteral("-"));
            } else if (!notInList) {
                M6(names);
            }
            continue;
        }
        if (shortAddress) M5(names);
        // For an optional attribute column the attribute is removed. Its element goes too once no
        // attributes are left, except for Sub_ kinds.
        if (!attribute.isEmpty()) {
            column.RemoveAttribute(attribute);
            if (column && column.AttributeCount() == 0 && !subKind) {
                if (XmlNode parent = column.ParentNode()) parent.RemoveChild(column);
            }
        } else if (column) {
            // For a text column the element is removed. When it is its parent's only child, the
            // parent is removed instead, so no empty wrapper is left behind.
            XmlNode parent = column.ParentNode();
            if (parent && parent.ChildCount() == 1) {
                if (XmlNode grand = parent.ParentNode()) grand.RemoveChild(parent);
            } else if (parent) {
                parent.RemoveChild(column);
            }
        }
    }
}

} // namespace xml
