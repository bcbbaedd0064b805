/*
 * Free functions behind the classifier search. ClassifierListRows picks a list's rows, SearchWords
 * and MatchesWords keep the rows containing every typed word, and SortByText or SortByCode orders
 * them. ClassifierTreeLayout then nests them by code in depth-first order, with parents found by
 * FindParentRow. The search history is a text file of entries, newest first, which RememberSearch
 * reads and rewrites whole.
 */
#include "dialogs/classifier_search.h"

#include "editor/definitions.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/runtime.h"
#include "startup/text_routines.h"

#include <algorithm>
#include <functional>

namespace dialogs {

std::vector<ClassifierRow> ClassifierListRows(const editor::Definitions& defs, const QString& listName,
                                              const QString& codePrefix) {
    std::vector<ClassifierRow> rows;
    const int count = defs.ClassifierCount();
    for (int i = 0; i < count; ++i) {
        if (defs.sIdSpr[i] != listName) continue;
        // A missing code cell counts as empty, so with a prefix set that row is left out.
        const QString& code = i < static_cast<int>(defs.sKodXML.size()) ? defs.sKodXML[i] : QString();
        if (!codePrefix.isEmpty() && !code.startsWith(codePrefix)) continue;
        rows.push_back({code, i < static_cast<int>(defs.sTSpr.size()) ? defs.sTSpr[i] : QString()});
    }
    return rows;
}

QStringList SearchWords(const QString& search) {
    QStringList words;
    // Runs of blanks give empty pieces, which are dropped after trimming.
    for (const QString& piece : search.split(QLatin1Char(' '))) {
        const QString word = platform::LCase(piece.trimmed());
        if (!word.isEmpty()) words << word;
    }
    return words;
}

bool MatchesWords(const ClassifierRow& row, const QStringList& words) {
    if (words.isEmpty()) return true;
    // Each word may lie in the code or the text, and all must occur in any order: "st" and "05"
    // both match code "05" with text "Steel".
    const QString haystack = platform::LCase(row.code + QLatin1Char(' ') + row.text);
    for (const QString& word : words) {
        if (!haystack.contains(word)) return false;
    }
    return true;
}

bool MatchesSearch(const ClassifierRow& row, const QString& search) {
    return MatchesWords(row, SearchWords(search));
}

double LeadingDigitsValue(const QString& text) {
    double value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        // Example: "120A5" gives 120; a code that starts with a non-digit gives 0.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

namespace {
// The rest of a code after the head reads as 0: its leading digits are zeros, or there are none.
bool RestIsZero(const QString& code, qsizetype from) {
    for (qsizetype k = from; k < code.size(); ++k) {
        const QChar c = code[k];
        // A non-digit ends the digits, so "100A" read from position 1 counts as zero.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return true;
        if (c != QLatin1Char('0')) return false;
    }
    return true;
}
} // namespace

// Each pass cuts the head's trailing zeros and then one more character. The parent is the nearest
// row above i, else below, whose code starts with the head and is zero after it. Example: for
// "1230" the head becomes "12", and "1200" or "12" qualifies. Failing that, the head becomes "1"
// and "1000" qualifies. Row i itself is never considered.
int FindParentRow(const std::vector<ClassifierRow>& found, int i) {
    if (i < 0 || i >= static_cast<int>(found.size())) return -1;
    QString head = found[static_cast<size_t>(i)].code;
    const int n = static_cast<int>(found.size());
    auto qualifies = [&](int j) {
        const QString& code = found[static_cast<size_t>(j)].code;
        return code.startsWith(head) && RestIsZero(code, head.size());
    };
    for (int pass = 1; !head.isEmpty() && pass <= 100; ++pass) {
        while (head.endsWith(QLatin1Char('0'))) head.chop(1);
        // A code of zeros only has no parent.
        if (head.isEmpty()) return -1;
        head.chop(1);
        for (int j = i - 1; j >= 0; --j) {
            if (qualifies(j)) return j;
        }
        for (int j = i + 1; j < n; ++j) {
            if (qualifies(j)) return j;
        }
    }
    return -1;
}

std::vector<TreeEntry> ClassifierTreeLayout(const std::vector<ClassifierRow>& found, bool everyRowRoot) {
    const int n = static_cast<int>(found.size());
    std::vector<int> parent(static_cast<size_t>(n), -1);
    // With everyRowRoot every parent stays -1, so all rows become roots in found order.
    if (!everyRowRoot) {
        for (int i = 0; i < n; ++i) parent[static_cast<size_t>(i)] = FindParentRow(found, i);
    }
    std::vector<char> added(static_cast<size_t>(n), 0);
    std::vector<TreeEntry> entries;
    entries.reserve(static_cast<size_t>(n));
    // Adds the children of row i (and theirs), in found order; true when it added any.
    std::function<bool(int)> addChildren = [&](int i) {
        QString s = found[static_cast<size_t>(i)].code;
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        bool any = false;
        for (int j = 0; j < n; ++j) {
            // A row is placed at most once. A child must name i as parent and also start with i's
            // code stripped of trailing zeros; a row failing that is placed later by the root
            // loops.
            if (added[static_cast<size_t>(j)] || j == i || parent[static_cast<size_t>(j)] != i) continue;
            if (!found[static_cast<size_t>(j)].code.startsWith(s)) continue;
            added[static_cast<size_t>(j)] = 1;
            entries.push_back({j, i, false});
            // The entry is reached by index after the recursion, which pushes further entries.
            const size_t mine = entries.size() - 1;
            entries[mine].hasChildren = addChildren(j);
            any = true;
        }
        return any;
    };
    auto addRoot = [&](int i) {
        added[static_cast<size_t>(i)] = 1;
        entries.push_back({i, -1, false});
        const size_t mine = entries.size() - 1;
        entries[mine].hasChildren = addChildren(i);
    };
    for (int i = 0; i < n; ++i) {
        if (parent[static_cast<size_t>(i)] == -1 && !added[static_cast<size_t>(i)]) addRoot(i);
    }
    // Rows whose parents point at each other are shown as roots rather than lost.
    for (int i = 0; i < n; ++i) {
        if (!added[static_cast<size_t>(i)]) addRoot(i);
    }
    return entries;
}

QString NodeText(const ClassifierRow& row, bool textOnly) {
    if (textOnly) return row.text;
    return row.code + QLatin1Char(' ') + row.text;
}

namespace {
// Texts compared lower-cased over the length of the shorter one.
int ComparePrefix(const QString& a, const QString& b) {
    // Example: "abc" and "ab" compare equal, so a text sorts alongside its own prefix without an
    // order between them.
    const qsizetype len = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < len; ++k) {
        if (a[k] != b[k]) return a[k].unicode() < b[k].unicode() ? -1 : 1;
    }
    return 0;
}
} // namespace

void SortByText(std::vector<ClassifierRow>& rows) {
    std::vector<QString> keys;
    keys.reserve(rows.size());
    for (const auto& r : rows) keys.push_back(platform::LCase(r.text));
    // An insertion sort over keys lower-cased once beforehand and moved with their rows. A row
    // moves only past rows that compare strictly greater, so equal keys keep their input order.
    for (size_t i = 1; i < rows.size(); ++i) {
        ClassifierRow row = std::move(rows[i]);
        QString key = std::move(keys[i]);
        size_t j = i;
        while (j > 0 && ComparePrefix(key, keys[j - 1]) < 0) {
            rows[j] = std::move(rows[j - 1]);
            keys[j] = std::move(keys[j - 1]);
            --j;
        }
        rows[j] = std::move(row);
        keys[j] = std::move(key);
    }
}

void SortByCode(std::vector<ClassifierRow>& rows) {
    // stable_sort keeps table order among codes of equal value, such as "12", "012" and "12B",
    // which all read as 12.
    std::stable_sort(rows.begin(), rows.end(), [](const ClassifierRow& a, const ClassifierRow& b) {
        return LeadingDigitsValue(a.code) < LeadingDigitsValue(b.code);
    });
}

QString SearchHistoryPath() {
    return platform::AppFolder() + QStringLiteral("/clsflist.txt");
}

QStringList ReadSearchHistory(const QString& path) {
    platform::FileSystem fs;
    bool ok = false;
    const QString content = fs.ReadAll(path, platform::TextEncoding::Ansi, &ok);
    QStringList entries;
    // A missing or unreadable file gives an empty history.
    if (!ok) return entries;
    // Lines are split on CRLF only; lines that clean to nothing are dropped.
    for (QString line : content.split(QStringLiteral("\r\n"))) {
        const QString clean = startup::CleanText(line, true);
        if (!clean.isEmpty()) entries << clean;
    }
    return entries;
}

bool RememberSearch(const QString& path, const QString& text) {
    QString copy = text;
    const QString entry = startup::CleanText(copy, false);
    // Text that cleans to nothing is not stored and counts as success.
    if (entry.isEmpty()) return true;
    QStringList entries = ReadSearchHistory(path);
    // An earlier entry equal under SameText is removed, so the entry moves to the front instead of
    // appearing twice.
    entries.removeIf([&](const QString& e) { return platform::SameText(e, entry); });
    entries.prepend(entry);
    while (entries.size() > kSearchHistoryLimit) entries.removeLast();
    return platform::FileSystem().WriteLines(path, entries);
}

} // namespace dialogs
