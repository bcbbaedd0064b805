#include "xml/classifier_lookup.h"

#include "editor/definitions.h"

#include <QHash>
#include <vector>

namespace xml {

namespace {

// The rows of each classifier list (by its trimmed name), in their order; made again when the
// definitions are built again.
const std::vector<int>& RowsOfList(const editor::Definitions& d, const QString& list) {
    static const editor::Definitions* madeFor = nullptr;
    static const QString* madeData = nullptr;
    static size_t madeSize = 0;
    static QHash<QString, std::vector<int>> rows;
    static const std::vector<int> none;
    if (madeFor != &d || madeData != d.sIdSpr.data() || madeSize != d.sIdSpr.size()) {
        rows.clear();
        for (int i = 0; i < d.ClassifierCount(); ++i) rows[d.sIdSpr[i].trimmed()].push_back(i);
        madeFor = &d;
        madeData = d.sIdSpr.data();
        madeSize = d.sIdSpr.size();
    }
    const auto found = rows.constFind(list);
    return found == rows.cend() ? none : *found;
}

} // namespace

QString НайтиВКлассификаторе(const QString& value, const QString& listName, bool textWanted) {
    const editor::Definitions& d = editor::Defs();
    const QString wanted = value.trimmed();
    const QString list = listName.trimmed();
    for (const int i : RowsOfList(d, list)) {
        const QString code = d.sKodXML[i].trimmed();
        const QString text = d.sTSpr[i].trimmed();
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
        if (QStringView(d.sIdSpr[i]).trimmed() != list || QStringView(d.sKodXML[i]).trimmed() != wanted) continue;
        if (listName == QStringLiteral("dAllDocuments") || listName == QStringLiteral("dAllDocumentsAct") ||
            listName == QStringLiteral("dAllDocumentsFL"))
            return d.sTSpr[i] + QStringLiteral(" (") + d.sKodXML[i] + QLatin1Char(')');
        return d.sTSpr[i];
    }
    return {};
}

int НайтиИдентификаторСправочника(const QString& columnKey) {
    const editor::Definitions& d = editor::Defs();
    const QString wanted = columnKey.toUpper();
    for (int i = 0; i < d.ColumnCount(); ++i)
        if (d.sIt[i].toUpper() == wanted && !d.idCST[i].isEmpty()) return i;
    return -1;
}

} // namespace xml
