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

// The text with its trailing type word (one, two or three words; three and two only up to the street
// level) in short form, or with the level's default type added when it has none. Type words are
// replaced as whole words only ("Шоссейная ш" keeps its name). A part whose type is not written after its
// name but before it ("пер. Садовый", "Переулок Садовый", "пер.Садовый", "д. 5", "к 2") gets that type, put
// after the name ("Садовый пер", "5 д"). A type in front with its dot decides even when the name is itself a
// type word ("ул. Набережная" is the street Набережная); so does one written as the table spells it, unless
// the last word is written so too, and one written in full in any case ("Улица Набережная", "переулок Проезд"), unless
// the last word is written as a type after a name is (a short form as the table spells it, the same type again, a word
// in small letters behind a capital: "Набережная улица"). A capital letter with its dot that is a type of the level is
// that type when the name would be the letter alone ("Д. Выселки"); otherwise it is a person's initial ("С. Разина").
// The region level (no table) and an empty text come back unchanged.
QString NormalizeAddressPart(const QString& text, int level);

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
// part before the last word ("Тверская "). A text without a blank comes back unchanged.
QString MoveLastWord(const QString& text, bool headOnly);

// The "Иное" text made of the level texts (0..10): the pieces joined by ", ", a text that is empty or
// "-" giving none. With typePrefix or typePrefixForced a piece is normalised and its type word moved
// in front (only the part before the type word when forced).
QString OtherTextOf(const QStringList& levelTexts, bool typePrefix, bool typePrefixForced);

} // namespace address
