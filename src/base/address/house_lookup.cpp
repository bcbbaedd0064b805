#include "address/house_lookup.h"

#include "address/abbreviations.h"
#include "address/address_words.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace address {

namespace {

struct Split {
    bool hasBlank = false;
    QString number, word;
};

Split SplitAtBlank(const QString& text) {
    Split s;
    const int at = int(text.indexOf(QLatin1Char(' ')));
    if (at < 0) return s;
    s.hasBlank = true;
    s.number = text.left(at);
    s.word = text.mid(at + 1).toLower();
    return s;
}

// A number followed by a lone letter that is the number's ("5 б") as the house lists write it ("5б"); any other text
// as it is.
QString WithItsLetter(const QString& name) {
    const QStringList words = name.split(QLatin1Char(' '));
    if (words.size() != 2 || words[0].isEmpty() || !words[0][0].isDigit()) return name;
    if (words[1].size() != 1 || !words[1][0].isLetter()) return name;
    return words[0] + words[1];
}

// A piece as its number, a blank and its type ("5 д", "А корп", "12 вл"), the form the routines below read: read as the
// electronic document reads it, the type written in front of the number or after it, with or without its dot, short
// or in full ("корп. А", "литера А", "12 Владение"). A piece in which the level knows no type is taken as typed, the
// routines below reading its words themselves ("3 сооружение" of a строение, "5 подъезд"), a run of blanks in it made
// one.
QString NumberAndType(const QString& text, int level) {
    const QString asTyped = CollapseBlanks(text.trimmed());
    if (asTyped.isEmpty()) return text;
    FilledAbbreviations(); // the type words the reading below looks up
    const NamedAddressPart part = SplitAddressPart(asTyped, level);
    if (part.Name.isEmpty() || part.Type.isEmpty()) return asTyped;
    const QString name = WithItsLetter(part.Name);
    if (name == asTyped) return asTyped;
    return name + QLatin1Char(' ') + part.Type;
}

QString NormaliseHouse(const QString& text) {
    const Split s = SplitAtBlank(text);
    if (text.isEmpty() || !s.hasBlank) return text;
    if (s.word == QStringLiteral("вл")) return QStringLiteral("влд") + s.number;
    if (s.word == QStringLiteral("сооружение")) return QStringLiteral("сооружение") + s.number;
    return s.number;
}

QString NormaliseKorpus(const QString& text, const QString& house, const QString& stroenieRaw) {
    if (text.isEmpty()) return text;
    const Split s = SplitAtBlank(text);
    if (!s.hasBlank) return QStringLiteral("к") + text;
    if (s.word == QStringLiteral("вл") && house.isEmpty()) return QStringLiteral("влд") + s.number;
    if (s.word == QStringLiteral("сооружение")) return QStringLiteral("сооружение") + s.number;
    if (s.word == QStringLiteral("строение") &&
        (stroenieRaw.isEmpty() || stroenieRaw.contains(QStringLiteral("литера"), Qt::CaseSensitive)))
        return QStringLiteral("стр") + s.number;
    return QStringLiteral("к") + s.number;
}

QString NormaliseStroenie(const QString& text, const QString& korpus) {
    if (text.isEmpty()) return text;
    const Split s = SplitAtBlank(text);
    if (!s.hasBlank) return QStringLiteral("стр") + text;
    if (s.word == QStringLiteral("литера")) return QStringLiteral("литер") + s.number;
    if (s.word == QStringLiteral("сооружение") && korpus.isEmpty()) return QStringLiteral("сооружение") + s.number;
    if (s.word == QStringLiteral("корп") && korpus.isEmpty()) return QStringLiteral("к") + s.number;
    return QStringLiteral("стр") + s.number;
}

// The house, корпус and строение a house text names: "5 к.2", "д.5 к2", "12 стр1б", "5 к2 стр1" hold their корпус or
// строение after the house number, each written with its type in front ("к.2", "к2", "корп. 2", "стр1б", "лит.А").
struct Building {
    bool named = true; // false when the text names one of them twice
    QString house, korpus, stroenie;
};

Building BuildingOf(const QString& houseText) {
    Building b;
    b.house = houseText;
    const QStringList words = CollapseBlanks(houseText.trimmed()).split(QLatin1Char(' '));
    QString* current = &b.house;
    int start = 0;
    for (int at = 1; at <= words.size(); ++at) {
        QString* next = nullptr;
        if (at < words.size()) {
            const QString korpus = TypeInFrontOfNumber(words, at, 8);
            const QString stroenie = TypeInFrontOfNumber(words, at, 9);
            if (korpus == QStringLiteral("корп"))
                next = &b.korpus;
            else if (stroenie == QStringLiteral("строен") || stroenie == QStringLiteral("литера"))
                next = &b.stroenie;
            if (!next) continue;
            if (next == current || !next->isEmpty()) return {false, {}, {}, {}};
        }
        if (start > 0 || next) *current = words.mid(start, at - start).join(QLatin1Char(' '));
        current = next;
        start = at;
    }
    return b;
}

// A house number as the reader leaves it: one word with a digit ("12", "5б", "12/1", "Б2") or a lone letter ("А"), or a
// number that begins with a digit followed by its lone letter ("5 б").
bool IsHouseNumber(const QString& name) {
    const QStringList words = name.split(QLatin1Char(' '));
    const auto hasDigit = [](const QString& word) {
        return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
    };
    if (words.size() == 1) return hasDigit(words[0]) || (words[0].size() == 1 && words[0][0].isLetter());
    return words.size() == 2 && !words[0].isEmpty() && words[0][0].isDigit() && words[1].size() == 1 &&
           words[1][0].isLetter();
}

// Whether the reader places every word of a house (7), корпус (8) or строение (9) text: a number and a type the level
// knows, in front of it or after it ("д. 5", "12 Владение", "к2", "5 б", "А литера"), or a number and a word the
// lookup reads itself ("3 сооружение" of a строение). A word it does not place ("3 7", "3 корп", "3 соор.1", "3 (к2)",
// "2 / 7") leaves the text naming no building. An empty text is placed.
bool Placed(const QString& text, int level) {
    const QString asTyped = CollapseBlanks(text.trimmed());
    if (asTyped.isEmpty()) return true;
    const NamedAddressPart part = SplitAddressPart(asTyped, level);
    if (IsHouseNumber(part.Name) && !AbbreviationOf(part.Type, level).isEmpty()) return true;
    const QStringList words = asTyped.split(QLatin1Char(' '));
    return words.size() == 2 && IsHouseNumber(words[0]) &&
           words[1].compare(QStringLiteral("сооружение"), Qt::CaseInsensitive) == 0;
}

// A text of nothing but blanks of any kind (a lone no-break space, a tab) is an empty text.
QString NoBlankOnly(const QString& text) {
    return text.trimmed().isEmpty() ? QString() : text;
}

double RoundHalfEven(double v) {
    return std::nearbyint(v);
}

} // namespace

double NumberAtStart(const QString& text) {
    QString digits;
    bool point = false;
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) digits += text[i++];
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0;
}

QString TypedHouseNumber(const QString& houseText, const QString& korpusText, const QString& stroenieText) {
    FilledAbbreviations(); // the type words the house text is read by
    const QString house = NoBlankOnly(houseText);
    const QString korpus = NoBlankOnly(korpusText);
    const QString stroenie = NoBlankOnly(stroenieText);
    Building b = BuildingOf(house);
    if (!b.named) return {};
    // A корпус or строение named both in the house text and in its own field: no one building.
    if (!b.korpus.isEmpty() && !korpus.isEmpty()) return {};
    if (!b.stroenie.isEmpty() && !stroenie.isEmpty()) return {};
    if (b.korpus.isEmpty()) b.korpus = korpus;
    if (b.stroenie.isEmpty()) b.stroenie = stroenie;
    // A word the reader does not place: the texts name no building the lookup could tell.
    if (!Placed(b.house, 7) || !Placed(b.korpus, 8) || !Placed(b.stroenie, 9)) return {};
    const QString h = NormaliseHouse(NumberAndType(b.house, 7));
    const QString k = NormaliseKorpus(NumberAndType(b.korpus, 8), h, b.stroenie);
    const QString s = NormaliseStroenie(NumberAndType(b.stroenie, 9), k);
    return h + k + s;
}

bool HousePieceMatches(const QString& pieceIn, const QString& typed) {
    enum { Plain, Even, Odd } kind = Plain;
    double lower = 1, upper = 999;
    bool range = false;
    QString piece = pieceIn;
    if (!piece.isEmpty() && piece[0].toUpper() == QChar(0x0427)) { // Ч
        kind = Even;
        piece = piece.mid(1);
        range = true;
    }
    if (!piece.isEmpty() && piece[0].toUpper() == QChar(0x041D)) { // Н
        kind = Odd;
        piece = piece.mid(1);
        range = true;
    }
    if (piece.contains(QLatin1Char('-'))) {
        range = true;
        piece.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        lower = RoundHalfEven(NumberAtStart(piece));
        upper = RoundHalfEven(NumberAtStart(piece.mid(piece.indexOf(QLatin1Char('-')) + 1)));
    }
    if (range) {
        if (typed.isEmpty() || !typed[0].isDigit() || typed[0].unicode() > '9') return false;
        const double v = NumberAtStart(typed);
        if (upper == 999) upper = 10000;
        if (v < lower || v > upper) return false;
        const long whole = long(RoundHalfEven(v));
        if (kind == Even) return whole % 2 == 0;
        if (kind == Odd) return whole % 2 != 0;
        return true;
    }
    if (QString::compare(pieceIn, typed, Qt::CaseInsensitive) == 0) return true;
    if (typed.toLower().contains(QStringLiteral("влд"))) {
        QString alt = typed.toLower();
        alt.replace(QStringLiteral("влд"), QStringLiteral("двлд"));
        return QString::compare(pieceIn, alt, Qt::CaseInsensitive) == 0;
    }
    return false;
}

int FindHouse(const std::vector<QString>& houseLists, const QString& typed) {
    for (size_t row = 0; row < houseLists.size(); ++row) {
        for (const QString& piece : houseLists[row].split(QLatin1Char(','))) {
            if (HousePieceMatches(piece, typed)) return int(row);
        }
    }
    return -1;
}

} // namespace address
