// The address dialog over a classifier that has to be imported first: the import is offered once, the setting then
// names the program's store, the store is found before its source, and a refused import leaves the dialog without one.
#include "address/frm_adres.h"
#include "address/kladr.h"
#include "address/kladr_import.h"
#include "editor/lookups.h"
#include "kladr_fixture.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace address;

namespace {

class KladrStoreTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // NewDocument gives the form a fresh document, so the path field starts from the new
        // document's state and not from an earlier test's value.
        NewDocument();
        // AddressValues and Dialogs return shared exchange values by reference, so assigning empty
        // ones here keeps an earlier test's answers out of this test.
        editor::AddressValues() = editor::AddressExchange{};
        editor::Dialogs() = editor::DialogExchange{};
    }
    // The public dBase files in a folder of their own; the path of KLADR.DBF.
    QString PublicFiles() {
        // The folder name is Cyrillic, so the paths that reach the import and the prompts are not
        // plain ASCII.
        const QString dir = HomePath() + QStringLiteral("/ФИАС");
        QDir().mkpath(dir);
        for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"})
            QFile::copy(testsupport::SmallKladrDbf() + "/" + f, dir + "/" + f);
        // The path of the file, not the folder, is returned, so a setting made from it gets the
        // question's "Файл" wording rather than "Папка".
        return dir + QStringLiteral("/KLADR.DBF");
    }
    // The classifier path field sits on the editor tab named ПутьККладр. Tests write a source here
    // before opening the dialog and read it back afterwards to see whether the dialog rewrote the
    // setting.
    platform::Control* PathField() { return form->Элемент(editor::НомерЗакладки(QStringLiteral("ПутьККладр")), 0); }
    // The dialog is wired to the editor form before Form_Load runs. Form_Load is where the lookup,
    // the import question and the import itself happen. The caller owns the returned dialog, and
    // it is destroyed when that scope ends.
    std::unique_ptr<frmAdres> Open() {
        auto dlg = std::make_unique<frmAdres>();
        dlg->MainEditor = form.get();
        dlg->isOwner = form->Caption();
        dlg->Form_Load();
        return dlg;
    }
};

} // namespace

// One Да leads to exactly two boxes over three openings: the import question, then the box naming
// the new path. After that the rewritten setting lets the second and third openings find the store
// without asking again.
TEST_F(KladrStoreTest, TheDialogOpenedThreeTimesAfterOneImportAsksOnceAndTheSettingNamesTheStore) {
    const QString source = PublicFiles();
    PathField()->SetText(source);
    // Scripted answers are matched in order by text: Да to the import question, then OK to the box
    // that names the classifier path.
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("не является базой классификатора программы"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Путь к адресному классификатору"));
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        EXPECT_EQ(PathField()->Text(), DefaultImportTarget());
    }
    EXPECT_EQ(prompts->Shown().size(), 2u);
    // The second box is informational and names the store's path. The stored setting then equals
    // that path, so it outlives this dialog.
    EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown()[1].style), platform::vbInformation);
    EXPECT_TRUE(prompts->Shown()[1].prompt.contains(DefaultImportTarget()));
    EXPECT_EQ(platform::GetSetting(platform::ProgramName(), QStringLiteral("Settings"), QStringLiteral("ПутьККладр")),
              DefaultImportTarget());

    // A setting that still names the source finds the store made from it first.
    EXPECT_EQ(LocateKladr(source), DefaultImportTarget());
}

// Refusing the question, here by the box's Esc behaviour, creates no store, keeps the setting as
// the user typed it, and opens the dialog in its no-classifier caption.
TEST_F(KladrStoreTest, TheImportQuestionClosesWithEscAsNoAndNoOpensTheDialogWithoutAClassifier) {
    const QString source = PublicFiles();
    PathField()->SetText(source);
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("не является базой классификатора программы"));
    std::unique_ptr<frmAdres> dlg = Open();
    EXPECT_FALSE(dlg->DatabaseOpen);
    EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес (классификатор не найден)"));
    ASSERT_EQ(prompts->Shown().size(), 1u);
    // The style of the question box makes Esc answer Нет. Closing the box therefore counts as
    // refusing the import.
    EXPECT_EQ(platform::MsgBoxEscapeResult(prompts->Shown()[0].style), platform::vbNo);
    EXPECT_FALSE(QFileInfo::exists(DefaultImportTarget()));
    EXPECT_EQ(PathField()->Text(), source);
}

namespace {

// The program's store made from one copy of the public files, and the setting then naming another source.
class KladrNewSourceTest : public KladrStoreTest {
protected:
    // A copy of the public dBase files in the folder `name` below home; its path.
    QString CopyFolder(const QString& name) {
        // Names may hold spaces and Cyrillic letters. The folder sits directly under home.
        const QString dir = HomePath() + QLatin1Char('/') + name;
        QDir().mkpath(dir);
        for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"})
            EXPECT_TRUE(QFile::copy(testsupport::SmallKladrDbf() + "/" + f, dir + "/" + f));
        return dir;
    }
    // The raw bytes of the program's store. Tests compare them with `before` to tell whether any
    // import replaced the file.
    QByteArray StoreBytes() {
        QFile f(DefaultImportTarget());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The store imported from the release `old`; the setting names the program's store, as after an import.
    void SetUp() override {
        KladrStoreTest::SetUp();
        old = CopyFolder(QStringLiteral("КЛАДР 2025"));
        // This import runs directly, without the dialog. The store therefore records `old` as its
        // source, and every test of this fixture starts from that.
        ASSERT_TRUE(ImportKladr(old, DefaultImportTarget()).ok);
        fresh = CopyFolder(QStringLiteral("КЛАДР 2026"));
        // Enlarging DOMA.DBF makes the fresh copy differ from the old one. A store made from it
        // then has other bytes, and the source counts as not yet imported.
        testsupport::EnlargeDbf(fresh + "/DOMA.DBF", 600);
        // Captured after the import from `old`. Any later change to the file shows up as a
        // difference from these bytes.
        before = StoreBytes();
    }
    // The question over the store: a folder is named as one, and the store is said to be replaced.
    QString Question(const QString& source) {
        // The exact question text. A folder gets the "Папка … из нее" wording and a file the "Файл
        // … его" wording. The replacement sentence is always appended here because this fixture's
        // store exists. Compare the case table further down, where it appears only when a store
        // was made first.
        return (QFileInfo(source).isDir() ? QStringLiteral("Папка \"") + source +
                                                QStringLiteral("\" не является базой классификатора программы. "
                                                               "Импортировать классификатор из нее в \"")
                                          : QStringLiteral("Файл \"") + source +
                                                QStringLiteral("\" не является базой классификатора программы. "
                                                               "Импортировать его в \"")) +
               DefaultImportTarget() +
               QStringLiteral("\"? Прежний классификатор будет заменен, когда импорт завершится успешно.");
    }
    // The two folder paths: the release the store was imported from, and a changed copy that has
    // not been imported.
    QString old, fresh;
    // The store's bytes right after the import from `old`.
    QByteArray before;
};

} // namespace

// Да replaces the store. Its recorded source becomes the stamp of the fresh folder, even though
// the setting named KLADR.DBF inside it. The setting is rewritten to the store, and no *.part*
// file is left beside it.
TEST_F(KladrNewSourceTest, ANewSourceInTheSettingIsOfferedAndYesReplacesTheStore) {
    PathField()->SetText(fresh + "/KLADR.DBF");
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("не является базой классификатора программы"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Путь к адресному классификатору"));
    {
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        EXPECT_GT(dlg->Com[0].ListCount(), 0);
    }
    ASSERT_EQ(prompts->Shown().size(), 2u);
    EXPECT_EQ(prompts->Shown()[0].prompt, Question(fresh + "/KLADR.DBF"));
    EXPECT_EQ(RecordedSource(DefaultImportTarget()), StampOfSource(fresh));
    EXPECT_NE(StoreBytes(), before);
    EXPECT_EQ(PathField()->Text(), DefaultImportTarget());
    // Hidden files are listed too, so a leftover temporary file cannot escape the check.
    EXPECT_EQ(QDir(QFileInfo(DefaultImportTarget()).absolutePath()).entryList({"*.part*"}, QDir::Files | QDir::Hidden),
              QStringList{});

    // Named again, the source the store was made from is not offered again.
    PathField()->SetText(fresh);
    // The setting now names the same folder rather than its KLADR.DBF. The count stays at two, so
    // the store's recorded source matches either form.
    std::unique_ptr<frmAdres> again = Open();
    EXPECT_TRUE(again->DatabaseOpen);
    EXPECT_EQ(prompts->Shown().size(), 2u);
}

// Нет keeps the store bytes and its recorded source, and leaves the setting naming the declined
// folder. That source is asked about only once over three openings, yet a changed copy or another
// copy is asked about again.
TEST_F(KladrNewSourceTest, NoKeepsTheStoreAndThatSourceIsNotOfferedAgainWhileAnotherIs) {
    PathField()->SetText(fresh);
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("не является базой классификатора программы"));
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        // The third opening stands for a new start of the program: a new dialog and nothing kept in memory.
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес"));
        EXPECT_GT(dlg->Com[0].ListCount(), 0);
    }
    ASSERT_EQ(prompts->Shown().size(), 1u);
    EXPECT_EQ(prompts->Shown()[0].prompt, Question(fresh));
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(RecordedSource(DefaultImportTarget()), StampOfSource(old));
    EXPECT_EQ(PathField()->Text(), fresh);

    // The declined release changed again, or another one: each is offered once more.
    testsupport::EnlargeDbf(fresh + "/STREET.DBF", 400);
    const QString third = CopyFolder(QStringLiteral("КЛАДР 2027"));
    // Both passes use a fresh ScopedPrompter, so Shown() counts only this pass's boxes. Each
    // source is expected to bring exactly one question, answered Нет.
    for (const QString& source : {fresh, third}) {
        SCOPED_TRACE(source.toStdString());
        PathField()->SetText(source);
        testsupport::ScopedPrompter local;
        local->ExpectMsgBox(platform::vbNo, Question(source));
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        EXPECT_EQ(local->Shown().size(), 1u);
    }
    EXPECT_EQ(StoreBytes(), before);
}

// Without STREET.DBF the accepted import fails. The second box is a warning naming the missing
// file. The old store stays byte for byte and keeps serving the dialog, and the setting is not
// rewritten.
TEST_F(KladrNewSourceTest, AFailedImportOverTheStoreSaysWhyAndTheDialogUsesTheOldStore) {
    QFile::remove(fresh + "/STREET.DBF");
    PathField()->SetText(fresh);
    prompts->ExpectMsgBox(platform::vbYes, Question(fresh));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("STREET.DBF"));
    {
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес"));
        EXPECT_GT(dlg->Com[0].ListCount(), 0);
    }
    ASSERT_EQ(prompts->Shown().size(), 2u);
    EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown()[1].style), platform::vbExclamation);
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(PathField()->Text(), fresh);
    // A failed import leaves no *.part* file beside the store either.
    EXPECT_EQ(QDir(QFileInfo(DefaultImportTarget()).absolutePath()).entryList({"*.part*"}, QDir::Files | QDir::Hidden),
              QStringList{});
    // Not declined: the next opening offers it again.
    prompts->ExpectMsgBox(platform::vbNo, Question(fresh));
    // A failed import is not a refusal, so the same source brings a third box on the next opening.
    std::unique_ptr<frmAdres> dlg = Open();
    EXPECT_EQ(prompts->Shown().size(), 3u);
}

// Each case checks the question's exact wording. Folder or file picks the opening words. The
// replacement sentence appears only when a store already exists. After Нет the dialog has a
// classifier only in that case.
TEST_F(KladrStoreTest, TheImportQuestionNamesAFolderAsOneAndSaysWhenItReplacesTheStore) {
    const QString target = DefaultImportTarget();
    const QString replaced = QStringLiteral(" Прежний классификатор будет заменен, когда импорт завершится успешно.");
    const struct {
        const char* source; // below home; a folder, or a file in one
        bool storeBefore;   // the program's store exists, imported from another copy of the files
        const char* start;
        const char* ask;
    } cases[] = {
        {"ФИАС 2/KLADR.DBF", false, "Файл", "Импортировать его в"},
        {"ФИАС 3", true, "Папка", "Импортировать классификатор из нее в"},
        {"ФИАС 4/KLADR.DBF", true, "Файл", "Импортировать его в"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The store is removed at the start of every pass, so a case without storeBefore starts
        // with no store at all.
        QFile::remove(target);
        if (c.storeBefore) {
            ASSERT_TRUE(ImportKladr(testsupport::SmallKladrDbf(), target).ok);
        }
        const QString source = HomePath() + QLatin1Char('/') + QString::fromUtf8(c.source);
        // A case source ending in .DBF names a file, and the copies go into its folder; otherwise
        // the source itself is the folder.
        const QString folder = source.endsWith(".DBF") ? QFileInfo(source).absolutePath() : source;
        QDir().mkpath(folder);
        for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"})
            ASSERT_TRUE(QFile::copy(testsupport::SmallKladrDbf() + "/" + f, folder + "/" + f));
        PathField()->SetText(source);
        testsupport::ScopedPrompter local;
        local->ExpectMsgBox(platform::vbNo, QStringLiteral("не является базой классификатора программы"));
        std::unique_ptr<frmAdres> dlg = Open();
        ASSERT_EQ(local->Shown().size(), 1u);
        EXPECT_EQ(local->Shown()[0].prompt, QString::fromUtf8(c.start) + QStringLiteral(" \"") + source +
                                                QStringLiteral("\" не является базой классификатора программы. ") +
                                                QString::fromUtf8(c.ask) + QStringLiteral(" \"") + target +
                                                QStringLiteral("\"?") + (c.storeBefore ? replaced : QString()));
        // With Нет and no earlier store there is nothing to open. With a store, the refused source
        // leaves it in use.
        EXPECT_EQ(dlg->DatabaseOpen, c.storeBefore);
    }
}

// A setting that names a missing source gets one status-bar line per setting value. Naming the
// store itself, naming nothing, or naming the store's recorded source writes nothing. No box is
// ever shown, and the store is not touched.
TEST_F(KladrNewSourceTest, ASourceNamedInTheSettingThatIsMissingIsToldOnceInTheStatusBar) {
    auto status = [this] { return form->SB1.Panels(1)->Text(); };
    auto told = [](const QString& source) {
        return QStringLiteral("Источник классификатора \"") + source +
               QStringLiteral("\" не найден, используется импортированный классификатор.");
    };
    const QString gone = HomePath() + QStringLiteral("/КЛАДР 2028");
    const QString goneToo = HomePath() + QStringLiteral("/КЛАДР 2029/KLADR.DBF");
    const struct {
        QString setting;
        QString expected; // the status bar after the dialog opened, "" when it is not written
    } steps[] = {
        {gone, told(gone)},
        {gone, {}}, // told once
        {goneToo, told(goneToo)},
        {goneToo, {}},
        {DefaultImportTarget(), {}}, // the store itself, and an empty setting, are nothing to tell
        {QString(), {}},
        {old, {}},          // the source the store was made from
        {gone, told(gone)}, // named again after the setting changed
    };
    int step = 0;
    // Traced: step 1 tells `gone`, and step 2 with the same value stays silent. Steps 3 and 4 do
    // the same for `goneToo`. Steps 5–7 write nothing. Step 8 tells `gone` again because the
    // setting changed in between.
    for (const auto& s : steps) {
        SCOPED_TRACE(++step);
        PathField()->SetText(s.setting);
        // The status is cleared before each opening, so an expected empty text means this opening
        // wrote nothing.
        form->Status(QString());
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес"));
        EXPECT_EQ(status(), s.expected);
    }
    EXPECT_EQ(prompts->Shown().size(), 0u);
    EXPECT_EQ(StoreBytes(), before);
}

namespace {

// Raw bytes of any file. A test that does not use the new-source fixture uses it to prove the file
// was left as it was.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

// The store's source record is crafted as the test name says. Opening must still finish within 20
// seconds, list the store's single region, ask nothing, and leave the file's bytes unchanged.
TEST_F(KladrStoreTest, AStoreWhoseSourceRecordIsAnEndlessViewOpensTheDialogOverItsTables) {
    const QString source = PublicFiles();
    PathField()->SetText(source);
    testsupport::MakeCraftedStore(DefaultImportTarget(), QStringLiteral("IMPORT_SOURCE"));
    const QByteArray bytes = FileBytes(DefaultImportTarget());
    testsupport::WithinSeconds(20, "opening the address dialog", [&] {
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        ASSERT_EQ(dlg->Com[0].ListCount(), 1);
        EXPECT_EQ(dlg->Com[0].List(0), QStringLiteral("Москва г"));
    });
    EXPECT_EQ(prompts->Shown().size(), 0u);
    EXPECT_EQ(FileBytes(DefaultImportTarget()), bytes);
}

// A crafted store that cannot be read gets a warning box and stays as it is. A named source is
// then offered over it on every opening while it stays unreadable, and Да replaces it.
TEST_F(KladrStoreTest, AStoreThatCannotBeReadIsToldAndKeptAndASourceNamedLaterIsOfferedOverIt) {
    const QString store = DefaultImportTarget();
    testsupport::MakeCraftedStore(store, QStringLiteral("KLADR"));
    const QByteArray bytes = FileBytes(store);
    const QString unreadable = QStringLiteral("Классификатор \"") + store + QStringLiteral("\" не удается прочитать");
    const QString kept = QStringLiteral("Файл классификатора оставлен без изменений.");
    // Every opening is bounded to 20 seconds. The dialog is assigned inside the timed lambda and
    // returned to the caller.
    auto open = [&] {
        std::unique_ptr<frmAdres> dlg;
        testsupport::WithinSeconds(20, "opening the address dialog", [&] { dlg = Open(); });
        return dlg;
    };

    // Nothing named: the box says why and that the file stays; the address is typed by hand.
    prompts->ExpectMsgBox(platform::vbOK, unreadable);
    {
        std::unique_ptr<frmAdres> dlg = open();
        EXPECT_FALSE(dlg->DatabaseOpen);
        EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес (классификатор не удается прочитать)"));
    }
    ASSERT_EQ(prompts->Shown().size(), 1u);
    EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown()[0].style), platform::vbExclamation);
    // The box says the file is kept and points to the setting by its caption. On failure the
    // prompt is printed to help diagnose.
    EXPECT_TRUE(prompts->Shown()[0].prompt.contains(kept)) << prompts->Shown()[0].prompt.toStdString();
    EXPECT_TRUE(prompts->Shown()[0].prompt.contains(QStringLiteral("Путь к адресному классификатору (КЛАДР)")));
    EXPECT_EQ(FileBytes(store), bytes);

    // A source named in the setting is offered over it, each time while it cannot be read; Нет keeps the file.
    const QString source = PublicFiles();
    PathField()->SetText(source);
    // Unlike a readable store, the question comes again on the second opening after Нет. Each Нет
    // is followed by the unreadable-store box.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        testsupport::ScopedPrompter local;
        local->ExpectMsgBox(platform::vbNo, QStringLiteral("будет заменен, когда импорт завершится успешно"));
        local->ExpectMsgBox(platform::vbOK, unreadable);
        std::unique_ptr<frmAdres> dlg = open();
        EXPECT_FALSE(dlg->DatabaseOpen);
        EXPECT_EQ(local->Shown().size(), 2u);
        EXPECT_EQ(FileBytes(store), bytes);
    }
    // Да replaces it with the classifier.
    testsupport::ScopedPrompter local;
    local->ExpectMsgBox(platform::vbYes, QStringLiteral("будет заменен, когда импорт завершится успешно"));
    local->ExpectMsgBox(platform::vbOK, QStringLiteral("Путь к адресному классификатору"));
    std::unique_ptr<frmAdres> dlg = open();
    EXPECT_TRUE(dlg->DatabaseOpen);
    // More than one region shows the list now comes from the imported classifier, not the crafted
    // store.
    EXPECT_GT(dlg->Com[0].ListCount(), 1);
    EXPECT_EQ(local->Shown().size(), 2u);
}

// A database of a newer format than the engine reads: the schema format number in its header raised past 4.
void RaiseSchemaFormat(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Offset 44 of the SQLite file header holds the schema format number as a 4-byte big-endian
    // integer. Writing bytes 00 00 00 09 sets it to 9. The ASSERTs return from this void helper on
    // failure.
    ASSERT_TRUE(file.seek(44));
    ASSERT_EQ(file.write(QByteArray("\0\0\0\x09", 4)), 4);
}

// Each crafted store must fail to open within 10 seconds. It brings one warning box that names the
// store and gives the case's reason, says the file is kept, and never shows the word "format". The
// store's bytes must stay unchanged.
TEST_F(KladrStoreTest, ACraftedStoreIsToldInTheBoxOfAnUnreadableStoreAtOnceAndKept) {
    using testsupport::CyrillicLetters;
    using testsupport::NumbersUpTo;
    const QString store = DefaultImportTarget();
    const struct {
        const char* what;
        QString ddl;
        const char* reason; // what the box says after the store's name
        bool newerFormat = false;
    } cases[] = {
        {"a generated region name", testsupport::GeneratedRegionNames(10), "таблица KLADR в нем устроена не так"},
        {"a full-text region table",
         QStringLiteral("DROP TABLE KLADR; CREATE VIRTUAL TABLE KLADR USING fts5(CODE, NAME, SOCR, \"INDEX\", OCATD); "
                        "INSERT INTO KLADR VALUES ('7700000000000', 'Москва', 'г', '', '')"),
         "таблица KLADR в нем устроена не так"},
        {"a region name too long", QStringLiteral("UPDATE KLADR SET NAME = ") + CyrillicLetters(300),
         "(в базе данных есть значение длиннее 255 символов)"},
        {"a region name too long for the engine", QStringLiteral("UPDATE KLADR SET NAME = ") + CyrillicLetters(3000),
         "(в базе данных есть значение длиннее 255 символов)"},
        {"a region list too long",
         NumbersUpTo(40000) + QStringLiteral("INSERT INTO KLADR (CODE, NAME, SOCR) SELECT '5000000000000', 'Регион ' "
                                             "|| x, 'обл' FROM n"),
         "(список слишком длинный: больше 32001 строки)"},
        {"a database of a newer format",
         {},
         "(файл базы данных записан в формате, которого программа не читает)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case is built without a name argument, using its own SQL. The newer-format case
        // has no SQL and instead gets its header raised.
        testsupport::MakeCraftedStore(store, {}, c.ddl);
        if (c.newerFormat) RaiseSchemaFormat(store);
        const QByteArray bytes = FileBytes(store);
        testsupport::ScopedPrompter local;
        local->ExpectMsgBox(platform::vbOK,
                            QStringLiteral("Классификатор \"") + store + QStringLiteral("\" не удается прочитать"));
        testsupport::WithinSeconds(10, c.what, [&] {
            std::unique_ptr<frmAdres> dlg = Open();
            EXPECT_FALSE(dlg->DatabaseOpen);
            EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес (классификатор не удается прочитать)"));
        });
        ASSERT_EQ(local->Shown().size(), 1u);
        const QString box = local->Shown()[0].prompt;
        EXPECT_EQ(platform::MsgBoxIcon(local->Shown()[0].style), platform::vbExclamation);
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.reason))) << box.toStdString();
        // A limit of the program is told in words, without a code of the engine; the box speaks Russian.
        if (!c.newerFormat) {
            EXPECT_FALSE(box.contains(QStringLiteral("код"))) << box.toStdString();
        }
        // The ban on "format", in any letter case, holds for every case, the newer-format one
        // included.
        EXPECT_FALSE(box.contains(QStringLiteral("format"), Qt::CaseInsensitive)) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("Файл классификатора оставлен без изменений."))) << box.toStdString();
        EXPECT_EQ(FileBytes(store), bytes);
    }
}

// While another holder locks the store, opening says it is busy, offers no import and leaves the
// bytes alone. Once the lock is gone, the store serves again and the fresh source is offered.
TEST_F(KladrNewSourceTest, AStoreInUseIsToldSoAndNoImportIsOfferedOverIt) {
    PathField()->SetText(fresh);
    {
        // The lock lasts until the end of this block, so the second opening runs over a free
        // store.
        testsupport::StoreLock lock(DefaultImportTarget());
        prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("занят другой программой"));
        testsupport::WithinSeconds(10, "opening the address dialog over a store in use", [&] {
            std::unique_ptr<frmAdres> dlg = Open();
            EXPECT_FALSE(dlg->DatabaseOpen);
            EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес (классификатор занят другой программой)"));
        });
        ASSERT_EQ(prompts->Shown().size(), 1u);
        EXPECT_EQ(prompts->Shown()[0].prompt, QStringLiteral("Классификатор \"") + DefaultImportTarget() +
                                                  QStringLiteral("\" занят другой программой. Адрес можно ввести "
                                                                 "вручную, а классификатор будет прочитан, когда она "
                                                                 "его освободит."));
        EXPECT_EQ(StoreBytes(), before);
    }
    // Free again, the store serves, and the new source is offered over it.
    prompts->ExpectMsgBox(platform::vbNo, Question(fresh));
    std::unique_ptr<frmAdres> dlg = Open();
    EXPECT_TRUE(dlg->DatabaseOpen);
    EXPECT_EQ(prompts->Shown().size(), 2u);
}
