/*
 * Tests the path helpers: a document's display name, copy numbers in brackets, finding the newest
 * numbered copy and naming the next one, stripping characters a file name may not hold, shell
 * folders, the missing-manual message and the text viewer hook. PathsTest runs in a
 * FreshEnvironment whose home folder and registry start empty, and Touch makes empty files in that
 * home. LatestNumberedCopy and NextNumberedCopy both read the folder, and the copy test checks
 * them together: once the name NextNumberedCopy gives is written, LatestNumberedCopy picks it.
 */
#include "startup/paths.h"
#include "support/fresh_env.h"

#include "platform/app.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

using namespace startup;

namespace {

// The key whose HideFileExt value decides whether display names keep the extension.
const QString kAdvanced = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");

class PathsTest : public testsupport::FreshEnvironment {
protected:
    void Touch(const QString& name) {
        // Opening for writing creates the empty file, and the QFile closes it on return.
        QFile file(HomePath() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

struct DisplayCase {
    QString path;
    QString result;
    QString pathAfter;
};

TEST_F(PathsTest, DocumentDisplayNameGivesTheBaseNameAndCompletesTheExtension) {
    // DocumentDisplayName changes the path in place: a path without the extension in any case gets
    // ".QDX" appended. For example "/home/u/план.txt" becomes "/home/u/план.txt.QDX" and displays
    // as "план.txt". An empty path stays empty.
    const std::vector<DisplayCase> cases = {
        {QStringLiteral("/home/u/Реестры/Реестр 1"), QStringLiteral("Реестр 1"),
         QStringLiteral("/home/u/Реестры/Реестр 1.QDX")},
        {QStringLiteral("/home/u/Реестры/Реестр 1.qdx"), QStringLiteral("Реестр 1"),
         QStringLiteral("/home/u/Реестры/Реестр 1.qdx")},
        {QStringLiteral("Реестр 2.QdX"), QStringLiteral("Реестр 2"), QStringLiteral("Реестр 2.QdX")},
        {QStringLiteral("/home/u/план.txt"), QStringLiteral("план.txt"), QStringLiteral("/home/u/план.txt.QDX")},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        QString path = c.path;
        EXPECT_EQ(DocumentDisplayName(path, true), c.result) << c.path.toStdString();
        EXPECT_EQ(path, c.pathAfter);
    }
}

TEST_F(PathsTest, DocumentDisplayNameAddsTheExtensionOnlyWithoutTheFlagWhenTheShellHidesExtensions) {
    QString path = QStringLiteral("/home/u/Реестр 1.qdx");
    // The fresh registry has no such value, and reading it gives 0.
    EXPECT_EQ(RegReadDword(platform::HKEY_CURRENT_USER, kAdvanced, QStringLiteral("HideFileExt")), 0);
    EXPECT_EQ(DocumentDisplayName(path, false), QStringLiteral("Реестр 1"));
    ASSERT_TRUE(platform::RegSetDword(platform::HKEY_CURRENT_USER, kAdvanced, QStringLiteral("HideFileExt"), 1));
    EXPECT_EQ(RegReadDword(platform::HKEY_CURRENT_USER, kAdvanced, QStringLiteral("HideFileExt")), 1);
    // With hiding on and the flag false, the name keeps the extension, written as ".QDX" although
    // the path has ".qdx".
    EXPECT_EQ(DocumentDisplayName(path, false), QStringLiteral("Реестр 1.QDX"));
    EXPECT_EQ(DocumentDisplayName(path, true), QStringLiteral("Реестр 1"));
}

TEST(CopyNumber, ReadsTheNumberInBracketsAtTheEndOfTheBaseName) {
    // Only a number in round brackets at the very end of the base name counts, and blanks inside
    // the brackets are allowed. Of several groups the last one wins, and brackets holding no
    // number give 0.
    const std::vector<std::pair<QString, int>> cases = {
        {QStringLiteral("/d/Реестр 1 (12).qdx"), 12},
        {QStringLiteral("/d/Реестр 1.qdx"), 0},
        {QStringLiteral("/d/Реестр (а).qdx"), 0},
        {QStringLiteral("/d/Реестр ().qdx"), 0},
        {QStringLiteral("/d/Реестр ( 3 ).qdx"), 3},
        {QStringLiteral("/d/Реестр (2)(5).qdx"), 5},
        {QString(), 0},
    };
    for (const auto& [path, number] : cases) EXPECT_EQ(CopyNumber(path), number) << path.toStdString();
}

TEST_F(PathsTest, LatestNumberedCopyNamesTheCopyWithTheLargestNumber) {
    // Among these, "(10).QDX" has the largest number with the right extension in any case.
    // "(30).txt" has the wrong extension, "(4)" without a blank counts but is smaller, and "Реестр
    // 10" is another base name.
    for (const char* name : {"Реестр 1.qdx", "Реестр 1 (2).qdx", "Реестр 1 (10).QDX", "Реестр 10.qdx",
                             "Реестр 1 (30).txt", "Реестр 1(4).qdx"})
        Touch(QString::fromUtf8(name));
    QString path = HomePath() + QStringLiteral("/Реестр 1.qdx");
    // On success, path is rewritten to the copy found.
    EXPECT_TRUE(LatestNumberedCopy(path));
    EXPECT_EQ(path, HomePath() + QStringLiteral("/Реестр 1 (10).QDX")); // the file that exists

    // "Реестр 10.qdx" is no copy of "Реестр 1.qdx"; a file with no copies names itself.
    path = HomePath() + QStringLiteral("/Реестр 10.qdx");
    EXPECT_TRUE(LatestNumberedCopy(path));
    EXPECT_EQ(path, HomePath() + QStringLiteral("/Реестр 10.qdx"));

    // The file itself with its extension in another case.
    Touch(QStringLiteral("Реестр 7.QDX"));
    path = HomePath() + QStringLiteral("/Реестр 7.qdx");
    EXPECT_TRUE(LatestNumberedCopy(path));
    // The path takes the extension's case from the file on disk.
    EXPECT_EQ(path, HomePath() + QStringLiteral("/Реестр 7.QDX"));

    path = HomePath() + QStringLiteral("/Реестр 5.qdx");
    // With no file and no copies, LatestNumberedCopy returns false and leaves path as it was.
    EXPECT_FALSE(LatestNumberedCopy(path));
    EXPECT_EQ(path, HomePath() + QStringLiteral("/Реестр 5.qdx"));

    path = HomePath() + QStringLiteral("/нет такой папки/Реестр 1.qdx");
    EXPECT_FALSE(LatestNumberedCopy(path));
    EXPECT_EQ(path, HomePath() + QStringLiteral("/нет такой папки/Реестр 1.qdx"));
}

TEST_F(PathsTest, NextNumberedCopyNamesTheFileAfterTheLargestCopy) {
    struct Case {
        QStringList existing; // files of the folder
        QString path;
        QString next;
    };
    // Each case lists the folder's files, the path asked for and the name NextNumberedCopy must
    // give. With no files, the plain name comes back.
    const std::vector<Case> cases = {
        {{}, QStringLiteral("План Физлицо.pdf"), QStringLiteral("План Физлицо.pdf")},
        {{QStringLiteral("План Физлицо.pdf")},
         QStringLiteral("План Физлицо.pdf"),
         QStringLiteral("План Физлицо (1).pdf")},
        {{QStringLiteral("План Физлицо.pdf"), QStringLiteral("План Физлицо (1).pdf")},
         QStringLiteral("План Физлицо.pdf"),
         QStringLiteral("План Физлицо (2).pdf")},
        // After the largest number, not into a gap; copies written without the blank and in other cases count.
        {{QStringLiteral("План Физлицо (1).pdf"), QStringLiteral("План Физлицо(3).PDF")},
         QStringLiteral("План Физлицо.pdf"),
         QStringLiteral("План Физлицо (4).pdf")},
        // Another instance's file and another extension are no copies.
        {{QStringLiteral("План Физлицо 2.pdf"), QStringLiteral("План Физлицо (5).doc")},
         QStringLiteral("План Физлицо.pdf"),
         QStringLiteral("План Физлицо.pdf")},
        {{QStringLiteral("План Физлицо 2.pdf")},
         QStringLiteral("План Физлицо 2.pdf"),
         QStringLiteral("План Физлицо 2 (1).pdf")},
        // A copy numbered at the end of the range leaves no next number: the newest copy is written over.
        {{QStringLiteral("План Физлицо.pdf"), QStringLiteral("План Физлицо (2147483647).pdf")},
         QStringLiteral("План Физлицо.pdf"),
         QStringLiteral("План Физлицо (2147483647).pdf")},
    };
    for (const Case& c : cases) {
        // The folder is removed and made again for each case, so no files carry over.
        const QString folder = HomePath() + QStringLiteral("/copies");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : c.existing) {
            QFile file(folder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(NextNumberedCopy(folder + u'/' + c.path), folder + u'/' + c.next)
            << c.existing.join(u',').toStdString();
        // The copy it names is one that LatestNumberedCopy then finds as the newest.
        QFile(folder + u'/' + c.next).open(QIODevice::WriteOnly);
        QString latest = folder + u'/' + c.path;
        EXPECT_TRUE(LatestNumberedCopy(latest));
        EXPECT_EQ(latest.toStdString(), (folder + u'/' + c.next).toStdString());
    }
    // A folder that does not exist: the plain name.
    const QString missing = HomePath() + QStringLiteral("/нет/План.pdf");
    // When the folder does not exist, the name comes back unchanged.
    EXPECT_EQ(NextNumberedCopy(missing), missing);
}

struct CharsCase {
    QString path;
    bool brackets;
    QString result;
    QString offending;
};

TEST(CheckPathChars, RemovesTheCharactersAFileNameMayNotHold) {
    // Question marks, stars, colons, backslashes, angle brackets, bars and a trailing slash are
    // removed. A lone "/" is kept. Square brackets go only when brackets is true. Quotes go in
    // "\"план\"" but stay in "/d/\"план\" 2". offending gets the last character removed, such as
    // "*" for "a?b*c.txt", and is empty when nothing was removed.
    const std::vector<CharsCase> cases = {
        {QStringLiteral("/home/u/a?b*c.txt"), false, QStringLiteral("/home/u/abc.txt"), QStringLiteral("*")},
        {QStringLiteral("/home/u/"), false, QStringLiteral("/home/u"), QStringLiteral("/")},
        {QStringLiteral("/"), false, QStringLiteral("/"), QString()},
        {QStringLiteral("ab:c"), false, QStringLiteral("abc"), QStringLiteral(":")},
        {QStringLiteral("C:\\dir\\a.txt"), false, QStringLiteral("Cdira.txt"), QStringLiteral("\\")},
        {QStringLiteral("/d/план [1].txt"), false, QStringLiteral("/d/план [1].txt"), QString()},
        {QStringLiteral("/d/план [1].txt"), true, QStringLiteral("/d/план 1.txt"), QStringLiteral("]")},
        {QStringLiteral("/d/\"план\" 2"), false, QStringLiteral("/d/\"план\" 2"), QString()},
        {QStringLiteral("\"план\""), false, QStringLiteral("план"), QStringLiteral("\"")},
        {QStringLiteral("a<b>c|d"), false, QStringLiteral("abcd"), QStringLiteral("|")},
        {QString(), true, QString(), QString()},
    };
    for (const auto& c : cases) {
        // offending starts as "x" to show it is overwritten even when nothing is removed.
        QString offending = QStringLiteral("x");
        EXPECT_EQ(CheckPathChars(c.path, offending, c.brackets), c.result) << c.path.toStdString();
        EXPECT_EQ(offending, c.offending) << c.path.toStdString();
    }
}

TEST(SpecialFolderPath, GivesAShellFolderWithoutTrailingSlash) {
    EXPECT_EQ(SpecialFolderPath(CSIDL_PROFILE), QDir::homePath());
    EXPECT_EQ(SpecialFolderPath(CSIDL_PERSONAL), platform::UserDocumentsFolder());
    EXPECT_FALSE(SpecialFolderPath(CSIDL_PERSONAL).endsWith(u'/'));
    // An id with no folder gives an empty string.
    EXPECT_EQ(SpecialFolderPath(0x7777), QString());
}

TEST_F(PathsTest, AMissingUserManualIsReportedWithItsPlace) {
    // The scoped prompter takes the message boxes, so no dialog is shown and each prompt is
    // recorded.
    testsupport::ScopedPrompter prompts;
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Руководство пользователя не найдено."));
    OpenUserManual();
    ASSERT_EQ(prompts->Shown().size(), 1u);
    // The text shown names the program folder and the manual's file, beyond the words the prompter
    // was told to expect.
    EXPECT_EQ(prompts->Shown()[0].prompt,
              QStringLiteral("Руководство пользователя не найдено. Оно должно находиться в папке программы: ") +
                  platform::AppFolder() +
                  QStringLiteral(" в файле: \"Руководство пользователя.doc\". Для открытия Руководства пользователя "
                                 "выполните: Пуск - Программы - Зелентарь - Руководство пользователя, либо найдите "
                                 "файл руководства самостоятельно с помощью Проводника."));
    EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown()[0].style), platform::vbExclamation);
    // In the fresh environment the manual's path lies in the home folder.
    EXPECT_EQ(UserManualPath(), HomePath() + QStringLiteral("/Руководство пользователя.doc"));
}

TEST(ShowTextEditor, HandsTheViewerItsTextFolderFileAndFlags) {
    std::vector<TextEditorRequest> requests;
    // The recorded fields follow ShowTextEditor's arguments in order: text, folder, file, log
    // flag, encode flag, show mode, act flag.
    SetTextEditorOpener([&](const TextEditorRequest& r) { requests.push_back(r); });
    ShowTextEditor(QStringLiteral("Ошибка: 1."), QStringLiteral("/p"), QStringLiteral("Протокол ошибок.txt"), true,
                   false, 1, false);
    // Once the opener is reset to an empty function, ShowTextEditor records and shows nothing.
    SetTextEditorOpener({});
    ShowTextEditor(QStringLiteral("ignored"), {}, {}, false, false, 0, false); // no viewer: nothing happens
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].txt, QStringLiteral("Ошибка: 1."));
    EXPECT_EQ(requests[0].sd, QStringLiteral("/p"));
    EXPECT_EQ(requests[0].sfl, QStringLiteral("Протокол ошибок.txt"));
    EXPECT_TRUE(requests[0].sLog);
    EXPECT_FALSE(requests[0].sEncode);
    EXPECT_FALSE(requests[0].sAct);
    EXPECT_EQ(requests[0].showMode, 1);
}

} // namespace
