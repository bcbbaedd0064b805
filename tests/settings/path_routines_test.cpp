// The small path routines: the last part of a path, the file-name cleaner, the hint lookup, the
// folder lists and the question of the XML viewer command.
#include "dialogs/folder_pickers.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "settings/choosers.h"
#include "settings/path_routines.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(PathRoutines, LastPathPart) {
    // The text after the last "/" is returned. A trailing slash or empty input gives "", and a
    // name with no slash comes back whole.
    EXPECT_EQ(settings::LastPathPart("/home/u/Реестр 1.qdx"), "Реестр 1.qdx");
    EXPECT_EQ(settings::LastPathPart("bare.txt"), "bare.txt");
    EXPECT_EQ(settings::LastPathPart("/home/u/"), "");
    EXPECT_EQ(settings::LastPathPart(""), "");
}

TEST(PathRoutines, FileNameCleanerReportsByListOrderAndRemovesEveryForbiddenCharacter) {
    struct Case {
        QString text, found, result, callerText;
    };
    // A NUL marks each spot where the caller's text had the reported character replaced.
    const QChar nul(0);
    const std::vector<Case> cases{
        // ":" comes before "*" in the list, whatever the position in the text.
        {"a*b:c", ":", "abc", QString("a*b") + nul + "c"},
        // Both "<" go, not only the one replaced.
        {"x<y<z", "<", "xyz", QString("x") + nul + "y<z"},
        {"p|q>r", ">", "pqr", QString("p|q") + nul + "r"},
        // Every double quote is replaced in the caller's text.
        {"\"a\"b\"", "\"", "ab", QString(nul) + "a" + nul + "b" + nul},
        {"plain;name", "", "plainname", "plain;name"},
        {"dir/f\\g?h", "?", "dirfgh", QString("dir/f\\g") + nul + "h"},
    };
    for (const Case& c : cases) {
        // found starts as "junk" to show it is overwritten every time, with "" when nothing in the
        // list is found.
        QString text = c.text, found = "junk";
        // Every forbidden character is removed from the result. Only the reported one is touched
        // in the caller's text, and ";" in "plain;name" is removed without being reported.
        EXPECT_EQ(settings::editПроверкаИмениФайла(text, found), c.result) << c.text.toStdString();
        EXPECT_EQ(found, c.found) << c.text.toStdString();
        EXPECT_EQ(text, c.callerText) << c.text.toStdString();
    }
}

TEST(PathRoutines, HintLookup) {
    settings::HintTable() = {};
    EXPECT_EQ(settings::найтиПодсказку("a"), "");
    // The first list holds keys and the second holds hints at the same positions. The first match
    // wins, so "a" gives "first", and the match is case-sensitive.
    settings::HintTable() = {{"a", "b", "a"}, {"first", "second", "third"}};
    EXPECT_EQ(settings::найтиПодсказку("a"), "first");
    EXPECT_EQ(settings::найтиПодсказку("b"), "second");
    EXPECT_EQ(settings::найтиПодсказку("A"), "");
    // HintTable is shared, so it is emptied again for later tests.
    settings::HintTable() = {};
}

class FolderListsTest : public testsupport::FreshEnvironment {
protected:
    // The drive lister is reset so that one set by a test does not reach others.
    void TearDown() override {
        dialogs::SetDriveLister(nullptr);
        FreshEnvironment::TearDown();
    }
};

TEST_F(FolderListsTest, FoldersFollowEachOtherWithoutTouchingTheCurrentDirectory) {
    // The current directory is saved so the end of the test can show that browsing never changed
    // it.
    const QString cwd = QDir::currentPath();
    const QString app = platform::AppFolder();
    QDir().mkpath(app + "/b/inner");
    QDir().mkpath(app + "/a");
    QFile(app + "/b/f2.txt").open(QIODevice::WriteOnly);
    QFile(app + "/b/f1.txt").open(QIODevice::WriteOnly);
    settings::FolderLists lists;
    EXPECT_EQ(lists.Path(), app);
    // Sub-folders are listed sorted with full paths. Files are listed sorted by bare name.
    EXPECT_EQ(lists.Folders(), QStringList({app + "/a", app + "/b"}));
    // The index counts from 0 in Folders, so 1 opens "b".
    ASSERT_TRUE(lists.ClickFolder(1));
    EXPECT_EQ(lists.Path(), app + "/b");
    EXPECT_EQ(lists.Files(), QStringList({"f1.txt", "f2.txt"}));
    lists.MoveUp();
    EXPECT_EQ(lists.Path(), app);
    // Up stops at the top folder.
    lists.TopFolder = app;
    lists.MoveUp();
    EXPECT_EQ(lists.Path(), app);
    // SetPath returns false for a folder that does not exist or for a relative path.
    EXPECT_FALSE(lists.SetPath(app + "/missing"));
    EXPECT_FALSE(lists.SetPath("relative"));
    EXPECT_EQ(QDir::currentPath(), cwd);

    // A drive that is not mounted is refused and the list goes back to the last drive.
    dialogs::SetDriveLister([] { return QStringList{"/"}; });
    EXPECT_TRUE(lists.SetDrive("/"));
    EXPECT_EQ(lists.Path(), "/");
    EXPECT_FALSE(lists.SetDrive("/media/none"));
    EXPECT_EQ(lists.Drive(), "/");
}

class ViewerTest : public testsupport::FreshEnvironment {
protected:
    class Window : public settings::ChooserWindow {
    public:
        // Keeps the last status text so tests can read what OpenXmlViewer reported. Both field
        // lookups return nothing.
        void ShowStatus(const QString& text) override { status = text; }
        QString FieldText(int) override { return {}; }
        QString FieldKey(int) override { return {}; }
        QString status;
    };
    void TearDown() override {
        settings::SetXmlViewerLauncher(nullptr);
        FreshEnvironment::TearDown();
    }
    Window window;
    // Gives scripted answers to message boxes and records each box shown.
    testsupport::ScopedPrompter prompts;
};

TEST_F(ViewerTest, QuestionDependsOnTheLastElectronicDocument) {
    // No viewer installed: no question.
    settings::OpenXmlViewer(window);
    EXPECT_TRUE(prompts->Shown().empty());
    std::vector<std::pair<settings::ViewerStart, QString>> opened;
    // The launcher records how and what it was asked to open, and reports success.
    settings::SetXmlViewerLauncher([&](settings::ViewerStart how, const QString& path) {
        opened.emplace_back(how, path);
        return true;
    });
    // With no last document, "No" opens an empty editor and "Cancel" opens nothing. The box has No
    // as its default button.
    prompts->ExpectMsgBox(platform::vbCancel, "\"Отмена\" - не открывать.");
    settings::OpenXmlViewer(window);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(window.status, "");
    EXPECT_EQ(prompts->Shown().back().style,
              platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2);
    prompts->ExpectMsgBox(platform::vbNo, "\"Нет\" - открыть пустое окно редактора");
    settings::OpenXmlViewer(window);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back().first, settings::ViewerStart::Empty);
    EXPECT_EQ(window.status, "Редактор XML открыт.");

    // Once LastFileXML names an existing file, "Yes" opens that file and "Cancel" now opens an
    // empty editor.
    const QString last = platform::AppFolder() + "/last.xml";
    QFile(last).open(QIODevice::WriteOnly);
    platform::SaveSetting(platform::ProgramName(), "User", "LastFileXML", last);
    prompts->ExpectMsgBox(platform::vbYes, "\"Да\" - открыть последний сформированный электронный документ");
    settings::OpenXmlViewer(window);
    EXPECT_EQ(opened.back(), std::make_pair(settings::ViewerStart::OpenFile, last));
    prompts->ExpectMsgBox(platform::vbCancel, "\"Отмена\" - открыть пустое окно редактора.");
    settings::OpenXmlViewer(window);
    EXPECT_EQ(opened.back().first, settings::ViewerStart::Empty);
}

} // namespace
