// The second editor's definition tables built for its section, and the lookups over them.
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/filesystem.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QDir>

using testsupport::SubdocTest;

namespace {

// These are the separator captions and the print-only hint the window builds into its rows.
const QString kPrintSeparator = QStringLiteral("Поля для печатного документа");
const QString kXmlSeparator = QStringLiteral("Поля для электронного документа (XML-документа)");
const QString kPrintHint = QStringLiteral("(обязательно заполняется, только для печатного документа)");

// Gives false both when no button has that key and when the button is hidden.
bool ButtonVisible(subdoc::frmMDMulti& w, const char* key) {
    const platform::ToolbarButton* b = w.Toolbar1.Buttons().Item(QString::fromUtf8(key));
    return b && b->Visible();
}

class SubdocDefinitionsTest : public SubdocTest {};

// Opening "Document" fills parallel arrays, one element per definition row, with the two separator
// rows counted among the 23.
TEST_F(SubdocDefinitionsTest, FieldRowsTakeTheSeventeenValuesBetweenTheSeparators) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    ASSERT_TRUE(w.IsLoaded());
    ASSERT_EQ(w.DefsM.FieldCount(), 23);
    // Row 0 is the print separator, of kind "Разделитель" with one line.
    EXPECT_EQ(w.sCM[0], kPrintSeparator);
    EXPECT_EQ(w.sEM[0], QStringLiteral("Разделитель"));
    EXPECT_EQ(w.iHM[0], QStringLiteral("1"));
    EXPECT_EQ(w.sCM[1], kXmlSeparator);
    // Row 2 is the first real field, right after both separators.
    EXPECT_EQ(w.sIM[2], QStringLiteral("Document/CodeDocument"));
    EXPECT_EQ(w.shm[2], QStringLiteral("Выберите вид документа из списка"));
    EXPECT_EQ(w.idCSM[2], QStringLiteral("dDocKind"));
    EXPECT_EQ(w.sXMLOM[2], QStringLiteral("1"));
    // Row 4 keeps its length rule as the text "20=".
    EXPECT_EQ(w.kolSimvM[4], QStringLiteral("20="));
    // The composite field of the declarant: nested section in value 12, filter in value 15.
    const int declarant = w.НомерЗакладки(QStringLiteral("Document/Declarant"));
    // The declarant's row number is fixed at 18, which the checks below index by.
    ASSERT_EQ(declarant, 18);
    EXPECT_EQ(w.idCSM[declarant], QStringLiteral("Declarant"));
    EXPECT_EQ(w.sFiltrM[declarant], QStringLiteral("558"));
    EXPECT_EQ(w.sOkrM[declarant], QString());
    // Every value array has one element per row.
    for (const auto* values :
         {&w.sRM, &w.sIM, &w.sCM, &w.shm, &w.sEM, &w.iHM, &w.iHrM, &w.iHtM, &w.iCcM, &w.redM, &w.sXMLM, &w.sXMLOM,
          &w.iorM, &w.kolSimvM, &w.idCSM, &w.VXMLM, &w.sFCadNM, &w.sFiltrM, &w.sOkrM})
        EXPECT_EQ(values->size(), 23u);
    // Table starts: the grid's first column row, -1 for every other field.
    const int grid = w.НомерЗакладки(QStringLiteral("Document/AppliedFiles"));
    EXPECT_EQ(w.iItM[grid], 0);
    EXPECT_EQ(w.iItM[2], -1);
    // The column rows of the section, with their 11 values.
    ASSERT_EQ(w.DefsM.ColumnCount(), 2);
    // The column arrays are indexed by column row, not by field row.
    EXPECT_EQ(w.ICmm[0], QStringLiteral("10"));
    EXPECT_EQ(w.idCSTM[1], QStringLiteral("dVibrat"));
    EXPECT_EQ(w.sXMLOTM[1], QStringLiteral("1"));
    EXPECT_EQ(w.iWtStartM, w.iWtM);
    // All classifier rows.
    EXPECT_EQ(w.sIdSprM.size(), 5u);
    // For this section, keyRed is shown and the declarant kind button is hidden.
    EXPECT_TRUE(ButtonVisible(w, "keyRed"));
    EXPECT_FALSE(ButtonVisible(w, "keyDeclarant"));
    // FirstFieldRow holds 0 and the field count 23.
    EXPECT_EQ(w.DefsM.FirstFieldRow, (std::vector<int>{0, 23}));
}

// Opening the name "documentd" loads 4 rows, all of whose section values read "Document", and the
// strip's first tab is tagged "Document". keyRed is hidden, unlike the plain "Document" window.
TEST_F(SubdocDefinitionsTest, AnAliasedSectionTakesItsOwnRowsUnderTheAlias) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("documentd"));
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.DefsM.SectionKeys, (std::vector<QString>{QStringLiteral("Document")}));
    ASSERT_EQ(w.DefsM.FieldCount(), 4);
    EXPECT_EQ(w.sCM[2], QStringLiteral("Наименование доверенности"));
    for (const QString& section : w.sRM) EXPECT_EQ(section, QStringLiteral("Document"));
    EXPECT_EQ(w.DefsM.ColumnCount(), 2); // the column rows of "Document"
    ASSERT_GE(w.TS1.Count(), 1);
    EXPECT_EQ(w.TS1.Item(1)->Tag, QStringLiteral("Document"));
    EXPECT_FALSE(ButtonVisible(w, "keyRed"));
}

// The declarant section has only its 2 own rows, with no separators, so its first field sits at
// row 0; its two kind buttons are shown.
TEST_F(SubdocDefinitionsTest, ADeclarantHasNoSeparatorsAndShowsItsKindButton) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Declarant"));
    ASSERT_EQ(w.DefsM.FieldCount(), 2);
    EXPECT_EQ(w.sIM[0], QStringLiteral("Declarant/Name"));
    EXPECT_TRUE(ButtonVisible(w, "keySepDecl"));
    EXPECT_TRUE(ButtonVisible(w, "keyDeclarant"));
    EXPECT_FALSE(ButtonVisible(w, "keyRed"));
}

// For a section with no rows, ShowNested shows an OK message naming the section and returns false,
// and the window stays unloaded with no rows.
TEST_F(SubdocDefinitionsTest, AnUnknownSectionClosesTheWindowWithAMessageAndNothingSaved) {
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("\"Nothing\""));
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Nothing");
    platform::Form opener;
    EXPECT_FALSE(subdoc::ShowNested(w, opener));
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.DefsM.FieldCount(), 0);
}

TEST_F(SubdocDefinitionsTest, PrintOnlyRowsComeFromTheOwnersSummaryFieldOrPrintColumns) {
    // Field case: the owner's summary field gives one print-only row.
    subdoc::frmMDMulti& owner = Open(QStringLiteral("Document"), QStringLiteral("Документ - окно"));
    subdoc::frmMDMulti field;
    field.sRVers = QStringLiteral("Documents");
    field.qMain = owner.НомерЗакладки(QStringLiteral("Document/Declarant"));
    // kMain is the row after the owner's declarant XML row, and the print-only row is built from
    // it.
    field.kMain = field.qMain + 1;
    field.Opener = &owner;
    field.Show(false);
    ASSERT_EQ(field.DefsM.FieldCount(), 4);
    // The layout is: print separator, one print-only row, XML separator, then the section's own
    // row at 3.
    EXPECT_EQ(field.sCM[0], kPrintSeparator);
    EXPECT_EQ(field.sIM[1], QStringLiteral("NotXML_NotXML_Document/Declarant"));
    EXPECT_EQ(field.sCM[1], QStringLiteral("Заявитель"));
    EXPECT_EQ(field.shm[1], kPrintHint);
    EXPECT_EQ(field.sEM[1], QStringLiteral("Текст"));
    EXPECT_EQ(field.iCcM[1], QStringLiteral("1"));
    EXPECT_EQ(field.sXMLOM[1], QStringLiteral("1"));
    EXPECT_EQ(field.sCM[2], kXmlSeparator);
    EXPECT_EQ(field.sIM[3], QStringLiteral("Documents"));
    // In the field case the parent is the owner window and there is no parent grid.
    EXPECT_EQ(field.ParentEditor(), &owner);
    EXPECT_EQ(field.ParentGrid(), nullptr);

    // Grid case: one row for the one kind-20 column of the owner's table; its hidden column adds none.
    subdoc::frmMDMulti& list = Open(QStringLiteral("Documents"), QStringLiteral("Документы"));
    subdoc::frmMDMulti row;
    row.sRVers = QStringLiteral("Document");
    row.qMain = list.НомерЗакладки(QStringLiteral("Documents"));
    row.kMain = row.qMain;
    // In the grid case, kMain is the list's own row and rowMain selects the grid row, so the
    // parent grid is the list's control for kMain.
    row.rowMain = 1;
    row.Opener = &list;
    row.Show(false);
    EXPECT_EQ(row.sCM[0], kPrintSeparator);
    EXPECT_EQ(row.sIM[1], QStringLiteral("NotXML_NotXML_Documents/Document"));
    EXPECT_EQ(row.sCM[1], QStringLiteral("! Реквизиты документа"));
    EXPECT_EQ(row.sCM[2], kXmlSeparator);
    EXPECT_EQ(row.sIM[3], QStringLiteral("Document/CodeDocument"));
    EXPECT_EQ(row.ParentEditor(), &list);
    EXPECT_EQ(row.ParentGrid(), list.Элемент(row.kMain, 0));
    EXPECT_NE(row.ParentGrid(), nullptr);
}

// Neither Opener nor a caption that matches any window gives an owner, so no print-only row is
// built: the separators sit at 0 and 1 and the first field at 2.
TEST_F(SubdocDefinitionsTest, WithoutAnOwnerTheSeparatorsStandTogether) {
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Document");
    w.isOwner = QStringLiteral("Окно, которого нет");
    w.kMain = 5;
    w.Show(false);
    EXPECT_EQ(w.sCM[0], kPrintSeparator);
    EXPECT_EQ(w.sCM[1], kXmlSeparator);
    EXPECT_EQ(w.sIM[2], QStringLiteral("Document/CodeDocument"));
}

// The owner's caption has two spaces and, once marked modified, a trailing " *". The caption
// handed over has one space, yet the owner is still found, as the print-only row built from its
// Location summary shows.
TEST_F(SubdocDefinitionsTest, TheOwnerIsFoundByCaptionWhenNoneIsHandedOver) {
    subdoc::frmMDMulti& owner = Open(QStringLiteral("Document"), QStringLiteral("Документ  - окно"));
    owner.NoSaveM = true;
    owner.ЗаголовокОкна(); // "Документ  - окно *"
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Documents");
    w.isOwner = QStringLiteral("Документ - окно");
    w.kMain = owner.НомерЗакладки(QStringLiteral("NotXML_Document/Location"));
    w.Show(false);
    EXPECT_EQ(w.sIM[1], QStringLiteral("NotXML_NotXML_Document/Location"));
}

TEST_F(SubdocDefinitionsTest, TheMainWindowAsOwnerGivesItsFieldsLabel) {
    editor::Form1 main;
    // EndProgram is replaced by a routine that does nothing.
    main.Routines.EndProgram = [] {};
    // r is a row of the main window's own definitions. The print-only row takes "NotXML_" before
    // that row's key and copies its caption.
    const int r = editor::НомерЗакладки(QStringLiteral("МПШиринаГраф"));
    ASSERT_GE(r, 0);
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Document");
    w.kMain = r;
    w.Opener = &main;
    w.Show(false);
    EXPECT_EQ(w.sIM[1], QStringLiteral("NotXML_МПШиринаГраф"));
    EXPECT_EQ(w.sCM[1], editor::Defs().sC[r]);
}

// Each "Размер" line sets the line count of the row its key names, matching the key whatever its
// case. "2,5" gives 2 and "3.5" gives 4, rounding half to even with either separator. An unknown
// key, a "Ширина" line and a line without a value change nothing, so Date keeps 1. The second
// count, iHrM, stays "1".
TEST_F(SubdocDefinitionsTest, TheSizeFileSetsTheCurrentLinesRoundedHalfToEven) {
    const QStringList lines{"\"Размер\",\"document/NUMBER\",\"3\"",       "\"Размер\",\"Document/Name\",\"2,5\"",
                            "\"Размер\",\"Document/IssueOrgan\",\"3.5\"", "\"Размер\",\"Document/Nothing\",\"7\"",
                            "\"Ширина\",\"Document/Date\",\"9\"",         "\"Размер\",\"Document/Date\""};
    ASSERT_TRUE(platform::FileSystem().WriteLines(subdoc::SizeFilePathM(), lines, platform::TextEncoding::Ansi));
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    // Returns the line count text of the row with that key.
    auto lines_ = [&](const char* key) { return w.iHM[w.НомерЗакладки(QString::fromUtf8(key))]; };
    EXPECT_EQ(lines_("Document/Number"), QStringLiteral("3"));
    EXPECT_EQ(lines_("Document/Name"), QStringLiteral("2"));
    EXPECT_EQ(lines_("Document/IssueOrgan"), QStringLiteral("4"));
    EXPECT_EQ(lines_("Document/Date"), QStringLiteral("1"));
    EXPECT_EQ(w.iHrM[w.НомерЗакладки(QStringLiteral("Document/Number"))], QStringLiteral("1"));
}

TEST_F(SubdocDefinitionsTest, LookupsFindRowsColumnsAndSections) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    // Key lookup ignores case and returns -1 for a key that is not found.
    EXPECT_EQ(w.НомерЗакладки(QStringLiteral("document/name")), 3);
    EXPECT_EQ(w.НомерЗакладки(QString()), 0); // of the rows without a key, the first
    EXPECT_EQ(w.НомерЗакладки(QStringLiteral("Document/Nothing")), -1);
    EXPECT_EQ(w.НомерНачальныйТаблицы(QStringLiteral("Nothing")), std::nullopt);
    // The section lookup also ignores case, and a key that is not a section of this window gives
    // -1.
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("document")), 0);
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("DOCUMENT")), 0);
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("Documents")), -1);

    subdoc::frmMDMulti& list = Open(QStringLiteral("Documents"));
    // Column numbers count from 1 within the named table; 0 means the column is not in it or the
    // table is unknown. The table key ignores case.
    EXPECT_EQ(list.НомерГрафы(QStringLiteral("Documents"), QStringLiteral("NotXML_Documents/Document")), 1);
    EXPECT_EQ(list.НомерГрафы(QStringLiteral("Documents"), QStringLiteral("Documents/Document")), 2);
    EXPECT_EQ(list.НомерГрафы(QStringLiteral("Documents"), QStringLiteral("Documents/Other")), 0);
    EXPECT_EQ(list.НомерГрафы(QStringLiteral("Nothing"), QStringLiteral("Documents/Document")), 0);
    EXPECT_EQ(list.НомерГрафы(QStringLiteral("documents"), QStringLiteral("NotXML_Documents/Document")), 1);
}

TEST_F(SubdocDefinitionsTest, AColumnOfTheNextTableIsNotCountedInTheTableBefore) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    const QString changes = QStringLiteral("Requests_GZK_Realty/Current_Changes");
    // The changes table starts at row 2, and Text_New is its fourth column.
    EXPECT_EQ(w.НомерНачальныйТаблицы(changes), 2);
    EXPECT_EQ(w.НомерГрафы(changes, changes + QStringLiteral("/Cur_Change/Text_New")), 4);
    // The first column of the next table is outside the table of documents.
    EXPECT_EQ(w.НомерГрафы(QStringLiteral("Requests_GZK_Realty/ReqДокументы"),
                           changes + QStringLiteral("/Cur_Change/Cur_Change")),
              0);
    // Applied_Document is the second column of the documents table, which stops where the next
    // table's columns begin.
    EXPECT_EQ(w.НомерГрафы(QStringLiteral("Requests_GZK_Realty/ReqДокументы"),
                           QStringLiteral("Requests_GZK_Realty/ReqДокументы/Applied_Document")),
              2);
}

// The section search starts at the last hit itself and wraps round. With keys A, B, A: "b" gives
// 1; "a" from 1 gives 2; "a" from 2 gives 2 again; "b" from 2 wraps through 0 to 1; "c" misses and
// leaves the last hit at 1, so "a" gives 2.
TEST_F(SubdocDefinitionsTest, TheSectionSearchGoesOnFromTheLastHitAndWrapsRound) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    // The keys are overwritten directly to set up the repeated names the search must step through.
    w.DefsM.SectionKeys = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")};
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("b")), 1);
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("a")), 2); // searched from B onward
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("a")), 2);
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("b")), 1); // wrapped round
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("c")), -1);
    EXPECT_EQ(w.НомерРаздела(QStringLiteral("a")), 2); // a miss leaves the last hit
}

} // namespace
