// The browse button and the list-cell choice on the screen: a press on the "Обзор..." button of the
// archive folder field puts the chosen folder into the field's box, and three files chosen for the
// table of attached files show as three rows. With ZELENTAR_SCREENSHOT set to a file name the window
// is saved there after each step.
#include "support/form1_fixture.h"

#include "editor/definitions.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "settings/choosers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

class BrowseView : public testsupport::Form1Test {
protected:
    void Shot(QWidget* window, const char* suffix) {
        const QByteArray file = qgetenv("ZELENTAR_SCREENSHOT");
        if (!file.isEmpty()) window->grab().save(QString::fromLocal8Bit(file) + suffix + QStringLiteral(".png"));
    }
};

TEST_F(BrowseView, BrowseButtonFillsTheFieldAndThreeFilesMakeThreeRows) {
    platform::SaveSetting(platform::ProgramName(), "User", "QNewPart", "0");
    editor::User() = editor::UserValues{};
    settings::Choosers() = settings::ChooserState{};
    editor::Form1& f = form();
    editor::Flags().Loading = true;
    f.СоздатьФайл();
    editor::Flags().Loading = false;
    f.Show();
    QWidget* window = f.View();
    ASSERT_NE(window, nullptr);
    window->resize(1100, 900);
    QApplication::processEvents();

    const QString app = platform::AppFolder();
    const QString archive = app + "/Архив для налоговой";
    QDir().mkpath(archive);
    const int folderId = editor::НомерЗакладки("XMLПапкаДляАрхива");
    platform::Control* button = f.Элемент(folderId, 3);
    platform::Control* box = f.Элемент(folderId, 0);
    ASSERT_TRUE(button && box);
    ASSERT_TRUE(button->HasView());
    EXPECT_EQ(button->Caption(), "Обзор...");
    prompts->ExpectFolder(archive);
    QTest::mouseClick(button->View(), Qt::LeftButton);
    QApplication::processEvents();
    auto* edit = qobject_cast<QLineEdit*>(box->View());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), archive);
    Shot(window, "-folder");

    const int gridId = editor::НомерЗакладки("XMLДопФайлы");
    auto* grid = dynamic_cast<platform::FlexGrid*>(f.Элемент(gridId, 0));
    ASSERT_NE(grid, nullptr);
    const int rows = grid->Rows();
    QStringList files;
    for (const char* name : {"скан 1.tif", "скан 2.tif", "скан 3.tif"}) {
        files << app + "/Растры/" + name;
        QDir().mkpath(app + "/Растры");
        QFile(files.last()).open(QIODevice::WriteOnly);
    }
    prompts->ExpectOpenFile(files);
    grid->SetTextMatrix(1, 1, "/было/здесь.tif");
    prompts->ExpectMsgBox(platform::vbNo, "добавить строку");
    f.Routines.ChooseInListCell(gridId, 1, 1, "dFXMLVibrat", "Выбрать файл…", "/было/здесь.tif");
    QApplication::processEvents();
    ASSERT_EQ(grid->Rows(), rows + 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->TextMatrix(rows + i, 1), files[i]);
    Shot(window, "-files");
    f.Hide();
}

} // namespace
