/*
 * Builds the items of classifier combos and list boxes from the classifier table of the
 * definitions, and runs the installed search window to choose an entry. ItemsOf is the one path
 * for filling. With no ClassifierItemsReuse alive it builds the list each time; with one, the
 * innermost store caches lists by list name and prefix. Each ClassifierItemsReuse installs its
 * store on construction and puts the outer one back on destruction, so they must end innermost
 * first. ChooseFromClassifier and the window exchange the list name, prefix, result and chosen
 * node through editor::Dialogs().
 */
#include "dialogs/classifier_filler.h"

#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "controls/fields/combobox.h"
#include "controls/fields/listbox.h"

#include <QHash>

namespace dialogs {

namespace {
bool IsDocumentList(const QString& listName) {
    return listName == QLatin1String("dAllDocuments") || listName == QLatin1String("dAllDocumentsAct") ||
           listName == QLatin1String("dAllDocumentsFL");
}

ClassifierSearchWindow& SearchWindow() {
    // A function-local static: it lives to program end and stays empty until
    // SetClassifierSearchWindow.
    static ClassifierSearchWindow window;
    return window;
}
} // namespace

struct ClassifierItemsReuse::Store {
    QHash<QString, QStringList> items; // by list name, a NUL and the code prefix
};

namespace {
ClassifierItemsReuse::Store*& CurrentStore() {
    static ClassifierItemsReuse::Store* store = nullptr;
    return store;
}

QStringList ItemsOf(const QString& listName, const QString& codePrefix) {
    ClassifierItemsReuse::Store* store = CurrentStore();
    if (!store) return ClassifierComboItems(editor::Defs(), listName, codePrefix);
    // A NUL separates the name from the prefix, so name "ab" with prefix "c" and name "a" with
    // prefix "bc" get different keys.
    const QString key = listName + QChar(0) + codePrefix;
    auto found = store->items.constFind(key);
    if (found == store->items.constEnd())
        found = store->items.insert(key, ClassifierComboItems(editor::Defs(), listName, codePrefix));
    // Returned by value, so each combo gets its own list.
    return found.value();
}
} // namespace

// The outer store is read before the new one is installed, so nested reuses form a stack.
ClassifierItemsReuse::ClassifierItemsReuse() : store_(new Store), outer_(CurrentStore()) {
    CurrentStore() = store_;
}

ClassifierItemsReuse::~ClassifierItemsReuse() {
    // Putting back outer_ rather than null lets an enclosing reuse keep caching.
    CurrentStore() = outer_;
    delete store_;
}

QString ClassifierItemText(const QString& listName, const QString& code, const QString& text,
                           const QString& displayFlag) {
    // Example: list "dAllDocuments", code "12" and text "Act" give "Act (12)". Document lists
    // ignore the display flag.
    if (IsDocumentList(listName)) return text + QStringLiteral(" (") + code + QLatin1Char(')');
    if (displayFlag == QLatin1String("1")) return code + QStringLiteral(" - ") + text;
    return text;
}

QStringList ClassifierComboItems(const editor::Definitions& defs, const QString& listName, const QString& codePrefix) {
    QStringList items;
    const int rows = defs.ClassifierCount();
    if (rows == 0) return items;
    items << SearchItemText();
    int counted = 0;
    for (int i = 0; i < rows; ++i) {
        if (defs.sIdSpr[i] != listName) continue;
        if (!codePrefix.isEmpty() && !defs.sKodXML[i].startsWith(codePrefix)) continue;
        items << ClassifierItemText(listName, defs.sKodXML[i], defs.sTSpr[i], defs.sKT[i]);
        // Only rows not flagged "1" are counted.
        if (defs.sKT[i] != QLatin1String("1")) ++counted;
    }
    // Example: 8 matching rows of which 2 are flagged give a count of 6, so the search entry is
    // removed again. If no row matches at all, the result is empty.
    if (counted <= 7) items.removeFirst();
    return items;
}

QString ClassifierItemForNode(const QString& listName, const QString& nodeText) {
    if (listName == QLatin1String("dConstructions")) return nodeText;
    const qsizetype blank = nodeText.indexOf(QLatin1Char(' '));
    // Example: "05 Steel beams" gives code "05" and text "Steel beams". A node with no blank is
    // all code, so for ordinary lists the result is empty.
    const QString code = (blank >= 0 ? nodeText.left(blank) : nodeText).trimmed();
    const QString text = blank >= 0 ? nodeText.mid(blank + 1).trimmed() : QString();
    if (IsDocumentList(listName)) return text + QStringLiteral(" (") + code + QLatin1Char(')');
    return text;
}

void FillClassifierCombo(platform::ComboBox& combo, const QString& listName, const QString& codePrefix) {
    combo.Clear();
    combo.AddItems(ItemsOf(listName, codePrefix));
}

void FillClassifierCombo(platform::ListBox& list, const QString& listName, const QString& codePrefix) {
    list.Clear();
    for (const QString& item : ItemsOf(listName, codePrefix)) list.AddItem(item);
}

bool ChooseFromClassifier(platform::ComboBox& combo, const QString& caption, const QString& listName,
                          const QString& codePrefix, const editor::Definitions* source) {
    if (listName.isEmpty()) return false;
    auto& exchange = editor::Dialogs();
    // DialogResult is cleared first, so a missing window, or one that closes without setting it,
    // counts as a cancel.
    exchange.DialogResult = false;
    exchange.ChosenValue = listName;
    exchange.ClassifierPrefix = codePrefix;
    if (SearchWindow()) SearchWindow()(QStringLiteral("Найти: ") + caption, source);
    if (!exchange.DialogResult) {
        // Called off: the value from before the search comes back, with the caret and the selection where the
        // user left them; the user's value is never lost.
        combo.CallOffChoice();
        return false;
    }
    const QString node = exchange.ChosenValue;
    const QString wanted = ClassifierItemForNode(listName, node);
    // A row flagged "1" is shown as code - text: look for that form as well.
    QString alternative;
    if (!IsDocumentList(listName) && listName != QLatin1String("dConstructions")) {
        const qsizetype blank = node.indexOf(QLatin1Char(' '));
        // blank > 0 because a node starting with a blank has no code. Example: node "05 Steel"
        // gives wanted "Steel" and alternative "05 - Steel".
        if (blank > 0) alternative = node.left(blank).trimmed() + QStringLiteral(" - ") + wanted;
    }
    for (int i = 0; i < combo.ListCount(); ++i) {
        const QString item = combo.List(i);
        // Every match is selected in turn, not only the first, so the last matching item ends up
        // selected.
        if (item == wanted || (!alternative.isEmpty() && item == alternative)) combo.SetListIndex(i);
    }
    return true;
}

bool ClassifierSearchWindowInstalled() {
    return static_cast<bool>(SearchWindow());
}

void SetClassifierSearchWindow(ClassifierSearchWindow window) {
    SearchWindow() = std::move(window);
}

} // namespace dialogs
