// Routines on address type words: the short form of a type word, an address part brought into the
// form "name type" with the short type word, and the last word of a text put in front. They read the
// abbreviation tables (FillAddressAbbreviations must have run) and change none of their arguments.
#pragma once

#include <QString>
#include <QStringList>

namespace address {

// The short form of a type word at a level (0..10): the word itself when it is a short form, the
// short form of the first pair whose full form it is, both compared without regard to case; "" when
// the level's table does not know it or the level has none.
QString AbbreviationOf(const QString& word, int level);

// The text with every run of blanks made one plain blank: how the routines below read the gaps between the words of an
// address part ("Б   к" is "Б к"). A blank is any character that separates words: a blank, a no-break space (U+00A0,
// U+2007, U+202F), a tab. The field keeps the text as it was typed.
QString CollapseBlanks(const QString& text);

// The text as "name type", its type word in short form, or with the level's default type added when it has none: an
// address part read by what its words are. A type may stand after the name (one, two or three words up to the street
// level) or before it ("пер. Садовый", "Переулок Садовый", "пер.Садовый", "д. 5", "к 2"), and is put after the name.
// Type words are replaced as whole words only ("Шоссейная ш" keeps its name). When both ends are types of the level,
// one that names a common kind of the level (улица, переулок; город, поселок, деревня...) is the type over one that is
// often a name too (Набережная, Аллея, Массив, Выселки), whatever the order and the letter case ("НАБЕРЕЖНАЯ УЛИЦА",
// "Улица Набережная"), and a type written twice around a name is the type once ("Улица Садовая Улица"); otherwise a
// type in front with its dot decides, so does one written as the table spells it unless the last word is written so
// too, and one written in full unless the last word is written as a type after a name is. Above the street a capital
// letter with its dot that stands for a common kind of the level is that type ("Д. Иваново"), another letter an initial
// of the name ("М. Горького"); in a street's name it is a person's initial ("С. Разина"). At the house levels a
// shortened type stands in front or after the number ("к 2", "1б стр", "Б к"); a lone letter in front is a type only
// when the number follows it, and a lone letter after a number that begins with a digit is the level's own type when it
// shortens it ("2 к" a корпус, "2 с" a строение) or is itself a short form of the level ("12 к" a комната, "2 д" a дом
// in a корпус), else it belongs to the number ("5 б", "5 к" a house). A type written against the number, as the
// classifier spells a house, is that type ("к2", "стр1б", "кв12"). Letters each with its dot are a type when they are
// the first letters of the words of its full form, in any letter case ("п.г.т. Дубки", "П.Г.Т. Дубки", "Дубки р.п.");
// the letters of a short form cut from one word are no type ("с.т. Ромашка", "П.Л. Капицы": станция and площадь are one
// word), in a street's name capitals so written are a person's initials ("Н.П. Гусева"), and a type written after the
// name decides over them ("Р.П. Дубки г"). A one-letter type glued by its dot to a name that begins with an initial is
// that type ("г.Н.Новгород", "д.Б.Горки", "к.А."). A run of blanks of any kind between words is one plain blank. The
// region level (no table) and an empty text come back unchanged.
QString NormalizeAddressPart(const QString& text, int level);

// The short form of the type of a house level (7..10) that the word at `at` writes in front of a number: glued to the
// number by its dot ("к.2") or against it ("к2", "стр1б"), or alone with the number as the next word ("к 2",
// "корп. А"); "" when the word begins no such type.
QString TypeInFrontOfNumber(const QStringList& words, int at, int level);

// An address part as the name (or number) and the type NormalizeAddressPart makes of it: the name the words before the
// type, joined by single blanks; the type its last word, as the level's table spells it when it is a short form of the
// level. What the electronic document writes for an address object, a house, a корпус, a строение or a квартира; the
// "Иное" text (OtherTextOf) puts the same type in front of the same name.
struct NamedAddressPart {
    QString Name;
    QString Type;
};
NamedAddressPart SplitAddressPart(const QString& text, int level);

// The text with its last word put in front ("Тверская ул" -> "ул Тверская "), or with headOnly the
// part before the last word ("Тверская "); the last word begins after the last blank of any kind. A text without a
// blank comes back unchanged.
QString MoveLastWord(const QString& text, bool headOnly);

// The "Иное" text made of the level texts (0..10): the pieces joined by ", ", a text that is empty, of nothing but
// blanks of any kind, or "-" giving none. With typePrefix or typePrefixForced a piece is normalised and its type word
// moved in front (only the part before the type word when forced).
QString OtherTextOf(const QStringList& levelTexts, bool typePrefix, bool typePrefixForced);

} // namespace address
