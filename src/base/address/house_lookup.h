// Matching a typed house against the house lists of the classifier's house table. A house list is
// a comma-separated list of pieces: single numbers ("5А", "12к2", "влд5"), ranges of even numbers
// "Ч(a-b)", of odd numbers "Н(a-b)" and of all numbers "a-b"; a range looks only at the number the
// typed house begins with. The typed house, корпус and строение are first brought into the spelling
// of the lists ("12", "к2", "стр3" joined: "12к2стр3").
#pragma once

#include <QString>
#include <vector>

namespace address {

// The typed house number made of the house, корпус and строение texts (each already trimmed), each read as the
// electronic document reads it: its type after the number ("5 вл", "12 Владение", "2 к") or in front of it ("вл. 5",
// "корп. А", "литера А", "к2"); a lone letter after the number that is the number's is written with it ("5 б" is "5б").
// A house text that holds its корпус or строение after the number ("5 к.2", "д.5 к2", "12 стр1б", "5 к2 стр1") is that
// building ("5к2", "12стр1б", "5к2стр1"). A text of nothing but blanks is an empty text. It is the one answer to
// whether the texts are looked up, and as what: "" when they are all empty or name no one building, and then nothing is
// looked up: the house text names a корпус or строение twice, or one that its own field names too, or a text holds a
// word the reader does not place as a number or a type ("3 7", "3 корп", "3 соор.1", "3 Б2", "2 / 7"), which is never
// the bare house. However many words a text has, it is looked up when the reader places every one of them ("д. 5 корп.
// 2").
QString TypedHouseNumber(const QString& house, const QString& korpus, const QString& stroenie);

// True when one piece of a house list covers the typed house number.
bool HousePieceMatches(const QString& piece, const QString& typed);

// The position of the first house list (blanks already removed) with a piece that covers the typed
// number; -1 when none does.
int FindHouse(const std::vector<QString>& houseLists, const QString& typed);

// The number a text begins with, read as a decimal number (blanks skipped); 0 when it begins with none.
double NumberAtStart(const QString& text);

} // namespace address
