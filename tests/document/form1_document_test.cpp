// The main window's document operations: a new document, adding and deleting section instances, the
// question to save.
#include "support/form1_fixture.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/settings_store.h"
#include "settings/xml_params.h"
#include "startup/program_names.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

using editor::Form1;

namespace {

const QString kAddedStatus = "Раздел был добавлен.";

class DocumentTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        prompts->SetMsgBoxFallback(std::nullopt);
        QDir().mkpath(Registers()); // as the window's load makes it
    }

    QString Registers() const { return HomePath() + "/" + startup::Names().RegistersFolder; }
    void Touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList TabCaptions() const {
        QStringList captions;
        for (int i = 1; i <= form->TS1.Count(); ++i) captions << form->TS1.Item(i)->Caption();
        return captions;
    }
    int Section(const QString& key) const { return editor::НомерРаздела(key); }
    QString Status() const { return form->SB1.Panels(1) ? form->SB1.Panels(1)->Text() : QString(); }
    void SelectTab(int index) { form->TS1.SetSelectedItem(form->TS1.Item(index)); }
    int TabOf(const QString& caption) const {
        for (int i = 1; i <= form->TS1.Count(); ++i)
            if (form->TS1.Item(i)->Caption() == caption) return i;
        return -1;
    }
};

} // namespace

TEST_F(DocumentTest, NewDocumentHasSevenTabsAndTheFirstFreeName) {
    NewDocument();
    EXPECT_EQ(TabCaptions(),
              (QStringList{"Титульный", "Настройки", "Физлицо", "Юрлицо", "ОрганВласти", "Участки", "Документы"}));
    const auto& state = document::Instances();
    EXPECT_TRUE(state.Present(1, 0));
    EXPECT_TRUE(state.Present(1, 1));
    EXPECT_FALSE(state.Present(1, Section("Физлицо")));
    EXPECT_EQ(state.Count(Section("Физлицо")), 0);
    EXPECT_EQ(form->TextFile.Text(), QString("Реестр 1"));
    EXPECT_FALSE(editor::Flags().NoSave);
    EXPECT_EQ(Status(), QString("Новый файл успешно создан."));
    EXPECT_EQ(form->Caption(), "Реестр 1 - " + settings::ProductName() + " " + settings::VersionText());
    EXPECT_EQ(form->TS1.SelectedItem(), form->TS1.Item(1));
    EXPECT_EQ(editor::Layout().CurrentTabKey, QString("Титульный"));

    // With documents 1 and 2 in the registers folder the next one is 3.
    Touch(Registers() + "/Реестр 1.qdx");
    Touch(Registers() + "/Реестр 2.qdx");
    NewDocument();
    EXPECT_EQ(form->TextFile.Text(), QString("Реестр 3"));

    // The extension is compared without regard to case.
    Touch(Registers() + "/Реестр 3.QDX");
    Touch(Registers() + "/Реестр 4.Qdx");
    NewDocument();
    EXPECT_EQ(form->TextFile.Text(), QString("Реестр 5"));
}

TEST_F(DocumentTest, NewDocumentFolderFromTheSettingsOrTheProgramFolder) {
    // "МППутьФайлМП" kept in the settings store names another existing folder: the full path is shown.
    const QString other = HomePath() + "/другая папка";
    QDir().mkpath(other);
    Touch(other + "/Реестр 1.qdx");
    platform::SaveSetting(platform::ProgramName(), "Settings", "МППутьФайлМП", other);
    NewDocument();
    EXPECT_EQ(form->TextFile.Text(), other + "/Реестр 2");

    // A folder that does not exist and no registers folder: the program folder itself.
    platform::SaveSetting(platform::ProgramName(), "Settings", "МППутьФайлМП", HomePath() + "/нет такой");
    QDir(Registers()).removeRecursively();
    NewDocument();
    EXPECT_EQ(form->TextFile.Text(), HomePath() + "/Реестр 1");
}

TEST_F(DocumentTest, TableDefaultsFillTheGridsOfANewDocument) {
    const auto& d = editor::Defs();
    int tableRow = -1;
    for (int r = 0; r < d.FieldCount() && tableRow < 0; ++r)
        if (d.sE[r] == "Таблица") tableRow = r;
    ASSERT_GE(tableRow, 0);
    const QString key = d.sI[tableRow];
    // Two rows; the second has more cells than the grid has columns; text before the first "//" is
    // never written; an entry whose key differs only in case fills nothing.
    QString text = "\r\n|" + key + "\r\nигнор//a1//a2*//b1//b2//b3//b4//b5//b6//b7//b8//b9//b10//b11//b12\r\n|" +
                   key.toUpper() + "\r\n//X";
    QFile file(HomePath() + "/tabl.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::EncodeText(text, platform::TextEncoding::Ansi));
    file.close();
    NewDocument();
    auto* grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(tableRow, 0));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString("a1"));
    EXPECT_EQ(grid->TextMatrix(1, 2).isEmpty() ? QString() : grid->TextMatrix(1, 2), grid->Cols() > 2 ? "a2" : "");
    EXPECT_EQ(grid->TextMatrix(2, 1), QString("b1"));
    EXPECT_EQ(grid->TextMatrix(2, grid->Cols() - 1), "b" + QString::number(grid->Cols() - 1));
    EXPECT_EQ(grid->TextMatrix(2, 0), QString("2"));
}

TEST_F(DocumentTest, KeptSettingsValuesAreTakenOverButNotThePlanPath) {
    const QString app = platform::ProgramName();
    platform::SaveSetting(app, "Settings", "МППутьПлана", "/не/брать");
    platform::SaveSetting(app, "Settings", "ШБФизлицо", "шаблон.doc");
    NewDocument();
    const int plan = editor::НомерЗакладки("МППутьПлана");
    const int template1 = editor::НомерЗакладки("ШБФизлицо");
    ASSERT_GE(plan, 0);
    ASSERT_GE(template1, 0);
    EXPECT_NE(form->Элемент(plan, 0)->Text(), QString("/не/брать"));
    EXPECT_EQ(form->Элемент(template1, 0)->Text(), QString("шаблон.doc"));
    // A new document is not modified by what it took over.
    EXPECT_FALSE(editor::Flags().NoSave);
}

// A save keeps nothing of the document in the settings store, so the next new document does not start with
// the last one's remarks; the values of "Настройки" are kept there as the user changes them, and a new
// document takes them over. Opening a document leaves the store alone.
TEST_F(DocumentTest, TheStoreKeepsTheUsersSettingsButNoDocumentContent) {
    NewDocument();
    const QString app = platform::ProgramName();
    auto field = [&](const char* key) { return form->Элемент(editor::НомерЗакладки(key), 0); };
    auto stored = [&](const char* key) { return platform::GetSetting(app, "Settings", key, "<none>"); };
    field("ТЛОтметки")->SetText("особые отметки");
    field("ТЛЦель")->SetText("цель");
    field("ШБФизлицо")->SetText("шаблон.doc");
    // The user changes a check box and the first text field shown on the settings tab.
    SelectTab(TabOf("Настройки"));
    const auto& d = editor::Defs();
    QByteArray shownText;
    for (int row = 0; row < d.FieldCount() && shownText.isEmpty(); ++row)
        if (d.sR[row] == "Настройки" && (d.sE[row] == "Обзор" || d.sE[row].startsWith("Текст")) &&
            d.sI[row] != "МППутьПлана" && form->Элемент(row, 0)->Visible())
            shownText = d.sI[row].toUtf8();
    ASSERT_FALSE(shownText.isEmpty());
    const char* textKey = shownText.constData();
    const int dashes = 1 - field("МППечататьПрочерки")->Value();
    field("МППечататьПрочерки")->SetValue(dashes);
    field(textKey)->SetText("0");
    EXPECT_EQ(stored("МППечататьПрочерки"), QString::number(dashes));
    EXPECT_EQ(stored(textKey), QString("0"));
    // A field of the settings that the user does not see is the program's to fill: not kept.
    field("МПXMLОтправитель")->SetText("7701");
    EXPECT_EQ(stored("МПXMLОтправитель"), QString("<none>"));
    platform::SaveSetting(app, "Settings", "МПXMLОтправитель", "7701");
    form->TextFile.SetText(Registers() + "/Первый");
    ASSERT_TRUE(form->СохранитьДокумент(form->TextFile.Text(), false, true));
    for (const char* key : {"ТЛОтметки", "ТЛЦель", "ШБФизлицо", "XMLВложПапка"})
        EXPECT_EQ(stored(key), QString("<none>")) << key;
    field("МППутьПлана")->SetText("/план"); // never kept
    EXPECT_EQ(stored("МППутьПлана"), QString("<none>"));
    editor::Flags().NoSave = false;

    NewDocument();
    EXPECT_EQ(field("ТЛОтметки")->Text(), QString());
    EXPECT_EQ(field("ТЛЦель")->Text(), QString());
    EXPECT_EQ(field("МППечататьПрочерки")->Value(), dashes);
    EXPECT_EQ(field(textKey)->Text(), QString("0"));
    EXPECT_EQ(field("МПXMLОтправитель")->Text(), QString("7701"));

    // The settings a document file holds are its own: opening it changes nothing in the store.
    const QString path = Registers() + "/Чужой.qdx";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::EncodeText("\"x\",\"1\",\"МПXMLОтправитель\",\"чужой\"\r\n", platform::TextEncoding::Ansi));
    file.close();
    QString opened = path;
    form->Открыть(opened, false);
    EXPECT_EQ(field("МПXMLОтправитель")->Text(), QString("чужой"));
    EXPECT_EQ(stored("МПXMLОтправитель"), QString("7701"));
}

TEST_F(DocumentTest, AddingToAnAbsentOptionalSectionRevivesInstanceOne) {
    NewDocument();
    const int s = Section("Физлицо");
    prompts->ExpectMsgBox(platform::vbNo, "не является обязательным");
    SelectTab(TabOf("Физлицо"));
    form->ДобавитьРаздел("", false);
    const auto& state = document::Instances();
    EXPECT_TRUE(state.Present(1, s));
    EXPECT_EQ(state.Count(s), 1);
    EXPECT_EQ(TabOf("Физлицо (2)"), -1);
    EXPECT_TRUE(editor::Flags().NoSave);
    EXPECT_EQ(Status(), kAddedStatus);
    EXPECT_TRUE(form->Caption().startsWith("Реестр 1* - "));
}

TEST_F(DocumentTest, InstancesKeepTheirNumbersAcrossDeleteAndAdd) {
    NewDocument();
    const int s = Section("Участки");
    prompts->ExpectMsgBox(platform::vbYes, "Добавить раздел сейчас?"); // the offer adds instance 1
    SelectTab(TabOf("Участки"));
    form->ДобавитьРаздел("Участки", false);
    form->ДобавитьРаздел("Участки", false);
    auto& state = document::Instances();
    EXPECT_EQ(state.Count(s), 3);
    ASSERT_GT(TabOf("Участки (3)"), 0);

    // Delete instance 2: the tabs of 1 and 3 stay, the next add makes 4.
    SelectTab(TabOf("Участки (2)"));
    prompts->ExpectMsgBox(platform::vbYes, "Удалить текущий раздел?");
    form->УдалитьРаздел("");
    EXPECT_EQ(Status(), QString("Раздел удален."));
    EXPECT_FALSE(state.Present(2, s));
    EXPECT_EQ(TabOf("Участки (2)"), -1);
    EXPECT_GT(TabOf("Участки (3)"), 0);
    form->ДобавитьРаздел("Участки", false);
    EXPECT_EQ(state.Count(s), 4);
    EXPECT_GT(TabOf("Участки (4)"), 0);
    EXPECT_EQ(form->TS1.SelectedItem()->Caption(), QString("Участки (4)"));
}

TEST_F(DocumentTest, DeletingTheLastPresentInstanceKeepsItsTab) {
    NewDocument();
    const int s = Section("Документы");
    prompts->ExpectMsgBox(platform::vbYes, "Добавить раздел сейчас?");
    SelectTab(TabOf("Документы"));
    ASSERT_TRUE(document::Instances().Present(1, s));
    prompts->ExpectMsgBox(platform::vbYes, "Удалить текущий раздел?");
    form->УдалитьРаздел("");
    EXPECT_FALSE(document::Instances().Present(1, s));
    EXPECT_GT(TabOf("Документы"), 0);
    // Adding again revives the same number without raising the count.
    form->ДобавитьРаздел("", false);
    EXPECT_TRUE(document::Instances().Present(1, s));
    EXPECT_EQ(document::Instances().Count(s), 1);
}

TEST_F(DocumentTest, RefusalsOfAddAndDelete) {
    NewDocument();
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* message;
        const char* status;
    };
    // A single section whose instance is present.
    prompts->ExpectMsgBox(platform::vbOK, "может быть только в одном экземпляре.");
    form->ДобавитьРаздел("Настройки", false);
    EXPECT_EQ(Status(), QString("Невозможно добавить раздел."));

    // A mandatory section: asked first, then refused; No changes nothing.
    SelectTab(1);
    prompts->ExpectMsgBox(platform::vbYes, "Удалить текущий раздел?");
    prompts->ExpectMsgBox(platform::vbOK, "является обязательным.");
    form->УдалитьРаздел("");
    EXPECT_EQ(Status(), QString("Раздел не был удален."));
    EXPECT_TRUE(document::Instances().Present(1, 0));
    prompts->ExpectMsgBox(platform::vbNo, "Удалить текущий раздел?");
    form->УдалитьРаздел("");
    EXPECT_TRUE(document::Instances().Present(1, 0));

    // An absent instance cannot be deleted.
    prompts->ExpectMsgBox(platform::vbNo, "Добавить раздел сейчас?");
    SelectTab(TabOf("Юрлицо"));
    prompts->ExpectMsgBox(platform::vbOK, "можно только добавить, но нельзя удалить.");
    form->УдалитьРаздел("");
    EXPECT_EQ(Status(), QString("Раздел не был удален."));

    // A key that names no section: nothing, no message.
    form->ДобавитьРаздел("НетТакого", false);
}

TEST_F(DocumentTest, InstanceLimitOfASection) {
    NewDocument();
    const int s = Section("Физлицо");
    auto& state = document::Instances();
    state.SetPresent(1, s, true);
    state.SetCount(s, 299);
    form->BuildControls(true, -1);
    form->ДобавитьРаздел("Физлицо", false);
    EXPECT_EQ(state.Count(s), 300);
    EXPECT_TRUE(state.Present(300, s));
    prompts->ExpectMsgBox(platform::vbOK, "количество экземпляров раздела: 300.");
    form->ДобавитьРаздел("Физлицо", false);
    EXPECT_EQ(state.Count(s), 300);
    EXPECT_EQ(prompts->MsgBoxPrompts().last(),
              QString("Невозможно добавить раздел, т.к. это превысит максимально допустимое количество экземпляров "
                      "раздела: 300."));
}

TEST_F(DocumentTest, TabLimitOf255) {
    NewDocument();
    const int s = Section("Участки");
    prompts->ExpectMsgBox(platform::vbYes, "Добавить раздел сейчас?");
    SelectTab(TabOf("Участки"));
    while (form->TS1.Count() < 255) form->ДобавитьРаздел("Участки", false);
    EXPECT_EQ(document::Instances().Count(s), 249);
    // Quietly refused, then refused with the message.
    form->ДобавитьРаздел("Участки", true);
    EXPECT_EQ(form->TS1.Count(), 255);
    prompts->ExpectMsgBox(platform::vbOK, "количество разделов: 255.");
    form->ДобавитьРаздел("Участки", false);
    EXPECT_EQ(form->TS1.Count(), 255);
}

TEST_F(DocumentTest, OfferIsSilencedByCancel) {
    NewDocument();
    // After No the offer comes again at the next visit.
    prompts->ExpectMsgBox(platform::vbNo, "Добавить раздел сейчас?");
    SelectTab(TabOf("Юрлицо"));
    SelectTab(1);
    prompts->ExpectMsgBox(platform::vbCancel, "Добавить раздел сейчас?");
    SelectTab(TabOf("Юрлицо"));
    EXPECT_EQ(platform::GetSetting(platform::ProgramName(), "User", "QNewPart"), QString("0"));
    SelectTab(1);
    SelectTab(TabOf("ОрганВласти")); // not asked again
    EXPECT_EQ(prompts->MsgBoxPrompts().size(), 2);
}

TEST_F(DocumentTest, ScrollPositionIsRememberedPerInstance) {
    NewDocument();
    SelectTab(2);
    form->VS1.SetValue(3);
    SelectTab(1);
    EXPECT_EQ(document::Instances().Scroll(1, 1), 3);
    SelectTab(2);
    EXPECT_EQ(form->VS1.Value(), 3);
}

TEST_F(DocumentTest, DeletingAScrolledInstanceLeavesItsNeighbourAtTheTop) {
    NewDocument();
    const int s = Section("Физлицо");
    prompts->ExpectMsgBox(platform::vbYes, "Добавить раздел сейчас?");
    SelectTab(TabOf("Физлицо"));
    form->ДобавитьРаздел("Физлицо", false);
    form->ДобавитьРаздел("Физлицо", false);
    SelectTab(TabOf("Физлицо (2)"));
    form->VS1.SetValue(3);
    ASSERT_EQ(form->VS1.Value(), 3);
    prompts->ExpectMsgBox(platform::vbYes, "Удалить текущий раздел?");
    form->УдалитьРаздел("");
    // Instance 3 was never scrolled: it is shown from the top, and nothing is remembered for it.
    EXPECT_EQ(form->TS1.SelectedItem()->Caption(), QString("Физлицо (3)"));
    EXPECT_EQ(form->VS1.Value(), 0);
    EXPECT_EQ(document::Instances().Scroll(3, s), 0);
}

TEST_F(DocumentTest, ClearingAnInstanceKeepsCheckBoxesAndEmptiesTexts) {
    NewDocument();
    const auto& d = editor::Defs();
    int text = -1, check = -1;
    for (int r = d.FirstFieldRow[1]; r < d.FirstFieldRow[2]; ++r) {
        if (text < 0 && d.sE[r] == "Текст") text = r;
        if (check < 0 && d.sE[r].startsWith("Галочка")) check = r;
    }
    ASSERT_GE(text, 0);
    ASSERT_GE(check, 0);
    form->Элемент(text, 0)->SetText("что-то");
    const int before = form->Элемент(check, 0)->Value();
    form->очиститьВкладку("Настройки", 1);
    EXPECT_EQ(form->Элемент(text, 0)->Text(), QString());
    EXPECT_EQ(form->Элемент(check, 0)->Value(), before);
}

TEST_F(DocumentTest, QuestionToSaveOnlyWhileModified) {
    NewDocument();
    EXPECT_EQ(form->СохранитьСпросить(Form1::DropFor::NewDocument), 0); // not modified: nothing asked
    editor::Flags().NoSave = true;
    prompts->ExpectMsgBox(platform::vbCancel, "\"Реестр 1\"");
    EXPECT_EQ(form->СохранитьСпросить(Form1::DropFor::NewDocument), platform::vbCancel);
    const auto& shown = prompts->Shown().back();
    EXPECT_EQ(platform::MsgBoxButtons(shown.style), platform::vbYesNoCancel);
    EXPECT_EQ(platform::MsgBoxIcon(shown.style), platform::vbExclamation);

    // Cancel stops a new document: the modified document stays as it was.
    prompts->ExpectMsgBox(platform::vbCancel, "Сохранить изменения?");
    form->TextFile.SetText("Мой документ");
    form->СоздатьФайл();
    EXPECT_EQ(form->TextFile.Text(), QString("Мой документ"));
    EXPECT_TRUE(editor::Flags().NoSave);

    // No goes on without saving.
    prompts->ExpectMsgBox(platform::vbNo, "Сохранить изменения?");
    form->СоздатьФайл();
    EXPECT_EQ(form->TextFile.Text(), QString("Реестр 1"));
    EXPECT_FALSE(editor::Flags().NoSave);

    // Yes on a document never written asks for a name; cancelling that keeps the document.
    editor::Flags().NoSave = true;
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить изменения?").ExpectSaveFile("");
    EXPECT_EQ(form->СохранитьСпросить(Form1::DropFor::NewDocument), platform::vbCancel);
    EXPECT_TRUE(editor::Flags().NoSave);

    // Yes with a name chosen saves there.
    const QString chosen = HomePath() + "/Выбранный.qdx";
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить изменения?").ExpectSaveFile(chosen);
    EXPECT_EQ(form->СохранитьСпросить(Form1::DropFor::NewDocument), platform::vbYes);
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_FALSE(editor::Flags().NoSave);
    EXPECT_EQ(form->TextFile.Text(), HomePath() + "/Выбранный");

    // Yes on a saved document saves it again without asking for a name.
    Field("ТЛОтметки")->SetText("сохранено снова");
    editor::Flags().NoSave = true;
    prompts->ExpectMsgBox(platform::vbYes, "Сохранить изменения?");
    EXPECT_EQ(form->СохранитьСпросить(Form1::DropFor::NewDocument), platform::vbYes);
    QFile saved(chosen);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(platform::DecodeText(saved.readAll(), platform::TextEncoding::Ansi)
                    .contains("\"ТЛОтметки\",\"сохранено снова\""));
}

TEST_F(DocumentTest, ClosingAsksOnlyForAModifiedDocumentAndCancelKeepsTheWindow) {
    NewDocument();
    int cancel = 0;
    form->Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(prompts->Shown().empty());

    editor::Flags().NoSave = true;
    prompts->ExpectMsgBox(platform::vbCancel, "Сохранить изменения?");
    form->Form_QueryUnload(cancel, 0);
    EXPECT_NE(cancel, 0);
    EXPECT_TRUE(editor::Flags().NoSave);

    cancel = 0;
    prompts->ExpectMsgBox(platform::vbNo, "Сохранить изменения?");
    form->Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, 0);
}

TEST_F(DocumentTest, ReturningToAScrolledFirstInstanceShowsItAlone) {
    NewDocument();
    const auto& d = editor::Defs();
    const int s = Section("Участки");
    prompts->ExpectMsgBox(platform::vbYes, "Добавить раздел сейчас?");
    SelectTab(TabOf("Участки"));
    form->ДобавитьРаздел("Участки", false);
    form->SetHeight(3000); // the section's rows do not all fit: it scrolls
    SelectTab(TabOf("Участки"));
    form->VS1.SetValue(3);
    SelectTab(TabOf("Участки (2)"));
    SelectTab(TabOf("Участки"));
    EXPECT_EQ(form->VS1.Value(), 3);
    EXPECT_EQ(editor::Layout().CurrentTabInstance, 1);
    int shownOfSecond = 0;
    for (int r = d.FirstFieldRow[s]; r < d.FirstFieldRow[s + 1]; ++r) {
        const platform::Control* c = form->Элемент(editor::ElementIdOf(2, r), 0);
        if (c && c->Visible()) ++shownOfSecond;
    }
    EXPECT_EQ(shownOfSecond, 0);
}
