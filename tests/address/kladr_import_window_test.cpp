// The import's progress window on the screen: "Отмена" pressed while the bar stands at 100 %, when every row is
// read and the store is being finished, cancels the import as it does earlier. With ZELENTAR_SCREENSHOT set to a
// file name the window at 100 % is saved there.
#include "address/kladr_import_ui.h"
#include "kladr_fixture.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class KladrImportWindow : public testsupport::FreshEnvironment {
protected:
    testsupport::ScopedPrompter prompts;
};

QProgressDialog* ShownProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) return progress;
    return nullptr;
}

} // namespace

TEST_F(KladrImportWindow, CancelAtAHundredPercentKeepsTheOldStore) {
    const QString source = testsupport::CopySmallKladrDbf(HomePath());
    testsupport::EnlargeDbf(source + "/DOMA.DBF", 100000);
    const QString out = HomePath() + "/out";
    const QString target = out + "/kladr.sqlite";
    QDir().mkpath(out);
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old store");
    }
    const QString shot = qEnvironmentVariable("ZELENTAR_SCREENSHOT");
    // The user looks at the window while it works and presses "Отмена" some time after the bar reached 100 %:
    // at the third turn of the event loop that finds it there (the window's own update at 100 % turns it twice).
    int turnsAtFull = 0;
    bool pressed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QProgressDialog* progress = ShownProgress();
        if (pressed || !progress || progress->value() != progress->maximum()) return;
        if (++turnsAtFull == 1 && !shot.isEmpty()) progress->grab().save(shot);
        if (turnsAtFull < 3) return;
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QString::fromUtf8("Отмена"));
        pressed = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    user.start(0);
    prompts->ExpectMsgBox(platform::vbOK, QString::fromUtf8("Импорт прерван. Прежний классификатор не изменен."));
    const bool imported = address::ImportWithProgress(source, target);
    user.stop();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(imported);
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"kladr.sqlite"});
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old store"));
}
