// The second editor's calculate command, size file, remembered lists and settings-store range over a
// stand-in window.
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/settings_store.h"
#include "settings/list_files.h"
#include "settings/settings_fields.h"
#include "subdoc/subdoc_sidefiles.h"
#include "subdoc_fake_window.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new window, scripted answers for message boxes, and an empty program folder and
// settings store from the fresh environment.
class SubdocWindowRoutinesTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        // The sheet dump is reached through a function rather than the window, so it is emptied
        // here. Each test then sees only what its own StoreSheet call wrote.
        settings::SheetDump().clear();
    }
    // The instance is 1-based and defaults to the first tab of the section.
    void Set(const QString& key, const QString& text, int instance = 1) { w.Of(key, instance)->SetText(text); }
    QString Text(const QString& key, int instance = 1) { return w.Of(key, instance)->Text(); }
    QString Stored(const QString& key) {
        return platform::GetSetting(platform::ProgramName(), "Settings", key, "<none>");
    }
    // A null combo gives an empty list, so a missing control reads the same as one without items.
    QStringList ComboItems(platform::ComboBox* combo) {
        QStringList items;
        for (int i = 0; combo && i < combo->ListCount(); ++i) items << combo->List(i);
        return items;
    }

    testsupport::FakeSubdocWindow w;
    testsupport::ScopedPrompter prompts;
    platform::FileSystem fs;
};

// --- Calculate ---

TEST_F(SubdocWindowRoutinesTest, TheDocumentRulesJoinTheOtherFieldsLeavingOutTheirOwnField) {
    // Date holds a lone dash, which adds nothing. Pass is a password, so it never takes part.
    Set("Number", "12");
    Set("Input_Data/Documents/Document/Name", "Паспорт");
    Set("Document/IssueOrgan&Document/DocI3:IssueOrgan", "ОВД\r\nрайона");
    Set("Date", "-");
    Set("Pass", "secret");
    Set("Summary", "s");
    // focused holds the element id of the target, which is how Calculate finds the field to fill.
    w.focused = w.Id("NotXML_ИДДНаимДокумента");
    subdoc::Calculate(w);
    // The title target takes Number, Name and Summary but not the issuing organ.
    EXPECT_EQ(Text("NotXML_ИДДНаимДокумента"), "12, Паспорт, s");
    w.focused = w.Id("NotXML_ИДДРеквДокумента");
    subdoc::Calculate(w);
    // The details target keeps the organ's line break under the document rule and leaves out Name.
    // The title field filled by the first run does not appear in this value.
    EXPECT_EQ(Text("NotXML_ИДДРеквДокумента"), "12, ОВД\r\nрайона, s");
    EXPECT_TRUE(w.modified);
    // Both targets were empty, so the already-filled question was never asked.
    EXPECT_TRUE(prompts->Shown().empty());
}

// Only the fields of the target's own instance are joined, in field order, and the Name's line
// break becomes a blank. On the second run the target is already filled, so the question comes
// first. After OK, the target's own old text does not take part, so the value comes out the same.
TEST_F(SubdocWindowRoutinesTest, ACalculatedFieldJoinsItsOwnInstanceWithoutItself) {
    Set("Number", "1");
    Set("Number", "2", 2);
    Set("Kind", "вид", 2);
    Set("Input_Data/Documents/Document/Name", "A\r\nB", 2);
    w.focused = w.Id("Summary", 2);
    subdoc::Calculate(w);
    EXPECT_EQ(Text("Summary", 2), "2, A B, вид");
    // Again: the old value is asked about and does not nest in the new one.
    prompts->ExpectMsgBox(platform::vbOK, "Поле уже заполнено. Продолжить?");
    subdoc::Calculate(w);
    EXPECT_EQ(Text("Summary", 2), "2, A B, вид");
    EXPECT_EQ(Text("Summary", 1), "");
}

// Cells are read row by row and column by column from row 1. The caption row, the dash in column 2
// and the hidden XML fragment in column 3 are left out. The line break in "b\r\nc" becomes a
// blank.
TEST_F(SubdocWindowRoutinesTest, ACalculatedFieldTakesTheTableCellsButNotTheHiddenXmlColumn) {
    platform::FlexGrid* grid = w.GridOf("Rows");
    grid->SetRows(3);
    grid->SetTextMatrix(1, 1, "a");
    grid->SetTextMatrix(1, 2, "-");
    grid->SetTextMatrix(1, 3, "<Xml/>");
    grid->SetTextMatrix(2, 2, "b\r\nc");
    grid->SetTextMatrix(2, 4, "d");
    grid->SetTextMatrix(0, 1, "Caption");
    w.focused = w.Id("Summary");
    subdoc::Calculate(w);
    EXPECT_EQ(Text("Summary"), "a, b c, d");
}

// With no target, a message is shown and the status is set. A field with no rule gets its own
// message. When the target is filled and the question is cancelled, the old text stays and the
// window is not marked modified.
TEST_F(SubdocWindowRoutinesTest, CalculateExplainsWhenThereIsNoTargetOrNoRuleAndKeepsAFilledValueOnCancel) {
    w.focused = -1;
    prompts->ExpectMsgBox(platform::vbOK, "Сначала выберите показатель для расчета.");
    subdoc::Calculate(w);
    EXPECT_EQ(w.statuses.last(), "Расчет не выполнен.");

    w.focused = w.Id("Number");
    prompts->ExpectMsgBox(platform::vbOK, "К сожалению, расчет для данного реквизита не предусмотрен.");
    subdoc::Calculate(w);

    Set("Summary", "старое");
    Set("Number", "5");
    w.focused = w.Id("Summary");
    prompts->ExpectMsgBox(platform::vbCancel, "Поле уже заполнено. Продолжить?");
    subdoc::Calculate(w);
    EXPECT_EQ(Text("Summary"), "старое");
    EXPECT_FALSE(w.modified);
    // The filled-target question offers OK and Cancel with the question icon.
    EXPECT_EQ(prompts->Shown().back().style, platform::vbOKCancel | platform::vbQuestion);
}

// The status tells how each calculation ended, whatever the one before it left there.
TEST_F(SubdocWindowRoutinesTest, TheStatusTellsHowEachCalculationEnded) {
    w.focused = -1;
    prompts->ExpectMsgBox(platform::vbOK, "Сначала выберите показатель для расчета.");
    subdoc::Calculate(w);
    EXPECT_EQ(w.statuses.last(), "Расчет не выполнен.");

    // An empty target with a rule asks nothing and sets the done status, even though nothing was
    // joined.
    w.focused = w.Id("Summary");
    subdoc::Calculate(w);
    EXPECT_EQ(w.statuses.last(), "Готово.");

    w.focused = w.Id("Number");
    prompts->ExpectMsgBox(platform::vbOK, "К сожалению, расчет для данного реквизита не предусмотрен.");
    subdoc::Calculate(w);
    EXPECT_EQ(w.statuses.last(), "Расчет не выполнен.");

    Set("Summary", "старое");
    w.focused = w.Id("Summary");
    prompts->ExpectMsgBox(platform::vbCancel, "Поле уже заполнено. Продолжить?");
    subdoc::Calculate(w);
    EXPECT_EQ(w.statuses.last(), "Расчет не выполнен.");
}

// Even when nothing is joined, the target is written as empty and the window is marked modified.
TEST_F(SubdocWindowRoutinesTest, NoValueGivesAnEmptyTargetAndStillMarksTheWindowModified) {
    w.focused = w.Id("NotXML_ИДДРеквДокумента");
    subdoc::Calculate(w);
    EXPECT_EQ(Text("NotXML_ИДДРеквДокумента"), "");
    EXPECT_TRUE(w.modified);
}

// --- Size file ---

TEST_F(SubdocWindowRoutinesTest, TheSizeFileKeepsTheLinesOfOtherKindsAndBacksUpTheOldOne) {
    const QString path = subdoc::SizeFilePathM();
    const QStringList old{"\"Размер\",\"Rows\",\"9\"", "\"Размер\",\"Чужое\",\"4\"",
                          "\"Doc\",\"Rows\",\"Rows/A\",\"50\"", "\"S\",\"Чужая\",\"Чужая/A\",\"12\""};
    ASSERT_TRUE(fs.WriteLines(path, old));
    // The number of lines saved for a field comes from its entry in the window's field list.
    w.fields[w.FieldRow("Rows")].lines = 8;
    platform::FlexGrid* grid = w.GridOf("Rows");
    grid->SetColWidth(1, 3600); // 36 % of 10000
    grid->SetColWidth(2, 4300); // 43 %: 3 from its default
    grid->SetColWidth(3, 5000); // a column that is not kept
    ASSERT_TRUE(subdoc::SaveSizeFile(w));
    EXPECT_EQ(fs.ReadLines(path),
              (QStringList{"\"Размер\",\"Rows\",\"8\"", "\"Размер\",\"Чужое\",\"4\"",
                           "\"Doc\",\"Rows\",\"Rows/A\",\"36\"", "\"S\",\"Чужая\",\"Чужая/A\",\"12\""}));
    EXPECT_EQ(fs.ReadLines(platform::AppFolder() + "/iniMqdx_bak.txt"), old);
}

// present[0] marks instance 1 of the section absent and instance 2 present, so the widths are
// taken from instance 2: 1000 of 10000 gives 10. There was no old file, so no backup is made.
TEST_F(SubdocWindowRoutinesTest, TheSizeFileMeasuresATableOnItsFirstPresentInstance) {
    w.present[0] = {false, true};
    w.GridOf("Rows", 2)->SetColWidth(1, 1000);
    ASSERT_TRUE(subdoc::SaveSizeFile(w));
    EXPECT_EQ(fs.ReadLines(subdoc::SizeFilePathM()), QStringList{"\"Doc\",\"Rows\",\"Rows/A\",\"10\""});
    EXPECT_FALSE(fs.FileExists(platform::AppFolder() + "/iniMqdx_bak.txt"));
}

TEST_F(SubdocWindowRoutinesTest, ASizeFileThatCannotBeWrittenSaysSo) {
    // A folder at the file's path makes the write fail.
    QDir().mkpath(subdoc::SizeFilePathM()); // a folder where the file should be
    // Gives the save a size line to write, so it reaches the failing write.
    w.fields[0].lines = 3;
    EXPECT_FALSE(subdoc::SaveSizeFile(w));
    EXPECT_EQ(w.statuses.last(), "Не удалось записать файл \"" + subdoc::SizeFilePathM() + "\".");
}

// Width lines are matched on the table key and column key with case. Lines whose keys differ in
// case, whose width is not a number, or which have no width change nothing, so those columns keep
// their earlier width of 40 or -1. The size line does not touch widths.
TEST_F(SubdocWindowRoutinesTest, ReadingTheSizeFileSetsWidthsByItsRules) {
    ASSERT_TRUE(fs.WriteLines(subdoc::SizeFilePathM(),
                              {"\"Размер\",\"rows\",\"7.5\"", "\"Doc\",\"Rows\",\"Rows/A\",\"36\"",
                               "\"Doc\",\"Rows\",\"Rows/b\",\"12\"", "\"Doc\",\"rows\",\"Rows/B\",\"13\"",
                               "\"Doc\",\"Rows\",\"Rows/XML\",\"20\"", "\"Doc\",\"Rows\",\"Rows/C\",\"много\"",
                               "\"Doc\",\"Rows\",\"Rows/C\""}));
    subdoc::LoadColumnWidths(w);
    EXPECT_EQ(w.columns[0].width, 36);
    EXPECT_EQ(w.columns[1].width, 40); // keys in another case name no column
    EXPECT_EQ(w.columns[2].width, -1);
    EXPECT_EQ(w.columns[3].width, 20);
}

// --- Remembered lists ---

TEST_F(SubdocWindowRoutinesTest, FieldListsRememberNewTypedTextsOnceAndReadThemBackOnce) {
    w.ComboOf("Kind")->AddItem("из списка");
    Set("Kind", "Новое");
    Set("Kind", "Новое", 2);
    w.ComboOf("OtherCombo")->SetText("из списка");
    Set("Coded", "классификатор");
    ASSERT_TRUE(subdoc::SaveFieldLists(w));
    ASSERT_TRUE(subdoc::SaveFieldLists(w));
    EXPECT_EQ(fs.ReadLines(subdoc::FieldListPathM()),
              (QStringList{settings::ListFileHeader(), "\"Doc\",\"Kind\",\"из списка\"", "\"Doc\",\"Kind\",\"Новое\"",
                           "\"Other\",\"OtherCombo\",\"из списка\""}));

    testsupport::FakeSubdocWindow fresh;
    subdoc::LoadFieldLists(fresh, false, 0);
    subdoc::LoadFieldLists(fresh, false, 0);
    EXPECT_EQ(ComboItems(fresh.ComboOf("Kind")), (QStringList{"из списка", "Новое"}));
    EXPECT_EQ(ComboItems(fresh.ComboOf("Kind", 2)), (QStringList{"из списка", "Новое"}));
    EXPECT_EQ(ComboItems(fresh.ComboOf("OtherCombo")), QStringList{"из списка"});
}

// With the flag set and 0 as the last argument, only instance 2, the newest of the Doc section,
// gets the item. The other section's combo and instance 1 stay empty.
TEST_F(SubdocWindowRoutinesTest, ReadingForOneInstanceFillsOnlyTheNewestInstanceOfTheSection) {
    ASSERT_TRUE(fs.WriteLines(subdoc::FieldListPathM(), {settings::ListFileHeader(), "\"Doc\",\"Kind\",\"a\"",
                                                         "\"Other\",\"OtherCombo\",\"b\""}));
    subdoc::LoadFieldLists(w, true, 0);
    EXPECT_TRUE(ComboItems(w.ComboOf("Kind")).isEmpty());
    EXPECT_EQ(ComboItems(w.ComboOf("Kind", 2)), QStringList{"a"});
    EXPECT_TRUE(ComboItems(w.ComboOf("OtherCombo")).isEmpty());
}

// A first line that is not the header makes the load report the fault in the status and fill no
// combo.
TEST_F(SubdocWindowRoutinesTest, AListFileWithAWrongFirstLineSaysSoAndAddsNothing) {
    ASSERT_TRUE(fs.WriteLines(subdoc::FieldListPathM(), {"\"Другое\"", "\"Doc\",\"Kind\",\"a\""}));
    subdoc::LoadFieldLists(w, false, 0);
    EXPECT_EQ(w.statuses.last(), "Некорректная структура файла списков.");
    EXPECT_TRUE(ComboItems(w.ComboOf("Kind")).isEmpty());
}

// The empty item is not written and " свой " is written as it stands, but it is trimmed on
// reading. Combo 3 ends with "dKinds 2", which no line of the file holds, so reading adds items
// beyond the file's own lines. The line for another table does not reach combo 2, and reading
// twice adds no duplicates.
TEST_F(SubdocWindowRoutinesTest, ColumnListsFollowTheClassifierItemsOnceEach) {
    w.CellCombo(0)->AddItem(" свой ");
    w.CellCombo(0)->AddItem("");
    ASSERT_TRUE(subdoc::SaveColumnLists(w));
    EXPECT_EQ(fs.ReadLines(subdoc::ColumnListPathM()),
              (QStringList{settings::ListFileHeader(), "\"Doc\",\"Rows\",\"Rows/A\",\" свой \""}));
    ASSERT_TRUE(fs.AppendLine(subdoc::ColumnListPathM(), "\"Doc\",\"Rows\",\"Rows/C\",\"dKinds 1\""));
    ASSERT_TRUE(fs.AppendLine(subdoc::ColumnListPathM(), "\"Doc\",\"Rows\",\"Rows/C\",\"ещё\""));
    ASSERT_TRUE(fs.AppendLine(subdoc::ColumnListPathM(), "\"Doc\",\"Чужая\",\"Rows/C\",\"нет\""));

    testsupport::FakeSubdocWindow fresh;
    subdoc::LoadColumnLists(fresh);
    subdoc::LoadColumnLists(fresh);
    EXPECT_EQ(ComboItems(fresh.CellCombo(0)), QStringList{"свой"});
    EXPECT_EQ(ComboItems(fresh.CellCombo(3)), (QStringList{"dKinds 1", "dKinds 2", "ещё"}));
    EXPECT_TRUE(ComboItems(fresh.CellCombo(2)).isEmpty());
}

// A folder where the list file should be makes the save fail and put the path in the status.
TEST_F(SubdocWindowRoutinesTest, AListFileThatCannotBeWrittenSaysSo) {
    QDir().mkpath(subdoc::FieldListPathM());
    Set("Kind", "x");
    EXPECT_FALSE(subdoc::SaveFieldLists(w));
    EXPECT_EQ(w.statuses.last(), "Не удалось записать файл \"" + subdoc::FieldListPathM() + "\".");
}

// --- Settings store ---

TEST_F(SubdocWindowRoutinesTest, TheSectionValuesComeFromThePresentInstanceAndNeverHoldAPassword) {
    w.present[0] = {false, true};
    Set("Number", "первый", 1);
    Set("Number", "второй", 2);
    Set("Pass", "secret", 2);
    Set("МППутьПлана", "/план", 2);
    platform::FlexGrid* grid = w.GridOf("Rows", 2);
    grid->SetRows(3);
    grid->SetTextMatrix(1, 1, "a");
    grid->SetTextMatrix(1, 2, "b");
    grid->SetTextMatrix(2, 1, "c");
    grid->SetTextMatrix(2, 2, "d");
    subdoc::StoreSheet(w, "Doc", "Number", "-1");
    EXPECT_EQ(Stored("Number"), "второй");
    EXPECT_EQ(Stored("Pass"), "<none>");
    EXPECT_EQ(Stored("МППутьПлана"), "<none>");
    EXPECT_EQ(Stored("OtherCombo"), "<none>");
    EXPECT_EQ(settings::SheetDump(), "\r\n|Rows\r\n//a//b////*//c//d////");
}

// With no present instance there is nothing to read from, so neither the store nor the dump is
// written.
TEST_F(SubdocWindowRoutinesTest, NothingIsStoredForASectionWithoutAPresentInstance) {
    w.present[0] = {false, false};
    Set("Number", "x");
    subdoc::StoreSheet(w, "Doc", "Number", "-1");
    EXPECT_EQ(Stored("Number"), "<none>");
    EXPECT_TRUE(settings::SheetDump().isEmpty());
}

// Each stored value is copied to every instance of the section. A stored empty value leaves the
// field as it was. Kind lies after Date, so it is filled only when the range runs to the end with
// "-1". Pass is never filled, even though a value is stored for it.
TEST_F(SubdocWindowRoutinesTest, LoadingFillsEveryTabOfTheSectionAndLeavesEmptyValuesAlone) {
    platform::SaveSetting(platform::ProgramName(), "Settings", "Number", "N");
    platform::SaveSetting(platform::ProgramName(), "Settings", "Pass", "secret");
    platform::SaveSetting(platform::ProgramName(), "Settings", "Date", "");
    platform::SaveSetting(platform::ProgramName(), "Settings", "Kind", "K");
    Set("Date", "было", 2);
    subdoc::LoadSheet(w, "Doc", "Number", "Date");
    EXPECT_EQ(Text("Number"), "N");
    EXPECT_EQ(Text("Number", 2), "N");
    EXPECT_EQ(Text("Date", 2), "было");
    EXPECT_EQ(Text("Kind"), ""); // after the last key of the range
    subdoc::LoadSheet(w, "Doc", "Number", "-1");
    EXPECT_EQ(Text("Kind", 2), "K");
    EXPECT_EQ(Text("Pass"), "");
}

} // namespace
