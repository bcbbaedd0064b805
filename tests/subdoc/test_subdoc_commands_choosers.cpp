// The second editor's attached-file and picture choosers over a stand-in window (start folders, the
// copy into "Растры" under a free name, refused and cancelled choices), the comparison of folders as the
// file system makes it, and the hidden folder lists.
#include "editor/editor_state.h"
#include "platform/app.h"
#include "subdoc/subdoc_commands.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"
#include "support/permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>

namespace {

// Takes the place of the window that the chooser functions report to. Every status text is kept in
// order, so a test can read the last one. Field texts come from the map, and an id never set reads
// as an empty string because operator[] inserts one. Field keys are always empty.
class StandInWindow : public settings::ChooserWindow {
public:
    void ShowStatus(const QString& text) override { statuses << text; }
    QString FieldText(int elementId) override { return texts[elementId]; }
    QString FieldKey(int) override { return {}; }
    QStringList statuses;
    std::map<int, QString> texts;
};

// Each test gets a fresh environment and default user values, and a "Растры" folder is made under
// the program folder before the test starts.
class SubdocChoosersTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        // The choosers read and write the remembered folders (sOpenRisPath, sOpenXMLPath) here.
        // Without this reset, a folder left by an earlier test would change the start folder that
        // later tests expect.
        editor::User() = editor::UserValues{};
        app = platform::AppFolder();
        pictures = app + "/Растры";
        QDir().mkpath(pictures);
    }
    // Makes a one-byte file at a path under the program folder, creating its parent folders, and
    // returns the full path. EXPECT is used rather than ASSERT because ASSERT cannot return a
    // value.
    QString File(const QString& relative) {
        const QString path = app + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }
    // Walks the shown questions from the newest back, skips message boxes, and returns the latest
    // file dialog. If there is none, the test is marked failed and an empty static question is
    // returned, so callers can still read its fields.
    const testsupport::ShownQuestion& LastDialog() const {
        for (auto it = prompts->Shown().rbegin(); it != prompts->Shown().rend(); ++it)
            if (it->kind != testsupport::QuestionKind::MsgBox) return *it;
        static testsupport::ShownQuestion none;
        ADD_FAILURE() << "no dialog shown";
        return none;
    }

    QString app, pictures;
    StandInWindow window;
    testsupport::ScopedPrompter prompts;
};

// "plan.png" and "plan (1).png" already exist, so the free name reaches "(2)". The remembered
// picture folder becomes the folder of the chosen file, not "Растры".
TEST_F(SubdocChoosersTest, APictureFromAnotherFolderIsCopiedUnderAFreeName) {
    File("Растры/plan.png");
    File("Растры/plan (1).png");
    const QString chosen = File("elsewhere/plan.png");
    prompts->ExpectOpenFile({chosen});
    prompts->ExpectMsgBox(platform::vbYes, "Копировать файл изображения в папку: \"" + pictures + "\" ?");
    EXPECT_EQ(subdoc::InsertImageValue(window, ""), "plan (2).png");
    EXPECT_TRUE(QFileInfo::exists(pictures + "/plan (2).png"));
    EXPECT_EQ(window.statuses.last(), "Файл изображения успешно выбран.");
    const auto& dialog = LastDialog().file;
    EXPECT_EQ(dialog.title, "Вставить изображение");
    // Index 2 selects the second filter pair, "Все изображения", in the filter checked below.
    EXPECT_EQ(dialog.filterIndex, 2);
    EXPECT_EQ(dialog.initialFolder, pictures);
    EXPECT_TRUE(dialog.filter.startsWith("Все файлы (*.*)|*.*|Все изображения|*.jpg;"));
    EXPECT_TRUE(dialog.filter.endsWith("|Метафайл Windows|*.wmf"));
    EXPECT_EQ(editor::User().sOpenRisPath, app + "/elsewhere");
}

// A picture already inside "Растры" is taken by its bare name, with no copy question. When the
// copy of an outside picture is declined, the value is the picture's full path and nothing is
// copied.
TEST_F(SubdocChoosersTest, APictureOfThePictureFolderIsWrittenByItsBareNameAndADeclinedCopyByItsPath) {
    const QString inside = File("Растры/схема.jpg");
    prompts->ExpectOpenFile({inside});
    EXPECT_EQ(subdoc::InsertImageValue(window, ""), "схема.jpg");

    const QString outside = File("elsewhere/схема.jpg");
    prompts->ExpectOpenFile({outside});
    prompts->ExpectMsgBox(platform::vbNo, "Копировать файл изображения");
    EXPECT_EQ(subdoc::InsertImageValue(window, ""), outside);
    EXPECT_FALSE(QFileInfo::exists(pictures + "/схема (1).jpg"));
}

TEST_F(SubdocChoosersTest, AFolderThatDiffersFromThePictureFolderInLetterCaseIsAnotherFolder) {
    // Two folders on Linux: the picture is copied, not taken for one of "Растры".
    const QString other = File("РАСТРЫ/фото.png");
    prompts->ExpectOpenFile({other});
    prompts->ExpectMsgBox(platform::vbYes, "Копировать файл изображения");
    EXPECT_EQ(subdoc::InsertImageValue(window, ""), "фото.png");
    EXPECT_TRUE(QFileInfo::exists(pictures + "/фото.png"));
    // SameFolder tells the two folders apart, because their names differ only in letter case.
    EXPECT_FALSE(subdoc::SameFolder(app + "/РАСТРЫ", pictures));
}

// SameFolder compares folders after the file system resolves them. A symbolic link, a trailing
// separator and a ".." step all reach "Растры", but an empty path matches nothing.
TEST_F(SubdocChoosersTest, FoldersMatchThroughLinksAndTrailingSeparators) {
    ASSERT_TRUE(QFile::link(pictures, app + "/link"));
    EXPECT_TRUE(subdoc::SameFolder(app + "/link", pictures));
    EXPECT_TRUE(subdoc::SameFolder(pictures + "/", pictures));
    EXPECT_TRUE(subdoc::SameFolder(app + "/Растры/../Растры", pictures));
    EXPECT_FALSE(subdoc::SameFolder("", pictures));
}

// FreePictureName takes a folder, a base name, an extension and a test for existing paths. An
// empty extension still leaves the point. With "scan.tif" and "scan (1).tif" taken, numbering goes
// on to "(2)".
TEST_F(SubdocChoosersTest, APictureWithoutExtensionGetsANameEndingInAPoint) {
    auto none = [](const QString&) { return false; };
    EXPECT_EQ(subdoc::FreePictureName("/p", "scan", "", none), "/p/scan.");
    auto taken = [](const QString& path) { return path == "/p/scan.tif" || path == "/p/scan (1).tif"; };
    EXPECT_EQ(subdoc::FreePictureName("/p", "scan", "tif", taken), "/p/scan (2).tif");
}

TEST_F(SubdocChoosersTest, ACopyThatFailsSaysSoAndWritesTheChosenPath) {
    const QString chosen = File("elsewhere/a.png");
    // The folder is made read-and-enter only, so the copy fails. The ASSERT stops the test if the
    // folder still accepts new files, since then the failure branch could not be reached.
    testsupport::PermissionsApply permissions;
    QFile::setPermissions(pictures, QFile::ReadOwner | QFile::ExeOwner);
    ASSERT_TRUE(testsupport::FolderRefusesNewFiles(pictures));
    prompts->ExpectOpenFile({chosen});
    prompts->ExpectMsgBox(platform::vbYes, "Копировать файл изображения");
    prompts->ExpectMsgBox(platform::vbOK, "Возможно нет права на запись в папку: " + pictures);
    EXPECT_EQ(subdoc::InsertImageValue(window, ""), chosen);
    // Write permission is given back so the folder can be cleaned up after the test.
    QFile::setPermissions(pictures, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// When the field already has a value, the user is asked first. "No" returns nothing without
// opening a dialog. "Yes" opens the dialog on the current value, and a cancelled dialog also
// returns nothing and writes a status.
TEST_F(SubdocChoosersTest, ANewPictureForAFilledFieldIsAskedForFirst) {
    prompts->ExpectMsgBox(platform::vbNo, "Файл уже приложен.");
    EXPECT_EQ(subdoc::InsertImageValue(window, "old.png"), std::nullopt);

    prompts->ExpectMsgBox(platform::vbYes, "Файл уже приложен.");
    prompts->ExpectOpenFile({});
    EXPECT_EQ(subdoc::InsertImageValue(window, "old.png"), std::nullopt);
    EXPECT_EQ(LastDialog().file.initialFolder, pictures); // a bare name stands for the picture folder
    EXPECT_EQ(LastDialog().file.fileName, "old.png");
    EXPECT_EQ(window.statuses.last(), "Изображение не вставлено.");
}

// A colon in the chosen name is refused, and a file that does not exist is reported. Neither case
// returns a value.
TEST_F(SubdocChoosersTest, ARefusedOrMissingPictureIsReportedAndNotWritten) {
    prompts->ExpectOpenFile({app + "/elsewhere/a:b.png"});
    prompts->ExpectMsgBox(platform::vbOK, "Обнаружен недопустимый символ в имени файла :");
    EXPECT_EQ(subdoc::InsertImageValue(window, ""), std::nullopt);
    prompts->ExpectOpenFile({app + "/elsewhere/missing.png"});
    prompts->ExpectMsgBox(platform::vbOK, "Файл не существует.");
    EXPECT_EQ(subdoc::InsertImageValue(window, ""), std::nullopt);
    EXPECT_EQ(window.statuses.last(), "Изображение не вставлено.");
}

// With no remembered folder, the dialog starts in "Экспорт" with filter index 3. A successful
// choice remembers the file's folder, so the second, cancelled dialog starts in "in".
TEST_F(SubdocChoosersTest, AnAttachedFileStartsInTheRememberedFolderElseInExport) {
    QDir().mkpath(app + "/Экспорт");
    const QString file = File("in/data.xml");
    prompts->ExpectOpenFile({file});
    EXPECT_EQ(subdoc::ChooseAttachedFileValue(window, "", ""), file);
    const auto& dialog = LastDialog().file;
    EXPECT_EQ(dialog.title, "Выберите файл");
    EXPECT_EQ(dialog.filterIndex, 3);
    EXPECT_EQ(dialog.initialFolder, app + "/Экспорт");
    EXPECT_EQ(window.statuses.last(), "Файл успешно выбран.");
    EXPECT_EQ(editor::User().sOpenXMLPath, app + "/in");

    prompts->ExpectOpenFile({});
    EXPECT_EQ(subdoc::ChooseAttachedFileValue(window, "", ""), std::nullopt);
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/in");
    EXPECT_EQ(window.statuses.last(), "Файл не выбран.");
}

// The field value is trimmed of spaces, and its folder is used even though it does not exist. That
// folder also replaces the remembered one, which was the program folder.
TEST_F(SubdocChoosersTest, AnAttachedFileStartsInTheFieldsFolderWhetherItExistsOrNot) {
    editor::User().sOpenXMLPath = app;
    prompts->ExpectOpenFile({});
    EXPECT_EQ(subdoc::ChooseAttachedFileValue(window, " /nowhere/x/doc.pdf ", ""), std::nullopt);
    EXPECT_EQ(LastDialog().file.initialFolder, "/nowhere/x");
    EXPECT_EQ(LastDialog().file.fileName, "doc.pdf");
    EXPECT_EQ(editor::User().sOpenXMLPath, "/nowhere/x");
}

// The third argument is a folder name taken under the program folder, and it gives the dialog's
// start folder when no value or remembered folder applies.
TEST_F(SubdocChoosersTest, AnAttachedFileStartsInTheXmlFolderSettingUnderTheProgramFolder) {
    QDir().mkpath(app + "/МоиXML");
    prompts->ExpectOpenFile({});
    subdoc::ChooseAttachedFileValue(window, "", "МоиXML");
    EXPECT_EQ(LastDialog().file.initialFolder, app + "/МоиXML");
}

// Returns the text after the last slash. A trailing slash gives an empty text, a name with no
// slash comes back whole, and an empty path gives no value.
TEST(SubdocFolderLists, TheLastPartOfAPath) {
    EXPECT_EQ(subdoc::LastPathPart("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(subdoc::LastPathPart("/a/b/"), "");
    EXPECT_EQ(subdoc::LastPathPart("name.txt"), "name.txt");
    EXPECT_EQ(subdoc::LastPathPart(""), std::nullopt);
}

// ClickDir moves the folder list and the file list together. MoveUp goes to the parent folder and
// stays put at "/". None of these moves changes the process's current directory.
TEST_F(SubdocChoosersTest, TheHiddenListsMoveWithoutChangingTheCurrentDirectory) {
    const QString before = QDir::currentPath();
    subdoc::HiddenFolderLists lists;
    QDir().mkpath(app + "/a/b");
    ASSERT_TRUE(lists.ChangeDrive(app));
    EXPECT_EQ(lists.DirPath(), app);
    lists.ClickDir(app + "/a/b");
    EXPECT_EQ(lists.DirPath(), app + "/a/b");
    EXPECT_EQ(lists.FilePath(), app + "/a/b");
    lists.MoveUp();
    EXPECT_EQ(lists.DirPath(), app + "/a");

    // A drive that cannot be read: the drive list goes back, the folder stays.
    EXPECT_FALSE(lists.ChangeDrive(app + "/no drive"));
    EXPECT_EQ(lists.Drive(), app);
    EXPECT_EQ(lists.DirPath(), app + "/a");

    lists.ChangeDir("/");
    lists.MoveUp();
    EXPECT_EQ(lists.DirPath(), "/");
    EXPECT_EQ(QDir::currentPath(), before);
}

} // namespace
