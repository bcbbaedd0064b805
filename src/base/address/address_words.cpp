#include "address/address_words.h"

#include "address/abbreviations.h"

namespace address {

namespace {

// Replaces every occurrence of a phrase that stands as whole words (bounded by blanks or the ends of
// the text), case-sensitively.
QString ReplaceWholeWords(const QString& text, const QString& phrase, const QString& with) {
    if (phrase.isEmpty()) return text;
    QString out;
    int from = 0;
    while (true) {
        int at = text.indexOf(phrase, from, Qt::CaseSensitive);
        if (at < 0) break;
        const int end = at + int(phrase.size());
        const bool startsWord = at == 0 || text[at - 1] == QLatin1Char(' ');
        const bool endsWord = end == text.size() || text[end] == QLatin1Char(' ');
        if (startsWord && endsWord) {
            out += text.mid(from, at - from) + with;
            from = end;
        } else {
            out += text.mid(from, at + 1 - from);
            from = at + 1;
        }
    }
    return out + text.mid(from);
}

// The short form of a type word as the level's table spells it: the word is one of the level's short forms, or,
// with fullForms, one of its full forms; both compared without regard to case. "" when it is none.
QString TableShortForm(const QString& word, int level, bool fullForms) {
    const QStringList& table = Abbreviations().Level(level);
    for (int i = 0; i < table.size(); i += 2) {
        if (QString::compare(table[i], word, Qt::CaseInsensitive) == 0) return table[i];
    }
    if (!fullForms) return {};
    for (int i = 1; i < table.size(); i += 2) {
        if (QString::compare(table[i], word, Qt::CaseInsensitive) == 0) return table[i - 1];
    }
    return {};
}

// The type written in front of the name of an address object ("пер. Садовый", "ул Лесная", "Переулок Садовый",
// "Поселок городского типа Дубки"): the short form of the leading phrase of three or two words, or of the first
// word, a short form also with a dot after it; "" when the text does not begin with a type of the level. A capital
// letter with a dot ("С. Разина") is a person's initial, not a type. `taken` gets the number of words of the type.
QString LeadingType(const QStringList& words, int level, int& taken) {
    for (int n = 3; n >= 1; --n) {
        if (words.size() < n + 1) continue;
        QString phrase = words.mid(0, n).join(QLatin1Char(' '));
        QString shortForm = TableShortForm(phrase, level, true);
        if (shortForm.isEmpty() && n == 1 && phrase.size() > 1 && phrase.endsWith(QLatin1Char('.'))) {
            const bool initial = phrase.size() == 2 && phrase[0].isUpper();
            if (!initial) shortForm = TableShortForm(phrase.chopped(1), level, false);
        }
        if (!shortForm.isEmpty()) {
            taken = n;
            return shortForm;
        }
    }
    return {};
}

} // namespace

QString AbbreviationOf(const QString& word, int level) {
    if (level < 0 || level >= AddressAbbreviationTable::LevelCount) return {};
    const QStringList& table = Abbreviations().Level(level);
    for (int i = 0; i < table.size(); i += 2) {
        if (QString::compare(table[i], word, Qt::CaseInsensitive) == 0) return word;
    }
    for (int i = 1; i < table.size(); i += 2) {
        if (QString::compare(table[i], word, Qt::CaseInsensitive) == 0) return table[i - 1];
    }
    return {};
}

QString NormalizeAddressPart(const QString& text, int level) {
    QString t = text.trimmed();
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (t.isEmpty()) return text;
    const QStringList& table = Abbreviations().Level(level);
    if (table.isEmpty()) return text;
    const QString defaultType = table.value(0);
    const QStringList words = t.split(QLatin1Char(' '));
    if (words.size() == 1) return t.trimmed() + QLatin1Char(' ') + defaultType;
    // The longest trailing type word first: three words, then two (both up to the street level),
    // then one.
    for (int n = 3; n >= 1; --n) {
        if (n > 1 && (level > 6 || words.size() < n + 1)) continue;
        const QString phrase = words.mid(words.size() - n).join(QLatin1Char(' '));
        const QString shortForm = AbbreviationOf(phrase, level);
        if (!shortForm.isEmpty()) return ReplaceWholeWords(t, phrase, shortForm);
    }
    // No type after the name: an address object's type may stand before it, and is then put after it.
    if (level <= 6) {
        int taken = 0;
        const QString leading = LeadingType(words, level, taken);
        if (!leading.isEmpty()) return words.mid(taken).join(QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + leading;
    }
    return text.trimmed() + QLatin1Char(' ') + defaultType;
}

QString MoveLastWord(const QString& text, bool headOnly) {
    const int p = int(text.lastIndexOf(QLatin1Char(' ')));
    if (p < 0) return text;
    if (headOnly) return text.left(p + 1);
    return text.mid(p + 1) + QLatin1Char(' ') + text.left(p + 1);
}

QString OtherTextOf(const QStringList& levelTexts, bool typePrefix, bool typePrefixForced) {
    QString result;
    for (int level = 0; level < levelTexts.size(); ++level) {
        const QString& t = levelTexts[level];
        if (t.isEmpty() || t == QLatin1String("-")) continue;
        QString piece = t;
        if (typePrefix || typePrefixForced)
            piece = MoveLastWord(NormalizeAddressPart(t.trimmed(), level), typePrefixForced).trimmed();
        result += QStringLiteral(", ") + piece;
    }
    if (result.startsWith(QLatin1Char(','))) result = result.mid(1).trimmed();
    return result;
}

} // namespace address
