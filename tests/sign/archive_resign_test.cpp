// Signing anew at the ZIP archive's question: a key that does not open (a wrong password, a container
// that cannot be read) is a cancel, which leaves the signed export, its signature and the last archive's
// protocol as they were and tells why in the status; the next archive asks again. The archive's
// protocol names the files left out of an attached folder whether the files were signed anew or not.
#include "sign/archive_fixture.h"

#include "platform/filesystem.h"
#include "platform/settings_store.h"
#include "support/permissions.h"

using namespace sign;
using namespace signtest;

TEST_F(ArchiveSignatureTest, AKeyThatDoesNotOpenAtSigningAnewChangesNothingAndTheNextArchiveAsksAgain) {
    REQUIRE_GOST();
    QString out;
    const bool openssl = RunOpenssl({"version"}, &out);
    const QString broken = HomePath() + QStringLiteral("/broken.pfx");
    Write(broken, "not a container");
    struct Case {
        bool unique;
        bool brokenContainer; // else a wrong password for the good one
        QString status;
    };
    const std::vector<Case> cases{
        {false, false,
         QStringLiteral("ZIP-архив не сформирован: ключ электронной подписи \"signer.pfx\" не открыт: неверный "
                        "пароль.")},
        {true, false,
         QStringLiteral("ZIP-архив не сформирован: ключ электронной подписи \"signer.pfx\" не открыт: неверный "
                        "пароль.")},
        {false, true,
         QStringLiteral("ZIP-архив не сформирован: ключ электронной подписи \"broken.pfx\" не открыт: файл не "
                        "является контейнером PKCS#12.")},
    };
    const QString zipProtocol = startup::ProtocolFilePath(startup::ProtocolJob::Zip);
    const QString archives = HomePath() + QStringLiteral("/Архив");
    for (const Case& k : cases) {
        Export(k.unique);
        Sign(true);
        const QByteArray signedBytes = Read(xmlFile);
        const QByteArray signature = Read(xmlFile + QStringLiteral(".sig"));
        const QString exportFolder = QFileInfo(xmlFile).path();
        const QStringList exportsBefore = QDir(exportFolder).entryList(QDir::Files, QDir::Name);
        const QStringList archivesBefore = QDir(archives).entryList(QDir::Files, QDir::Name);
        const bool hadProtocol = QFileInfo::exists(zipProtocol);
        const QByteArray protocolBytes = Read(zipProtocol);
        if (k.brokenContainer)
            platform::SaveSetting(platform::ProgramName(), KeySettingsSection(), KeyContainerKey(), broken);

        Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("изменены после подписания"));
        prompts->ExpectPassword(QStringLiteral("не тот пароль"),
                                k.brokenContainer ? QStringLiteral("broken.pfx") : QStringLiteral("signer.pfx"));
        form->RunButtonCommand(QStringLiteral("keyZip"));
        const std::string at = std::to_string(k.unique) + std::to_string(k.brokenContainer);
        EXPECT_EQ(Status(), k.status) << at;
        EXPECT_EQ(ExportedNow(), xmlFile) << at;
        EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files, QDir::Name), exportsBefore) << at;
        EXPECT_EQ(Read(xmlFile), signedBytes) << at;
        EXPECT_EQ(Read(xmlFile + QStringLiteral(".sig")), signature) << at;
        EXPECT_TRUE(CheckFileSignature(xmlFile, xmlFile + QStringLiteral(".sig")).Valid) << at;
        if (openssl) {
            EXPECT_TRUE(
                RunOpenssl({"cms", "-engine", "gost", "-verify", "-binary", "-inform", "DER", "-in",
                            xmlFile + QStringLiteral(".sig"), "-content", xmlFile, "-noverify", "-out", "/dev/null"},
                           &out))
                << at << out.toStdString();
        }
        EXPECT_EQ(QDir(archives).entryList(QDir::Files, QDir::Name), archivesBefore) << at;
        EXPECT_EQ(QFileInfo::exists(zipProtocol), hadProtocol) << at;
        EXPECT_EQ(Read(zipProtocol), protocolBytes) << at;
        EXPECT_TRUE(shownProtocols.isEmpty()) << at << shownProtocols.join(", ").toStdString();

        // The next archive asks again; a container that could not be read is chosen anew.
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("изменены после подписания"));
        if (k.brokenContainer) prompts->ExpectOpenFile({Keys().pfx});
        ExpectPassword();
        form->RunButtonCommand(QStringLiteral("keyZip"));
        const QString now = ExportedNow();
        EXPECT_EQ(now == xmlFile, !k.unique) << at;
        EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + ArchiveOf(now)) << at;
        EXPECT_EQ(CheckEverySignature(ArchiveOf(now)), 2) << at;
        EXPECT_TRUE(unpackedSignatures.contains(QFileInfo(now).fileName() + QStringLiteral(".sig"))) << at;
        unpackedSignatures.clear();
        Field("ТЛОтметки")->SetText(QStringLiteral("Первая выгрузка"));
    }
}

// A folder named in the attachment table holds a folder of its own: the archive's protocol names the
// files in it as left out, whether the document changed after signing is signed anew (Yes) or packed
// without signatures (No).
TEST_F(ArchiveSignatureTest, SigningAnewKeepsTheLinesOfFilesLeftOutOfAnAttachedFolder) {
    REQUIRE_GOST();
    const QString folder = HomePath() + QStringLiteral("/att3");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Фото")));
    Write(folder + QStringLiteral("/plan.txt"), "plan");
    Write(folder + QStringLiteral("/Фото/снимок 1.jpg"), "jpeg 1");
    const QString line = QStringLiteral("Файл \"") + folder + QStringLiteral("/Фото/снимок 1.jpg") +
                         QStringLiteral("\" во вложенной папке папки \"") + folder + QStringLiteral("\" таблицы ");
    for (const int answer : {platform::vbYes, platform::vbNo}) {
        Export(false);
        auto* g = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
        g->SetRows(3);
        g->SetTextMatrix(2, 1, folder);
        Sign(true);
        Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
        prompts->ExpectMsgBox(answer, QStringLiteral("изменены после подписания"));
        if (answer == platform::vbYes) ExpectPassword();
        prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Протокол формирования ZIP.txt\".\r\nОткрыть"));
        form->RunButtonCommand(QStringLiteral("keyZip"));
        EXPECT_TRUE(Status().startsWith(QStringLiteral("ZIP-архив сформирован"))) << Status().toStdString();
        QStringList names;
        for (const auto& entry : ZipContents(ArchiveOf(xmlFile))) names << entry.first;
        EXPECT_FALSE(names.join(QLatin1Char(',')).contains(QStringLiteral("снимок"))) << answer;
        platform::FileSystem fs;
        const QString protocol =
            fs.ReadAll(startup::ProtocolFilePath(startup::ProtocolJob::Zip), platform::TextEncoding::Ansi);
        EXPECT_EQ(protocol.count(line), 1) << answer << protocol.toStdString();
        EXPECT_TRUE(protocol.contains(QStringLiteral("не вложен в архив: в архив входят только файлы самой папки")))
            << answer << protocol.toStdString();
        Field("ТЛОтметки")->SetText(QStringLiteral("Первая выгрузка"));
    }
}

// A signed export that cannot be read is replaced all the same when the document changed after signing
// is signed anew: the new export takes its place in one step, and the archive holds it with its signature.
TEST_F(ArchiveSignatureTest, AnUnreadableSignedExportIsReplacedWhenSignedAnew) {
    REQUIRE_GOST();
    Export(false);
    Sign(true);
    Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
    testsupport::PermissionsApply permissions;
    ASSERT_TRUE(QFile::setPermissions(xmlFile, QFileDevice::WriteOwner));
    ASSERT_TRUE(Read(xmlFile).isEmpty());
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("изменены после подписания"));
    ExpectPassword();
    form->RunButtonCommand(QStringLiteral("keyZip"));
    EXPECT_EQ(ExportedNow(), xmlFile);
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + ArchiveOf(xmlFile));
    EXPECT_TRUE(Read(xmlFile).contains(QString("Исправлено после подписания").toUtf8()));
    EXPECT_EQ(CheckEverySignature(ArchiveOf(xmlFile)), 2);
    EXPECT_TRUE(CheckFileSignature(xmlFile, xmlFile + QStringLiteral(".sig")).Valid);
}

// A new export that cannot be written once the key is open: nothing is signed and no archive is made;
// the archive's protocol names the file, the message says why, and the signed pair stays as it was.
TEST_F(ArchiveSignatureTest, ANewExportThatCannotBeWrittenSignsNothingAndMakesNoArchive) {
    REQUIRE_GOST();
    Export(false);
    Sign(true);
    const QByteArray signedBytes = Read(xmlFile);
    const QByteArray signature = Read(xmlFile + QStringLiteral(".sig"));
    const QString signingProtocol = startup::ProtocolFilePath(startup::ProtocolJob::Signature);
    const QByteArray signingBytes = Read(signingProtocol);
    Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
    const QString folder = QFileInfo(xmlFile).path();
    testsupport::PermissionsApply permissions;
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(testsupport::FolderRefusesNewFiles(folder));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("изменены после подписания"));
    ExpectPassword();
    prompts->ExpectMsgBox(platform::vbNo,
                          QStringLiteral("(ошибок: 1, предупреждений: 0). Протокол сохранен в файле \"") +
                              startup::ProtocolFilePath(startup::ProtocolJob::Zip));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Не удалось записать XML-файл \"") + xmlFile);
    form->RunButtonCommand(QStringLiteral("keyZip"));
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив не сформирован."));
    EXPECT_FALSE(QFileInfo::exists(ArchiveOf(xmlFile)));
    EXPECT_EQ(startup::Protocol().ErrorCount, 1);
    EXPECT_TRUE(
        startup::Protocol().Text().contains(QStringLiteral("XML-файл \"") + xmlFile + QStringLiteral("\" не записан")))
        << startup::Protocol().Text().toStdString();
    EXPECT_EQ(Read(signingProtocol), signingBytes);
    EXPECT_EQ(Read(xmlFile), signedBytes);
    EXPECT_EQ(Read(xmlFile + QStringLiteral(".sig")), signature);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
