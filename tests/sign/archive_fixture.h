// The fixture of the tests of the ZIP archive and its signatures: a document with an attached file,
// exported and signed through the main window's commands with the test key, and the archive read back
// with libzip; every ".sig" of an archive is checked with the program's own check.
#pragma once

#include "support/form1_fixture.h"

#include "dialogs/frm_editor.h"
#include "platform/app.h"
#include "sign/sign_command.h"
#include "sign/test_keys.h"
#include "startup/paths.h"
#include "startup/protocol.h"
#include "xml/export.h"
#include "xml/zip_archive.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>
#include <zip.h>

namespace signtest {

// The entries of an archive, by name, with their bytes.
inline std::map<QString, QByteArray> ZipContents(const QString& archive) {
    std::map<QString, QByteArray> contents;
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!zip) return contents;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, i, 0, &st);
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(zip, i, 0)) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        contents[QString::fromUtf8(st.name)] = bytes;
    }
    zip_close(zip);
    return contents;
}

// A scripted prompter that lets a test look around when the password is asked.
class PasswordWatch : public testsupport::ScriptedPrompter {
public:
    std::function<void()> atPassword;
    std::optional<QString> PasswordBox(const QString& prompt, const QString& title) override {
        if (atPassword) atPassword();
        return ScriptedPrompter::PasswordBox(prompt, title);
    }
};

class ArchiveSignatureTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        sign::SimulateGostMissing(false);
        startup::SetTextEditorOpener([this](const startup::TextEditorRequest& r) { shownProtocols << r.sfl; });
        NewDocument();
    }
    void TearDown() override {
        xml::SimulateZipModuleMissing(false);
        startup::SetTextEditorOpener(nullptr);
        EditorTest::TearDown();
    }
    // The first entry of a classifier.
    static QString FirstOf(const char* list) {
        const editor::Definitions& d = editor::Defs();
        for (int i = 0; i < d.ClassifierCount(); ++i)
            if (d.sIdSpr[i] == QString::fromUtf8(list)) return d.sTSpr[i];
        return QString();
    }
    // A document with an attached file, its required fields filled, exported without errors.
    void Export(bool uniqueNames = true) {
        Field("МПГУИД")->SetValue(uniqueNames ? 1 : 0);
        Field("ТЛЦель")->SetText(FirstOf("dAction"));
        auto* changes = dynamic_cast<platform::FlexGrid*>(Field("ТЛИзмененияТ"));
        ASSERT_TRUE(changes);
        changes->SetTextMatrix(1, 1, FirstOf("dCurrentChanges"));
        Write(HomePath() + QStringLiteral("/scan.pdf"), "%PDF scan");
        form->TextFile.SetText(HomePath() + QStringLiteral("/doc.qdx"));
        auto* g = dynamic_cast<platform::FlexGrid*>(Field("XMLДопФайлы"));
        ASSERT_TRUE(g);
        g->SetRows(2);
        g->SetTextMatrix(1, 1, HomePath() + QStringLiteral("/scan.pdf"));
        Field("ТЛОтметки")->SetText(QStringLiteral("Первая выгрузка"));
        const xml::ExportResult r = xml::ExportDocument(*form, true);
        ASSERT_TRUE(r.Written) << r.Message.toStdString();
        ASSERT_EQ(r.Errors, 0) << startup::Protocol().Text().toStdString();
        xmlFile = r.FilePath;
    }
    // Signs the exported document (and with all, its attached file) through the main window's command.
    void Sign(bool all = false) {
        const bool signedBefore = QFileInfo::exists(xmlFile + QStringLiteral(".sig")) ||
                                  (all && QFileInfo::exists(HomePath() + QStringLiteral("/scan.pdf.sig")));
        if (signedBefore) prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Заменить"));
        if (!keyChosen) prompts->ExpectOpenFile({Keys().pfx});
        keyChosen = true;
        prompts->ExpectPassword(QString::fromUtf8(kPassword), QStringLiteral("signer.pfx"));
        form->RunMenuCommand(all ? QStringLiteral("keyEDSAll") : QStringLiteral("keyEDSMP"));
        ASSERT_TRUE(QFileInfo(xmlFile + QStringLiteral(".sig")).isFile());
        EXPECT_EQ(shownProtocols, QStringList{"Протокол электронной подписи.txt"});
        shownProtocols.clear();
    }
    void ExpectPassword() { prompts->ExpectPassword(QString::fromUtf8(kPassword), QStringLiteral("signer.pfx")); }
    QString Status() { return form->SB1.Panels(1)->Text(); }
    QString ArchiveOf(const QString& xml) {
        return HomePath() + QStringLiteral("/Архив/") + QFileInfo(xml).completeBaseName() + QStringLiteral(".zip");
    }
    QString ExportedNow() { return Field("XMLПутьКФайлу")->Text(); }

    // Every ".sig" of the archive signs the bytes of the archive's entry beside it, by the program's
    // own check; returns the number of signatures.
    int CheckEverySignature(const QString& archive) {
        const auto contents = ZipContents(archive);
        EXPECT_FALSE(contents.empty()) << archive.toStdString();
        const QString dir = HomePath() + QStringLiteral("/unpacked");
        QDir(dir).removeRecursively();
        int signatures = 0;
        for (const auto& [name, bytes] : contents) {
            const QString path = dir + QLatin1Char('/') + name;
            QDir().mkpath(QFileInfo(path).path());
            Write(path, bytes);
        }
        for (const auto& [name, bytes] : contents) {
            if (!name.endsWith(QStringLiteral(".sig"))) continue;
            ++signatures;
            const QString content = dir + QLatin1Char('/') + name.chopped(4);
            EXPECT_TRUE(contents.count(name.chopped(4))) << name.toStdString() << " has no file beside it";
            const sign::CheckResult check = sign::CheckFileSignature(content, dir + QLatin1Char('/') + name);
            EXPECT_TRUE(check.Valid) << name.toStdString() << ": " << check.Reason.toStdString();
            unpackedSignatures << name;
        }
        unpackedDir = dir;
        return signatures;
    }

    QString xmlFile;
    bool keyChosen = false;
    QStringList shownProtocols;
    QStringList unpackedSignatures;
    QString unpackedDir;
};

} // namespace signtest
