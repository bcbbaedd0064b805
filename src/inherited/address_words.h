// The type words of address parts, as the calculated print values compose an address: the short form of
// a type word, a part brought to end in the short form of its type (or given its level's default type),
// and the last word of a text moved to its front. The words come from the address abbreviation table
// (address/abbreviations.h), which the main window fills when it loads.
#pragma once

#include <QString>

namespace inherited {

// The short form the level's table gives a type word (case aside): the word itself when it is a short
// form, the short form of its pair when it is a full form; "" when the table does not know it or the
// level has none.
QString AbbreviationOf(const QString& word, int level);

// The part with its trailing type word in short form: the text trimmed and its double blanks halved is
// looked at; its last three words (levels up to 6, four words or more), then its last two (levels up to
// 6, three words or more), then its last word (two words or more) are tried against the level's table,
// and the first known one is replaced, wherever it stands as whole words, by its short form. Without
// one the part trimmed gets a blank and the level's default type. An empty text, and any text at a level
// without a table, comes back unchanged.
QString NormalizeAddressPart(const QString& text, int level);

// The text with its last word moved to the front: the part after the last blank, a blank, and the text
// up to and including that blank ("Тверская ул" gives "ул Тверская "). With headOnly only the text up
// to and including the last blank. A text without a blank comes back unchanged.
QString MoveLastWord(const QString& text, bool headOnly);

} // namespace inherited
