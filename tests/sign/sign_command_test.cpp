// The signing and check commands of the main window over a small document with attached files: which
// files each argument signs, the questions asked, the remembered key, and the protocol's lines.
#include "support/form1_fixture.h"

#include "platform/app.h"
#include "platform/settings_store.h"
#include "sign/sign_command.h"
#include "sign/test_keys.h"
#include "startup/protocol.h"
#include "xml/export.h"

#include <QFileInfo>

using namespace sign;
using namespace signtest;

// Every test here starts with GOST support reported present and a new empty document, so a test
// only has to export and then queue the prompts it expects.
class SignCommandTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        SimulateGostMissing(false);
        NewDocument();
    }
    // Fills a grid with one row per given string in column 1, leaving row 0 for the header; that
    // is why SetRows gets the count plus one, so two strings give three rows, written at rows 1
    // and 2. The instance argument is passed straight to Field.
    void Rows(const char* key, const QStringList& firstCells, int instance = 1) {
        auto* g = dynamic_cast<platform::FlexGrid*>(Field(key, instance));
        // ASSERT inside a void helper leaves only this helper, not the test, and prints the key
        // that was not found.
        ASSERT_TRUE(g) << key;
        g->SetRows(static_cast<int>(firstCells.size()) + 1);
        for (int r = 0; r < firstCells.size(); ++r) g->SetTextMatrix(r + 1, 1, firstCells[r]);
    }
    // An exported document with two attached files: one in the attachment table, one as a document
    // image (named relative to the document's folder), and the image named twice.
    void ExportWithAttachments() {
        // Both attached files exist with a little content before export, and the document path set
        // next puts doc.qdx in the same home folder; this is what lets the bare image name
        // plan.jpg stand for a file there.
        Write(HomePath() + QStringLiteral("/scan.pdf"), "%PDF scan");
        Write(HomePath() + QStringLiteral("/plan.jpg"), "JPEG plan");
        form->TextFile.SetText(HomePath() + QStringLiteral("/doc.qdx"));
        Rows("XMLДопФайлы", {HomePath() + QStringLiteral("/scan.pdf")});
        form->ДобавитьРаздел(QStringLiteral("Документы"), true);
        // The image table names plan.jpg and also repeats scan.pdf, which is already in the
        // attachment table; the sign-all test expects scan.pdf signed once, not twice.
        Rows("ДокументИзоТ", {QStringLiteral("plan.jpg"), QStringLiteral("scan.pdf")});
        // Both the path and the file on disk are checked, and the export message is printed if the
        // file is missing; xmlFile keeps the path for every test.
        const xml::ExportResult r = xml::ExportDocument(*form, true);
        ASSERT_FALSE(r.FilePath.isEmpty());
        ASSERT_TRUE(QFileInfo(r.FilePath).isFile()) << r.Message.toStdString();
        xmlFile = r.FilePath;
    }
    // Queues the two prompts of a first signing in their order: the open-file dialog answered with
    // the test container, then its password, tied to signer.pfx. The right password is the
    // default; a test passes another one to see the key refused.
    void ExpectKey(const QString& password = QString::fromUtf8(kPassword)) {
        prompts->ExpectOpenFile({Keys().pfx});
        prompts->ExpectPassword(password, QStringLiteral("signer.pfx"));
    }
    // Splits the protocol on CRLF, drops trailing empty lines and skips the first three, so index
    // 0 is the first numbered entry.
    QStringList ProtocolLines() const {
        QStringList lines = startup::Protocol().Text().split(QStringLiteral("\r\n"));
        while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines.mid(3); // after the header and its empty line
    }
    QString xmlFile;
};

// Three signature files are expected, not four, because scan.pdf appears in both tables. The
// protocol numbers them 1 to 3 in the order document, attachment table, image table.
TEST_F(SignCommandTest, SignAllSignsTheDocumentAndEachAttachedFileOnce) {
    REQUIRE_GOST();
    ExportWithAttachments();
    ExpectKey();
    form->RunButtonCommand(QStringLiteral("keyEDS1"));

    const QStringList files = {xmlFile, HomePath() + QStringLiteral("/scan.pdf"),
                               HomePath() + QStringLiteral("/plan.jpg")};
    for (const QString& f : files) {
        EXPECT_TRUE(QFileInfo(f + QStringLiteral(".sig")).isFile()) << f.toStdString();
        EXPECT_TRUE(CheckFileSignature(f, f + QStringLiteral(".sig")).Valid) << f.toStdString();
    }
    const QStringList lines = ProtocolLines();
    ASSERT_EQ(lines.size(), 3) << startup::Protocol().Text().toStdString();
    // The header line ends in a space before its CRLF, and the check requires that space.
    EXPECT_TRUE(startup::Protocol().Text().startsWith(QStringLiteral("Протокол электронной подписи \r\n")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(
            lines[i].startsWith(QStringLiteral("%1. Файл \"").arg(i + 1) + files[i] + QStringLiteral("\" подписан")))
            << lines[i].toStdString();
        EXPECT_TRUE(lines[i].contains(QStringLiteral("Подписал: Иванов Иван Иванович"))) << lines[i].toStdString();
    }
    // The container is remembered by its path only; the password is nowhere.
    EXPECT_EQ(platform::GetSetting(platform::ProgramName(), KeySettingsSection(), KeyContainerKey()), Keys().pfx);
    const QByteArray store = Read(platform::SettingsFilePath(platform::ProgramName()));
    EXPECT_FALSE(store.contains(QByteArray(kPassword)));
    EXPECT_FALSE(startup::Protocol().Text().contains(QString::fromUtf8(kPassword)));
}

TEST_F(SignCommandTest, ArgumentsOneAndThreeSignTheirOwnFiles) {
    REQUIRE_GOST();
    ExportWithAttachments();
    struct Case {
        int what;
        bool document, attachments;
    };
    // The document is signed first so that its ExpectKey stores the container; the attachments
    // pass then only needs the password. Old signatures are deleted before each pass, so every
    // pass shows only what it made itself.
    for (const Case& c : {Case{SignDocument, true, false}, Case{SignAttachedFiles, false, true}}) {
        for (const QString& f :
             {xmlFile, HomePath() + QStringLiteral("/scan.pdf"), HomePath() + QStringLiteral("/plan.jpg")})
            QFile::remove(f + QStringLiteral(".sig"));
        if (c.what == SignDocument)
            ExpectKey();
        else
            prompts->ExpectPassword(QString::fromUtf8(kPassword)); // the container is remembered now
        form->Routines.Sign(c.what);
        EXPECT_EQ(QFile::exists(xmlFile + QStringLiteral(".sig")), c.document) << c.what;
        EXPECT_EQ(QFile::exists(HomePath() + QStringLiteral("/scan.pdf.sig")), c.attachments) << c.what;
        EXPECT_EQ(QFile::exists(HomePath() + QStringLiteral("/plan.jpg.sig")), c.attachments) << c.what;
        // One protocol line for the document alone, two for the two attachments; the counts hold
        // for each pass only if every Sign call starts its protocol anew.
        EXPECT_EQ(ProtocolLines().size(), c.document ? 1 : 2) << c.what;
    }
}

TEST_F(SignCommandTest, MissingFilesAreProtocolLinesAndTheOthersAreStillSigned) {
    REQUIRE_GOST();
    ExportWithAttachments();
    // The attachment table becomes scan.pdf plus a missing file, so the order is document 1,
    // scan.pdf 2, missing file 3, plan.jpg 4. The missing file is the only error, and plan.jpg
    // after it is still signed.
    Rows("XMLДопФайлы", {HomePath() + QStringLiteral("/scan.pdf"), HomePath() + QStringLiteral("/пропал.pdf")});
    ExpectKey();
    form->Routines.Sign(SignAll);
    const QStringList lines = ProtocolLines();
    ASSERT_EQ(lines.size(), 4) << startup::Protocol().Text().toStdString();
    EXPECT_TRUE(
        lines[2].startsWith(QStringLiteral("3. Файл \"") + HomePath() + QStringLiteral("/пропал.pdf\" таблицы ")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("не найден и не подписан."))) << lines[2].toStdString();
    EXPECT_EQ(startup::Protocol().ErrorCount, 1);
    EXPECT_TRUE(QFile::exists(HomePath() + QStringLiteral("/plan.jpg.sig")));
}

TEST_F(SignCommandTest, ExistingSignaturesAreReplacedOnlyAfterOneQuestion) {
    REQUIRE_GOST();
    ExportWithAttachments();
    ExpectKey();
    form->Routines.Sign(SignAll);
    const QByteArray first = Read(xmlFile + QStringLiteral(".sig"));

    // No: every signature stays as it was, one line each; with nothing left to sign neither the key nor
    // its password is asked, and the status says so. A file not signed yet is still signed.
    struct Case {
        bool newFile;
        int kept, signedNow;
    };
    // In the first case all three files are already signed, so answering No leaves nothing to sign
    // and only the question is queued. In the second case new.pdf replaces the table's second row:
    // three signatures are kept and one file is signed, asking only for the password.
    for (const Case& c : {Case{false, 3, 0}, Case{true, 3, 1}}) {
        if (c.newFile) {
            Write(HomePath() + QStringLiteral("/new.pdf"), "%PDF new");
            Rows("XMLДопФайлы", {HomePath() + QStringLiteral("/scan.pdf"), HomePath() + QStringLiteral("/new.pdf")});
        }
        // The question names the document's existing signature file, because it is the first of
        // the signed files.
        prompts->ExpectMsgBox(platform::vbNo,
                              QStringLiteral("Файлы подписи уже есть: \"") + xmlFile + QStringLiteral(".sig\""));
        if (c.newFile) prompts->ExpectPassword(QString::fromUtf8(kPassword));
        form->Routines.Sign(SignAll);
        EXPECT_EQ(Read(xmlFile + QStringLiteral(".sig")), first);
        EXPECT_EQ(startup::Protocol().WarningCount, c.kept) << c.newFile;
        EXPECT_EQ(startup::Protocol().OtherCount, c.signedNow) << c.newFile;
        EXPECT_TRUE(ProtocolLines()[0].contains(QStringLiteral("оставлена без изменений")));
        EXPECT_EQ(form->SB1.Panels(1)->Text(),
                  c.newFile ? QStringLiteral("Подписано файлов: 1. Ошибок: 0.")
                            : QStringLiteral("Файлы не подписаны заново: имеющиеся подписи оставлены без изменений. "
                                             "Ошибок: 0."))
            << c.newFile;
    }
    // The signature made for new.pdf in the second case checks valid, even though the rest of the
    // batch was left unchanged.
    EXPECT_TRUE(
        CheckFileSignature(HomePath() + QStringLiteral("/new.pdf"), HomePath() + QStringLiteral("/new.pdf.sig")).Valid);

    // Yes: one question for the whole batch, all signed anew.
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Заменить их"));
    prompts->ExpectPassword(QString::fromUtf8(kPassword));
    form->Routines.Sign(SignAll);
    EXPECT_NE(Read(xmlFile + QStringLiteral(".sig")), first);
    EXPECT_EQ(startup::Protocol().OtherCount, 4);
}

TEST_F(SignCommandTest, AKeyThatCannotBeOpenedSignsNothing) {
    REQUIRE_GOST();
    ExportWithAttachments();
    // A wrong password gives one protocol line, creates no signature and leaves the container
    // remembered.
    ExpectKey(QStringLiteral("неверный"));
    form->Routines.Sign(SignAll);
    EXPECT_FALSE(QFile::exists(xmlFile + QStringLiteral(".sig")));
    ASSERT_EQ(ProtocolLines().size(), 1);
    EXPECT_EQ(ProtocolLines()[0], QStringLiteral("1. Ключ \"") + Keys().pfx +
                                      QStringLiteral("\" не открыт: неверный пароль. Файлы не подписаны."));
    // A mistyped password keeps the container; one that holds no GOST key is forgotten.
    EXPECT_EQ(platform::GetSetting(platform::ProgramName(), KeySettingsSection(), KeyContainerKey()), Keys().pfx);
    // Pointing the setting at the RSA key skips the file dialog, so only an empty password is
    // queued. The refusal then clears the setting, which is why the next run asks for the file
    // again.
    platform::SaveSetting(platform::ProgramName(), KeySettingsSection(), KeyContainerKey(), Keys().rsaPem);
    prompts->ExpectPassword(QString());
    form->Routines.Sign(SignAll);
    EXPECT_TRUE(ProtocolLines()[0].contains(QStringLiteral("не является ключом ГОСТ")));
    EXPECT_EQ(platform::GetSetting(platform::ProgramName(), KeySettingsSection(), KeyContainerKey()), QString());
    // Cancelling the password writes nothing at all.
    prompts->ExpectOpenFile({Keys().pfx});
    // The password prompt is cancelled with nullopt, as opposed to an empty password.
    prompts->ExpectPassword(std::nullopt);
    form->Routines.Sign(SignAll);
    EXPECT_FALSE(QFile::exists(xmlFile + QStringLiteral(".sig")));
}

TEST_F(SignCommandTest, CheckReportsTheSignerAndAChangedFile) {
    REQUIRE_GOST();
    ExportWithAttachments();
    ExpectKey();
    form->Routines.Sign(SignDocument);

    // Choosing the .sig file checks it against the file it belongs to, which gives one line with
    // the verdict and the signer.
    prompts->ExpectOpenFile({xmlFile + QStringLiteral(".sig")});
    form->RunMenuCommand(QStringLiteral("keyREDS"));
    ASSERT_EQ(ProtocolLines().size(), 1);
    EXPECT_TRUE(ProtocolLines()[0].startsWith(QStringLiteral("1. Подпись \"") + xmlFile +
                                              QStringLiteral(".sig\" файла \"") + xmlFile +
                                              QStringLiteral("\" верна. Подписал: Иванов Иван Иванович")))
        << ProtocolLines()[0].toStdString();
    EXPECT_EQ(startup::Protocol().ErrorCount, 0);

    QByteArray bytes = Read(xmlFile);
    // The byte three from the end is overwritten, so the content changes while its length stays
    // the same.
    bytes[bytes.size() - 3] = ' ';
    Write(xmlFile, bytes);
    // Choosing the signed files themselves makes the command look for each one's .sig. The
    // document's signature no longer matches, and scan.pdf never got one because only the document
    // was signed, so there are two errors.
    prompts->ExpectOpenFile({xmlFile, HomePath() + QStringLiteral("/scan.pdf")}); // the files themselves
    form->RunMenuCommand(QStringLiteral("keyREDS"));
    ASSERT_EQ(ProtocolLines().size(), 2);
    EXPECT_TRUE(ProtocolLines()[0].contains(QStringLiteral("неверна: подпись не соответствует файлу")));
    EXPECT_TRUE(ProtocolLines()[1].contains(QStringLiteral("неверна: файл подписи не найден")));
    EXPECT_EQ(startup::Protocol().ErrorCount, 2);
}

TEST_F(SignCommandTest, WithoutGostTheCommandsSayItPlainlyAndAskNothingElse) {
    SimulateGostMissing(true);
    // Each of the three menu commands must show exactly one OK box naming the missing support, and
    // nothing else.
    for (const char* key : {"keyEDSAll", "keyEDSF", "keyREDS"}) {
        prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("недоступна на этом компьютере"));
        form->RunMenuCommand(QString::fromUtf8(key));
    }
    SimulateGostMissing(false);
}

TEST_F(SignCommandTest, NothingToSignIsSaidWithoutAskingForTheKey) {
    REQUIRE_GOST();
    // A new document has no attached files, so only the message box is queued and no key prompt.
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("нет приложенных файлов"));
    form->Routines.Sign(SignAttachedFiles);
}
