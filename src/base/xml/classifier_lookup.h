// Lookups between the readable texts of the classifier lists and their codes, over the main editor's
// classifier table, and the column definition that gives a table column its list. None reports
// anything: no fitting row gives the empty text or -1.
#pragma once

#include <QString>

namespace xml {

// The code (or, with textWanted, the text) of the first row of the list that the value names: by its
// text, its code, "code - text", or "text (code)" without regard to case. Value and list name are
// trimmed; the list name must match exactly.
QString НайтиВКлассификаторе(const QString& value, const QString& listName, bool textWanted);

// The readable text of the first row of the list with that code; for the document-kind lists
// "dAllDocuments", "dAllDocumentsAct" and "dAllDocumentsFL" the text followed by " (code)".
QString НайтиВКлассификатореТекст(const QString& code, const QString& listName);

// The first column definition row whose column key equals the key without regard to case and whose
// list name is not empty; -1 when there is none.
int НайтиИдентификаторСправочника(const QString& columnKey);

} // namespace xml
