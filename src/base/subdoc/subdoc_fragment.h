// The text form of a sub-document value (the XML of one composite value that a field or grid row of the
// parent keeps): how the declarations of the prefixes Doc1, Doc2 and DocI3 are taken out and put back, the
// markers "<ENTER>" that the document file brings in, the text the writer makes of a built document, and
// the safe load of a stored text.
//
// - The stored text is the XML of one element with everything below it: no XML declaration, no
//   indentation, the root's markup followed by CR LF. Line breaks, tabs and carriage returns inside values
//   are written as character references, so a value keeps its line breaks through the document file
//   (which turns line breaks into "<ENTER>") and through the XML parser (which folds CR LF).
// - A reader turns every "<ENTER>" back into a line break before it parses the text.
// - Instances of a table whose rows sit right under the root: the rows of instance 2 and later follow a
//   comment "Экземпляр N" (a child of the root) that names their instance; rows before any such comment
//   belong to instance 1. Where rows of one instance follow rows of a later one (a second table under the
//   root), a comment names the instance again, also instance 1. A value of one instance holds no comment.
// - The safe load refuses a text that is larger than 10 MB or holds a DOCTYPE or an entity declaration,
//   and never touches the network; the refusal is told in words, the text itself is left as it was.
#pragma once

#include "platform/xml.h"

#include <QString>

namespace subdoc {

// The three prefix declarations, each with its leading blank: " xmlns:Doc2=\"Doc2\"" and so on.
QString PrefixDeclaration(const QString& prefix);

// Puts back, before the first ">" of the text, the declaration of every prefix (in the order Doc2, DocI3,
// Doc1) whose opening "<Prefix:" occurs in the text. With skipPresent a declaration the text already holds
// is not added again.
QString RestoreDeclarations(const QString& text, bool skipPresent);

// Deletes every declaration of the three prefixes (Doc2, then Doc1, then DocI3), each with its blank.
QString RemoveDeclarations(const QString& text);

// The text made ready for parsing: every "<ENTER>" a line break again, the declarations put back.
QString PrepareForReading(const QString& text);

// The stored text of an element: its XML without declarations of the prefixes, without indentation, and
// (for the fragment root) followed by CR LF.
QString ElementXml(const platform::XmlNode& element);
QString FragmentText(const platform::XmlDocument& document);

// The outcome of loading a stored text.
enum class FragmentLoad {
    Empty,    // the text is empty: nothing to read
    Loaded,   // the document holds the parsed fragment
    NotXml,   // the text is not well-formed XML (or its root is missing)
    Doctype,  // the text holds a document type or an entity declaration
    TooLarge, // the text is larger than 10 MB
};
constexpr qsizetype MaxFragmentBytes = 10 * 1024 * 1024;

// Loads a stored text (after PrepareForReading) into the document. Nothing is fetched from the network and
// no entity is expanded.
FragmentLoad LoadFragment(const QString& storedText, platform::XmlDocument& document);

// The message that tells the user why a stored text could not be opened; "" for Empty and Loaded.
QString FragmentLoadMessage(FragmentLoad outcome);

// The comment that names the instance of the rows after it, and the instance a node names (0 when it is
// no such comment).
QString InstanceMarkerText(int instance);
int MarkedInstance(const platform::XmlNode& node);
// The instance of a row element below the root: the one the nearest marker before the row's ancestor
// among the root's children names, 1 when there is none.
int InstanceOfRow(const platform::XmlNode& root, const platform::XmlNode& row);

// A deep copy of an element of another document (its comments included) as a new element of the document,
// not yet placed.
platform::XmlNode CopyElementInto(platform::XmlDocument& document, const platform::XmlNode& element);

} // namespace subdoc
