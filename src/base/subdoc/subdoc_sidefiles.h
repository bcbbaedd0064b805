// The side files of the second editor and the rules they keep, without a window: the size file
// ("iniMqdx.txt"), the field-list and column-list files of remembered values ("listMqdx.txt",
// "listtMqdx.txt") and the table defaults ("tablM.txt"), all in the program folder AppFolder.
// The record layout and the header are the main editor's (settings/list_files.h); only the names and
// the rules below belong to the second editor.
//
// Size file: "Размер" lines ("Размер", field key, number of lines) first, then width lines (section
// key, table key, column key, percent). One file serves every kind of sub-document: a rewrite replaces
// the lines of the writing editor's own keys and keeps the lines of other kinds, so that saving one kind
// never loses the sizes of another.
// - A width is written when it is below 100 and differs from the default by more than 3; a column whose
//   default is -1 is never written nor read back.
// - Numbers read from a "Размер" line are rounded to whole numbers with halves to the even neighbour.
//
// List files: a header line, then records appended at every save; a record already in the file (the
// same line, letter case significant) is never appended again, and a text already in a list is never
// added to it again, however often the file is read.
#pragma once

#include "subdoc/subdoc_definitions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace subdoc {

// Full paths of the side files in the program folder.
QString SizeFilePathM();      // "iniM" + project code + ".txt"
QString FieldListPathM();     // "listM" + project code + ".txt"
QString ColumnListPathM();    // "listtM" + project code + ".txt"
QString TableDefaultsPathM(); // "tablM.txt"

// The message shown in the status bar when a side file cannot be written.
QString NotWrittenMessage(const QString& path);

// --- Size file ---

inline const QString kSizeWord = QStringLiteral("Размер");

// A size line and a width line as the file holds them.
QString SizeLine(const QString& fieldKey, int lines);
QString WidthLine(const QString& sectionKey, const QString& tableKey, const QString& columnKey, int percent);

// The width of a column to write: its share of the grid in whole percent (halves to the even
// neighbour) when that is below 100 and differs from the default by more than 3; none otherwise, for a
// column whose default is -1 and for a grid without width.
std::optional<int> KeptWidth(int columnWidth, int gridWidth, int defaultPercent);

// What the writing editor owns: a size line of a field key it defines (letter case not significant, as
// the reader matches them) and a width line of a table key it defines (letter case significant).
struct SizeFileOwnership {
    std::function<bool(const QString& fieldKey)> OwnsField;
    std::function<bool(const QString& tableKey)> OwnsTable;
};

// The new content of the size file: the editor's own size lines, the size lines of other kinds from the
// old content, the editor's own width lines, the width lines of other kinds. Lines of the old content that
// belong to the editor, lines without values and repeated lines are dropped.
QStringList MergedSizeFile(const QStringList& ownSizeLines, const QStringList& ownWidthLines,
                           const QStringList& oldLines, const SizeFileOwnership& owner);

// Reads the size file's lines (all of them; an empty line is passed over). Empty when missing or unreadable.
QStringList ReadSizeFileM();

// --- List files ---

// The lines a save appends to a list file whose content is `known`: each candidate that is not yet a
// line of the file nor an earlier candidate, in order.
QStringList NewListLines(const QString& known, const QStringList& candidates);

// Appends the candidates that are new to a list file: makes the file with its header when it is missing
// (no backup then), else copies it to its backup first. False when the file cannot be made or written;
// the old content then stays as it was.
bool AppendToListFile(const QString& path, const QStringList& candidates);

// The records of a list file after its header: each cut into `keys` keys and a value (unescaped, trimmed
// when asked; records with an empty value are passed over). `badHeader` is set when the first line is not
// the header (no records then); a missing or empty file gives none and no complaint.
struct ListFileRecord {
    QStringList Keys;
    QString Value;
};
std::vector<ListFileRecord> ReadListFile(const QString& path, int keys, bool trimValue, bool* badHeader);

// A candidate text of a field list: trimmed; none when empty or "-".
std::optional<QString> RememberedText(const QString& text);

// --- Settings store range ---

// The field rows of a range of one section: from the row of the first key to the row of the last key
// ("-1": to the last row), as `rowOf` finds them. Empty when the first key names no field. A last key
// that names no field gives an empty range for storing, and the rows to the last one for loading
// (`loading` set).
std::vector<int> SettingsRange(const QString& firstKey, const QString& lastKey, int rowCount,
                               const std::function<int(const QString&)>& rowOf, bool loading);

// True for a field whose value may go to the settings store: a key that is not empty nor "МППутьПлана",
// and a kind that is not "Пароль".
bool StorableField(const QString& key, const QString& kind);

// --- Declarant kind ---

// True when a loaded fragment describes a natural person: it holds "Person", or neither "Person" nor
// "Organization" (also for an empty fragment).
bool DeclarantIsPerson(const QString& fragment);
inline const QString kDeclarantPerson = QStringLiteral("Физическое лицо");
inline const QString kDeclarantOrganisation = QStringLiteral("Организация");

} // namespace subdoc
