// The shared file and folder choosers over a stand-in window: start folders and their repair, the
// questions before a filled value is replaced, the encodings of several files, cancels and refused
// names.
#include "dialogs/folder_pickers.h"
#include "editor/editor_state.h"
#include "platform/app.h"
#include "settings/choosers.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

namespace {

using testsupport::QuestionKind;

class StandInWindow : public settings::ChooserWindow {
public:
    void ShowStatus(const QString& text) override { statuses << text; }
    QString FieldText(int elementId) override { return texts[elementId]; }
    QString FieldKey(int elementId) override { return keys[elementId]; }
    QStringList statuses;
    std::map<int, QString> texts, keys;
};

// Resets the user values, the chooser state and the picker values before each test. The
// ScopedPrompter plays back the answers each test scripts.
class ChoosersTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        editor::User() = editor::UserValues{};
        settings::Choosers() = settings::ChooserState{};
        dialogs::Picks() = dialogs::PickerValues{};
        app = platform::AppFolder();
    }
    // Makes a file (and its folder) under the program folder; gives its path.
    QString File(const QString& relative) {
        const QString path = app + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // Creates a folder under the program folder and gives its path.
    QString Folder(const QString& relative) {
        QDir().mkpath(app + "/" + relative);
        return app + "/" + relative;
    }
    const testsupport::ShownQuestion& LastDialog() const {
        for (auto it = prompts->Shown().rbegin(); it != prompts->Shown().rend(); ++it)
            if (it->kind != QuestionKind::MsgBox) return *it;
        static testsupport::ShownQuestion none;
        ADD_FAILURE() << "no dialog shown";
        return none;
    }

    QString app;
    StandInWindow window;
    testsupport::ScopedPrompter prompts;
};

// The row-mode question, shared by several tests.
const QString kRowQuestion = "В эту строку уже был добавлен файл. Перезаписать?";

TEST_F(ChoosersTest, RowModeThreeFilesOfWhichTheSecondIsMissing) {
    const QString a = File("Растры/a.tif"), c = File("Растры/c.tif");
    const QString b = app + "/Растры/b.tif";
    prompts->ExpectOpenFile({a, b, c});
    prompts->ExpectMsgBox(platform::vbOK, "Файл b.tif не найден.");
    const QString result = settings::ChooseFiles(window, "", false, false);
    EXPECT_EQ(result, "/***/" + a + "/***/" + c);
    EXPECT_TRUE(settings::Choosers().SeveralFilesChosen);
    EXPECT_EQ(window.statuses.last(), "Файлы успешно выбраны.");
    EXPECT_EQ(editor::User().sOpenRisPath, app + "/Растры");
    // The image dialog: its title, filter, first filter and several files allowed.
    const auto& dialog = LastDialog().file;
    EXPECT_EQ(dialog.title, "Выбрать файл изображения");
    EXPECT_EQ(dialog.filter, "Графические файлы|*.tif;*.tiff;*.jpg;*.jpeg;*.dwg;*.pdf;|Все файлы (*.*)|*.*");
    EXPECT_EQ(dialog.filterIndex, 1);
    EXPECT_TRUE(dialog.multiSelect);
}

TEST_F(ChoosersTest, SeveralFilesIntoAFilledCellOrRowByTheAnswer) {
    const QString a = File("Растры/a.tif"), b = File("Растры/b.tif");
    struct Case {
        bool cellMode;
        int answer;
        QString expected;
    };
    const QString cur = "/old/x.tif";
    const std::vector<Case> cases{
        {false, platform::vbNo, "/***/" + cur + "/***/" + a + "/***/" + b},
        {false, platform::vbYes, "/***/" + a + "/***/" + b},
        {true, platform::vbYes, cur + "|" + a + "|" + b},
        {true, platform::vbNo, "|" + a + "|" + b},
        {true, platform::vbCancel, cur},
    };
    for (const Case& c : cases) {
        prompts->ExpectOpenFile({a, b});
        prompts->ExpectMsgBox(c.answer, c.cellMode ? "В эту ячейку уже был(и) добавлен(ы)" : kRowQuestion);
        EXPECT_EQ(settings::ChooseFiles(window, cur, c.cellMode, false), c.expected) << c.cellMode << " " << c.answer;
    }
}

// A single file never sets SeveralFilesChosen. In a cell, Yes joins it to the old value with "|",
// No replaces it, and Cancel keeps it; in a row, Yes replaces and No keeps.
TEST_F(ChoosersTest, OneFileIntoAFilledCellOrRowByTheAnswer) {
    const QString a = File("Растры/a.tif");
    const QString cur = "/old/x.tif";
    struct Case {
        bool cellMode;
        int answer;
        QString expected;
    };
    const std::vector<Case> cases{
        {true, platform::vbYes, cur + "|" + a}, {true, platform::vbNo, a},
        {true, platform::vbCancel, cur},        {false, platform::vbYes, a},
        {false, platform::vbNo, cur},
    };
    for (const Case& c : cases) {
        prompts->ExpectOpenFile({a});
        prompts->ExpectMsgBox(c.answer);
        EXPECT_EQ(settings::ChooseFiles(window, cur, c.cellMode, true), c.expected) << c.cellMode << " " << c.answer;
        EXPECT_FALSE(settings::Choosers().SeveralFilesChosen);
    }
    // A single "-" is no value: no question.
    prompts->ExpectOpenFile({a});
    EXPECT_EQ(settings::ChooseFiles(window, "-", false, false), a);
    EXPECT_EQ(window.statuses.last(), "Файл успешно выбран.");
}

TEST_F(ChoosersTest, SeveralFilesNoneOfWhichExists) {
    const QString x = app + "/x.tif", y = app + "/y.tif";
    prompts->ExpectOpenFile({x, y}).ExpectMsgBox(platform::vbOK).ExpectMsgBox(platform::vbOK);
    EXPECT_EQ(settings::ChooseFiles(window, "", false, false), "");
    prompts->ExpectOpenFile({x, y}).ExpectMsgBox(platform::vbNo, kRowQuestion);
    prompts->ExpectMsgBox(platform::vbOK).ExpectMsgBox(platform::vbOK);
    EXPECT_EQ(settings::ChooseFiles(window, "/keep.tif", false, false), "/***//keep.tif");
}

// Cancelling the dialog, in either chooser, returns the old value and clears the flag left set by
// the earlier choice of two.
TEST_F(ChoosersTest, CancelKeepsTheValueAndClearsTheMultipleFlag) {
    const QString a = File("Растры/a.tif"), b = File("Растры/b.tif");
    prompts->ExpectOpenFile({a, b});
    settings::ChooseFiles(window, "", false, false);
    ASSERT_TRUE(settings::Choosers().SeveralFilesChosen);
    prompts->ExpectOpenFile({});
    EXPECT_EQ(settings::ChooseFiles(window, "/old.tif", false, false), "/old.tif");
    EXPECT_FALSE(settings::Choosers().SeveralFilesChosen);
    EXPECT_EQ(window.statuses.last(), "Файл не выбран.");

    prompts->ExpectOpenFile({a, b});
    settings::ChooseImageFile(window, "", true);
    ASSERT_TRUE(settings::Choosers().SeveralFilesChosen);
    prompts->ExpectOpenFile({});
    EXPECT_EQ(settings::ChooseImageFile(window, "/old.tif", true), "/old.tif");
    EXPECT_FALSE(settings::Choosers().SeveralFilesChosen);
    // Cancelled dialogs show no message box.
    EXPECT_TRUE(prompts->MsgBoxPrompts().isEmpty());
}

// A single refused name keeps the old value. In a multiple choice into a cell the refused file is
// named and skipped, leaving "|" plus the good one. In the image chooser one refused name cancels
// the whole choice.
TEST_F(ChoosersTest, RefusedAndMissingNamesKeepTheValue) {
    const QString bad = File("Растры/a?b.tif");
    const QString good = File("Растры/ok.tif");
    prompts->ExpectOpenFile({bad});
    prompts->ExpectMsgBox(platform::vbOK, "Обнаружен недопустимый символ в имени файла ?");
    EXPECT_EQ(settings::ChooseFiles(window, "/old.tif", false, false), "/old.tif");
    EXPECT_EQ(window.statuses.last(), "Файл не выбран.");
    // In a multiple choice the refused name is named and skipped.
    prompts->ExpectOpenFile({bad, good});
    prompts->ExpectMsgBox(platform::vbOK, "Обнаружен в имени файла a?b.tif недопустимый символ  ?");
    EXPECT_EQ(settings::ChooseFiles(window, "", true, false), "|" + good);
    // A picture with a refused name: nothing chosen, not even as several.
    prompts->ExpectOpenFile({good, bad});
    prompts->ExpectMsgBox(platform::vbOK, "Обнаружен недопустимый символ в имени файла ?");
    EXPECT_EQ(settings::ChooseImageFile(window, "/old.tif", true), "/old.tif");
    EXPECT_FALSE(settings::Choosers().SeveralFilesChosen);
    // A file that vanished after the dialog.
    prompts->ExpectOpenFile({app + "/gone.tif"});
    prompts->ExpectMsgBox(platform::vbOK, "Файл не существует.");
    EXPECT_EQ(settings::ChooseImageFile(window, "/old.tif", false), "/old.tif");
    prompts->ExpectOpenFile({app + "/gone.tif"});
    prompts->ExpectMsgBox(platform::vbOK, "Файл не найден.");
    EXPECT_EQ(settings::ChooseFiles(window, "/old.tif", true, true), "/old.tif");
}

// The image chooser gives the folder followed by the NUL-separated names, and ImageChoicePaths
// rebuilds the full paths. Here sOpenRisPath keeps its start folder, and the filter has no *.jpeg.
TEST_F(ChoosersTest, ImageChoiceOfSeveralIsTheNulSeparatedFolderAndNames) {
    const QString a = File("Растры/p/a.jpg"), b = File("Растры/p/b.jpg");
    editor::User().sOpenRisPath = Folder("elsewhere");
    prompts->ExpectOpenFile({a, b});
    const QString result = settings::ChooseImageFile(window, "", true);
    EXPECT_EQ(result, app + "/Растры/p" + QChar(0) + "a.jpg" + QChar(0) + "b.jpg");
    EXPECT_EQ(settings::ImageChoicePaths(result), QStringList({a, b}));
    EXPECT_EQ(editor::User().sOpenRisPath, app + "/elsewhere");
    EXPECT_EQ(LastDialog().file.filter, "Графические файлы|*.tif;*.tiff;*.jpg;*.dwg;*.pdf;|Все файлы (*.*)|*.*");
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/elsewhere");
}

// With the document flag set, the dialog is titled "Выбрать файл" and opens on filter 4. A gone
// folder falls back to "Документы ЗЛТ" when it exists and to the program folder otherwise; an
// empty one, for pictures, falls back to "Растры".
TEST_F(ChoosersTest, StartFolderIsRepairedByMode) {
    // A remembered folder that is gone: documents go to the documents folder, pictures to "Растры",
    // and to the program folder when those are missing too.
    editor::User().sOpenRisPath = app + "/gone";
    prompts->ExpectOpenFile({});
    settings::ChooseFiles(window, "", false, true);
    EXPECT_EQ(editor::User().sOpenRisPath, app);
    EXPECT_EQ(LastDialog().file.initialFolder, app);
    EXPECT_EQ(LastDialog().file.filterIndex, 4);
    EXPECT_EQ(LastDialog().file.title, "Выбрать файл");
    Folder("Документы ЗЛТ");
    editor::User().sOpenRisPath = app + "/gone";
    prompts->ExpectOpenFile({});
    settings::ChooseFiles(window, "", false, true);
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/Документы ЗЛТ");
    Folder("Растры");
    editor::User().sOpenRisPath.clear();
    prompts->ExpectOpenFile({});
    settings::ChooseImageFile(window, "", false);
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/Растры");
}

// The picker starts in the field's text with the spaces trimmed. A cancel sets
// FolderDialogCancelled, shows no message, leaves ImageFolder empty and returns the old value.
TEST_F(ChoosersTest, FolderOfAFieldStartsInItsTextOrByItsKey) {
    const QString docs = Folder("Документы ЗЛТ"), other = Folder("other");
    window.keys[7] = "МППутьДокументы";
    window.texts[7] = "  " + other + " ";
    prompts->ExpectFolder(std::nullopt);
    EXPECT_EQ(settings::ChooseFolder(window, "x", true, 7), "x");
    EXPECT_EQ(LastDialog().initialFolder, other);
    EXPECT_EQ(LastDialog().prompt, "Выберите папку:");
    EXPECT_TRUE(dialogs::Picks().FolderDialogCancelled);
    // A cancelled picker shows no message and keeps the remembered folder.
    EXPECT_TRUE(prompts->MsgBoxPrompts().isEmpty());
    EXPECT_TRUE(settings::Choosers().ImageFolder.isEmpty());

    struct Case {
        QString key, start;
    };
    // With an empty field the start folder follows the field's key.
    for (const Case& c : std::vector<Case>{{"МППутьДокументы", docs},
                                           {"МППутьПлана", app + "/Реестры ЗЛТ"},
                                           {"МППутьXMLПапка", app + "/Экспорт"},
                                           {"XMLПапкаДляАрхива", app}}) {
        window.keys[7] = c.key;
        window.texts[7] = "";
        prompts->ExpectFolder(std::nullopt);
        settings::ChooseFolder(window, "", true, 7);
        EXPECT_EQ(LastDialog().initialFolder, c.start) << c.key.toStdString();
    }
}

// A trailing "/" is dropped from the chosen folder, which is stored as ImageFolder.
TEST_F(ChoosersTest, ChosenFolderAsksBeforeReplacingAndIsRemembered) {
    const QString chosen = Folder("chosen");
    prompts->ExpectFolder(chosen + "/");
    EXPECT_EQ(settings::ChooseFolder(window, "", true, -1), chosen);
    EXPECT_EQ(settings::Choosers().ImageFolder, chosen);
    EXPECT_EQ(window.statuses.last(), "Папка успешно выбрана.");

    // With false as the third argument, a filled value brings a question. No keeps "/old", yet the
    // chosen folder is still remembered in sOpenRisPath.
    prompts->ExpectFolder(chosen);
    prompts->ExpectMsgBox(platform::vbNo, "В эту строку уже был добавлен файл или папка. Перезаписать?");
    EXPECT_EQ(settings::ChooseFolder(window, "/old", false, -1), "/old");
    EXPECT_EQ(editor::User().sOpenRisPath, chosen);
    // A folder gone by the time it is taken.
    prompts->ExpectFolder(app + "/vanished");
    prompts->ExpectMsgBox(platform::vbOK, "Папка не выбрана.");
    EXPECT_EQ(settings::ChooseFolder(window, "/old", false, -1), "/old");
}

TEST_F(ChoosersTest, RowPartsOfTheEncodings) {
    EXPECT_EQ(settings::RowFileParts("/***/a/***/b"), QStringList({"a", "b"}));
    EXPECT_EQ(settings::RowFileParts("keep/***/a"), QStringList({"a"}));
    EXPECT_EQ(settings::RowFileParts("/***/"), QStringList({""}));
    EXPECT_TRUE(settings::RowFileParts("a|b").isEmpty());
    EXPECT_TRUE(settings::ImageChoicePaths("/only/one").isEmpty());
}

} // namespace
