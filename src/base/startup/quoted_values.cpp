#include "startup/quoted_values.h"

namespace startup {

QStringList ParseQuotedValues(const QString& line) {
    QStringList values;
    values.reserve(8);
    const QChar* data = line.constData();
    const qsizetype n = line.size();
    bool inside = false;
    // The value being read: a run of the line that needs no change, or a built text once a doubled
    // quote was met inside it.
    qsizetype runStart = 0;
    QString built;
    bool building = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c != u'"') continue; // outside a value ignored, inside part of the run
        if (!inside) {
            inside = true;
            runStart = i + 1;
            building = false;
            continue;
        }
        if (i + 1 < n && data[i + 1] == u'"') {
            // A doubled quote inside a value stands for one quote.
            if (!building) {
                built = QString(data + runStart, i - runStart);
                building = true;
            } else {
                built.append(data + runStart, i - runStart);
            }
            built.append(u'"');
            ++i;
            runStart = i + 1;
            continue;
        }
        // The closing quote.
        if (building) {
            built.append(data + runStart, i - runStart);
            values.append(built);
            built.clear();
            building = false;
        } else {
            values.append(QString(data + runStart, i - runStart));
        }
        inside = false;
    }
    if (inside) {
        // A value whose closing quote is missing runs to the end of the line; a quote opened as the
        // last character gives nothing.
        QString rest =
            building ? built + QString(data + runStart, n - runStart) : QString(data + runStart, n - runStart);
        if (!rest.isEmpty()) {
            values.append(rest);
            return values;
        }
    }
    // A line whose only value is empty holds no value.
    if (values.size() == 1 && values.front().isEmpty()) values.clear();
    return values;
}

QString EscapeListValue(QString& value) {
    value.replace(QLatin1String("\r\n"), QLatin1String("<ENTER>"));
    QString result = value;
    result.replace(QLatin1String("\""), QLatin1String("\"\""));
    return result;
}

QString UnescapeListValue(QString& value) {
    value.replace(QLatin1String("<ENTER>"), QLatin1String("\r\n"));
    QString result = value;
    result.replace(QLatin1String("\"\""), QLatin1String("\""));
    return result;
}

QString JoinQuotedValues(const QStringList& values) {
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        QString value = values[i];
        if (i > 0) line.append(u',');
        line.append(u'"');
        line.append(EscapeListValue(value));
        line.append(u'"');
    }
    return line;
}

} // namespace startup
