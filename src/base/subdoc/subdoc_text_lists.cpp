/*
 * Builds the combo items of a classifier list and matches texts and codes against a window's four
 * parallel classifier columns. ClassifierDisplayForm is the one format that ClassifierItems and
 * FindClassifierText produce and that FindClassifierCode recognises. Rows are chosen by the
 * list-name column, and At reads the other columns so that a shorter column gives an empty value
 * instead of being read past its end.
 */
#include "subdoc/subdoc_text_lists.h"

namespace subdoc {

namespace {

bool IsDocumentList(const QString& list) {
    return list == QLatin1String("dAllDocuments") || list == QLatin1String("dAllDocumentsAct");
}

QString At(std::span<const QString> column, int i) {
    return i < static_cast<int>(column.size()) ? column[i] : QString();
}

} // namespace

QString ClassifierDisplayForm(const QString& list, const QString& code, const QString& text, const QString& flag) {
    if (IsDocumentList(list)) return text + QStringLiteral(" (") + code + QLatin1Char(')');
    if (flag == QLatin1String("1")) return code + QStringLiteral(" - ") + text;
    return text;
}

QStringList ClassifierItems(const ClassifierView& rows, const QString& list, const QString& prefix) {
    QStringList items;
    if (rows.Count() == 0) return items;
    items << QStringLiteral("Найти...");
    int counted = 0;
    const bool filtered = !prefix.isEmpty() && IsDocumentList(list);
    for (int i = 0; i < rows.Count(); ++i) {
        // List names are compared exactly here, while the Find routines trim them.
        if (rows.ids[i] != list) continue;
        const QString code = At(rows.codes, i);
        const QString flag = At(rows.flags, i);
        if (!filtered || code.left(prefix.size()) == prefix)
            items << ClassifierDisplayForm(list, code, At(rows.texts, i), flag);
        // The count includes rows left out by the prefix, so "Найти..." depends on the whole list.
        // Example: 10 rows with 3 flagged "1" count 7, and the entry is removed.
        if (flag != QLatin1String("1")) ++counted;
    }
    // This also removes the entry when no row belongs to the list, leaving no items at all.
    if (counted <= 7) items.removeFirst();
    return items;
}

QString FindClassifierCode(const ClassifierView& rows, const QString& text, const QString& list) {
    const QString wanted = text.toLower().trimmed();
    const QString name = list.trimmed();
    for (int i = 0; i < rows.Count(); ++i) {
        if (rows.ids[i].trimmed() != name) continue;
        const QString c = At(rows.codes, i).trimmed();
        const QString x = At(rows.texts, i).trimmed();
        // Example: code "01" with text "Адыгея" is found by "адыгея", " 01 ", "01 - Адыгея" or
        // "Адыгея (01)". The untrimmed code of the first match is returned.
        if (wanted == (x + QStringLiteral(" (") + c + QLatin1Char(')')).toLower() ||
            wanted == (c + QStringLiteral(" - ") + x).toLower() || wanted == c.toLower() || wanted == x.toLower())
            return At(rows.codes, i);
    }
    return {};
}

QString FindClassifierText(const ClassifierView& rows, const QString& code, const QString& list) {
    const QString wanted = code.trimmed();
    const QString name = list.trimmed();
    for (int i = 0; i < rows.Count(); ++i) {
        if (rows.ids[i].trimmed() != name || At(rows.codes, i).trimmed() != wanted) continue;
        // The trimmed list name decides the display form, so a padded name still counts as a
        // document list.
        return ClassifierDisplayForm(name, At(rows.codes, i), At(rows.texts, i), At(rows.flags, i));
    }
    return {};
}

} // namespace subdoc
