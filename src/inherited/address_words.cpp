/*
 * Composes the type words of address parts from the address abbreviation table. Each level's list
 * is read as pairs: the short form at an even index and its full form right after it.
 * AbbreviationOf looks a word up in those pairs, and NormalizeAddressPart uses it to try the
 * part's trailing words and replace them.
 */
#include "inherited/address_words.h"

#include "address/abbreviations.h"

#include <QStringList>

namespace inherited {

namespace {

// Replaces every run of `count` words equal to `words` (case counts) by the one word `replacement`.
QStringList ReplaceWords(const QStringList& words, const QStringList& phrase, const QString& replacement) {
    QStringList out;
    const qsizetype n = phrase.size();
    qsizetype i = 0;
    while (i < words.size()) {
        // The bounds check keeps mid inside the list, and a match skips all n words, so
        // overlapping runs are never matched twice.
        if (i + n <= words.size() && words.mid(i, n) == phrase) {
            out.append(replacement);
            i += n;
        } else {
            out.append(words[i]);
            ++i;
        }
    }
    return out;
}

} // namespace

QString AbbreviationOf(const QString& word, int level) {
    const QStringList& list = address::Abbreviations().Level(level);
    for (qsizetype i = 0; i < list.size(); i += 2)
        if (list[i].compare(word, Qt::CaseInsensitive) == 0) return word;
    for (qsizetype i = 1; i < list.size(); i += 2)
        if (list[i].compare(word, Qt::CaseInsensitive) == 0) return list[i - 1];
    return {};
}

QString NormalizeAddressPart(const QString& text, int level) {
    QString t = text.trimmed();
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (t.isEmpty()) return text;
    const QStringList& list = address::Abbreviations().Level(level);
    if (list.isEmpty()) return text;
    const QStringList words = t.split(QLatin1Char(' '));
    // Unlike t, this keeps any double blanks inside the text; list.first() is the short form of
    // the level's first pair.
    const QString withDefault = text.trimmed() + QLatin1Char(' ') + list.first();
    if (words.size() == 1) return t.trimmed() + QLatin1Char(' ') + list.first();
    for (int n = 3; n >= 1; --n) {
        // For example, three words allow only n = 2 (at levels up to 6) and n = 1, because a
        // phrase must leave at least one word before it.
        const bool allowed = n == 1 ? words.size() >= 2 : (level <= 6 && words.size() >= n + 1);
        if (!allowed) continue;
        const QStringList phrase = words.mid(words.size() - n);
        const QString shortForm = AbbreviationOf(phrase.join(QLatin1Char(' ')), level);
        if (!shortForm.isEmpty()) return ReplaceWords(words, phrase, shortForm).join(QLatin1Char(' '));
    }
    return withDefault;
}

QString MoveLastWord(const QString& text, bool headOnly) {
    // Only the last blank counts, so "a b c" gives "c a b ".
    const qsizetype p = text.lastIndexOf(QLatin1Char(' '));
    if (p < 0) return text;
    const QString head = text.left(p + 1);
    if (headOnly) return head;
    return text.mid(p + 1) + QLatin1Char(' ') + head;
}

} // namespace inherited
