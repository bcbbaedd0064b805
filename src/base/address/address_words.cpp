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

// The last level of the address objects; the levels after it are the house, корпус, строение and квартира.
constexpr int kLastObjectLevel = 6;

// A capital letter alone ("С", "М") stands for a person's first name in the name of an address object ("С. Разина").
bool IsInitial(const QString& word) {
    return word.size() == 1 && word[0].isUpper();
}

// A short form of the level as the table spells it, letter case included ("ул", "Аллея").
bool IsSpelledShortForm(const QString& word, int level) {
    const QStringList& table = Abbreviations().Level(level);
    for (int i = 0; i < table.size(); i += 2)
        if (table[i] == word) return true;
    return false;
}

// A type word shortened further, as a house, a корпус, a строение or a квартира is written ("стр" for "строен", "к" for
// "корп"): the one type of the level whose short or full form begins with the word; "" when none or more than one does.
QString ShortenedType(const QString& word, int level) {
    if (word.isEmpty() || !word[0].isLetter()) return {};
    const QStringList& table = Abbreviations().Level(level);
    QString found;
    for (int i = 0; i + 1 < table.size(); i += 2) {
        if (!table[i].startsWith(word, Qt::CaseInsensitive) && !table[i + 1].startsWith(word, Qt::CaseInsensitive))
            continue;
        if (!found.isEmpty() && found != table[i]) return {};
        found = table[i];
    }
    return found;
}

// The short form of a type word written with its dot ("ул.", "корп."); "" for another word, and for a capital letter
// with a dot in the name of an address object (a person's initial).
QString DottedShortForm(const QString& word, int level) {
    if (word.size() < 2 || !word.endsWith(QLatin1Char('.'))) return {};
    const QString bare = word.chopped(1);
    if (level <= kLastObjectLevel && IsInitial(bare)) return {};
    return TableShortForm(bare, level, false);
}

// The type a first word stands for when it is a type and no name: a short form with its dot ("ул.", "Ул.", "д."); at
// the house levels also a full form ("Дом") or a shortened type ("стр.", "к"), with or without the dot. `dotted` tells
// whether the word was written with its dot. "" when the word is none of these.
QString TypeWordInFront(const QString& word, int level, bool& dotted) {
    dotted = word.size() > 1 && word.endsWith(QLatin1Char('.'));
    if (level <= kLastObjectLevel) {
        if (dotted) return DottedShortForm(word, level);
        return !IsInitial(word) && IsSpelledShortForm(word, level) ? word : QString();
    }
    const QString bare = dotted ? word.chopped(1) : word;
    QString shortForm = TableShortForm(bare, level, true);
    if (shortForm.isEmpty()) shortForm = ShortenedType(bare, level);
    return shortForm;
}

// A type written in full in front of the name of an address object ("Улица", "переулок", "Поселок городского типа"):
// the short form of the leading phrase of three or two words, or of the first word, that is a full form of the level,
// compared without regard to case, with at least one word after it; "" when there is none. `taken` gets its words.
QString FullFormInFront(const QStringList& words, int level, int& taken) {
    const QStringList& table = Abbreviations().Level(level);
    for (int n = 3; n >= 1; --n) {
        if (words.size() < n + 1) continue;
        const QString phrase = words.mid(0, n).join(QLatin1Char(' '));
        for (int i = 1; i < table.size(); i += 2) {
            if (QString::compare(table[i], phrase, Qt::CaseInsensitive) != 0) continue;
            taken = n;
            return table[i - 1];
        }
    }
    return {};
}

// Whether a type after the name is written as a type is written there, so that it decides over a type written in full
// in front: a short form as the table spells it ("Поселок Энергетиков ул"), the same type again ("Улица Садовая
// Улица"), or a word in small letters behind a first word that is not ("Набережная улица").
bool TypeAfterNameDecides(const QString& phrase, bool spelled, const QString& inFront, const QString& first,
                          int level) {
    if (spelled) return true;
    if (TableShortForm(phrase, level, true) == inFront) return true;
    return phrase == phrase.toLower() && first != first.toLower();
}

// The type that a capital letter with its dot stands for when the name would be that letter alone ("Д. Выселки",
// "С. Слобода": a name is never a lone initial); "" when the words before the type after the name are more than that
// one word, or the letter is no type of the level.
QString InitialAsType(const QStringList& words, int typeWords, int level) {
    if (level > kLastObjectLevel || words.size() != typeWords + 1) return {};
    const QString& first = words.first();
    if (first.size() != 2 || !first.endsWith(QLatin1Char('.')) || !IsInitial(first.left(1))) return {};
    return TableShortForm(first.left(1), level, false);
}

// A type glued to the name by its dot ("пер.Садовый", "г.Тверь", "д.5") is written apart from it. True when the first
// word was split.
bool SeparateGluedType(QStringList& words, int level) {
    if (words.isEmpty()) return false;
    const QString first = words.first();
    const int dot = int(first.indexOf(QLatin1Char('.')));
    if (dot <= 0 || dot == first.size() - 1) return false;
    bool dotted = false;
    if (TypeWordInFront(first.left(dot + 1), level, dotted).isEmpty()) return false;
    words[0] = first.left(dot + 1);
    words.insert(1, first.mid(dot + 1));
    return true;
}

// The type written in front of the name of an address object ("пер. Садовый", "ул Лесная", "Переулок Садовый",
// "Поселок городского типа Дубки"): the short form of the leading phrase of three or two words, or of the first
// word, a short form also with a dot after it; "" when the text does not begin with a type of the level. A capital
// letter with a dot ("С. Разина") is a person's initial, not a type. At the house levels only the first word is a type,
// as TypeWordInFront takes it. `taken` gets the number of words of the type.
QString LeadingType(const QStringList& words, int level, int& taken) {
    if (level > kLastObjectLevel) {
        bool dotted = false;
        const QString shortForm = words.size() < 2 ? QString() : TypeWordInFront(words.first(), level, dotted);
        if (!shortForm.isEmpty()) taken = 1;
        return shortForm;
    }
    for (int n = 3; n >= 1; --n) {
        if (words.size() < n + 1) continue;
        QString phrase = words.mid(0, n).join(QLatin1Char(' '));
        QString shortForm = TableShortForm(phrase, level, true);
        if (shortForm.isEmpty() && n == 1) shortForm = DottedShortForm(phrase, level);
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
    QStringList words = t.split(QLatin1Char(' '));
    if (SeparateGluedType(words, level)) t = words.join(QLatin1Char(' '));
    if (words.size() == 1) return t.trimmed() + QLatin1Char(' ') + defaultType;
    // A type written in front with its dot decides; one written as the table spells it decides over a last word that
    // is a type only as a name is written ("ул Набережная", "д Выселки"); one written in full ("Улица Набережная",
    // "переулок Проезд") decides unless the type after the name is written as a type is written there. The name is
    // then kept whatever it is.
    bool dotted = false;
    int inFrontWords = 1;
    QString inFront = TypeWordInFront(words.first(), level, dotted);
    bool inFull = false;
    if (inFront.isEmpty() && !dotted && level <= kLastObjectLevel) {
        inFront = FullFormInFront(words, level, inFrontWords);
        inFull = !inFront.isEmpty();
    }
    // The longest trailing type word first: three words, then two (both up to the street level),
    // then one, also with its dot.
    for (int n = 3; n >= 1; --n) {
        if (n > 1 && (level > kLastObjectLevel || words.size() < n + 1)) continue;
        const QString phrase = words.mid(words.size() - n).join(QLatin1Char(' '));
        QString shortForm = AbbreviationOf(phrase, level);
        bool spelled = IsSpelledShortForm(phrase, level);
        if (shortForm.isEmpty() && n == 1) {
            shortForm = DottedShortForm(phrase, level);
            spelled = !shortForm.isEmpty();
        }
        if (shortForm.isEmpty()) continue;
        const bool frontDecides =
            !inFront.isEmpty() &&
            (inFull ? !TypeAfterNameDecides(phrase, spelled, inFront, words.first(), level) : dotted || !spelled);
        if (frontDecides) return words.mid(inFrontWords).join(QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + inFront;
        const QString initial = InitialAsType(words, n, level);
        if (!initial.isEmpty()) return phrase + QLatin1Char(' ') + initial;
        return ReplaceWholeWords(t, phrase, shortForm);
    }
    // No type after the name: the type may stand before it, and is then put after it.
    int taken = 0;
    const QString leading = LeadingType(words, level, taken);
    if (!leading.isEmpty()) return words.mid(taken).join(QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + leading;
    return text.trimmed() + QLatin1Char(' ') + defaultType;
}

NamedAddressPart SplitAddressPart(const QString& text, int level) {
    const QStringList words = NormalizeAddressPart(text, level).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return {};
    const QString type = TableShortForm(words.last(), level, false);
    return {words.mid(0, words.size() - 1).join(QLatin1Char(' ')), type.isEmpty() ? words.last() : type};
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
