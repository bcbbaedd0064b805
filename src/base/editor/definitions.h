// The editor's built-in definition tables: sections, fields, table columns and classifier lists.
#pragma once

#include "editor/field_kind.h"

#include <QString>
#include <vector>

namespace editor {

// Program-wide definition tables: parallel arrays indexed by row, named as the system names them.
// Values are texts as they stand in the built-in tables unless said otherwise.
struct Definitions {
    // Sections 0..6: key (the Tag of its tabs), long title, tab caption, mandatory and multiple flags.
    std::vector<QString> SectionKeys, SectionTitles, SectionCaptions;
    std::vector<bool> SectionMandatory, SectionMultiple;

    // Field rows (243): section key, field key, label, hint, kind, current / default / layout number of
    // lines, calculated flag, mode, XML path, required flag, maximum length, classifier list, number format.
    std::vector<QString> sR, sI, sC, sh, sE, iH, iHr, iHt, iCc, red, sXML, sXMLO, kolSimv, idCS, sOkr;
    // The same rows read once into types (ParseTypes): kind, number of lines, mode (1 read-only).
    std::vector<FieldKind> Kind;
    std::vector<int> Lines, Mode;
    std::vector<int> iIt;           // first column row of a "Таблица" field, -1 otherwise
    std::vector<int> FirstFieldRow; // per section, plus one entry after the last (the number of field rows)
    int AutoFileFieldRow = -1;      // row of "МПАвтоФайл"

    // Column rows (20): section key, table key, column key, caption, current width (percent), default
    // width, editor kind, number format, maximum length, classifier list, XML path, required flag.
    std::vector<QString> sZt, sRt, sIt, sCt, iWt, iWtStart, ICm, iNm, kolSimvT, idCST, sXMLT, sXMLOT;
    std::vector<int> ColumnEditor; // the editor kind read once (ParseTypes): 0 none, 1..5 and 10

    // Classifier rows (686): list name, code, text, display flag.
    std::vector<QString> sIdSpr, sKodXML, sTSpr, sKT;

    int FieldCount() const { return static_cast<int>(sI.size()); }
    int ColumnCount() const { return static_cast<int>(sIt.size()); }
    int ClassifierCount() const { return static_cast<int>(sIdSpr.size()); }
    int SectionCount() const { return static_cast<int>(SectionKeys.size()); }

    // Empties every table.
    void Clear();
    // Reads the kinds, numbers of lines, modes and column editor kinds from their words again (the
    // building does it; code that changes those words afterwards calls it).
    void ParseTypes();
};

// The one program-wide instance.
Definitions& Defs();

// Fills Defs() from the built-in tables, applies the "Размер" lines and the saved column widths of the
// size file. Clears the tables first, so it may be called again (tests do).
void BuildDefinitions();

// The built-in texts of the tables: every value followed by an apostrophe, rows running together.
// A label or caption of the tables as messages name it: without the "!" that marks a required one.
QString PlainLabel(const QString& label);

QString FieldDefinitionLiteral();      // 15 values a row
QString ColumnDefinitionLiteral();     // 11 values a row
QString ClassifierDefinitionLiteral(); // 4 values a row

// Splits a definition text at every apostrophe; the piece after the last apostrophe belongs to no row.
std::vector<QString> SplitDefinitionLiteral(const QString& literal);

} // namespace editor
