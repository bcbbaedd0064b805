/*
 * Converts a field's control value to and from the text kept in the settings store, choosing the
 * conversion by the field's kind name. It also reads and writes the text layout of table defaults,
 * which the sheet dump shares. RestoreFieldText accepts fewer kinds than StoredFieldText stores,
 * and ParseTableDefaults reads back the layout that TableDumpText writes.
 */
#include "settings/settings_fields.h"

#include "controls/control.h"
#include "controls/fields/datepicker.h"

namespace settings {

namespace {
// Kinds whose value is the control's plain text, both when storing and when restoring.
bool IsTextKind(const QString& kind) {
    static const QStringList kinds = {
        QStringLiteral("Текст"),     QStringLiteral("ТекстДата"),      QStringLiteral("ТекстН"),
        QStringLiteral("Обзор"),     QStringLiteral("Шрифт"),          QStringLiteral("Цвет"),
        QStringLiteral("Исправить"), QStringLiteral("ИсправитьОКАТО"), QStringLiteral("Комбо")};
    return kinds.contains(kind);
}
bool IsCheckKind(const QString& kind) {
    return kind == QStringLiteral("ГалочкаДа") || kind == QStringLiteral("ГалочкаНет");
}
bool IsDateKind(const QString& kind) {
    return kind == QStringLiteral("Дата") || kind == QStringLiteral("Время");
}
} // namespace

QString StoredFieldText(const platform::Control* control, const QString& kind, bool* stored) {
    // Cleared first, so every early return below reports nothing stored.
    if (stored) *stored = false;
    if (!control) return {};
    QString text;
    if (IsDateKind(kind)) {
        // The date as the program writes dates: day.month.year, with the time when it has one; a
        // time field as hours:minutes:seconds.
        const auto* picker = dynamic_cast<const platform::DatePicker*>(control);
        // A date kind whose control is not a DatePicker stores nothing.
        if (!picker) return {};
        const QDateTime value = picker->DateValue();
        // An invalid date gives empty text but still counts as stored.
        if (value.isValid()) {
            // A value at exactly midnight drops its time part, so a plain date is kept as
            // day.month.year only.
            if (kind == QStringLiteral("Время"))
                text = value.time().toString(QStringLiteral("HH:mm:ss"));
            else if (value.time() == QTime(0, 0))
                text = value.date().toString(QStringLiteral("dd.MM.yyyy"));
            else
                text = value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
    } else if (IsTextKind(kind) || kind == QStringLiteral("Расчет")) {
        // "Расчет" is stored like a text field, but RestoreFieldText has no branch for it.
        text = control->Text();
    } else if (IsCheckKind(kind)) {
        // The control's numeric value is kept as decimal text.
        text = QString::number(control->Value());
    } else if (kind == QStringLiteral("Надпись")) {
        text = control->Caption();
    } else {
        // Any other kind returns before stored is set, so stored stays false.
        return {};
    }
    if (stored) *stored = true;
    return text;
}

bool RestoreFieldText(platform::Control* control, const QString& kind, const QString& text) {
    if (!control) return false;
    // Dates go back through SetText, which leaves parsing the day.month.year text to the control.
    if (IsTextKind(kind) || IsDateKind(kind)) return control->SetText(text);
    if (IsCheckKind(kind)) {
        bool ok = false;
        // The text is trimmed first, so " 1 " restores 1, while "3" or "x" is refused without
        // touching the control.
        const int value = text.trimmed().toInt(&ok);
        if (!ok || value < 0 || value > 2) return false;
        return control->SetValue(value);
    }
    if (kind == QStringLiteral("Надпись")) return control->SetCaption(text);
    return false;
}

QString& SheetDump() {
    // A single string shared by the whole program; it starts empty.
    static QString dump;
    return dump;
}

std::vector<TableDefaultsEntry> ParseTableDefaults(const QString& text) {
    std::vector<TableDefaultsEntry> entries;
    // An empty text or a lone CR LF means a file with no tables.
    if (text.isEmpty() || text == QLatin1String("\r\n")) return entries;
    const QStringList pieces = text.split(QLatin1Char('|'));
    // Starts at piece 1 because the text before the first "|" is not part of any entry.
    for (qsizetype p = 1; p < pieces.size(); ++p) {
        // Lines are split at LF and a trailing CR is then dropped, so both CR LF and a bare LF end
        // a line. Lines after the second are ignored.
        QStringList lines = pieces[p].split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        TableDefaultsEntry entry;
        entry.Key = lines.value(0);
        if (lines.size() >= 2) {
            for (const QString& row : lines[1].split(QLatin1Char('*'))) {
                QStringList cells = row.split(QStringLiteral("//"));
                cells.removeFirst();
                entry.Rows.push_back(cells);
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString TableDumpText(const QString& key, const std::vector<QStringList>& rows) {
    QString text = QStringLiteral("\r\n|") + key + QStringLiteral("\r\n");
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) text += QLatin1Char('*');
        for (const QString& cell : rows[r]) text += QStringLiteral("//") + cell;
    }
    return text;
}

} // namespace settings
