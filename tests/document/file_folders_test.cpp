// Which folder holds which kind of file: the rule itself as a table, and the save, the open, "Сохранить
// как" and the recent files of the main window following it with the one-folder setting.
#include "document/file_folders.h"
#include "document/recent_files.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/program_names.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using document::FileFolderSettings;
using document::FileKind;

// Tests the rule that places documents, printed files and exported XML from the one-folder
// settings, first as pure functions over the fixed program folder kApp and then through the main
// window fixture. The pure tests check FolderOfFiles against a table, then check that
// DocumentFileOfName, DocumentNameOfFile and RecentEntryOfName agree. The name shown for a file,
// and the recent entry stored for a name, must both lead back to that same file. The window tests
// drive SaveCommand, SaveAsCommand, Открыть, АвтоСохранить and the recent menu, and check the
// status text, the .qdx files on disk and the stored recent list.
const QString kApp = QStringLiteral("/opt/зелентарь");

// Joins with a single slash and does no cleaning, so every expected path built with it is written
// already clean.
QString InApp(const QString& rest) {
    return kApp + QLatin1Char('/') + rest;
}

// One row of the folder table: document, printed and xml are what FolderOfFiles must return for
// each FileKind, given settings and kApp. The settings fields are, in order: the tick,
// OneFolderPath, the printed folder and the xml folder.
struct FolderCase {
    const char* name;
    FileFolderSettings settings;
    QString document, printed, xml; // the folder of each kind
};

// The rows pin the rule down. Documents go to "Реестры ЗЛТ" unless a non-blank one folder is
// ticked, and OneFolderPath is ignored while unticked. Trailing slashes, surrounding spaces and
// "."/".." segments are removed, and relative folders resolve against kApp. A ticked one folder
// that is blank sends all three kinds to the document folder, ignoring the printed and xml
// settings.
std::vector<FolderCase> FolderCases() {
    // The document folder of every row except the two where a non-blank one folder is ticked.
    const QString registers = InApp(QStringLiteral("Реестры ЗЛТ"));
    return {
        {"nothing set: each kind in its working folder",
         {false, QString(), QString(), QString()},
         registers,
         InApp(QStringLiteral("Документы ЗЛТ")),
         InApp(QStringLiteral("Экспорт"))},
        {"absolute folders of their own, the one folder not ticked",
         {false, QStringLiteral("/srv/План"), QStringLiteral("/srv/Печать/"), QStringLiteral("/srv/xml")},
         registers,
         QStringLiteral("/srv/Печать"),
         QStringLiteral("/srv/xml")},
        {"relative folders lie in the program folder",
         {false, QString(), QStringLiteral("Печать"), QStringLiteral(" Выгрузка/XML ")},
         registers,
         InApp(QStringLiteral("Печать")),
         InApp(QStringLiteral("Выгрузка/XML"))},
        {"folders with dots are cleaned",
         {false, QString(), QStringLiteral("Печать/../Формы"), QStringLiteral("./xml/")},
         registers,
         InApp(QStringLiteral("Формы")),
         InApp(QStringLiteral("xml"))},
        {"the one folder ticked: every kind in it",
         {true, QStringLiteral("/srv/План"), QStringLiteral("/srv/Печать"), QStringLiteral("/srv/xml")},
         QStringLiteral("/srv/План"),
         QStringLiteral("/srv/План"),
         QStringLiteral("/srv/План")},
        {"a relative one folder lies in the program folder",
         {true, QStringLiteral("Планы/2024"), QString(), QString()},
         InApp(QStringLiteral("Планы/2024")),
         InApp(QStringLiteral("Планы/2024")),
         InApp(QStringLiteral("Планы/2024"))},
        {"the one folder ticked but empty: every kind where the document's bare name lies",
         {true, QStringLiteral("  "), QStringLiteral("/srv/Печать"), QStringLiteral("/srv/xml")},
         registers,
         registers,
         registers},
    };
}

TEST(FileFolders, EachKindOfFileGoesIntoTheFolderTheSettingsName) {
    for (const FolderCase& c : FolderCases()) {
        // The loop runs all rows inside one test, so the trace names the row whose expectation
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(document::FolderOfFiles(FileKind::Document, c.settings, kApp), c.document);
        EXPECT_EQ(document::FolderOfFiles(FileKind::PrintedFile, c.settings, kApp), c.printed);
        EXPECT_EQ(document::FolderOfFiles(FileKind::ExportedXml, c.settings, kApp), c.xml);
    }
}

TEST(FileFolders, ANameOfTheNameBoxNamesTheFileTheSaveWrites) {
    // Default-constructed settings, which the cases below expect to behave like the "nothing set"
    // row.
    const FileFolderSettings plain;
    const FileFolderSettings one{true, QStringLiteral("/srv/План"), QString(), QString()};
    const FileFolderSettings relative{true, QStringLiteral("Планы"), QString(), QString()};
    const FileFolderSettings empty{true, QString(), QString(), QString()};
    struct Case {
        // Held by reference; the four settings objects above outlive the vector.
        const FileFolderSettings& settings;
        QString name, file;
    };
    // The name is trimmed and gets ".qdx" unless it already ends in that extension in any letter
    // case, which is then kept as typed. A folder inside the name wins over the settings, and a
    // relative one is taken from kApp, not from the document folder. ".qdx" inside a folder or in
    // the middle of a name does not count as the extension, and a blank name yields an empty
    // string.
    const std::vector<Case> cases = {
        {plain, QStringLiteral("Реестр 1"), InApp(QStringLiteral("Реестры ЗЛТ/Реестр 1.qdx"))},
        {plain, QStringLiteral(" Реестр 1.QDX "), InApp(QStringLiteral("Реестры ЗЛТ/Реестр 1.QDX"))},
        {plain, QStringLiteral("/home/u/Реестр 5"), QStringLiteral("/home/u/Реестр 5.qdx")},
        {plain, QStringLiteral("Мои/Реестр 5"), InApp(QStringLiteral("Мои/Реестр 5.qdx"))},
        {plain, QStringLiteral("архив.qdx.old/Реестр"), InApp(QStringLiteral("архив.qdx.old/Реестр.qdx"))},
        {plain, QStringLiteral("/home/u/Реестр.qdx.old"), QStringLiteral("/home/u/Реестр.qdx.old.qdx")},
        {plain, QStringLiteral("/home/u/Имя.QDX"), QStringLiteral("/home/u/Имя.QDX")},
        {one, QStringLiteral("Реестр 1"), QStringLiteral("/srv/План/Реестр 1.qdx")},
        {one, QStringLiteral("/home/u/Реестр 5"), QStringLiteral("/home/u/Реестр 5.qdx")},
        {relative, QStringLiteral("Реестр 1"), InApp(QStringLiteral("Планы/Реестр 1.qdx"))},
        {empty, QStringLiteral("Реестр 1"), InApp(QStringLiteral("Реестры ЗЛТ/Реестр 1.qdx"))},
        {one, QStringLiteral("   "), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " with the one folder " + c.settings.OneFolderPath.toStdString());
        // For the blank name both calls must give the empty string.
        EXPECT_EQ(document::DocumentFileOfName(c.name, c.settings, kApp), c.file);
        // The recent entry of the name opens that file whatever document is open then.
        EXPECT_EQ(document::DocumentFileOfName(document::RecentEntryOfName(c.name, c.settings), plain, kApp), c.file);
    }
    // The entry keeps the folder as the setting writes it.
    EXPECT_EQ(document::RecentEntryOfName(QStringLiteral("Реестр 1"), one), QStringLiteral("/srv/План/Реестр 1"));
    // With plain settings the bare name already resolves into the registers folder, so the entry
    // adds no folder.
    EXPECT_EQ(document::RecentEntryOfName(QStringLiteral("Реестр 1"), plain), QStringLiteral("Реестр 1"));
}

TEST(FileFolders, TheNameOfAFileIsBareOnlyWhereABareNameLeadsBackToIt) {
    // One file in the default document folder, one in the absolute one folder, one in the relative
    // one folder "Планы/2024", and one outside all of them.
    const QStringList files = {InApp(QStringLiteral("Реестры ЗЛТ/Док.qdx")), QStringLiteral("/srv/План/Док.qdx"),
                               InApp(QStringLiteral("Планы/2024/Док.qdx")), QStringLiteral("/home/u/Док.qdx")};
    for (const FolderCase& c : FolderCases()) {
        for (const QString& file : files) {
            SCOPED_TRACE(std::string(c.name) + ": " + file.toStdString());
            const QString name = document::DocumentNameOfFile(file, c.settings, kApp);
            // Compared with the row's own document folder, so which of the four files count as "in
            // the folder" changes from row to row.
            const bool inDocumentFolder = QFileInfo(file).path() == c.document;
            // Elsewhere the name is the full path with its four-character ".qdx" dropped. For
            // example, "/srv/План/Док.qdx" is named "Док" when the one folder "/srv/План" is
            // ticked, but "/srv/План/Док" when nothing is set.
            EXPECT_EQ(name, inDocumentFolder ? QStringLiteral("Док") : file.chopped(4));
            EXPECT_EQ(document::DocumentFileOfName(name, c.settings, kApp), file);
        }
    }
}

// Whatever file a document lies in, the name the name box shows for it leads back to that very file.
TEST(FileFolders, TheNameOfEveryDocumentFileLeadsBackToThatFile) {
    const QString registers = InApp(QStringLiteral("Реестры ЗЛТ"));
    // These files stress the round trip: capital and mixed-case extensions, a doubled extension,
    // spaces at either end of the base name, an empty base name, ".qdx" inside folder names, and a
    // file at the root. Trimming and extension adding in DocumentFileOfName must not turn the
    // shown name into a different file.
    const QStringList files = {
        registers + QStringLiteral("/Док.qdx"),
        registers + QStringLiteral("/Верхний.QDX"),
        registers + QStringLiteral("/Смесь.Qdx"),
        registers + QStringLiteral("/Двойное.qdx.qdx"),
        registers + QStringLiteral("/Пробел в конце .qdx"),
        registers + QStringLiteral("/ Пробел в начале.qdx"),
        registers + QStringLiteral("/.qdx"),
        QStringLiteral("/srv/План/Док.qdx"),
        QStringLiteral("/srv/План/Верхний.QDX"),
        InApp(QStringLiteral("Планы/2024/Док.qdx")),
        InApp(QStringLiteral("архив.qdx.old/Реестр.qdx")),
        QStringLiteral("/home/u/архив.QDX.old/Реестр.QDX"),
        QStringLiteral("/home/u/Пробел в конце .qdx"),
        QStringLiteral("/Док.qdx"),
    };
    for (const FolderCase& c : FolderCases()) {
        for (const QString& file : files) {
            SCOPED_TRACE(std::string(c.name) + ": " + file.toStdString());
            const QString name = document::DocumentNameOfFile(file, c.settings, kApp);
            // The streamed name shows which name broke the round trip.
            EXPECT_EQ(document::DocumentFileOfName(name, c.settings, kApp), file) << name.toStdString();
            // The recent entry of the name leads there too.
            EXPECT_EQ(
                document::DocumentFileOfName(document::RecentEntryOfName(name, c.settings), FileFolderSettings(), kApp),
                file);
        }
    }
    // The bare name only where it leads back; else the folder, and the extension where it is written otherwise.
    const FileFolderSettings plain;
    // In its folder with the lower-case extension, the bare name leads back.
    EXPECT_EQ(document::DocumentNameOfFile(registers + QStringLiteral("/Док.qdx"), plain, kApp), QStringLiteral("Док"));
    // The bare name "Верхний" would resolve to "Верхний.qdx", so both the folder and the capital
    // extension stay in the name.
    EXPECT_EQ(document::DocumentNameOfFile(registers + QStringLiteral("/Верхний.QDX"), plain, kApp),
              registers + QStringLiteral("/Верхний.QDX"));
    // The folder stays because the name is not bare, but the lower-case ".qdx" is dropped even
    // though a folder of the path contains ".qdx".
    EXPECT_EQ(document::DocumentNameOfFile(InApp(QStringLiteral("архив.qdx.old/Реестр.qdx")), plain, kApp),
              InApp(QStringLiteral("архив.qdx.old/Реестр")));
}

// The main window's save, open and "Сохранить как" with the one-folder setting.
class OneFolderDocuments : public testsupport::NewDocumentTest {
protected:
    // Ticks the box as the user does (the document's folder moves into "МППутьПлана"), then names the one folder.
    void TickOneFolder(const QString& folder) {
        // The tick comes first, because ticking writes the document's folder into "МППутьПлана";
        // the following SetText then replaces it.
        Field("МПВсеФайлыОдинПуть")->SetValue(1);
        Field("МППутьПлана")->SetText(folder);
    }
    QStringList Files(const QString& folder) const {
        // Only .qdx files, sorted by name, so expectations can compare whole lists.
        return QDir(folder).entryList({QStringLiteral("*.qdx")}, QDir::Files, QDir::Name);
    }
};

TEST_F(OneFolderDocuments, ASaveAndItsRecentEntryTakeARelativeOneFolderInTheProgramFolder) {
    // The current directory moves to a temporary folder holding its own "Планы". A relative one
    // folder resolved against the current directory, instead of the program folder, would write
    // there.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString plan = HomePath() + QStringLiteral("/Планы");
    QDir().mkpath(plan);
    QDir(elsewhere.path()).mkpath(QStringLiteral("Планы"));
    TickOneFolder(QStringLiteral("Планы"));
    // The expected file name below relies on the fixture's new document being named "Реестр 1".
    ASSERT_EQ(form->TextFile.Text(), QStringLiteral("Реестр 1"));
    form->SaveCommand(false, true);
    // Restored right after the save, before the checks, so later expectations and tests see the
    // original current directory.
    QDir::setCurrent(before);
    const QString saved = plan + QStringLiteral("/Реестр 1.qdx");
    EXPECT_EQ(Status(), QStringLiteral("Файл сохранен: ") + saved);
    EXPECT_TRUE(QFile::exists(saved));
    // The decoy "Планы" in the temporary current directory must stay empty.
    EXPECT_TRUE(Files(elsewhere.filePath(QStringLiteral("Планы"))).isEmpty());
    // The stored recent entry must resolve to the file in the program folder's "Планы".
    EXPECT_EQ(editor::Form1::RecentFilePath(document::StoredRecentList()[0]), saved);
}

TEST_F(OneFolderDocuments, OpenedOutsideTheOneFolderTheNameKeepsItsFolderAndTheSaveWritesThatFile) {
    const QString plan = HomePath() + QStringLiteral("/План");
    const QString other = HomePath() + QStringLiteral("/Другая");
    QDir().mkpath(plan);
    QDir().mkpath(other);
    TickOneFolder(plan);
    // Saved once into the one folder, and as a copy elsewhere: both files hold the tick and the one folder.
    form->SaveCommand(false, true);
    // A name carrying another folder overrides the one folder, so this second save writes a copy
    // into "Другая".
    form->TextFile.SetText(other + QStringLiteral("/Реестр 1"));
    form->SaveCommand(false, true);
    ASSERT_EQ(Files(plan), QStringList{QStringLiteral("Реестр 1.qdx")});
    ASSERT_EQ(Files(other), QStringList{QStringLiteral("Реестр 1.qdx")});
    // With the one-folder file gone, the empty check further down catches any later save that goes
    // there instead of to the opened copy.
    QFile::remove(plan + QStringLiteral("/Реестр 1.qdx"));

    QString copy = other + QStringLiteral("/Реестр 1.qdx");
    form->Открыть(copy, false);
    ASSERT_EQ(Status(), QStringLiteral("Файл успешно открыт."));
    // Opened from outside the one folder, the name keeps the folder; a bare name would resolve
    // into the one folder.
    EXPECT_EQ(form->TextFile.Text(), other + QStringLiteral("/Реестр 1"));
    // An edit, so the following save has something to write.
    Field("ТЛОтметки")->SetText(QStringLiteral("правка"));
    form->SaveCommand(false, true);
    EXPECT_EQ(Status(), QStringLiteral("Файл сохранен: ") + copy);
    EXPECT_TRUE(Files(plan).isEmpty());

    // A file in the one folder opens with its bare name.
    QFile::copy(copy, plan + QStringLiteral("/Реестр 2.qdx"));
    QString inPlan = plan + QStringLiteral("/Реестр 2.qdx");
    form->Открыть(inPlan, false);
    EXPECT_EQ(form->TextFile.Text(), QStringLiteral("Реестр 2"));
    EXPECT_EQ(form->DocumentPathOfName(form->TextFile.Text()), inPlan);
}

TEST_F(OneFolderDocuments, SaveAsIntoTheRegistersFolderWritesThereWhileTheOneFolderIsElsewhere) {
    const QString plan = HomePath() + QStringLiteral("/План");
    QDir().mkpath(plan);
    TickOneFolder(plan);
    // The dialog returns a path without an extension; the check below shows the save adds ".qdx".
    prompts->ExpectSaveFile(Registers() + QStringLiteral("/Копия"));
    EXPECT_TRUE(form->SaveAsCommand());
    EXPECT_EQ(Files(Registers()), QStringList{QStringLiteral("Копия.qdx")});
    EXPECT_TRUE(Files(plan).isEmpty());
    // The name must carry the registers folder, because a bare name would now resolve into the
    // ticked one folder.
    EXPECT_EQ(form->DocumentPathOfName(form->TextFile.Text()), Registers() + QStringLiteral("/Копия.qdx"));
}

// The main window's save, "Сохранить как", the auto-save and the recent files of documents whose names do
// not end in the usual way.
class DocumentNames : public testsupport::NewDocumentTest {
protected:
    // Writes a minimal document: one line of quoted comma-separated fields that sets "ТЛОтметки"
    // to remark, in the Ansi encoding with CRLF, creating missing folders first.
    static void WriteDocument(const QString& path, const QString& remark) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::EncodeText("\"Титульный\",\"1\",\"ТЛОтметки\",\"" + remark + "\"\r\n",
                                     platform::TextEncoding::Ansi));
    }
    // Returns an empty string when the file cannot be opened, so the contains() checks fail
    // instead of erroring.
    static QString ReadText(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? platform::DecodeText(f.readAll(), platform::TextEncoding::Ansi)
                                           : QString();
    }
    // Every file of a folder, whatever its extension.
    static QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // An ASSERT inside a helper ends only the helper, not the calling test, so a failed open still
    // lets the test go on.
    void Open(const QString& path) {
        QString p = path;
        form->Открыть(p, false);
        ASSERT_EQ(Status(), QStringLiteral("Файл успешно открыт."));
    }
    void Edit(const QString& remark) {
        Field("ТЛОтметки")->SetText(remark);
        // Sets the shared editor flag and refreshes the caption; the later ReadText checks confirm
        // that the edit reaches the file through the next save or auto-save.
        editor::Flags().NoSave = true;
        form->ЗаголовокОкна();
    }
    // Ctrl+S: the file written, as the status bar tells it.
    void ExpectSavedInto(const QString& path) {
        form->SaveCommand(false, true);
        EXPECT_EQ(Status(), QStringLiteral("Файл сохранен: ") + path);
    }
};

// Steps of a user: a document opened, edited, saved with Ctrl+S, edited again and left to the auto-save.
TEST_F(DocumentNames, ADocumentIsSavedAndAutoSavedIntoTheFileItWasOpenedFrom) {
    // A capital extension in the registers folder, a folder whose name contains ".qdx", and a
    // mixed-case extension in another folder; each must keep being written under its exact file
    // name.
    const QStringList paths = {Registers() + QStringLiteral("/Верхний.QDX"),
                               HomePath() + QStringLiteral("/архив.qdx.old/Реестр.qdx"),
                               HomePath() + QStringLiteral("/Прочие/Смесь.Qdx")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QString folder = QFileInfo(path).path();
        WriteDocument(path, QStringLiteral("было"));
        Open(path);
        EXPECT_EQ(form->DocumentPathOfName(form->TextFile.Text()), path);
        Edit(QStringLiteral("правка"));
        ExpectSavedInto(path);
        // The folder still holds just the one file, so the save did not add a second file under a
        // lower-case extension.
        EXPECT_EQ(Files(folder), QStringList{QFileInfo(path).fileName()});
        EXPECT_TRUE(ReadText(path).contains(QStringLiteral("правка")));

        Edit(QStringLiteral("автосохранение"));
        // The status text is printed if the auto-save reports failure.
        EXPECT_TRUE(form->АвтоСохранить()) << Status().toStdString();
        EXPECT_TRUE(ReadText(path).contains(QStringLiteral("автосохранение")));
        EXPECT_EQ(Files(folder), QStringList{QFileInfo(path).fileName()});
        // Removed after each path, so it leaves no file behind in its folder.
        QFile::remove(path);
    }
}

TEST_F(DocumentNames, SaveAsWithTheExtensionTypedInCapitalsWritesThatFileAndSavesGoOnThere) {
    const QString path = Registers() + QStringLiteral("/Имя.QDX");
    prompts->ExpectSaveFile(path);
    ASSERT_TRUE(form->SaveAsCommand());
    EXPECT_EQ(Status(), QStringLiteral("Файл сохранен: ") + path);
    EXPECT_EQ(Files(Registers()), QStringList{QStringLiteral("Имя.QDX")});
    Edit(QStringLiteral("правка"));
    ExpectSavedInto(path);
    Edit(QStringLiteral("автосохранение"));
    EXPECT_TRUE(form->АвтоСохранить()) << Status().toStdString();
    EXPECT_EQ(Files(Registers()), QStringList{QStringLiteral("Имя.QDX")});
    EXPECT_TRUE(ReadText(path).contains(QStringLiteral("автосохранение")));
    // "Сохранить как" again proposes that very file.
    prompts->ExpectSaveFile(QString());
    EXPECT_FALSE(form->SaveAsCommand());
    // The file name the dialog last proposed keeps the capitals of the earlier "Сохранить как".
    EXPECT_EQ(prompts->Shown().back().file.fileName, QStringLiteral("Имя.QDX"));
}

// Steps of a user: "N1" opened from the recent files, "N1.qdx" typed into "Файл:", Ctrl+S.
TEST_F(DocumentNames, ANameTypedWithItsExtensionSavesUnderTheUsualNameWithOneRecentEntry) {
    form->OpenMenuBaseCount = form->OpenMenuCount(); // as the window's load counts them
    const int base = form->OpenMenuBaseCount;
    const QString path = Registers() + QStringLiteral("/N1.qdx");
    WriteDocument(path, QStringLiteral("было"));
    Open(path);
    platform::ButtonMenus& menu = form->Toolbar1.Buttons().Item(QStringLiteral("Open"))->ButtonMenus();
    // After opening N1 the menu holds two items beyond base, and the last one is clicked to reopen
    // N1 as from the recent files.
    ASSERT_EQ(menu.Count(), base + 2);
    form->Toolbar1_ButtonMenuClick(*menu.Item(base + 2));
    ASSERT_EQ(Status(), QStringLiteral("Файл успешно открыт."));

    form->TextFile.SetText(QStringLiteral("N1.qdx"));
    ExpectSavedInto(path);
    // The typed extension is stripped from the name box and the caption, since the bare name
    // already leads to "N1.qdx".
    EXPECT_EQ(form->TextFile.Text(), QStringLiteral("N1"));
    EXPECT_TRUE(form->Caption().startsWith(QStringLiteral("N1 - "))) << form->Caption().toStdString();
    const document::RecentList list = document::StoredRecentList();
    EXPECT_EQ(list[0], QStringLiteral("N1"));
    // The second slot is empty, so saving under "N1.qdx" added no second entry beside "N1".
    EXPECT_EQ(list[1], QString());
    // The menu kept its length, so no extra recent item appeared.
    ASSERT_EQ(menu.Count(), base + 2);
    EXPECT_EQ(menu.Item(base + 2)->Text(), QStringLiteral("N1"));
    EXPECT_EQ(Files(Registers()), QStringList{QStringLiteral("N1.qdx")});
}

// The one folder the settings name is made by the save, as by the export and printing; a folder typed into
// "Файл:" is not.
TEST_F(DocumentNames, TheSaveMakesTheOneFolderOfTheSettingsButNoFolderTypedIntoTheNameBox) {
    struct Case {
        QString setting, folder;
    };
    // An absolute and a relative one folder, neither existing beforehand; the relative one lands
    // in the program folder that HomePath() gives.
    const std::vector<Case> cases = {
        {HomePath() + QStringLiteral("/Новые/План 7"), HomePath() + QStringLiteral("/Новые/План 7")},
        {QStringLiteral("Планы/Новый"), HomePath() + QStringLiteral("/Планы/Новый")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        Field("МПВсеФайлыОдинПуть")->SetValue(1);
        Field("МППутьПлана")->SetText(c.setting);
        form->TextFile.SetText(QStringLiteral("Реестр 1"));
        ExpectSavedInto(c.folder + QStringLiteral("/Реестр 1.qdx"));
        // The save created the missing one folder and wrote only this document into it.
        EXPECT_EQ(Files(c.folder), QStringList{QStringLiteral("Реестр 1.qdx")});
    }
    const QString typed = HomePath() + QStringLiteral("/Нет такой");
    form->TextFile.SetText(typed + QStringLiteral("/Реестр 1"));
    // A missing folder typed into the name box is reported in a message box that expects vbOK,
    // instead of being created.
    prompts->ExpectMsgBox(platform::vbOK,
                          QStringLiteral("Папка не существует: ") + typed + QStringLiteral(". Файл не был сохранен."));
    form->SaveCommand(false, true);
    EXPECT_EQ(Status(), QStringLiteral("Файл не был сохранен."));
    // The typed folder still does not exist after the refused save.
    EXPECT_FALSE(QFileInfo::exists(typed));
}

// Ticking and clearing "Сохранять все формируемые файлы в одной папке" moves the document's folder between the
// name box and "МППутьПлана", and the name still leads to the document's own file.
TEST_F(DocumentNames, TheOneFolderTickMovesTheFolderAndTheNameStillLeadsToTheFile) {
    const QString path = HomePath() + QStringLiteral("/Прочие/Верхний.QDX");
    WriteDocument(path, QStringLiteral("было"));
    Open(path);
    platform::Control* box = Field("МПВсеФайлыОдинПуть");
    box->RaiseGotFocus(); // the user's click goes to the focused box
    // Cleared first, so the following tick is a change from a known state.
    box->SetValue(0);
    ASSERT_EQ(form->DocumentPathOfName(form->TextFile.Text()), path);
    box->SetValue(1);
    // Ticking moved the opened file's folder into "МППутьПлана".
    EXPECT_EQ(Field("МППутьПлана")->Text(), HomePath() + QStringLiteral("/Прочие"));
    // The capital ".QDX" means the bare name alone would not lead back, so the name box must still
    // carry enough to reach the file.
    EXPECT_EQ(form->DocumentPathOfName(form->TextFile.Text()), path) << form->TextFile.Text().toStdString();
    box->SetValue(0);
    // Clearing the tick again must leave a name that still resolves to the same file.
    EXPECT_EQ(form->DocumentPathOfName(form->TextFile.Text()), path) << form->TextFile.Text().toStdString();
}

} // namespace
