/*
 * Looks up rows of the shared classifier table, which pair a list id with an XML code and a text,
 * comparing trimmed values; the first fitting row wins. It can turn a typed value into its code or
 * text, or a code into its text, and it can find a column by its key.
 */
#include "xml/classifier_lookup.h"

#include "editor/definitions.h"

namespace xml {

QString НайтиВКлассификаторе(const QString& value, const QString& listName, bool textWanted) {
    const editor::Definitions& d = editor::Defs();
    const QString wanted = value.trimmed();
    const QString list = listName.trimmed();
    const int rows = d.ClassifierCount();
    for (int i = 0; i < rows; ++i) {
        if (d.sIdSpr[i].trimmed() != list) continue;
        const QString code = d.sKodXML[i].trimmed();
        const QString text = d.sTSpr[i].trimmed();
        // A value fits as the text, the code, "code - text" or "text (code)"; only the last form
        // ignores case. The stored field is returned untrimmed.
        if (wanted == text || wanted == code || wanted == code + QStringLiteral(" - ") + text ||
            wanted.toLower() == (text + QStringLiteral(" (") + code + QLatin1Char(')')).toLower())
            return textWanted ? d.sTSpr[i] : d.sKodXML[i];
    }
    return {};
}

QString НайтиВКлассификатореТекст(const QString& code, const QString& listName) {
    const editor::Definitions& d = editor::Defs();
    const QString list = listName.trimmed();
    const QString wanted = code.trimmed();
    const int rows = d.ClassifierCount();
    for (int i = 0; i < rows; ++i) {
        if (d.sIdSpr[i].trimmed() != list || d.sKodXML[i].trimmed() != wanted) continue;
        // These list names are compared as passed, not trimmed, and they get the code in
        // parentheses after the text.
        if (listName == QStringLiteral("dAllDocuments") || listName == QStringLiteral("dAllDocumentsAct") ||
            listName == QStringLiteral("dAllDocumentsFL"))
            return d.sTSpr[i] + QStringLiteral(" (") + d.sKodXML[i] + QLatin1Char(')');
        return d.sTSpr[i];
    }
    return {};
}

// Keys are compared without regard to case. A column counts only when its idCST entry is
// non-empty; otherwise the result is -1.
int НайтиИдентификаторСправочника(const QString& columnKey) {
    const editor::Definitions& d = editor::Defs();
    const QString wanted = columnKey.toUpper();
    for (int i = 0; i < d.ColumnCount(); ++i)
        if (d.sIt[i].toUpper() == wanted && !d.idCST[i].isEmpty()) return i;
    return -1;
}

} // namespace xml
