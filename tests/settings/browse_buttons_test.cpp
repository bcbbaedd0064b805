// The browse buttons of the main editor's fields: the dispatch by kind, mode and key, the template
// chooser, the XML file and address database choosers, folders, fonts and colours.
#include "dialogs/folder_pickers.h"
#include "dialogs/frm_font.h"
#include "dialogs/small_dialogs.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "settings/browse_buttons.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using testsupport::QuestionKind;

// Fixture for the browse-button tests. Before each test it resets the user values and the chooser
// state, so remembered folders and flags from one test cannot steer the next. It then makes a new
// document so the form has its fields, and keeps the program folder in app.
class BrowseButtonsTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        editor::User() = editor::UserValues{};
        settings::Choosers() = settings::ChooserState{};
        NewDocument();
        app = platform::AppFolder();
    }
    // Id turns a field key into its row number through НомерЗакладки. Field takes element 0 of
    // that row, the text box, and Status reads panel 1 of the status bar.
    int Id(const QString& key) { return editor::НомерЗакладки(key); }
    platform::Control* Field(const QString& key) { return form->Элемент(Id(key), 0); }
    QString Status() { return form->SB1.Panels(1)->Text(); }
    // Creates an empty file under the program folder, making its folders first, and gives its full
    // path. A failed open is recorded by EXPECT_TRUE without stopping the test.
    QString File(const QString& relative) {
        const QString path = app + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // Presses the row's browse button through the same Cmd_Click the form's buttons use.
    void Click(const QString& key) { form->Routines.Cmd_Click(Id(key)); }
    // Searches the shown questions from newest to oldest and skips message boxes, so it gives the
    // latest file, folder or colour dialog. When there is none it records a failure and returns a
    // static empty record, so callers still hold a valid reference.
    const testsupport::ShownQuestion& LastDialog() {
        for (auto it = prompts->Shown().rbegin(); it != prompts->Shown().rend(); ++it)
            if (it->kind != QuestionKind::MsgBox) return *it;
        static testsupport::ShownQuestion none;
        ADD_FAILURE() << "no dialog shown";
        return none;
    }
    // "<нет>" is the default when the setting is absent, which lets a test tell "never saved" from
    // any saved index.
    QString StoredIndex() { return platform::GetSetting(platform::ProgramName(), "User", "iTmpExt", "<нет>"); }

    QString app;
};

// A dot, xlt or ott extension of the value picks the index whatever its letter case: "a.XlT" gives
// 2, and "a.dot" gives 1 even with 4 stored. Any other value falls back to the stored index when
// it is 1 to 4. So "noext" with "3" gives 3, "a.doc" with "2" gives 2, and "" with "4" gives 4. A
// stored "7" or "x", or no stored index at all, gives 1.
TEST_F(BrowseButtonsTest, TemplateFilterIndexFromTheValueOrTheStoredIndex) {
    struct Case {
        QString value, stored;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"a.XlT", "1", 2},
                                           {"/t/b.ott", "1", 3},
                                           {"a.dot", "4", 1},
                                           {"noext", "3", 3},
                                           {"noext", "7", 1},
                                           {"", "4", 4},
                                           {"a.doc", "2", 2},
                                           {"", "x", 1}}) {
        // The value is printed on failure so the failing table row can be found.
        EXPECT_EQ(settings::TemplateFilterIndex(c.value, &c.stored), c.expected) << c.value.toStdString();
    }
    EXPECT_EQ(settings::TemplateFilterIndex("", nullptr), 1);
}

// A file inside the program's templates folder is written as its bare name. The scripted filter
// index 3 is saved as iTmpExt, and the folder is remembered in sTmpPath.
TEST_F(BrowseButtonsTest, TemplateInTheTemplatesFolderIsKeptByItsBareName) {
    const QString inside = File("Шаблоны ЗЛТ/Титул.DOT");
    Field("ШБТитульный")->SetText("");
    // The dialog is scripted to return this file with filter index 3.
    prompts->ExpectOpenFile({inside}, 3);
    Click("ШБТитульный");
    EXPECT_EQ(Field("ШБТитульный")->Text(), "Титул.DOT");
    EXPECT_EQ(StoredIndex(), "3");
    EXPECT_EQ(Status(), "Выбран файл шаблона: Титул.DOT");
    const auto& dialog = LastDialog().file;
    EXPECT_EQ(dialog.title, "Открыть");
    EXPECT_EQ(dialog.initialFolder, app + "/Шаблоны ЗЛТ");
    EXPECT_EQ(dialog.filter, "Шаблоны документов MS Word (*.dot)|*.dot|Шаблоны таблиц MS Excel (*.xlt)|*.xlt|"
                             "Шаблоны документов Writer (*.ott)|*.ott|Все файлы (*.*)|*.*|");
    EXPECT_EQ(editor::User().sTmpPath, app + "/Шаблоны ЗЛТ");

    // A file outside the templates folder keeps its whole path, and the dialog's filter index is
    // left at its default.
    const QString outside = File("other/Мой.ott");
    prompts->ExpectOpenFile({outside});
    Click("ШБТитульный");
    EXPECT_EQ(Field("ШБТитульный")->Text(), outside);
}

// Folders are compared by exact letter case: a lower-case copy of the templates folder's name
// counts as another folder.
TEST_F(BrowseButtonsTest, AFolderThatDiffersFromTheTemplatesFolderInLetterCaseIsAnotherFolder) {
    File("Шаблоны ЗЛТ/Титул.dot");
    const QString other = File("шаблоны злт/Титул.dot");
    Field("ШБТитульный")->SetText("");
    prompts->ExpectOpenFile({other});
    Click("ШБТитульный");
    // Kept by its whole path: the bare name would name the file of the templates folder.
    EXPECT_EQ(Field("ШБТитульный")->Text(), other);
    EXPECT_EQ(editor::User().sTmpPath, app + "/шаблоны злт");

    // A link to the templates folder is that folder.
    ASSERT_TRUE(QFile::link(app + "/Шаблоны ЗЛТ", app + "/ссылка"));
    prompts->ExpectOpenFile({app + "/ссылка/Титул.dot"});
    Click("ШБТитульный");
    EXPECT_EQ(Field("ШБТитульный")->Text(), "Титул.dot");
}

// An extension other than dot, xlt or ott asks a Yes/No question with No as the default button. No
// keeps the old value, sets the status and saves no index; Yes takes the whole path.
TEST_F(BrowseButtonsTest, TemplateWithAnotherExtensionNeedsAYes) {
    const QString doc = File("other/a.doc");
    Field("ШБТитульный")->SetText("old.dot");
    prompts->ExpectOpenFile({doc});
    prompts->ExpectMsgBox(platform::vbNo, "должен иметь расширение \"dot\"");
    Click("ШБТитульный");
    EXPECT_EQ(Field("ШБТитульный")->Text(), "old.dot");
    EXPECT_EQ(Status(), "Файл шаблона не был выбран.");
    EXPECT_EQ(prompts->Shown().back().style, platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2);
    EXPECT_EQ(StoredIndex(), "<нет>");
    prompts->ExpectOpenFile({doc});
    prompts->ExpectMsgBox(platform::vbYes);
    Click("ШБТитульный");
    EXPECT_EQ(Field("ШБТитульный")->Text(), doc);
}

// A cancel leaves the value, asks nothing and saves no index. The dialog had opened on the current
// value, with filter index 1 derived from its ".dot" extension.
TEST_F(BrowseButtonsTest, CancelledTemplateShowsOnlyTheStatus) {
    Field("ШБТитульный")->SetText("keep.dot");
    prompts->ExpectOpenFile({});
    Click("ШБТитульный");
    EXPECT_EQ(Field("ШБТитульный")->Text(), "keep.dot");
    EXPECT_EQ(Status(), "Файл шаблона не был выбран.");
    EXPECT_TRUE(prompts->MsgBoxPrompts().isEmpty());
    EXPECT_EQ(StoredIndex(), "<нет>");
    EXPECT_EQ(LastDialog().file.fileName, "keep.dot");
    EXPECT_EQ(LastDialog().file.filterIndex, 1);
}

// The start folder comes from the XML folder field, resolved under the program folder, when that
// folder exists. It overrides the remembered sOpenXMLPath and is stored back into it. The filter
// lists all files first but opens on index 2, the XML filter.
TEST_F(BrowseButtonsTest, XmlFileStartsInTheSettingsFolderAndIsChecked) {
    QDir().mkpath(app + "/МоиXML");
    Field("МППутьXMLПапка")->SetText("МоиXML");
    editor::User().sOpenXMLPath = app + "/gone";
    Field("XMLПутьКФайлу")->SetText("");
    prompts->ExpectOpenFile({});
    Click("XMLПутьКФайлу");
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/МоиXML");
    EXPECT_EQ(editor::User().sOpenXMLPath, app + "/МоиXML");
    EXPECT_EQ(LastDialog().file.filter, "Все файлы (*.*)|*.*|XML-файл|*.xml");
    EXPECT_EQ(LastDialog().file.filterIndex, 2);
    EXPECT_EQ(Status(), "Файл не выбран.");

    // With a missing settings folder and a gone remembered folder, the dialog starts in the
    // program's "Экспорт" folder.
    Field("МППутьXMLПапка")->SetText("нет такой");
    editor::User().sOpenXMLPath = app + "/gone";
    prompts->ExpectOpenFile({});
    Click("XMLПутьКФайлу");
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/Экспорт");

    const QString xml = File("Экспорт/a.xml");
    // A chosen file that does not exist is reported and the field stays empty.
    prompts->ExpectOpenFile({app + "/Экспорт/gone.xml"});
    prompts->ExpectMsgBox(platform::vbOK, "Файл не существует.");
    Click("XMLПутьКФайлу");
    EXPECT_EQ(Field("XMLПутьКФайлу")->Text(), "");
    prompts->ExpectOpenFile({xml});
    Click("XMLПутьКФайлу");
    EXPECT_EQ(Field("XMLПутьКФайлу")->Text(), xml);
    EXPECT_EQ(Status(), "XML-файл успешно выбран.");
}

// A '?' in the chosen name is refused with a message naming the character, and the old path stays.
// The dialog had started in the current value's folder with its file name.
TEST_F(BrowseButtonsTest, AddressDatabaseRefusesAForbiddenCharacter) {
    const QString db = File("kladr/base.mdb");
    Field("ПутьККладр")->SetText(db);
    prompts->ExpectOpenFile({app + "/kladr/ba?se.mdb"});
    prompts->ExpectMsgBox(platform::vbOK, "Обнаружен недопустимый символ в имени файла ?");
    Click("ПутьККладр");
    EXPECT_EQ(Field("ПутьККладр")->Text(), db);
    EXPECT_EQ(Status(), "Файл не выбран.");
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/kladr");
    EXPECT_EQ(LastDialog().file.fileName, "base.mdb");
    EXPECT_EQ(LastDialog().file.filter, "Все файлы (*.*)|*.*|Файл базы данных *.mdb|*.mdb");
    const QString other = File("k2/other.mdb");
    prompts->ExpectOpenFile({other});
    Click("ПутьККладр");
    EXPECT_EQ(Field("ПутьККладр")->Text(), other);
    EXPECT_EQ(Status(), "Файл КЛАДР успешно выбран.");
}

// The folder picker starts in the program folder, then in the field's current value; a cancel
// (nullopt) keeps the value.
TEST_F(BrowseButtonsTest, FolderFieldTakesTheChosenFolderAndKeepsItsValueOnCancel) {
    QDir().mkpath(app + "/Архив2");
    prompts->ExpectFolder(app + "/Архив2");
    Click("XMLПапкаДляАрхива");
    EXPECT_EQ(Field("XMLПапкаДляАрхива")->Text(), app + "/Архив2");
    EXPECT_EQ(LastDialog().initialFolder, app);
    prompts->ExpectFolder(std::nullopt);
    Click("XMLПапкаДляАрхива");
    EXPECT_EQ(Field("XMLПапкаДляАрхива")->Text(), app + "/Архив2");
    EXPECT_EQ(LastDialog().initialFolder, app + "/Архив2");
}

// Changing the row's kind in sE reroutes the same button. "Цвет" writes the chosen colour as
// decimal text, so 65280 becomes "65280", and a cancel keeps the last value and sets the status.
TEST_F(BrowseButtonsTest, ColourAndFontBranches) {
    auto& d = editor::Defs();
    const int row = Id("XMLПапкаДляАрхива");
    d.sE[row] = "Цвет";
    for (auto [colour, text] : std::vector<std::pair<long, QString>>{{255, "255"}, {65280, "65280"}, {0, "0"}}) {
        prompts->ExpectColor(colour);
        form->Routines.Cmd_Click(row);
        EXPECT_EQ(Field("XMLПапкаДляАрхива")->Text(), text);
    }
    prompts->ExpectColor(std::nullopt);
    form->Routines.Cmd_Click(row);
    EXPECT_EQ(Field("XMLПапкаДляАрхива")->Text(), "0");
    EXPECT_EQ(Status(), "Цвет не был выбран.");

    // The font button shows the program's font picker over the field's value and writes back its choice.
    d.sE[row] = "Шрифт";
    Field("XMLПапкаДляАрхива")->SetText("courier");
    QStringList picked;
    // The modal shower is replaced so the test drives the font form. It sees the field's "courier"
    // as the chosen font, and Form_Load selects the list entry "Courier" despite the letter case.
    // The test then picks entry 0 and presses OK.
    dialogs::SetModalShower([&](platform::Form& window) {
        auto& picker = dynamic_cast<dialogs::frmFont&>(window);
        picked << dialogs::Picks().ChosenFont;
        picker.FontNames = {"Times New Roman", "Arial", "Courier"};
        picker.Form_Load();
        picked << picker.List1.Text();
        picker.List1.SetListIndex(0);
        picker.OKButton_Click();
    });
    form->Routines.Cmd_Click(row);
    EXPECT_EQ(picked, (QStringList{"courier", "Courier"}));
    EXPECT_EQ(Field("XMLПапкаДляАрхива")->Text(), "Arial");
    // A cancelled font form leaves the field as it was; the shower is then reset to nullptr.
    dialogs::SetModalShower(
        [](platform::Form& window) { dynamic_cast<dialogs::frmFont&>(window).CancelButton_Click(); });
    form->Routines.Cmd_Click(row);
    EXPECT_EQ(Field("XMLПапкаДляАрхива")->Text(), "Arial");
    dialogs::SetModalShower(nullptr);

    // Any other kind, the OKATO kind among them, does nothing.
    d.sE[row] = "ИсправитьОКАТО";
    form->Routines.Cmd_Click(row);
    // Four dialogs in all: three colour picks and the cancelled one. The font form goes through
    // the modal shower, and the OKATO kind shows nothing.
    EXPECT_EQ(prompts->Shown().size(), 4u);
}

} // namespace
