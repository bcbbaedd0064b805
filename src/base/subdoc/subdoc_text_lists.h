// The classifier lists of a sub-document editor window: the items a combo of a list offers (the display
// forms of the list's rows, with "Найти..." in front of a long list and the document lists cut down to a
// code prefix), and the turns from an entered text to the row's code and from a code to its display form.
// The routines read the window's own four classifier columns and keep no state.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace subdoc {

// The four classifier columns of a window: list name, code, text, display flag ("1": code and text).
struct ClassifierView {
    std::span<const QString> ids, codes, texts, flags;
    int Count() const { return static_cast<int>(ids.size()); }
};

// "text (code)" for the document lists, "code - text" for a row flagged "1", else the text.
QString ClassifierDisplayForm(const QString& list, const QString& code, const QString& text, const QString& flag);

// The items of a combo of the list: "Найти..." first when 8 or more rows of the list are not flagged "1",
// then the display forms; with a prefix, the lists "dAllDocuments" and "dAllDocumentsAct" offer only the
// rows whose code begins with it. No items at all when the window has no classifier rows.
QStringList ClassifierItems(const ClassifierView& rows, const QString& list, const QString& prefix);

// The code of the first row of the list that the text names (its text, code, "code - text" or
// "text (code)", without regard to case and blanks around them); "" when none.
QString FindClassifierCode(const ClassifierView& rows, const QString& text, const QString& list);

// The display form of the first row of the list with that code (both trimmed); "" when none.
QString FindClassifierText(const ClassifierView& rows, const QString& code, const QString& list);

} // namespace subdoc
