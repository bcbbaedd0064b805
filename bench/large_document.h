// The large document of the document and export figures: one instance of every section and the rest of
// the 255 tabs (the most a document holds) as "Физлицо", every field filled and every table 100 rows long.
#pragma once

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "platform/filesystem.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The document file's bytes (Windows-1251) with that many "Физлицо" instances (249 fill 255 tabs).
inline QByteArray LargeDocumentText(int persons = document::kMaxTabs - 6) {
    const editor::Definitions& d = editor::Defs();
    QString text = QStringLiteral("\"Гранвел:Зелентарь\",\"\",\"1.0.0\"\r\n");
    std::vector<int> counts(d.SectionCount(), 1);
    for (int s = 0; s < d.SectionCount(); ++s)
        if (d.SectionKeys[s] == QStringLiteral("Физлицо")) counts[s] = persons;
    for (int s = 0; s < d.SectionCount(); ++s) {
        text += QStringLiteral("\"Раздел\",\"%1\",\"%2\"").arg(d.SectionKeys[s]).arg(counts[s]);
        for (int i = 0; i < 2 * counts[s]; ++i) text += i < counts[s] ? ",\"1\"" : ",\"0\"";
        text += "\r\n";
    }
    for (int s = 0; s < d.SectionCount(); ++s) {
        for (int i = 1; i <= counts[s]; ++i) {
            for (int row = 0; row < d.FieldCount(); ++row) {
                if (d.sR[row] != d.SectionKeys[s]) continue;
                const QString& kind = d.sE[row];
                const QString head = QStringLiteral("\"%1\",\"%2\",\"%3\",").arg(d.sR[row]).arg(i).arg(d.sI[row]);
                if (kind == QStringLiteral("Таблица")) {
                    for (int r = 1; r <= 100; ++r)
                        for (int c = d.iIt[row]; c < d.ColumnCount() && d.sRt[c] == d.sI[row]; ++c)
                            text += head + QStringLiteral("\"%1\",\"%2\",\"ячейка %1\"\r\n").arg(r).arg(d.sIt[c]);
                } else if (kind.startsWith(QStringLiteral("Галочка"))) {
                    // The settings' boxes stay clear: a single folder for all files would need one.
                    text += head + (d.sR[row] == QStringLiteral("Настройки") ? QStringLiteral("\"Нет\"\r\n")
                                                                             : QStringLiteral("\"Да\"\r\n"));
                } else if (kind != QStringLiteral("Разделитель") && kind != QStringLiteral("Расчет") &&
                           kind != QStringLiteral("Надпись")) {
                    text += head + QStringLiteral("\"Значение поля %1 экземпляра %2\"\r\n").arg(row).arg(i);
                }
            }
        }
    }
    return platform::EncodeText(text, platform::TextEncoding::Ansi);
}
