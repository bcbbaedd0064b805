// The definition tables of the second editor. Every second editor window builds its own tables for the
// one section it edits, from the program's built-in texts (the catalogue): the section table, the field
// text (rows of 17 values), the column text (rows of 11 values) and the classifier text (rows of 4
// values). The program ships the column rows of its composite tables and no section nor field row;
// tests put a definition set of their own into the catalogue.
#pragma once

#include "editor/definitions.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace subdoc {

// The tables of one window: the main editor's tables and the values that only this window has.
// Field values: 0 sR, 1 sI, 2 sC, 3 sh, 4 sE, 5 iH (iHr, iHt and iIt alike), 6 iCc, 7 red, 8 sXML,
// 9 sXMLO (required), 10 ior, 11 kolSimv, 12 idCS, 13 VXML, 14 sFCadN, 15 sFiltr, 16 sOkr.
// Column values: 0 sZt, 1 sRt, 2 sIt, 3 sCt, 4 iWt, 5 ICm, 6 iNm, 7 kolSimvT, 8 idCST, 9 sXMLOT
// (required), 10 sFCadNT; sXMLT stays empty.
struct SubdocDefinitions : editor::Definitions {
    std::vector<QString> SectionExtraFlag1, SectionExtraFlag2;
    std::vector<bool> SectionTemplateLock;
    std::vector<QString> ior, VXML, sFCadN, sFiltr;
    std::vector<QString> sFCadNT;

    // Empties every table.
    void Clear();
};

// The built-in texts every window builds from. Each section value is one entry per section.
struct SubdocCatalogue {
    std::vector<QString> SectionKeys, SectionTitles, SectionCaptions, SectionExtraFlag1, SectionExtraFlag2;
    std::vector<bool> SectionMandatory, SectionMultiple;
    QString FieldText;      // rows of 17 values, every value followed by an apostrophe
    QString ColumnText;     // rows of 11 values
    QString ClassifierText; // rows of 4 values
};

// The one program-wide catalogue; ResetCatalogue puts the built-in texts back.
SubdocCatalogue& Catalogue();
void ResetCatalogue();

// The keys of the catalogue's password fields (kind "Пароль"), in catalogue order.
QStringList PasswordFieldKeys();

// The built-in column text: the 14 column rows of the composite tables.
QString BuiltInColumnText();

constexpr int kSubdocFieldValues = 17;
constexpr int kSubdocColumnValues = 11;
constexpr int kSubdocClassifierValues = 4;

// Appends one field row of 17 values (missing values empty) to the tables; value 5 goes into iH,
// iHr and iHt, and iIt starts at -1.
void AppendFieldRow(SubdocDefinitions& d, const std::vector<QString>& values);
// Appends one column row of 11 values; iWtStart copies iWt.
void AppendColumnRow(SubdocDefinitions& d, const std::vector<QString>& values);

// The keys that make a window without separator and print-only rows.
bool IsPlainSection(const QString& key);
// The key a section is built under: "Applied_DocumentD" gives "Applied_Document"; "DocumentOwner",
// "DocumentD", "DocumentP", "DocumentSimple" and "DocumentAct" give "Document"; any other key itself.
QString SectionAlias(const QString& key);

// The size file of the second editor: "iniM", the lower-case project code and ".txt" in the program
// folder.
QString SizeFilePathM();

} // namespace subdoc
