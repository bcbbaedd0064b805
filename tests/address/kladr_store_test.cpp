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
        NewDocument();
        editor::AddressValues() = editor::AddressExchange{};
        editor::Dialogs() = editor::DialogExchange{};
    }
    // The public dBase files in a folder of their own; the path of KLADR.DBF.
    QString PublicFiles() {
        const QString dir = HomePath() + QStringLiteral("/ФИАС");
        QDir().mkpath(dir);
        for (const char* f : {"KLADR.DBF", "STREET.DBF", "DOMA.DBF"})
            QFile::copy(testsupport::SmallKladrDbf() + "/" + f, dir + "/" + f);
        return dir + QStringLiteral("/KLADR.DBF");
    }
    platform::Control* PathField() { return form->Элемент(editor::НомерЗакладки(QStringLiteral("ПутьККладр")), 0); }
    std::unique_ptr<frmAdres> Open() {
        auto dlg = std::make_unique<frmAdres>();
        dlg->MainEditor = form.get();
        dlg->isOwner = form->Caption();
        dlg->Form_Load();
        return dlg;
    }
};

} // namespace

TEST_F(KladrStoreTest, TheDialogOpenedThreeTimesAfterOneImportAsksOnceAndTheSettingNamesTheStore) {
    const QString source = PublicFiles();
    PathField()->SetText(source);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("не является базой классификатора программы"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Путь к адресному классификатору"));
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        std::unique_ptr<frmAdres> dlg = Open();
        EXPECT_TRUE(dlg->DatabaseOpen);
        EXPECT_EQ(PathField()->Text(), DefaultImportTarget());
    }
    EXPECT_EQ(prompts->Shown().size(), 2u);
    EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown()[1].style), platform::vbInformation);
    EXPECT_TRUE(prompts->Shown()[1].prompt.contains(DefaultImportTarget()));
    EXPECT_EQ(platform::GetSetting(platform::ProgramName(), QStringLiteral("Settings"), QStringLiteral("ПутьККладр")),
              DefaultImportTarget());

    // A setting that still names the source finds the store made from it first.
    EXPECT_EQ(LocateKladr(source), DefaultImportTarget());
}

TEST_F(KladrStoreTest, TheImportQuestionClosesWithEscAsNoAndNoOpensTheDialogWithoutAClassifier) {
    const QString source = PublicFiles();
    PathField()->SetText(source);
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("не является базой классификатора программы"));
    std::unique_ptr<frmAdres> dlg = Open();
    EXPECT_FALSE(dlg->DatabaseOpen);
    EXPECT_EQ(dlg->Caption(), QStringLiteral("Адрес (классификатор не найден)"));
    ASSERT_EQ(prompts->Shown().size(), 1u);
    EXPECT_EQ(platform::MsgBoxEscapeResult(prompts->Shown()[0].style), platform::vbNo);
    EXPECT_FALSE(QFileInfo::exists(DefaultImportTarget()));
    EXPECT_EQ(PathField()->Text(), source);
}
