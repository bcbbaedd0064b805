#include "address/address_words.h"

#include "address/abbreviations.h"

namespace address {

namespace {

// A blank between the words of an address part: a blank, a no-break space (U+00A0, U+2007, U+202F), a tab or any
// other character that separates words.
bool IsBlank(QChar c) {
    return c.isSpace();
}

// The text with every blank made a plain blank, none dropped.
QString PlainBlanks(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c != QLatin1Char(' ') && IsBlank(c)) c = QLatin1Char(' ');
    return out;
}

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

// The length of the run of two or more letters each followed by its dot that a word begins with, as a type is written
// letter by letter ("п.г.т.", "Р.П.", "п.г.т.Дубки"); 0 when the word begins with no such run.
int DottedLetters(const QString& word) {
    int at = 0;
    while (at + 1 < word.size() && word[at].isLetter() && word[at + 1] == QLatin1Char('.')) at += 2;
    return at >= 4 ? at : 0;
}

// The first letters of the words of a full form, the words parted by blanks and hyphens ("Поселок городского типа":
// "Пгт", "Гаражно-строительный кооператив": "Гск").
QString FirstLettersOfWords(const QString& fullForm) {
    QString letters;
    bool wordStart = true;
    for (const QChar c : fullForm) {
        const bool parts = c == QLatin1Char(' ') || c == QLatin1Char('-');
        if (wordStart && !parts) letters += c;
        wordStart = parts;
    }
    return letters;
}

// Whether a letter after the first of a run of letters each with its dot is a capital ("Н.П.", "г.Н."): a capital so
// written is an initial.
bool InitialAfterFirst(const QString& run) {
    for (int at = 2; at < run.size(); at += 2)
        if (run[at].isUpper()) return true;
    return false;
}

// The short form of the level that letters written each with its dot stand for: a short form made of these letters
// whose full form has words that begin with them, in order ("пгт" for "Поселок городского типа", "рп" for "Рабочий
// Поселок"), in any letter case. "" when there is none: the letters of a short form cut from one word ("ст" of
// "Станция", "пл" of "Площадь") are a name's ("с.т. Ромашка", "П.Л. Капицы"), not that type.
QString LettersType(const QString& letters, int level) {
    const QStringList& table = Abbreviations().Level(level);
    for (int i = 0; i + 1 < table.size(); i += 2) {
        if (QString::compare(table[i], letters, Qt::CaseInsensitive) == 0 &&
            QString::compare(FirstLettersOfWords(table[i + 1]), letters, Qt::CaseInsensitive) == 0)
            return table[i];
    }
    return {};
}

// The short form of a type word written with its dot ("ул.", "корп.", "Д.") or with a dot after each first letter of
// the words of its full form ("п.г.т.", "Р.П."); "" for another word, and for a capital letter with a dot in the name
// of a street (a person's initial: "С. Разина"), as for capitals each with its dot there ("Н.П. Гусева"). Above the
// street a capital with its dot is a type only when it stands for a common kind of the level ("Д. Иваново", "Г.Тверь",
// "П. Новый"); another letter is an initial of the name ("М. Горького", not a местечко).
QString DottedShortForm(const QString& word, int level) {
    if (word.size() < 2 || !word.endsWith(QLatin1Char('.'))) return {};
    if (DottedLetters(word) == word.size()) {
        if (level == kLastObjectLevel && InitialAfterFirst(word)) return {};
        const QString lettersType = LettersType(QString(word).remove(QLatin1Char('.')), level);
        if (!lettersType.isEmpty()) return lettersType;
    }
    const QString bare = word.chopped(1);
    const QString shortForm = TableShortForm(bare, level, false);
    if (IsInitial(bare) && level <= kLastObjectLevel) {
        if (level == kLastObjectLevel || !Abbreviations().IsCommonKind(shortForm, level)) return {};
    }
    return shortForm;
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
    if (words.size() != typeWords + 1) return {};
    const QString& first = words.first();
    if (first.size() != 2 || !first.endsWith(QLatin1Char('.')) || !IsInitial(first.left(1))) return {};
    return TableShortForm(first.left(1), level, false);
}

// Whether letters each with its dot that are no type begin with a one-letter type glued by its dot: at the house levels
// the letter after it is the number's ("к.А.", "к.а."); above them a letter written small before an initial is a type
// ("г.Н. Новгород", "д.Б.Горки"), and capitals so written are a type glued to an initial when the name follows them
// without a blank ("Г.Н.Новгород"). Otherwise they stay one word, the first of them no type on its own ("с.т. Ромашка",
// "С.Т. Ромашка").
bool OneLetterTypeBeforeInitial(const QString& word, int letters, int level) {
    if (level > kLastObjectLevel) return true;
    if (!InitialAfterFirst(word.left(letters))) return false;
    return !word[0].isUpper() || letters < word.size();
}

// A type glued to the name by its dot ("пер.Садовый", "г.Тверь", "д.5", "п.г.т.Дубки", "г.Н.Новгород") is written apart
// from it. Letters each with its dot that are no type ("с.т.", "П.Л.") stay one word, unless they begin with a
// one-letter type glued to an initial. True when the first word was split.
bool SeparateGluedType(QStringList& words, int level) {
    if (words.isEmpty()) return false;
    const QString first = words.first();
    const int letters = DottedLetters(first);
    if (letters > 0) {
        const bool lettersType = !DottedShortForm(first.left(letters), level).isEmpty();
        if (lettersType && letters == first.size()) return false;
        if (lettersType) {
            words[0] = first.left(letters);
            words.insert(1, first.mid(letters));
            return true;
        }
        if (!OneLetterTypeBeforeInitial(first, letters, level)) return false;
    }
    const int dot = int(first.indexOf(QLatin1Char('.')));
    if (dot <= 0 || dot == first.size() - 1) return false;
    bool dotted = false;
    if (TypeWordInFront(first.left(dot + 1), level, dotted).isEmpty()) return false;
    words[0] = first.left(dot + 1);
    words.insert(1, first.mid(dot + 1));
    return true;
}

// A type written against the number of a house, a корпус, a строение or a квартира, as the classifier spells a house
// ("к2", "корп2", "стр1б", "кв12", "вл3"), is written apart from it. The letters before the first digit must be a type
// of the level; a lone letter only when it is a short form of the level or shortens its own type ("к2" a корпус, "Б2" a
// number). True when the first word was split.
bool SeparateTypeFromNumber(QStringList& words, int level) {
    if (level <= kLastObjectLevel || words.isEmpty()) return false;
    const QString first = words.first();
    int digit = 0;
    while (digit < first.size() && first[digit].isLetter()) ++digit;
    if (digit == 0 || digit == first.size() || !first[digit].isDigit()) return false;
    const QString type = first.left(digit);
    if (type.size() == 1) {
        if (TableShortForm(type, level, false).isEmpty() &&
            ShortenedType(type, level) != Abbreviations().Level(level).value(0))
            return false;
    } else {
        bool dotted = false;
        if (TypeWordInFront(type, level, dotted).isEmpty()) return false;
    }
    words[0] = type;
    words.insert(1, first.mid(digit));
    return true;
}

// A type of the level at one end of an address object's part, in any written form: `type` its short form as the table
// spells it, `written` the form put after the name (a short form keeps the letter case it was typed in), `words` the
// number of its words.
struct EndType {
    QString type;
    QString written;
    int words = 0;
};

// The type written in front of the name ("пер. Садовый", "ул Лесная", "Переулок Садовый", "Поселок городского типа
// Дубки"): the leading phrase of three, two or one word in any letter case, short or in full, a short form also with
// its dot; at least one word must follow it. A capital letter with its dot in front of a street's name ("С. Разина") is
// a person's initial, not a type.
EndType TypeAtStart(const QStringList& words, int level) {
    for (int n = 3; n >= 1; --n) {
        if (words.size() < n + 1) continue;
        const QString phrase = words.mid(0, n).join(QLatin1Char(' '));
        QString type = TableShortForm(phrase, level, true);
        if (type.isEmpty() && n == 1) type = DottedShortForm(phrase, level);
        if (!type.isEmpty()) return {type, type, n};
    }
    return {};
}

// The type the trailing phrase of three, two or one word stands for, as TypeAtStart reads it; at least one word must
// stand before it.
EndType TypeAtEnd(const QStringList& words, int level) {
    for (int n = 3; n >= 1; --n) {
        if (words.size() < n + 1) continue;
        const QString phrase = words.mid(words.size() - n).join(QLatin1Char(' '));
        QString written = AbbreviationOf(phrase, level);
        if (written.isEmpty() && n == 1) written = DottedShortForm(phrase, level);
        if (!written.isEmpty()) return {TableShortForm(written, level, false), written, n};
    }
    return {};
}

// An address object's part whose two ends are both types of its level, read by what the words are: a type written
// twice around a name is the type once ("Улица Садовая Улица"); when just one of the two names a common kind of the
// level, that one is the type and the other end belongs to the name, whatever the order, the letter case or the dot
// ("Набережная улица", "НАБЕРЕЖНАЯ УЛИЦА", "Переулок Аллея", "Поселок Массив", "ВЫСЕЛКИ ДЕРЕВНЯ"). "" when the words do
// not decide.
QString ReadByTheKindOfItsTypes(const QStringList& words, int level) {
    const EndType front = TypeAtStart(words, level);
    const EndType back = TypeAtEnd(words, level);
    const int size = int(words.size());
    if (front.type.isEmpty() || back.type.isEmpty() || front.words + back.words > size) return {};
    const QString between = words.mid(front.words, size - front.words - back.words).join(QLatin1Char(' ')).trimmed();
    if (front.type == back.type) return between.isEmpty() ? QString() : between + QLatin1Char(' ') + back.written;
    const AddressAbbreviationTable& table = Abbreviations();
    const bool frontCommon = table.IsCommonKind(front.type, level);
    const bool backCommon = table.IsCommonKind(back.type, level);
    if (frontCommon == backCommon) return {};
    if (frontCommon) return words.mid(front.words).join(QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + front.type;
    return words.mid(0, size - back.words).join(QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + back.written;
}

// A letter alone, without a dot: at the house levels either a shortened type ("к") or a number that is a letter ("Б").
bool IsLoneLetter(const QString& word) {
    return word.size() == 1 && word[0].isLetter();
}

// A shortened type after the number of a house, a корпус, a строение or a квартира ("1б стр", "1 стр.", "Б к"). A lone
// letter without its dot after a number that begins with a digit is the level's own type when it shortens it ("2 к" a
// корпус, "2 с" a строение), as it is in front ("к 2"); another letter is that number's letter ("5 б", "5 к" a house).
QString ShortenedTypeAfter(const QStringList& words, int level) {
    const QString& last = words.last();
    const bool dotted = last.size() > 1 && last.endsWith(QLatin1Char('.'));
    const QString bare = dotted ? last.chopped(1) : last;
    const QString& before = words.at(words.size() - 2);
    const QString shortened = ShortenedType(bare, level);
    if (!dotted && IsLoneLetter(bare) && !before.isEmpty() && before[0].isDigit()) {
        const QString& ownType = Abbreviations().Level(level).first();
        return shortened == ownType ? shortened : QString();
    }
    return shortened;
}

// A house, корпус, строение or квартира of two or more words: its type in front of the number ("д. 5", "корп. А",
// "к 2", "литера А") or after it ("5 д", "12 Владение", "1б стр", "Б к"), put after the number. A type in front with
// its dot decides, or one written as no lone letter when the type after the number is not written as the table spells
// it; a lone letter in front is a type only when the number follows it, so in "Б к" and "Б стр" the letter is the
// number; of two lone letters, the one that stands for the level's own type is the type ("Б к", "к Б").
QString HousePart(const QString& text, const QString& t, const QStringList& words, int level) {
    const QStringList& table = Abbreviations().Level(level);
    const QString& ownType = table.first();
    bool dotted = false;
    const QString front = TypeWordInFront(words.first(), level, dotted);
    const QString& last = words.last();
    QString back = AbbreviationOf(last, level);
    bool backSpelled = IsSpelledShortForm(last, level);
    bool shortened = false;
    if (back.isEmpty()) {
        back = DottedShortForm(last, level);
        backSpelled = !back.isEmpty();
    }
    if (back.isEmpty()) {
        back = ShortenedTypeAfter(words, level);
        shortened = !back.isEmpty();
    }
    const QString number = words.mid(0, words.size() - 1).join(QLatin1Char(' ')).trimmed();
    if (!front.isEmpty()) {
        bool frontDecides = back.isEmpty() || dotted || !backSpelled;
        if (!back.isEmpty() && words.size() == 2 && IsLoneLetter(words.first())) {
            frontDecides = IsLoneLetter(last) && (front == ownType || TableShortForm(back, level, false) != ownType);
        }
        if (frontDecides) return words.mid(1).join(QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + front;
    }
    if (shortened) return number + QLatin1Char(' ') + back;
    if (!back.isEmpty()) return ReplaceWholeWords(t, last, back);
    return text.trimmed() + QLatin1Char(' ') + ownType;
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

QString CollapseBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!IsBlank(c))
            out += c;
        else if (!out.endsWith(QLatin1Char(' ')))
            out += QLatin1Char(' ');
    }
    return out;
}

QString NormalizeAddressPart(const QString& text, int level) {
    QString t = CollapseBlanks(text.trimmed());
    if (t.isEmpty()) return text;
    const QStringList& table = Abbreviations().Level(level);
    if (table.isEmpty()) return text;
    const QString plain = PlainBlanks(text);
    const QString defaultType = table.value(0);
    QStringList words = t.split(QLatin1Char(' '));
    if (SeparateGluedType(words, level)) t = words.join(QLatin1Char(' '));
    if (SeparateTypeFromNumber(words, level)) t = words.join(QLatin1Char(' '));
    if (words.size() == 1) return t.trimmed() + QLatin1Char(' ') + defaultType;
    if (level > kLastObjectLevel) return HousePart(plain, t, words, level);
    const QString byKind = ReadByTheKindOfItsTypes(words, level);
    if (!byKind.isEmpty()) return byKind;
    // A type written in front with its dot decides; one written as the table spells it decides over a last word that
    // is a type only as a name is written ("ул Набережная", "д Выселки"); one written in full ("Улица Набережная",
    // "переулок Проезд") or letter by letter ("П.Г.Т.") decides unless the type after the name is written as a type is
    // written there. The name is then kept whatever it is.
    bool dotted = false;
    int inFrontWords = 1;
    QString inFront = TypeWordInFront(words.first(), level, dotted);
    bool inFull = !inFront.isEmpty() && DottedLetters(words.first()) == words.first().size();
    if (inFront.isEmpty() && !dotted) {
        inFront = FullFormInFront(words, level, inFrontWords);
        inFull = !inFront.isEmpty();
    }
    // The longest trailing type word first: three words, then two, then one, also with its dot.
    for (int n = 3; n >= 1; --n) {
        if (n > 1 && words.size() < n + 1) continue;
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
    const EndType leading = TypeAtStart(words, level);
    if (!leading.type.isEmpty())
        return words.mid(leading.words).join(QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + leading.type;
    return plain.trimmed() + QLatin1Char(' ') + defaultType;
}

QString TypeInFrontOfNumber(const QStringList& words, int at, int level) {
    if (level <= kLastObjectLevel || at < 0 || at >= words.size()) return {};
    QStringList word{words[at]};
    bool dotted = false;
    if (SeparateGluedType(word, level) || SeparateTypeFromNumber(word, level))
        return TypeWordInFront(word.first(), level, dotted);
    if (at + 1 == words.size()) return {};
    return TypeWordInFront(words[at], level, dotted);
}

NamedAddressPart SplitAddressPart(const QString& text, int level) {
    const QStringList words = NormalizeAddressPart(text, level).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return {};
    const QString type = TableShortForm(words.last(), level, false);
    return {words.mid(0, words.size() - 1).join(QLatin1Char(' ')), type.isEmpty() ? words.last() : type};
}

QString MoveLastWord(const QString& text, bool headOnly) {
    int p = int(text.size()) - 1;
    while (p >= 0 && !IsBlank(text[p])) --p;
    if (p < 0) return text;
    if (headOnly) return text.left(p + 1);
    return text.mid(p + 1) + QLatin1Char(' ') + text.left(p + 1);
}

QString OtherTextOf(const QStringList& levelTexts, bool typePrefix, bool typePrefixForced) {
    QString result;
    for (int level = 0; level < levelTexts.size(); ++level) {
        const QString& t = levelTexts[level];
        if (t.trimmed().isEmpty() || t == QLatin1String("-")) continue;
        QString piece = t;
        if (typePrefix || typePrefixForced)
            piece = MoveLastWord(NormalizeAddressPart(t.trimmed(), level), typePrefixForced).trimmed();
        result += QStringLiteral(", ") + piece;
    }
    if (result.startsWith(QLatin1Char(','))) result = result.mid(1).trimmed();
    return result;
}

} // namespace address
