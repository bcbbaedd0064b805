#include "startup/quoted_values.h"

namespace startup {

void ParseQuotedValues(QStringView line, QuotedValueViews& out) {
    out.values.clear();
    const QChar* data = line.data();
    const qsizetype n = line.size();
    bool inside = false;
    // The value being read: a run of the line that needs no change, or a built text once a doubled
    // quote was met inside it.
    qsizetype runStart = 0;
    QString* built = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c != u'"') continue; // outside a value ignored, inside part of the run
        if (!inside) {
            inside = true;
            runStart = i + 1;
            built = nullptr;
            continue;
        }
        if (i + 1 < n && data[i + 1] == u'"') {
            // A doubled quote inside a value stands for one quote.
            if (!built) built = &out.built.emplace_back();
            built->append(data + runStart, i - runStart);
            built->append(u'"');
            ++i;
            runStart = i + 1;
            continue;
        }
        // The closing quote.
        if (built) {
            built->append(data + runStart, i - runStart);
            out.values.append(QStringView(*built));
            built = nullptr;
        } else {
            out.values.append(QStringView(data + runStart, i - runStart));
        }
        inside = false;
    }
    if (inside) {
        // A value whose closing quote is missing runs to the end of the line; a quote opened as the
        // last character gives nothing.
        QStringView rest(data + runStart, n - runStart);
        if (built) {
            built->append(rest);
            rest = *built;
        }
        if (!rest.isEmpty()) {
            out.values.append(rest);
            return;
        }
    }
    // A line whose only value is empty holds no value.
    if (out.values.size() == 1 && out.values.front().isEmpty()) out.values.clear();
}

QStringList ParseQuotedValues(const QString& line) {
    QuotedValueViews views;
    ParseQuotedValues(QStringView(line), views);
    QStringList values;
    values.reserve(views.values.size());
    for (const QStringView v : views.values) values.append(v.toString());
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
