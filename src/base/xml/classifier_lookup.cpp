#include "xml/classifier_lookup.h"

#include "editor/definitions.h"

#include <QHash>
#include <vector>

namespace xml {

namespace {

// A row of a classifier list in the forms a value is compared with.
struct ListRow {
    int row;            // the row of the classifier table
    QString code, text; // trimmed
    QString dashed;     // code, " - ", text
    QString namedLower; // text, " (", code, ")", in small letters
};

// The rows of each classifier list (by its trimmed name), in their order; made again when the
// definitions are built again.
const std::vector<ListRow>& RowsOfList(const editor::Definitions& d, const QString& list) {
    static const editor::Definitions* madeFor = nullptr;
    static const QString* madeData = nullptr;
    static size_t madeSize = 0;
    static QHash<QString, std::vector<ListRow>> rows;
    static const std::vector<ListRow> none;
    if (madeFor != &d || madeData != d.sIdSpr.data() || madeSize != d.sIdSpr.size()) {
        rows.clear();
        for (int i = 0; i < d.ClassifierCount(); ++i) {
            ListRow r{i, d.sKodXML[i].trimmed(), d.sTSpr[i].trimmed(), {}, {}};
            r.dashed = r.code + QStringLiteral(" - ") + r.text;
            r.namedLower = (r.text + QStringLiteral(" (") + r.code + QLatin1Char(')')).toLower();
            rows[d.sIdSpr[i].trimmed()].push_back(std::move(r));
        }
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
    QString lowered; // the value in small letters, made when first needed
    bool loweredMade = false;
    for (const ListRow& r : RowsOfList(d, list)) {
        bool fits = wanted == r.text || wanted == r.code || wanted == r.dashed;
        if (!fits) {
            if (!loweredMade) {
                lowered = wanted.toLower();
                loweredMade = true;
            }
            fits = lowered == r.namedLower;
        }
        if (fits) return textWanted ? d.sTSpr[r.row] : d.sKodXML[r.row];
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
