// The ZIP archive and the signatures: a signature goes into the archive only with the very bytes it
// signs. An unchanged document packs its signed export as it is; a document changed after signing asks
// before packing (Yes signs the new export, No packs no signature and says so, Cancel packs nothing and
// leaves a signed export it would replace as it was); an attached file changed after signing is asked
// about the same way; the signatures beside attached files are no attachments. Every ".sig" in an
// archive is checked with the program's own check and, as an outside witness, with the openssl command
// line. Also: an export with errors is packed and says so; without the ZIP module nothing is said packed.
#include "sign/archive_fixture.h"
#include "startup/program_names.h"

#include <memory>

using namespace sign;
using namespace signtest;

TEST_F(ArchiveSignatureTest, AnUnchangedDocumentPacksItsSignedExportAsItIs) {
    REQUIRE_GOST();
    Export();
    Sign(true);
    const QByteArray exported = Read(xmlFile);
    const int filesBefore = static_cast<int>(QDir(QFileInfo(xmlFile).path()).entryList(QDir::Files).size());

    form->RunButtonCommand(QStringLiteral("keyZip"));
    const QString archive = ArchiveOf(xmlFile);
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + archive);
    const auto contents = ZipContents(archive);
    const QString name = QFileInfo(xmlFile).fileName();
    QStringList names;
    for (const auto& entry : contents) names << entry.first;
    EXPECT_EQ(names, (QStringList{"Images/scan.pdf", "Images/scan.pdf.sig", name, name + ".sig"}));
    EXPECT_EQ(contents.at(name), exported);
    EXPECT_EQ(CheckEverySignature(archive), 2);
    // No new export: the same file, still named in the document.
    EXPECT_EQ(ExportedNow(), xmlFile);
    EXPECT_EQ(QDir(QFileInfo(xmlFile).path()).entryList(QDir::Files).size(), filesBefore);
    EXPECT_TRUE(shownProtocols.isEmpty()) << shownProtocols.join(", ").toStdString();
}

TEST_F(ArchiveSignatureTest, AChangedDocumentAsksAndYesSignsTheNewExport) {
    REQUIRE_GOST();
    for (const bool unique : {true, false}) {
        Export(unique);
        Sign(true);
        Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("изменены после подписания"));
        ExpectPassword();
        form->RunButtonCommand(QStringLiteral("keyZip"));
        const QString now = ExportedNow();
        EXPECT_EQ(now == xmlFile, !unique);
        const QString archive = ArchiveOf(now);
        EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + archive);
        const auto contents = ZipContents(archive);
        const QString name = QFileInfo(now).fileName();
        ASSERT_TRUE(contents.count(name));
        EXPECT_TRUE(contents.at(name).contains(QString("Исправлено после подписания").toUtf8()));
        EXPECT_EQ(CheckEverySignature(archive), 2) << unique;
        EXPECT_TRUE(unpackedSignatures.contains(name + ".sig"));
        EXPECT_TRUE(shownProtocols.isEmpty()) << shownProtocols.join(", ").toStdString();
        unpackedSignatures.clear();
    }
}

TEST_F(ArchiveSignatureTest, NoPacksNoSignatureAndTheStatusAndProtocolSaySo) {
    REQUIRE_GOST();
    Export(false);
    Sign();
    Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("изменены после подписания"));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Открыть протокол?"));
    form->RunButtonCommand(QStringLiteral("keyZip"));
    const QString archive = ArchiveOf(xmlFile);
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован без электронной подписи: ") + archive);
    EXPECT_EQ(CheckEverySignature(archive), 0);
    const QString protocol = startup::Protocol().Text();
    EXPECT_TRUE(protocol.contains(QStringLiteral("Файл \"") + QFileInfo(xmlFile).fileName() +
                                  QStringLiteral("\" включен в ZIP-архив без электронной подписи")))
        << protocol.toStdString();
    EXPECT_EQ(shownProtocols, QStringList{"Протокол формирования ZIP.txt"});
    // The new export went where the signed one was: the signature that no longer signs it is not left
    // beside it, and the protocol says so.
    EXPECT_TRUE(Read(xmlFile).contains(QString("Исправлено после подписания").toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(xmlFile + QStringLiteral(".sig")));
    EXPECT_TRUE(protocol.contains(QStringLiteral("Файл подписи \"") + xmlFile + QStringLiteral(".sig\" удален")))
        << protocol.toStdString();
}

TEST_F(ArchiveSignatureTest, AnAttachedFileChangedAfterSigningIsAskedAboutAndCancelPacksNothing) {
    REQUIRE_GOST();
    Export();
    Sign(true);
    Write(HomePath() + QStringLiteral("/scan.pdf"), "%PDF scan, second page");
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("\"Images/scan.pdf\""));
    form->RunButtonCommand(QStringLiteral("keyZip"));
    EXPECT_FALSE(QFileInfo::exists(ArchiveOf(xmlFile)));
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив не сформирован."));

    // Yes signs the changed file anew; the unchanged document keeps its signature.
    const QByteArray documentSignature = Read(xmlFile + QStringLiteral(".sig"));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("\"Images/scan.pdf\""));
    ExpectPassword();
    form->RunButtonCommand(QStringLiteral("keyZip"));
    EXPECT_EQ(CheckEverySignature(ArchiveOf(xmlFile)), 2);
    EXPECT_EQ(Read(xmlFile + QStringLiteral(".sig")), documentSignature);
}

TEST_F(ArchiveSignatureTest, AFileNeverSignedGoesInWithoutAQuestionAndTheArchiveSaysItIsUnsigned) {
    REQUIRE_GOST();
    Export();
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
    form->RunButtonCommand(QStringLiteral("keyZip"));
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован без электронной подписи: ") + ArchiveOf(xmlFile));
    EXPECT_EQ(CheckEverySignature(ArchiveOf(xmlFile)), 0);
    EXPECT_EQ(startup::Protocol().WarningCount, 2);

    // Signatures left out by the settings: none packed, nothing to say.
    Field("XMLПодписьВключать")->SetValue(0);
    Sign(true);
    form->RunButtonCommand(QStringLiteral("keyZip"));
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + ArchiveOf(xmlFile));
    EXPECT_EQ(CheckEverySignature(ArchiveOf(xmlFile)), 0);
}

// The whole road: export, sign with the test key, edit, ZIP; every ".sig" in the archive matches its
// file by the program's check and by openssl's, or the archive holds none and says so.
TEST_F(ArchiveSignatureTest, ExportSignEditZipEverySignatureMatchesOrNoneAndSaidSo) {
    REQUIRE_GOST();
    QString out;
    if (!RunOpenssl({"version"}, &out)) GTEST_SKIP() << "no openssl command line";
    for (const int answer : {platform::vbYes, platform::vbNo}) {
        Export(false);
        Sign(true);
        Field("ТЛОтметки")->SetText(answer == platform::vbYes ? QStringLiteral("Правка да") : QStringLiteral("Нет"));
        prompts->ExpectMsgBox(answer, QStringLiteral("изменены после подписания"));
        if (answer == platform::vbYes)
            ExpectPassword();
        else
            prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
        form->RunButtonCommand(QStringLiteral("keyZip"));
        const QString archive = ArchiveOf(xmlFile);
        const int signatures = CheckEverySignature(archive);
        if (answer == platform::vbYes) {
            EXPECT_EQ(signatures, 2);
        } else {
            EXPECT_EQ(signatures, 0);
            EXPECT_TRUE(Status().startsWith(QStringLiteral("ZIP-архив сформирован без электронной подписи")));
        }
        for (const QString& sig : unpackedSignatures) {
            const QString file = unpackedDir + QLatin1Char('/') + sig.chopped(4);
            EXPECT_TRUE(
                RunOpenssl({"cms", "-engine", "gost", "-verify", "-binary", "-inform", "DER", "-in",
                            unpackedDir + QLatin1Char('/') + sig, "-content", file, "-noverify", "-out", "/dev/null"},
                           &out))
                << sig.toStdString() << ": " << out.toStdString();
        }
        unpackedSignatures.clear();
    }
}

// The viewer's "keySign" and "keyZip" over a shown electronic document: shown for an XML file, hidden
// for a protocol; they sign the shown file and pack it, a modified text saved first.
TEST_F(ArchiveSignatureTest, TheViewerSignsAndPacksTheShownDocument) {
    REQUIRE_GOST();
    Export();
    auto viewer = std::make_unique<dialogs::frmEditor>();
    viewer->Show();
    ASSERT_TRUE(viewer->ОткрытьФайл(xmlFile));
    auto shown = [&](const char* key) { return viewer->Toolbar1.Buttons()(QString::fromUtf8(key))->Visible(); };
    auto click = [&](const char* key) { viewer->Toolbar1.ClickButton(viewer->Toolbar1.Buttons()(key)); };
    EXPECT_TRUE(shown("keySign"));
    EXPECT_TRUE(shown("keyZip"));

    prompts->ExpectOpenFile({Keys().pfx});
    ExpectPassword();
    click("keySign");
    EXPECT_TRUE(CheckFileSignature(xmlFile, xmlFile + QStringLiteral(".sig")).Valid);
    EXPECT_TRUE(viewer->SB1.Panels(1)->Text().startsWith(QStringLiteral("Подписано файлов: 1.")));
    shownProtocols.clear();

    // The attached file is not signed: the archive takes it without a signature and says so.
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
    click("keyZip");
    EXPECT_EQ(viewer->SB1.Panels(1)->Text(),
              QStringLiteral("ZIP-архив сформирован, не все файлы подписаны (без подписи: 1): ") + ArchiveOf(xmlFile));
    EXPECT_EQ(CheckEverySignature(ArchiveOf(xmlFile)), 1);
    EXPECT_TRUE(unpackedSignatures.contains(QFileInfo(xmlFile).fileName() + ".sig"));

    // Edited in the viewer: saved after the question, then its signature no longer matches; No packs none.
    viewer->Text1.SetSelStart(static_cast<int>(viewer->Text1.Text().indexOf(QStringLiteral("Первая"))));
    viewer->Text1.Paste(QStringLiteral("Правка "));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Электронный документ не был сохранен"));
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("изменены после подписания"));
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
    click("keyZip");
    EXPECT_TRUE(Read(xmlFile).contains(QString("Правка Первая").toUtf8()));
    EXPECT_TRUE(
        viewer->SB1.Panels(1)->Text().startsWith(QStringLiteral("ZIP-архив сформирован без электронной подписи")));
    EXPECT_EQ(CheckEverySignature(ArchiveOf(xmlFile)), 0);

    // A protocol shows neither button; without a main window neither is there at all.
    ASSERT_TRUE(viewer->ОткрытьФайл(startup::ProtocolFilePath(startup::ProtocolJob::Zip)));
    EXPECT_FALSE(shown("keySign"));
    EXPECT_FALSE(shown("keyZip"));
    form.reset();
    ASSERT_TRUE(viewer->ОткрытьФайл(xmlFile));
    EXPECT_TRUE(shown("Macro"));
    EXPECT_FALSE(shown("keySign"));
    EXPECT_FALSE(shown("keyZip"));
    viewer->Unload();
}

// A folder named in the attachment table: the signatures the program keeps beside its files are no
// attachments. Signing all twice signs each file once (no signature of a signature), and the archive
// takes each signature only beside its file.
TEST_F(ArchiveSignatureTest, SignaturesInAnAttachedFolderAreNeitherAttachedNorSigned) {
    REQUIRE_GOST();
    const QString folder = HomePath() + QStringLiteral("/Сканы");
    ASSERT_TRUE(QDir().mkpath(folder));
    Write(folder + QStringLiteral("/plan.txt"), "plan");
    Write(folder + QStringLiteral("/photo.jpg"), "jpeg");
    Export();
    auto* g = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
    g->SetRows(3);
    g->SetTextMatrix(2, 1, folder);
    Sign(true);

    form->RunButtonCommand(QStringLiteral("keyZip"));
    const QString archive = ArchiveOf(xmlFile);
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + archive);
    const QString name = QFileInfo(xmlFile).fileName();
    QStringList names;
    for (const auto& entry : ZipContents(archive)) names << entry.first;
    EXPECT_EQ(names, (QStringList{"Images/photo.jpg", "Images/photo.jpg.sig", "Images/plan.txt", "Images/plan.txt.sig",
                                  "Images/scan.pdf", "Images/scan.pdf.sig", name, name + ".sig"}));
    EXPECT_EQ(CheckEverySignature(archive), 4);
    EXPECT_TRUE(shownProtocols.isEmpty()) << shownProtocols.join(", ").toStdString();

    Sign(true);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{"photo.jpg", "photo.jpg.sig", "plan.txt", "plan.txt.sig"}));
    EXPECT_TRUE(
        CheckFileSignature(folder + QStringLiteral("/plan.txt"), folder + QStringLiteral("/plan.txt.sig")).Valid);
}

// Without unique file names the new export goes where the signed one is. Cancel, or Yes and then no
// password, leaves the signed pair byte for byte as it was, and the signature still verifies.
TEST_F(ArchiveSignatureTest, CancelLeavesTheSignedExportThatANewOneWouldReplace) {
    REQUIRE_GOST();
    Export(false);
    Sign();
    const QByteArray signedBytes = Read(xmlFile);
    const QByteArray signature = Read(xmlFile + QStringLiteral(".sig"));
    Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
    for (const bool yes : {false, true}) {
        prompts->ExpectMsgBox(yes ? platform::vbYes : platform::vbCancel, QStringLiteral("изменены после подписания"));
        if (yes) prompts->ExpectPassword(std::nullopt);
        form->RunButtonCommand(QStringLiteral("keyZip"));
        EXPECT_EQ(Status(), yes ? QStringLiteral("ZIP-архив не сформирован: подписание отменено.")
                                : QStringLiteral("ZIP-архив не сформирован."));
        EXPECT_FALSE(QFileInfo::exists(ArchiveOf(xmlFile)));
        EXPECT_EQ(ExportedNow(), xmlFile);
        EXPECT_EQ(Read(xmlFile), signedBytes) << yes;
        EXPECT_EQ(Read(xmlFile + QStringLiteral(".sig")), signature) << yes;
        EXPECT_TRUE(CheckFileSignature(xmlFile, xmlFile + QStringLiteral(".sig")).Valid) << yes;
    }
    QString out;
    if (RunOpenssl({"version"}, &out)) {
        EXPECT_TRUE(
            RunOpenssl({"cms", "-engine", "gost", "-verify", "-binary", "-inform", "DER", "-in",
                        xmlFile + QStringLiteral(".sig"), "-content", xmlFile, "-noverify", "-out", "/dev/null"},
                       &out))
            << out.toStdString();
    }
}

// Without the ZIP module no archive is written: the protocol says why, and no line says that a file was
// included in it.
TEST_F(ArchiveSignatureTest, WithoutTheZipModuleNoLineSaysAFileWasIncluded) {
    Export();
    xml::SimulateZipModuleMissing(true);
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("libzelentar_zip_files_missing.so"));
    form->RunButtonCommand(QStringLiteral("keyZip"));
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив не сформирован."));
    EXPECT_FALSE(QFileInfo::exists(ArchiveOf(xmlFile)));
    const QString protocol = startup::Protocol().Text();
    EXPECT_TRUE(protocol.contains(QStringLiteral("не записан: модуль программы"))) << protocol.toStdString();
    EXPECT_FALSE(protocol.contains(QStringLiteral("включен в ZIP-архив"))) << protocol.toStdString();
}

// An export whose protocol holds errors is packed all the same; the status and the archive's protocol
// name the count, and the export's protocol is offered as the export offers it. The archive's own
// protocol is offered first when it tells more (here: files packed without signatures).
TEST_F(ArchiveSignatureTest, AnExportWithErrorsIsPackedAndTheErrorsAreToldAndOffered) {
    Export();
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true); // its surname, required, left empty
    const int errors = xml::ExportDocument(*form, false).Errors;
    ASSERT_GT(errors, 0);
    const QString exportProtocol = startup::ProtocolFilePath(startup::ProtocolJob::XmlExport);
    for (const bool signatures : {false, true}) {
        Field("XMLПодписьВключать")->SetValue(signatures ? 1 : 0);
        if (signatures)
            prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Протокол формирования ZIP.txt\".\r\nОткрыть"));
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("(ошибок: %1, ").arg(errors));
        form->RunButtonCommand(QStringLiteral("keyZip"));
        const QString archive = ArchiveOf(ExportedNow());
        EXPECT_TRUE(QFileInfo(archive).isFile());
        EXPECT_EQ(Status(), (signatures ? QStringLiteral("ZIP-архив сформирован без электронной подписи: ")
                                        : QStringLiteral("ZIP-архив сформирован: ")) +
                                archive +
                                QStringLiteral(". Ошибок в протоколе формирования XML-файла: %1.").arg(errors));
        EXPECT_TRUE(startup::Protocol().Text().contains(
            QStringLiteral("включен в ZIP-архив с ошибками (ошибок: %1), они указаны в протоколе \"").arg(errors) +
            exportProtocol + QLatin1Char('"')))
            << startup::Protocol().Text().toStdString();
        EXPECT_TRUE(prompts->MsgBoxPrompts().last().contains(exportProtocol));
        EXPECT_EQ(shownProtocols, QStringList{"Протокол ошибок.txt"});
        shownProtocols.clear();
    }
}

// "Выгрузить в XML" over a signed export of the same name: an export with other bytes removes the
// signature that no longer signs it, and the export's protocol says so (the status then gives the
// counts and the protocol is offered); an export of the very same bytes keeps its signature, which
// still verifies by the program's check and by openssl's.
TEST_F(ArchiveSignatureTest, ANewExportUnderTheSameNameLeavesNoSignatureThatDoesNotSignIt) {
    REQUIRE_GOST();
    QString out;
    const bool openssl = RunOpenssl({"version"}, &out);
    for (const bool edited : {false, true}) {
        Export(false);
        Sign();
        if (edited) Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
        if (edited) prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("предупреждений: 1"));
        form->RunMenuCommand(QStringLiteral("all_InXML"));
        EXPECT_EQ(ExportedNow(), xmlFile);
        const QString signature = xmlFile + QStringLiteral(".sig");
        const QString protocol = startup::Protocol().Text();
        const QString line = QStringLiteral("Файл подписи \"") + signature +
                             QStringLiteral("\" удален: электронный документ \"") + xmlFile +
                             QStringLiteral("\" сформирован заново, подпись ему не соответствует");
        if (edited) {
            EXPECT_TRUE(Read(xmlFile).contains(QString("Исправлено после подписания").toUtf8()));
            EXPECT_FALSE(QFileInfo::exists(signature));
            EXPECT_TRUE(protocol.contains(line)) << protocol.toStdString();
            EXPECT_EQ(Status(), QStringLiteral("Ошибок: 0, предупреждений: 1."));
        } else {
            EXPECT_TRUE(CheckFileSignature(xmlFile, signature).Valid);
            EXPECT_FALSE(protocol.contains(QStringLiteral("Файл подписи"))) << protocol.toStdString();
            EXPECT_EQ(Status(), QStringLiteral("XML-файл сформирован без ошибок: ") + xmlFile);
            if (openssl) {
                EXPECT_TRUE(RunOpenssl({"cms", "-engine", "gost", "-verify", "-binary", "-inform", "DER", "-in",
                                        signature, "-content", xmlFile, "-noverify", "-out", "/dev/null"},
                                       &out))
                    << out.toStdString();
            }
        }
    }
}

// With unique file names the new export would get a new name. Cancel at the question to sign anew, or
// the password box cancelled, changes nothing: the document still names the signed export, no new
// export is left in the export folder, the last archive's protocol stays as it was, and the next ZIP
// asks again.
TEST_F(ArchiveSignatureTest, CancelToSigningAnewWithUniqueNamesChangesNothing) {
    REQUIRE_GOST();
    Export(true);
    Sign();
    // A first archive: the attached file goes in unsigned, which its protocol tells.
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
    form->RunButtonCommand(QStringLiteral("keyZip"));
    ASSERT_TRUE(QFileInfo(ArchiveOf(xmlFile)).isFile());
    const QString zipProtocol = startup::ProtocolFilePath(startup::ProtocolJob::Zip);
    const QByteArray protocolBytes = Read(zipProtocol);
    ASSERT_TRUE(startup::Protocol().Text().contains(QStringLiteral("включен в ZIP-архив без электронной подписи")));
    const QByteArray archiveBytes = Read(ArchiveOf(xmlFile));
    const QString exportFolder = QFileInfo(xmlFile).path();
    const QStringList exportsBefore = QDir(exportFolder).entryList(QDir::Files, QDir::Name);

    Field("ТЛОтметки")->SetText(QStringLiteral("Исправлено после подписания"));
    for (const bool yes : {false, true}) {
        // While the password is asked nothing new is in the export folder yet, nor named by the document.
        auto watch = std::make_unique<PasswordWatch>();
        PasswordWatch* asked = watch.get();
        asked->ExpectMsgBox(yes ? platform::vbYes : platform::vbCancel, QStringLiteral("изменены после подписания"));
        if (yes) asked->ExpectPassword(std::nullopt);
        asked->atPassword = [&] {
            EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files, QDir::Name), exportsBefore);
            EXPECT_EQ(ExportedNow(), xmlFile);
        };
        std::unique_ptr<platform::Prompter> scripted = platform::ExchangePrompter(std::move(watch));
        form->RunButtonCommand(QStringLiteral("keyZip"));
        asked->VerifyAllAnswered();
        platform::ExchangePrompter(std::move(scripted));
        EXPECT_EQ(Status(), yes ? QStringLiteral("ZIP-архив не сформирован: подписание отменено.")
                                : QStringLiteral("ZIP-архив не сформирован."));
        EXPECT_EQ(ExportedNow(), xmlFile) << yes;
        EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files, QDir::Name), exportsBefore) << yes;
        EXPECT_EQ(Read(zipProtocol), protocolBytes) << yes;
        EXPECT_EQ(Read(ArchiveOf(xmlFile)), archiveBytes) << yes;
        EXPECT_TRUE(CheckFileSignature(xmlFile, xmlFile + QStringLiteral(".sig")).Valid) << yes;
    }
    // Nothing edited since: the next archive still asks; No packs the new export without a signature.
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("изменены после подписания"));
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Открыть протокол?"));
    form->RunButtonCommand(QStringLiteral("keyZip"));
    const QString now = ExportedNow();
    EXPECT_NE(now, xmlFile);
    EXPECT_TRUE(Read(now).contains(QString("Исправлено после подписания").toUtf8()));
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован без электронной подписи: ") + ArchiveOf(now));
    EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files).size(), exportsBefore.size() + 1);
}

// A folder named in the attachment table may hold folders of its own: their files are neither packed
// nor signed, and the archive's protocol and the signature protocol name each of them.
TEST_F(ArchiveSignatureTest, FilesInASubFolderOfAnAttachedFolderAreNamedAsLeftOut) {
    REQUIRE_GOST();
    const QString folder = HomePath() + QStringLiteral("/att2");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Фото/Старые")));
    Write(folder + QStringLiteral("/plan.txt"), "plan");
    Write(folder + QStringLiteral("/Фото/снимок 1.jpg"), "jpeg 1");
    Write(folder + QStringLiteral("/Фото/Старые/снимок 0.jpg"), "jpeg 0");
    Export();
    auto* g = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
    g->SetRows(3);
    g->SetTextMatrix(2, 1, folder);
    const QStringList leftOut = {folder + QStringLiteral("/Фото/Старые/снимок 0.jpg"),
                                 folder + QStringLiteral("/Фото/снимок 1.jpg")};
    auto expectNamed = [&](const QString& protocol, const QString& what) {
        for (const QString& file : leftOut)
            EXPECT_TRUE(protocol.contains(QStringLiteral("Файл \"") + file +
                                          QStringLiteral("\" во вложенной папке папки \"") + folder +
                                          QStringLiteral("\" таблицы ")))
                << what.toStdString() << ": " << protocol.toStdString();
    };

    Sign(true);
    const QString signing = startup::Protocol().Text();
    expectNamed(signing, QStringLiteral("signing"));
    EXPECT_TRUE(signing.contains(QStringLiteral("не подписан: подписываются только файлы самой папки")))
        << signing.toStdString();
    EXPECT_EQ(startup::Protocol().WarningCount, 2);
    for (const QString& file : leftOut) EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".sig")));

    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("предупреждений: 2"));
    form->RunButtonCommand(QStringLiteral("keyZip"));
    const QString archive = ArchiveOf(xmlFile);
    EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + archive);
    QStringList names;
    for (const auto& entry : ZipContents(archive)) names << entry.first;
    const QString name = QFileInfo(xmlFile).fileName();
    EXPECT_EQ(names, (QStringList{"Images/plan.txt", "Images/plan.txt.sig", "Images/scan.pdf", "Images/scan.pdf.sig",
                                  name, name + ".sig"}));
    const QString protocol = startup::Protocol().Text();
    expectNamed(protocol, QStringLiteral("archive"));
    EXPECT_TRUE(protocol.contains(QStringLiteral("не вложен в архив: в архив входят только файлы самой папки")))
        << protocol.toStdString();
    EXPECT_EQ(startup::Protocol().WarningCount, 2);
    EXPECT_EQ(startup::Protocol().ErrorCount, 0);
}

// A relative attached file lies beside the document's file, whatever the name box shows of it: the bare name of a
// document in "Реестры ЗЛТ" or in the one folder, or the folder and the name of one elsewhere. The ZIP archive of
// the main window and of the viewer packs it, and the signing of the attached files signs it where it lies.
TEST_F(ArchiveSignatureTest, ARelativeAttachedFileIsReadBesideTheDocumentWhateverTheNameBoxShows) {
    REQUIRE_GOST();
    const QString registers = HomePath() + QLatin1Char('/') + startup::Names().RegistersFolder;
    const QString one = HomePath() + QStringLiteral("/План");
    const QString elsewhere = HomePath() + QStringLiteral("/Другая");
    const struct {
        const char* what;
        QString folder;    // where the document is saved
        QString oneFolder; // the one folder ticked in "Настройки"; empty: not ticked
        QString typed;     // the name box before the save
        QString shown;     // the name box after it
    } cases[] = {
        {"saved in the registers folder", registers, QString(), QStringLiteral("Отчет"), QStringLiteral("Отчет")},
        {"saved in the one folder", one, one, QStringLiteral("Отчет"), QStringLiteral("Отчет")},
        {"saved elsewhere", elsewhere, QString(), elsewhere + QStringLiteral("/Отчет"),
         elsewhere + QStringLiteral("/Отчет")},
    };
    Export();
    Field("XMLПодписьВключать")->SetValue(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(c.folder + QStringLiteral("/Images")));
        const QString plan = c.folder + QStringLiteral("/Images/plan.pdf");
        const QByteArray bytes = QByteArray("%PDF plan, ") + c.what;
        Write(plan, bytes);
        Field("МПВсеФайлыОдинПуть")->SetValue(c.oneFolder.isEmpty() ? 0 : 1);
        Field("МППутьПлана")->SetText(c.oneFolder);
        auto* g = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
        ASSERT_TRUE(g);
        g->SetRows(2);
        g->SetTextMatrix(1, 1, QStringLiteral("Images/plan.pdf"));
        form->TextFile.SetText(c.typed);
        form->SaveCommand(false, true);
        ASSERT_TRUE(QFileInfo(c.folder + QStringLiteral("/Отчет.qdx")).isFile());
        ASSERT_EQ(form->TextFile.Text(), c.shown);

        // The main window's archive.
        form->RunButtonCommand(QStringLiteral("keyZip"));
        const QString archive = ArchiveOf(ExportedNow());
        EXPECT_EQ(Status(), QStringLiteral("ZIP-архив сформирован: ") + archive);
        EXPECT_EQ(ZipContents(archive)[QStringLiteral("Images/plan.pdf")], bytes);

        // The viewer's archive of the same document.
        QFile::remove(archive);
        auto viewer = std::make_unique<dialogs::frmEditor>();
        viewer->Show();
        ASSERT_TRUE(viewer->ОткрытьФайл(ExportedNow()));
        viewer->Toolbar1.ClickButton(viewer->Toolbar1.Buttons()("keyZip"));
        EXPECT_EQ(viewer->SB1.Panels(1)->Text(), QStringLiteral("ZIP-архив сформирован: ") + archive);
        EXPECT_EQ(ZipContents(archive)[QStringLiteral("Images/plan.pdf")], bytes);
        viewer->Unload();

        // The signing of the attached files.
        if (!keyChosen) prompts->ExpectOpenFile({Keys().pfx});
        keyChosen = true;
        ExpectPassword();
        form->RunMenuCommand(QStringLiteral("keyEDSApp"));
        EXPECT_TRUE(CheckFileSignature(plan, plan + QStringLiteral(".sig")).Valid);
        EXPECT_TRUE(Status().startsWith(QStringLiteral("Подписано файлов: 1."))) << Status().toStdString();
        shownProtocols.clear();
    }
}
