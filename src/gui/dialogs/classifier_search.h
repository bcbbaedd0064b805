// The rules of the classifier search window, as plain functions of plain rows: which rows a search
// matches, the tree that the codes make (a code with trailing zeros is the parent of the codes that
// continue it), the two sort orders, and the search history file.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace editor {
struct Definitions;
}

namespace dialogs {

struct ClassifierRow {
    QString code;
    QString text;
};

// The rows of a list (exact, case-sensitive name) whose code begins with the prefix (every row for an
// empty prefix), in table order.
std::vector<ClassifierRow> ClassifierListRows(const editor::Definitions& defs, const QString& listName,
                                              const QString& codePrefix);

// An empty search matches every row. Otherwise the search is split at blanks into lower-cased words
// (empty words ignored); the row matches when every word occurs in the lower-cased "code text".
bool MatchesSearch(const ClassifierRow& row, const QString& search);
// The same, with the words already split and lower-cased (the search loop splits once).
QStringList SearchWords(const QString& search);
bool MatchesWords(const ClassifierRow& row, const QStringList& words);

// The number a code (or the rest of one) reads as: its leading digits; none read as 0.
double LeadingDigitsValue(const QString& text);

// The parent of found row i among the found rows: the head of its code loses its trailing zeros and one
// more character, pass after pass, until a row (looked for from i - 1 down to 0, then from i + 1 up)
// has a code that begins with the head and whose rest reads as 0. -1 when there is none.
int FindParentRow(const std::vector<ClassifierRow>& found, int i);

// One node of the tree, in the order the nodes are added: the found row it shows and the found row of
// its parent node (-1 for a root).
struct TreeEntry {
    int row = 0;
    int parent = -1;
    bool hasChildren = false;
};
// The nodes of the tree of the found rows. For the list "dConstructions" every row is a root. A row
// that its parent chain could not place (codes that point at each other) becomes a root, so no found
// row is ever left out.
std::vector<TreeEntry> ClassifierTreeLayout(const std::vector<ClassifierRow>& found, bool everyRowRoot);

// The text of a node: code, a blank and text; for a root of "dConstructions" the text alone.
QString NodeText(const ClassifierRow& row, bool textOnly);

// Stable insertion sort by text: texts compared lower-cased over the length of the shorter one, by
// character code; texts equal over that length keep their order.
void SortByText(std::vector<ClassifierRow>& rows);
// Stable sort by the number the code reads as, smallest first.
void SortByCode(std::vector<ClassifierRow>& rows);

// The search history file: one search text a line, the newest first, at most this many.
constexpr int kSearchHistoryLimit = 50;
QString SearchHistoryPath();
// The texts of the history file: each line cleaned ("-" counts as empty), empty lines dropped, in file
// order. An unreadable file gives none.
QStringList ReadSearchHistory(const QString& path);
// Puts a search text that led to a choice at the top of the history: the text is cleaned ("-" does not
// count as empty); an empty text changes nothing; an entry equal to it (whole entries, case aside)
// goes; the list is cut to kSearchHistoryLimit entries and the file rewritten atomically. False when
// the file could not be written.
bool RememberSearch(const QString& path, const QString& text);

} // namespace dialogs
