/*
 * Prepares single values for the electronic document's XML using the editor's definition tables.
 * FormatXmlValue cuts a field or cell text to XmlMaxLength and then applies the row's number
 * format. EditNode writes a text into an element or an attribute, passing date fields through
 * ReadFieldDate. The other functions read typed dates, check attachment extensions and find the
 * definition row of a table column. Every read of a definition column goes through At, so a row
 * out of range reads as the empty text.
 */
#include "xml/xml_values.h"

#include "editor/definitions.h"
#include "platform/runtime.h"
#include "startup/text_routines.h"

#include <QRegularExpression>
#include <cmath>

namespace xml {

using platform::XmlNode;

namespace {

// An out-of-range row, negative or past the end, gives the empty text, so a missing format or
// length counts as none.
QString At(const std::vector<QString>& column, int row) {
    return row >= 0 && row < static_cast<int>(column.size()) ? column[row] : QString();
}

// A number in plain decimal notation: no exponent, no grouping, no trailing zeros.
QString PlainNumber(double value) {
    // Zero and non-finite values both give "0", so infinities and NaN never reach the text forms
    // below.
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('e'))) return text;
    // A 'g' form with an exponent is written again in fixed notation. For example, 1e-05 becomes
    // "0.000010000000000", and the trimming below turns it into "0.00001".
    text = QString::number(value, 'f', 15);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        // A whole value such as 1e+20 loses all its decimals, and then this drops the dot left
        // behind.
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text;
}

// Turns a decimal comma into a point before platform::Val reads the text, so "3,5" and "3.5" give
// the same number.
double LeadingValue(QString text) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return platform::Val(text);
}

} // namespace

QString FormatXmlValue(int row, const QString& value, bool isColumn, bool* coerced) {
    // Reset first, so that a caller's flag only reports the current call.
    if (coerced) *coerced = false;
    if (value.isEmpty() || value == QStringLiteral("-")) return value;
    const editor::Definitions& d = editor::Defs();
    QString v = value;
    const int maxLength = XmlMaxLength(row, isColumn);
    // The cut comes before the format, so the number read below is the one left after cutting.
    if (maxLength >= 0) v = startup::LeftCharacters(v, maxLength);
    // A column row takes its format from iNm and a field row from sOkr.
    const QString format = isColumn ? At(d.iNm, row) : At(d.sOkr, row);
    if (format.isEmpty()) return v;

    const QString rest = startup::NumericFilter(v, 1);
    // Only a value that NumericFilter empties, or reduces to "-", counts as a number under the
    // format.
    if (rest.isEmpty() || rest == QStringLiteral("-")) {
        if (format == QStringLiteral("-2")) {
            // For "-2", the value is first written plainly and then startup::RoundToWhole makes it
            // a whole number.
            QString plain = PlainNumber(LeadingValue(v));
            return startup::RoundToWhole(plain);
        }
        if (format == QStringLiteral("-1")) return QString(v).replace(QLatin1Char(','), QLatin1Char('.'));
        // Each character of the format counts as one decimal. For example, "00" with "3,14159"
        // gives 314.159, which rounds to 314, and the result is "3.14". With 0.125, 12.5 goes to
        // the even 12, giving "0.12".
        const int decimals = static_cast<int>(format.size());
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::nearbyint(LeadingValue(v) * scale) / scale;
        return QString::number(rounded, 'f', decimals);
    }
    // Not a number: the number it starts with.
    if (isColumn &&
        (At(d.sIt, row) == QStringLiteral("ИРТочка") || At(d.sIt, row) == QStringLiteral("ИРТКадастрНомерЗемУч")))
        v = startup::NumericFilter(v, 0);
    if (coerced) *coerced = true;
    // The value is not a number, so the flag lets the caller warn that the result is only the
    // number the text starts with.
    return PlainNumber(LeadingValue(v));
}

int XmlMaxLength(int row, bool isColumn) {
    const editor::Definitions& d = editor::Defs();
    bool ok = false;
    // Column rows read kolSimvT and field rows read kolSimv. A blank entry, text that is not a
    // number, or a negative count gives -1, which means no cut.
    const int maxLength = (isColumn ? At(d.kolSimvT, row) : At(d.kolSimv, row)).trimmed().toInt(&ok);
    return ok && maxLength >= 0 ? maxLength : -1;
}

QDate ReadFieldDate(const QString& text) {
    // Both accepted layouts, 2015-02-01 and 01.02.2015, are exactly ten characters long.
    if (text.size() != 10) return {};
    for (const QChar separator :
         {QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/'), QLatin1Char('-'), QLatin1Char(' ')}) {
        // The first separator, in this order, that appears exactly twice decides the split. If its
        // parts are wrong, the other separators are not tried.
        if (text.count(separator) != 2) continue;
        const QStringList parts = text.split(separator);
        for (const QString& part : parts)
            for (const QChar c : part)
                if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
        // For example, "2015-02-01" finds no '.', ',' or '/', splits on '-' into 2015, 02 and 01,
        // and gives 1 February 2015. An impossible day such as 31.02 gives an invalid QDate.
        if (parts[0].size() == 4 && parts[1].size() == 2 && parts[2].size() == 2)
            return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        if (parts[0].size() == 2 && parts[1].size() == 2 && parts[2].size() == 4)
            return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
        return {};
    }
    return {};
}

QDate ReadTypedDate(const QString& text) {
    // Day and month may have one or two digits. Each separator position is matched on its own, so
    // "1/2-2015" is read as 1 February 2015.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[.,/ -](\\d{1,2})[.,/ -](\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})[.,/ -](\\d{1,2})[.,/ -](\\d{1,2})$"));
    const QString t = text.trimmed();
    // The day-first pattern is tried first. The two patterns cannot both match, because one starts
    // with four digits and the other with at most two.
    if (const auto m = dayFirst.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const auto m = yearFirst.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

void EditNode(XmlNode& element, const QString& text, bool clone, const QString& attribute, bool before, bool writeEmpty,
              bool dateValue) {
    if (!element) return;
    if (clone) {
        XmlNode parent = element.ParentNode();
        // The element is cloned only when its parent is an element, so a node whose parent is not
        // an element stays as it is and keeps the name.
        if (parent && parent.IsElement()) {
            XmlNode copy = element.CloneNode(true);
            if (before)
                parent.InsertBefore(copy, element);
            else
                parent.AppendChild(copy);
            // The caller's reference now names the copy, so the text below goes into the copy and
            // the original keeps its content.
            element = copy;
        }
    }
    const bool empty = text.isEmpty() || text == QStringLiteral("-");
    if (!attribute.isEmpty()) {
        // With writeEmpty, "" or "-" is written into the attribute as it stands. Otherwise an
        // empty value removes the attribute.
        if (!empty || writeEmpty)
            element.SetAttribute(attribute, text);
        else
            element.RemoveAttribute(attribute);
        return;
    }
    if (empty && !writeEmpty) return;
    if (dateValue) {
        // A text that ReadFieldDate cannot read is written as it was typed.
        const QDate date = ReadFieldDate(text);
        if (date.isValid()) {
            element.SetText(date.toString(QStringLiteral("yyyy-MM-dd")));
            return;
        }
    }
    element.SetText(text);
}

bool IsAllowedAttachment(const QString& fileName, int kind) {
    QString name = fileName;
    // Backslashes are made slashes so that Windows paths and other paths lose their folders the
    // same way.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot has no extension and is allowed for no kind. Only the last dot counts,
    // so "a.tar.gz" is checked as "gz".
    if (dot < 0) return false;
    const QString ext = name.mid(dot + 1).toLower();
    static const QStringList kinds[] = {
        {"jpg", "dwg", "tiff", "tif", "pdf"}, {"pdf"}, {"pdf", "xml"}, {"jpg", "tiff", "tif", "pdf"}, {"xml"}, {"jpg"},
    };
    // A kind outside 0 to 5 is refused before it could index past the table.
    if (kind < 0 || kind > 5) return false;
    return kinds[kind].contains(ext);
}

int ColumnDefinitionRow(int fieldRow, int column) {
    const editor::Definitions& d = editor::Defs();
    // The field row's key in sI is matched against the sRt of each column definition row.
    const QString key = At(d.sI, fieldRow);
    int count = 0;
    for (int i = 0; i < d.ColumnCount(); ++i) {
        if (d.sRt[i] != key) continue;
        // The count is 1-based, so column 2 gives the second matching row, and a column of 0 or
        // less never matches.
        if (++count == column) return i;
    }
    return -1;
}

} // namespace xml
