// The second editor window's commands on the test definition set: the browse buttons with the scripted
// prompter, calculate by F9, the size file and the remembered lists between two windows, the copy-from
// check and the declarant kind.
#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "settings/list_files.h"
#include "subdoc/subdoc_sidefiles.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

using testsupport::QuestionKind;

// On top of the base fixture's definitions, adds one section built from the first seven values of
// "commands_sections.txt" and appends "commands_fields.txt" to the field text. User values are
// reset, so remembered folders start empty.
class SubdocCommandsTest : public testsupport::SubdocTest {
protected:
    void SetUp() override {
        SubdocTest::SetUp();
        subdoc::SubdocCatalogue& c = subdoc::Catalogue();
        const std::vector<QString> v =
            editor::SplitDefinitionLiteral(testsupport::SubdocFixtureText(QStringLiteral("commands_sections.txt")));
        // Only v[0] to v[6] are read, so the fixture file must give at least seven values.
        c.SectionKeys.push_back(v[0]);
        c.SectionTitles.push_back(v[1]);
        c.SectionCaptions.push_back(v[2]);
        c.SectionExtraFlag1.push_back(v[3]);
        c.SectionExtraFlag2.push_back(v[4]);
        c.SectionMandatory.push_back(v[5] == QStringLiteral("1"));
        c.SectionMultiple.push_back(v[6] == QStringLiteral("1"));
        c.FieldText += testsupport::SubdocFixtureText(QStringLiteral("commands_fields.txt"));
        editor::User() = editor::UserValues{};
        app = platform::AppFolder();
    }
    // Id maps a field key to its element number in the window. Field gives that element's control
    // with index 0.
    int Id(subdoc::frmMDMulti& w, const char* key) { return w.НомерЗакладки(QString::fromUtf8(key)); }
    platform::Control* Field(subdoc::frmMDMulti& w, const char* key) { return w.Элемент(Id(w, key), 0); }
    // Returns the text of status bar panel 1, or an empty string when the window has no such
    // panel.
    QString Status(subdoc::frmMDMulti& w) {
        const platform::Panel* panel = w.SB1.Panels(1);
        return panel ? panel->Text() : QString();
    }
    // Unlike the choosers' helper, this makes an empty file, because nothing is written after the
    // open.
    QString MakeFile(const QString& relative) {
        const QString path = app + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    const testsupport::ShownQuestion& LastDialog() const {
        for (auto it = prompts->Shown().rbegin(); it != prompts->Shown().rend(); ++it)
            if (it->kind != QuestionKind::MsgBox) return *it;
        static testsupport::ShownQuestion none;
        ADD_FAILURE() << "no dialog shown";
        return none;
    }
    QString app;
};

// The stored "0" makes the dialog open with filter index 1. The scripted answer picks filter 3,
// and that index is then stored back in iTmpExt, as checked below.
TEST_F(SubdocCommandsTest, TheTemplateButtonKeepsATemplateOfTheTemplateFolderByItsBareName) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    ASSERT_TRUE(w.IsLoaded());
    platform::SaveSetting(platform::ProgramName(), "User", "iTmpExt", "0"); // a stored 0 reads as 1
    const QString inside = MakeFile("Шаблоны ЗЛТ/Титул.ott");
    prompts->ExpectOpenFile({inside}, 3);
    w.Cmd_Click(Id(w, "Cmd/Template"));
    EXPECT_EQ(Field(w, "Cmd/Template")->Text(), "Титул.ott");
    EXPECT_EQ(LastDialog().file.filterIndex, 1);
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/Шаблоны ЗЛТ");
    EXPECT_EQ(platform::GetSetting(platform::ProgramName(), "User", "iTmpExt", ""), "3");
    EXPECT_EQ(Status(w), "Выбран файл шаблона: Титул.ott");

    // Another folder whose name differs only in letter case is another folder: the path stays whole.
    const QString other = MakeFile("шаблоны злт/Отчёт.XLT");
    // The case-different folder is not taken for "Шаблоны ЗЛТ", so the field keeps the full path.
    prompts->ExpectOpenFile({other});
    w.Cmd_Click(Id(w, "Cmd/Template"));
    EXPECT_EQ(Field(w, "Cmd/Template")->Text(), other);
    EXPECT_EQ(LastDialog().file.filterIndex, 3); // from the value "Титул.ott"
}

// "plan.png" and "plan (1).png" exist in "Растры", so the copy of the chosen picture is named
// "plan (2).png", and the field holds that bare name.
TEST_F(SubdocCommandsTest, ThePictureButtonCopiesIntoTheRasterFolderUnderAFreeName) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    MakeFile("Растры/plan.png");
    MakeFile("Растры/plan (1).png");
    const QString chosen = MakeFile("снимки/plan.png");
    prompts->ExpectOpenFile({chosen});
    prompts->ExpectMsgBox(platform::vbYes, "Копировать файл изображения в папку");
    w.Cmd_Click(Id(w, "Cmd/Picture"));
    EXPECT_EQ(Field(w, "Cmd/Picture")->Text(), "plan (2).png");
    EXPECT_TRUE(QFileInfo::exists(app + "/Растры/plan (2).png"));
    EXPECT_EQ(Status(w), "Файл изображения успешно выбран.");
}

// With nothing remembered, the dialog starts in "Экспорт", and the field receives the chosen
// file's full path rather than a bare name.
TEST_F(SubdocCommandsTest, TheAttachedFileButtonStartsInExportAndWritesTheFullPath) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    const QString chosen = MakeFile("in/a.xml");
    prompts->ExpectOpenFile({chosen});
    w.Cmd_Click(Id(w, "Cmd/Attached"));
    EXPECT_EQ(Field(w, "Cmd/Attached")->Text(), chosen);
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/Экспорт");
    EXPECT_EQ(Status(w), "Файл успешно выбран.");
}

TEST_F(SubdocCommandsTest, TheColourButtonWritesTheColourNumberAndACancelKeepsTheValue) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    // Traced: 255 + 256·128 = 255 + 32768 = 33023, the text that the field receives. The cancelled
    // second choice leaves 33023 in place.
    prompts->ExpectColor(255 + 256 * 128); // red and some green: R + 256·G + 65536·B
    w.Cmd_Click(Id(w, "Cmd/Colour"));
    EXPECT_EQ(Field(w, "Cmd/Colour")->Text(), "33023");
    prompts->ExpectColor(std::nullopt);
    w.Cmd_Click(Id(w, "Cmd/Colour"));
    EXPECT_EQ(Field(w, "Cmd/Colour")->Text(), "33023");
    EXPECT_EQ(Status(w), "Цвет не был выбран.");
}

// A cancelled folder dialog leaves the field's earlier text, "/было", unchanged.
TEST_F(SubdocCommandsTest, TheFolderButtonKeepsTheValueOnCancel) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    Field(w, "Cmd/Folder")->SetText("/было");
    prompts->ExpectFolder(std::nullopt);
    w.Cmd_Click(Id(w, "Cmd/Folder"));
    EXPECT_EQ(Field(w, "Cmd/Folder")->Text(), "/было");
}

TEST_F(SubdocCommandsTest, TheCompositeButtonOpensTheNestedEditorWithItsSummaryField) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    // Both values start at -2, so a nested routine that never ran is told apart from the -1 that
    // the exchange holds once the window closes.
    int fragment = -2, summary = -2;
    nestedWork.push_back([&](subdoc::frmMDMulti&) {
        fragment = subdoc::Exchange().FragmentElement;
        summary = subdoc::Exchange().SummaryElement;
    });
    w.Cmd_Click(Id(w, "Cmd/Sub"));
    // The exchange values hold the composite field and its summary field while the nested window is open.
    EXPECT_EQ(subdoc::Exchange().FragmentElement, -1);
    EXPECT_EQ(subdoc::Exchange().SummaryElement, -1);
    EXPECT_EQ(fragment, Id(w, "Cmd/Sub"));
    EXPECT_EQ(summary, Id(w, "NotXML_Cmd/Sub"));
}

TEST_F(SubdocCommandsTest, F9CalculatesTheFocusedCalculatedFieldFromItsInstance) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    Field(w, "Cmd/Number")->SetText("12");
    Field(w, "Cmd/Secret")->SetText("пароль");
    Field(w, "Cmd/Free")->SetText("вид");
    Field(w, "Cmd/Joined")->RaiseGotFocus();
    // 120 is the F9 virtual key code. A handled key is set to 0, which the next check confirms.
    // The secret field's text does not appear in the joined result.
    int key = 120, shift = 0;
    w.Form_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Field(w, "Cmd/Joined")->Text(), "вид, 12");
    EXPECT_TRUE(w.NoSaveM);
}

// A size file with a line for another field, "Document/Name", is written first, so the test can
// show that saving keeps lines it does not own.
TEST_F(SubdocCommandsTest, TheSizeFileCarriesLinesAndWidthsToTheNextWindowAndKeepsOtherKinds) {
    QStringList written;
    {
        subdoc::frmMDMulti& w = Open("Requests_GZK_Realty");
        ASSERT_TRUE(w.IsLoaded());
        const int table = w.НомерЗакладки("Requests_GZK_Realty/Current_Changes");
        ASSERT_GE(table, 0);
        // The table's iHM entry is set to "8", and the next window reads back this same value from
        // the size file.
        w.iHM[table] = "8";
        auto* grid = dynamic_cast<platform::FlexGrid*>(w.Элемент(table, 0));
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->Cols(), 2);
        const int first = *w.НомерНачальныйТаблицы("Requests_GZK_Realty/Current_Changes");
        const int builtIn = int(platform::Val(w.iWtStartM[first]));
        // The first column is made 10 percent of the grid width wider than its built-in width. The
        // width line saved must carry builtIn + 10.
        grid->SetColWidth(1, grid->Width() * (builtIn + 10) / 100);
        ASSERT_TRUE(platform::FileSystem().WriteLines(subdoc::SizeFilePathM(), {"\"Размер\",\"Document/Name\",\"4\""}));
        w.СохранитьНастройки();
        const QStringList lines = platform::FileSystem().ReadLines(subdoc::SizeFilePathM());
        ASSERT_GE(lines.size(), 3) << lines.join("\n").toStdString();
        EXPECT_EQ(lines[0], "\"Размер\",\"Requests_GZK_Realty/Current_Changes\",\"8\"");
        EXPECT_EQ(lines[1], "\"Размер\",\"Document/Name\",\"4\"");
        const QString widthLine = "\"Requests_GZK_Realty\",\"Requests_GZK_Realty/Current_Changes\",\"" + w.sItM[first] +
                                  "\",\"" + QString::number(builtIn + 10) + "\"";
        EXPECT_TRUE(lines.contains(widthLine)) << lines.join("\n").toStdString();
        written = lines;
    }
    subdoc::frmMDMulti& again = Open("Requests_GZK_Realty");
    const int table = again.НомерЗакладки("Requests_GZK_Realty/Current_Changes");
    EXPECT_EQ(again.iHM[table], "8");
    EXPECT_EQ(again.iHrM[table], "3");
    const int first = *again.НомерНачальныйТаблицы("Requests_GZK_Realty/Current_Changes");
    // The width read is the column's starting width too, so fitting to starting widths keeps it; the
    // built-in default stays what the size file compares with.
    EXPECT_EQ(again.iWtStartM[first], again.iWtM[first]);
    EXPECT_EQ(int(platform::Val(again.iWtM[first])), int(platform::Val(again.BuiltInWidthsM[first])) + 10);
    // Saving the other kind keeps this kind's lines.
    subdoc::frmMDMulti& other = Open("CmdTest");
    other.СохранитьНастройки();
    QStringList kept = platform::FileSystem().ReadLines(subdoc::SizeFilePathM());
    kept.sort();
    written.sort();
    EXPECT_EQ(kept, written);
}

// Two saves write one list line after the header, so a repeated value is not added twice. The next
// window offers it once, even after ОткрытьСписки runs a second time.
TEST_F(SubdocCommandsTest, RememberedTextsComeBackOnceInTheNextWindow) {
    {
        subdoc::frmMDMulti& w = Open("CmdTest");
        Field(w, "Cmd/Free")->SetText("Новое значение");
        w.SaveSideFiles();
        w.SaveSideFiles();
    }
    EXPECT_EQ(platform::FileSystem().ReadLines(subdoc::FieldListPathM()),
              (QStringList{settings::ListFileHeader(), "\"CmdTest\",\"Cmd/Free\",\"Новое значение\""}));
    subdoc::frmMDMulti& again = Open("CmdTest");
    auto* combo = dynamic_cast<platform::ComboBox*>(Field(again, "Cmd/Free"));
    ASSERT_NE(combo, nullptr);
    again.ОткрытьСписки(false, 0); // a second read adds nothing
    ASSERT_EQ(combo->ListCount(), 1);
    EXPECT_EQ(combo->List(0), "Новое значение");
}

TEST_F(SubdocCommandsTest, TheCopyFromCommandSaysWhyNothingIsCopied) {
    subdoc::frmMDMulti& w = Open("CmdTest");
    // With the focus on TS1, no field is chosen, so copying is refused with a request to choose
    // one. With a number field focused, it is refused with another message.
    w.TS1.RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, "Сначала выберите показатель для копирования.");
    w.RunButtonCommand("keyCopyXML");
    Field(w, "Cmd/Number")->RaiseGotFocus();
    prompts->ExpectMsgBox(platform::vbOK, "не выполняется");
    w.RunButtonCommand("keyCopyXML");
    // Masking with 0x70 keeps the message box icon bits, so this checks that the information icon
    // was shown.
    EXPECT_EQ(prompts->Shown().back().style & 0x70, platform::vbInformation);
    EXPECT_FALSE(w.NoSaveM);
}

TEST_F(SubdocCommandsTest, TheDeclarantPopupChecksOneKindAndShowsItsPicture) {
    subdoc::frmMDMulti& w = Open("Declarant");
    ASSERT_TRUE(w.IsLoaded());
    platform::ToolbarButton* button = w.Toolbar1.Buttons().Item("keyDeclarant");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Visible());
    EXPECT_EQ(w.ОПФ1.at(0)->Caption(), "Физическое лицо");
    EXPECT_EQ(w.ОПФ1.at(1)->Caption(), "Организация");
    w.ОПФ1.at(1)->Trigger();
    // When this environment variable is set, its value is used as a path prefix for screenshots of
    // the window. With it unset, no screenshots are taken.
    const QByteArray shot = qgetenv("ZELENTAR_SHOT"); // pictures of the window for whoever looks at them
    if (!shot.isEmpty() && w.View())
        w.View()->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("-organisation.png"));
    EXPECT_FALSE(w.ОПФ1.at(0)->Checked());
    EXPECT_TRUE(w.ОПФ1.at(1)->Checked());
    // Triggering one kind unchecks the other and switches the button picture. The image index
    // saved here is compared below with the person kind's picture and with the icon keys.
    const int organisation = button->Image();
    w.ОПФ1.at(0)->Trigger();
    EXPECT_TRUE(w.ОПФ1.at(0)->Checked());
    EXPECT_FALSE(w.ОПФ1.at(1)->Checked());
    EXPECT_NE(button->Image(), organisation);
    EXPECT_EQ(w.imlToolbarIcons.Item(organisation)->Key, "keyDeclarantOrganisation");
    EXPECT_EQ(w.imlToolbarIcons.Item(button->Image())->Key, "keyDeclarantPerson");
    EXPECT_FALSE(w.NoSaveM);
    if (!shot.isEmpty() && w.View())
        w.View()->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("-person.png"));
}

// The kind menu opens under its button: at the button's left edge, 50 twips above the toolbar's bottom.
TEST_F(SubdocCommandsTest, TheDeclarantMenuOpensUnderItsButton) {
    subdoc::frmMDMulti& w = Open("Declarant");
    platform::ToolbarButton* button = w.Toolbar1.Buttons().Item("keyDeclarant");
    ASSERT_NE(button, nullptr);
    int shown = 0;
    // The handler counts the popup instead of showing the menu. It is cleared before any ASSERT,
    // because an early return would otherwise leave it holding a reference to the local count.
    platform::Menu::PopupHandler = [&shown](platform::Menu&) { ++shown; };
    w.RunButtonCommand("keyDeclarant");
    platform::Menu::PopupHandler = nullptr;
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(w.LastPopupPosition().has_value());
    EXPECT_GT(button->Left(), 0);
    EXPECT_EQ(w.LastPopupPosition()->x(), w.Toolbar1.Left() + button->Left());
    EXPECT_EQ(w.LastPopupPosition()->y(), w.Toolbar1.Top() + w.Toolbar1.Height() - 50);
}

} // namespace
