// The second editor's side-file and calculation rules without a window: widths and numbers of lines of
// the size file, the lines of other kinds kept on a rewrite, the list files' header, appends without
// duplicates and reading, the settings range, the calculate rules and the declarant kind.
#include "platform/app.h"
#include "platform/filesystem.h"
#include "settings/list_files.h"
#include "subdoc/subdoc_calc.h"
#include "subdoc/subdoc_commands.h"
#include "subdoc/subdoc_sidefiles.h"
#include "support/fresh_env.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using subdoc::CalcRule;

// Fixture for the tests that touch side files: the fresh environment gives each test an empty
// program folder, so a file that a test expects to be absent really is. Bytes returns "<missing>"
// for a file that cannot be opened, so an absent file fails a byte comparison with a visible value
// instead of matching an expected empty content.
class SubdocRulesTest : public testsupport::FreshEnvironment {
protected:
    QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Used to write the prior content of a side file and to check whether a backup was made.
    platform::FileSystem fs;
};

// Every side file lies directly in the program folder. A test that writes one of them therefore
// relies on the fresh environment to start without it.
TEST_F(SubdocRulesTest, SideFilesLiveInTheProgramFolderUnderTheSecondEditorsNames) {
    const QString app = platform::AppFolder();
    EXPECT_EQ(subdoc::SizeFilePathM(), app + "/iniMqdx.txt");
    EXPECT_EQ(subdoc::FieldListPathM(), app + "/listMqdx.txt");
    EXPECT_EQ(subdoc::ColumnListPathM(), app + "/listtMqdx.txt");
    EXPECT_EQ(subdoc::TableDefaultsPathM(), app + "/tablM.txt");
}

TEST(SubdocSizeRules, AColumnWidthIsKeptBelowAHundredAndMoreThanThreeFromItsDefault) {
    struct Case {
        int column, grid, defaultPercent;
        std::optional<int> kept;
    } cases[] = {
        {125, 1000, 30, 12},            // 12.5 % rounds to the even 12
        {135, 1000, 30, 14},            // 13.5 % rounds to the even 14
        {330, 1000, 30, std::nullopt},  // 33: a difference of 3 is not enough
        {340, 1000, 30, 34},            // a difference of 4 is
        {260, 1000, 30, 26},            // below the default too
        {1000, 1000, 30, std::nullopt}, // as wide as the grid
        {1200, 1000, 30, std::nullopt}, // wider
        {500, 1000, -1, std::nullopt},  // a column whose width is not kept
        {500, 0, 30, std::nullopt},     // a grid without width
    };
    // The column and the grid are streamed so that a failing case can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(subdoc::KeptWidth(c.column, c.grid, c.defaultPercent), c.kept) << c.column << "/" << c.grid;
}

// Each part is put in quotes as it stands, with no doubling of inner quotes, and the parts are
// joined by commas. A size line is the fixed first word, the field key and the number of lines. A
// width line is the section, the table key, the column key and the percent.
TEST(SubdocSizeRules, LinesAreWrittenInQuotesWithoutEscaping) {
    EXPECT_EQ(subdoc::SizeLine("Requests_GZK_Realty/Current_Changes", 8),
              "\"Размер\",\"Requests_GZK_Realty/Current_Changes\",\"8\"");
    EXPECT_EQ(subdoc::WidthLine("Requests_GZK_Realty", "Requests_GZK_Realty/Current_Changes",
                                "Requests_GZK_Realty/Current_Changes/Cur_Change/Cur_Change", 36),
              "\"Requests_GZK_Realty\",\"Requests_GZK_Realty/Current_Changes\","
              "\"Requests_GZK_Realty/Current_Changes/Cur_Change/Cur_Change\",\"36\"");
}

// Covers the merge that a size-file rewrite uses. Field lines come first, the new ones before the
// kept old ones, then table lines in the same order. An old line is dropped when the owner claims
// its second part. Field ownership here ignores case, so the old "Own/Field" 9 goes. Table
// ownership is exact, so "own/table" stays. The empty line and the line without quotes do not
// reach the result.
TEST(SubdocSizeRules, ARewriteKeepsTheLinesOfOtherKindsAndReplacesItsOwn) {
    const QStringList old{
        "\"Размер\",\"Own/Field\",\"9\"",               // own field (matched without regard to case below)
        "\"Размер\",\"Other/Field\",\"4\"",             // another kind's field
        "\"Sec\",\"Own/Table\",\"Own/Table/A\",\"40\"", // own table
        "\"Sec2\",\"Other/Table\",\"Other/Table/B\",\"22\"",
        "\"Sec\",\"own/table\",\"own/table/A\",\"40\"", // another case: not this editor's table
        "",
        "garbage without quotes",
    };
    // The two predicates decide which old lines this editor replaces. Everything they do not claim
    // is carried over unchanged.
    subdoc::SizeFileOwnership owner;
    owner.OwnsField = [](const QString& key) { return key.compare("own/field", Qt::CaseInsensitive) == 0; };
    owner.OwnsTable = [](const QString& key) { return key == "Own/Table"; };
    // The first list holds the new size lines and the second the new width lines. The old lines
    // come third.
    const QStringList merged = subdoc::MergedSizeFile({"\"Размер\",\"Own/Field\",\"7\""},
                                                      {"\"Sec\",\"Own/Table\",\"Own/Table/A\",\"36\""}, old, owner);
    EXPECT_EQ(merged, (QStringList{"\"Размер\",\"Own/Field\",\"7\"", "\"Размер\",\"Other/Field\",\"4\"",
                                   "\"Sec\",\"Own/Table\",\"Own/Table/A\",\"36\"",
                                   "\"Sec2\",\"Other/Table\",\"Other/Table/B\",\"22\"",
                                   "\"Sec\",\"own/table\",\"own/table/A\",\"40\""}));
}

// A list file that does not exist yet is written as the header plus the new lines, each followed
// by CRLF, in the ANSI encoding. A line that is repeated within one call ("a" twice) is written
// only once. There is no older content, so no backup is made.
TEST_F(SubdocRulesTest, TheFirstAppendMakesTheListFileWithItsHeaderAndNoBackup) {
    const QString path = subdoc::FieldListPathM();
    ASSERT_TRUE(subdoc::AppendToListFile(path, {"\"S\",\"K\",\"a\"", "\"S\",\"K\",\"b\"", "\"S\",\"K\",\"a\""}));
    EXPECT_EQ(Bytes(path),
              platform::EncodeText(settings::ListFileHeader() + "\r\n\"S\",\"K\",\"a\"\r\n\"S\",\"K\",\"b\"\r\n",
                                   platform::TextEncoding::Ansi));
    // The backup name is the list file's base name followed by _bak.
    EXPECT_FALSE(fs.FileExists(platform::AppFolder() + "/listMqdx_bak.txt"));
}

// The old content ends without a line break, so the append first adds CRLF, then each new line
// with its own CRLF. Lines are compared whole and with case. "c" is skipped, "C" is added, and "a"
// is added even though the old line for a"b contains it. The backup holds the old content byte for
// byte.
TEST_F(SubdocRulesTest, AnAppendAddsOnlyNewLinesAndBacksUpTheOldContent) {
    const QString path = subdoc::FieldListPathM();
    // The quoted value a"b holds the line of the value a as a part: it must not hide it.
    const QString old = settings::ListFileHeader() + "\r\n\"S\",\"K\",\"a\"\"b\"\r\n\"S\",\"K\",\"c\"";
    // Written directly so that the file starts with a header and no trailing line break.
    ASSERT_TRUE(fs.WriteAll(path, old));
    ASSERT_TRUE(subdoc::AppendToListFile(path, {"\"S\",\"K\",\"c\"", "\"S\",\"K\",\"a\"", "\"S\",\"K\",\"C\""}));
    EXPECT_EQ(fs.ReadAll(path), old + "\r\n\"S\",\"K\",\"a\"\r\n\"S\",\"K\",\"C\"\r\n");
    EXPECT_EQ(fs.ReadAll(platform::AppFolder() + "/listMqdx_bak.txt"), old);
    // Appending the same again changes nothing.
    ASSERT_TRUE(subdoc::AppendToListFile(path, {"\"S\",\"K\",\"a\""}));
    // A second append that brings nothing new leaves the file as it was.
    EXPECT_EQ(fs.ReadAll(path), old + "\r\n\"S\",\"K\",\"a\"\r\n\"S\",\"K\",\"C\"\r\n");
}

// A path inside a folder that does not exist cannot be created, and the append reports this as
// false instead of making the folder.
TEST_F(SubdocRulesTest, AListFileThatCannotBeMadeIsReported) {
    EXPECT_FALSE(
        subdoc::AppendToListFile(platform::AppFolder() + "/no such folder/listMqdx.txt", {"\"S\",\"K\",\"a\""}));
}

// Each case sets the flag itself. A missing file gives no records and clears the flag. A wrong
// first line gives no records and sets it. A file with only the header gives no records and clears
// it. In the last file the empty value is passed over and the unquoted "broken" line yields
// nothing. The quoted value keeps its inner comma, loses its outer blanks, has its doubled quotes
// undone and has <ENTER> turned into CRLF.
TEST_F(SubdocRulesTest, ReadingAListFileChecksTheHeaderAndPassesOverEmptyValues) {
    const QString path = subdoc::ColumnListPathM();
    // The flag starts true so that the first case proves a missing file resets it.
    bool bad = true;
    EXPECT_TRUE(subdoc::ReadListFile(path, 3, true, &bad).empty());
    EXPECT_FALSE(bad);

    ASSERT_TRUE(fs.WriteLines(path, {"\"Другое\",\"\",\"1\"", "\"S\",\"T\",\"C\",\"x\""}));
    EXPECT_TRUE(subdoc::ReadListFile(path, 3, true, &bad).empty());
    EXPECT_TRUE(bad);

    ASSERT_TRUE(fs.WriteLines(path, {settings::ListFileHeader()}));
    EXPECT_TRUE(subdoc::ReadListFile(path, 3, true, &bad).empty());
    EXPECT_FALSE(bad);

    ASSERT_TRUE(fs.WriteLines(path, {settings::ListFileHeader(), "\"S\",\"T\",\"C\",\"\"",
                                     "\"S\",\"T\",\"C\",\" один, два \"\"три\"\"<ENTER>x \"", "broken"}));
    // The 3 is the number of key parts before the value, as Keys shows.
    const auto records = subdoc::ReadListFile(path, 3, true, &bad);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Keys, (QStringList{"S", "T", "C"}));
    EXPECT_EQ(records[0].Value, "один, два \"три\"\r\nx");
}

// Text is trimmed before it is judged. Nothing is remembered when the trimmed text is empty or a
// lone dash.
TEST(SubdocListRules, EmptyBlankAndDashTextsAreNeverRemembered) {
    EXPECT_EQ(subdoc::RememberedText("  Иванов "), "Иванов");
    for (const char* text : {"", "   ", "-", " - "}) EXPECT_FALSE(subdoc::RememberedText(text)) << text;
}

// Rows run from the first key's row to the last key's row, both included. The lookup lowercases,
// so "B" finds row 1. A last key of "-1" runs to row count-1. With the final flag false an unknown
// last key gives nothing, and with it true it runs to the end. An unknown first key, or a last key
// before the first, gives nothing.
TEST(SubdocSettingsRules, TheRangeRunsFromTheFirstToTheLastKey) {
    const QStringList keys{"a", "b", "c", "d", "e"};
    // indexOf gives -1 for a key that is not in the list, and that is how an unknown key reaches
    // the range.
    auto rowOf = [&](const QString& key) { return int(keys.indexOf(key.toLower())); };
    using Rows = std::vector<int>;
    EXPECT_EQ(subdoc::SettingsRange("B", "d", 5, rowOf, false), (Rows{1, 2, 3}));
    EXPECT_EQ(subdoc::SettingsRange("c", "-1", 5, rowOf, false), (Rows{2, 3, 4}));
    EXPECT_EQ(subdoc::SettingsRange("c", "-1", 5, rowOf, true), (Rows{2, 3, 4}));
    EXPECT_EQ(subdoc::SettingsRange("c", "zz", 5, rowOf, false), Rows{});
    EXPECT_EQ(subdoc::SettingsRange("c", "zz", 5, rowOf, true), (Rows{2, 3, 4}));
    EXPECT_EQ(subdoc::SettingsRange("zz", "d", 5, rowOf, true), Rows{});
    EXPECT_EQ(subdoc::SettingsRange("d", "b", 5, rowOf, false), Rows{});
}

// A field is refused when its kind is a password, when its key is the plan path (even though its
// kind is a browse field), or when its key is empty.
TEST(SubdocSettingsRules, PasswordsAndThePlanPathNeverGoToTheStore) {
    EXPECT_TRUE(subdoc::StorableField("Имя", "Текст"));
    EXPECT_FALSE(subdoc::StorableField("Ключ", "Пароль"));
    EXPECT_FALSE(subdoc::StorableField("МППутьПлана", "Обзор"));
    EXPECT_FALSE(subdoc::StorableField("", "Текст"));
}

// The two document keys take the document rule whatever the flag holds, but only in their exact
// case. Any other key takes the calculated-field rule when the flag reads as a nonzero number, so
// " 1.0" counts. An empty flag or "0" gives no rule.
TEST(SubdocCalcRules, TheRuleFollowsTheKeyAndTheCalculatedFlag) {
    EXPECT_EQ(subdoc::CalcRuleFor("NotXML_ИДДРеквДокумента", ""), CalcRule::Document);
    EXPECT_EQ(subdoc::CalcRuleFor("NotXML_ИДДНаимДокумента", "1"), CalcRule::Document);
    EXPECT_EQ(subdoc::CalcRuleFor("notxml_иддреквдокумента", ""), CalcRule::None);
    EXPECT_EQ(subdoc::CalcRuleFor("Любой", "1"), CalcRule::CalculatedField);
    EXPECT_EQ(subdoc::CalcRuleFor("Любой", " 1.0"), CalcRule::CalculatedField);
    EXPECT_EQ(subdoc::CalcRuleFor("Любой", ""), CalcRule::None);
    EXPECT_EQ(subdoc::CalcRuleFor("Любой", "0"), CalcRule::None);
}

// Under the document rule each target leaves out one field and keeps the other. The details target
// drops the Name field and keeps the issuing organ, and the title target does the reverse. Tables
// are left out under the document rule and taken under the calculated-field rule. Under the
// calculated-field rule, the NotXML_Print key, composite fields, passwords, empty keys and the
// target's own row are all left out. With no rule nothing takes part.
TEST(SubdocCalcRules, RowsTakingPartLeaveOutTheTargetPrintOnlyCompositeAndPasswordFields) {
    const QString name = "Input_Data/Documents/Document/Name";
    const QString organ = "Document/IssueOrgan&Document/DocI3:IssueOrgan";
    const QString req = "NotXML_ИДДРеквДокумента", title = "NotXML_ИДДНаимДокумента";
    struct Case {
        CalcRule rule;
        QString target;
        int row;
        QString key, kind;
        bool takes;
    } cases[] = {
        {CalcRule::Document, req, 1, "Number", "Текст", true},
        {CalcRule::Document, req, 2, name, "Текст", false},
        {CalcRule::Document, req, 3, organ, "Текст", true},
        {CalcRule::Document, title, 2, name, "Текст", true},
        {CalcRule::Document, title, 3, organ, "Текст", false},
        {CalcRule::Document, req, 4, "Table", "Таблица", false},
        {CalcRule::CalculatedField, "Calc", 4, "Table", "Таблица", true},
        {CalcRule::CalculatedField, "Calc", 5, "NotXML_Print", "Текст", false},
        {CalcRule::CalculatedField, "Calc", 6, "Sub", "Исправить", false},
        {CalcRule::CalculatedField, "Calc", 7, "Pass", "Пароль", false},
        {CalcRule::CalculatedField, "Calc", 8, "", "Текст", false},
        {CalcRule::CalculatedField, "Calc", 9, "Calc", "Текст", false}, // the target itself (row 9)
        {CalcRule::None, "Calc", 1, "Number", "Текст", false},
    };
    // 9 is the target's row, so only the case with row 9 meets it.
    for (const Case& c : cases)
        EXPECT_EQ(subdoc::TakesPart(c.rule, c.target, 9, c.row, c.key, c.kind), c.takes)
            << c.key.toStdString() << " for " << c.target.toStdString();
}

// JoinValue trims and collapses runs of blanks, and a lone dash becomes empty. Line breaks stay
// under the document rule but become a blank under the calculated-field rule. AppendJoined passes
// over empty values, trims the rest and puts ", " between them.
TEST(SubdocCalcRules, ValuesAreCleanedAndJoinedWithACommaAndABlank) {
    EXPECT_EQ(subdoc::JoinValue(CalcRule::Document, "  a   b  "), "a b");
    EXPECT_EQ(subdoc::JoinValue(CalcRule::Document, "-"), "");
    EXPECT_EQ(subdoc::JoinValue(CalcRule::Document, "x\r\ny"), "x\r\ny");
    EXPECT_EQ(subdoc::JoinValue(CalcRule::CalculatedField, "x\r\ny"), "x y");
    QString result;
    // "b " arrives as "b" and the empty value adds no extra separator, which gives "a, b, c".
    for (const char* value : {"a", "", "b ", "c"}) subdoc::AppendJoined(result, value);
    EXPECT_EQ(result, "a, b, c");
}

// In these cases only a fragment that has an Organization and no Person is a legal entity. An
// empty fragment, one with a Person (even beside an Organization) and one with neither count as a
// person.
TEST(SubdocDeclarant, TheKindFollowsTheLoadedFragment) {
    EXPECT_TRUE(subdoc::DeclarantIsPerson(""));
    EXPECT_TRUE(subdoc::DeclarantIsPerson("<Declarant><Person/></Declarant>"));
    EXPECT_TRUE(subdoc::DeclarantIsPerson("<Declarant><Person/><Organization/></Declarant>"));
    EXPECT_FALSE(subdoc::DeclarantIsPerson("<Declarant><Organization/></Declarant>"));
    EXPECT_TRUE(subdoc::DeclarantIsPerson("<Declarant><Governance/></Declarant>"));
}

// The browse kind decides the action, matched with case, since "обзор" gives none. The mode only
// matters for the browse kind: 6, 12 and 5 have their own actions, while an empty mode or "1"
// falls to a template. Kinds that have no action in this table give None.
TEST(SubdocBrowseRules, TheButtonsActionFollowsTheKindAndTheBrowseMode) {
    using subdoc::BrowseAction;
    const std::tuple<const char*, const char*, BrowseAction> cases[] = {
        {"Обзор", "6", BrowseAction::Image},        {"Обзор", "12", BrowseAction::AttachedFile},
        {"Обзор", "5", BrowseAction::Folder},       {"Обзор", "", BrowseAction::Template},
        {"Обзор", "1", BrowseAction::Template},     {"Исправить", "", BrowseAction::Composite},
        {"Шрифт", "", BrowseAction::Font},          {"Цвет", "", BrowseAction::Colour},
        {"ИсправитьОКАТО", "", BrowseAction::None}, {"Выбор", "", BrowseAction::None},
        {"обзор", "6", BrowseAction::None},
    };
    for (const auto& [kind, mode, action] : cases) EXPECT_EQ(subdoc::BrowseActionFor(kind, mode), action) << kind;
    EXPECT_EQ(subdoc::ButtonElementId(4, 1005), 91005);
    // For instance 1 the element id comes back unchanged.
    EXPECT_EQ(subdoc::ButtonElementId(1, 7), 7);
}

// The lock holds only while it is on and the key is the section name after the КР prefix,
// optionally followed by Шаблон, compared without regard to case. A shorter name, or Шаблон placed
// in front, is not guarded.
TEST(SubdocBrowseRules, TheTemplateLockGuardsOnlyTheSectionsOwnTemplateFields) {
    EXPECT_TRUE(subdoc::TemplateLocked(true, "КРDoc", "Doc"));
    EXPECT_TRUE(subdoc::TemplateLocked(true, "крdocШаблон", "Doc"));
    EXPECT_FALSE(subdoc::TemplateLocked(true, "КРDo", "Doc"));
    EXPECT_FALSE(subdoc::TemplateLocked(true, "ШаблонКРDoc", "Doc"));
    EXPECT_FALSE(subdoc::TemplateLocked(false, "КРDoc", "Doc"));
    // The instance is the number in parentheses after the tab caption, and 1 when there is none.
    EXPECT_EQ(subdoc::TabInstance("Документы (3)"), 3);
    EXPECT_EQ(subdoc::TabInstance("Документы"), 1);
}

} // namespace
