// The folder browser and the drive picker.
#include "dialogs/folder_pickers.h"
#include "editor/editor_state.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Resets the shared picker values and fakes the drive list as "/" and "/media/usb", so results do
// not depend on the machine's mounts.
class PickersTest : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        dialogs::Picks() = dialogs::PickerValues{};
        dialogs::SetDriveLister([] { return QStringList{"/", "/media/usb"}; });
    }
    void TearDown() override {
        // The fake drive list is removed before the environment is torn down.
        dialogs::SetDriveLister(nullptr);
        FreshEnvironment::TearDown();
    }
    testsupport::ScopedPrompter prompts;
};

TEST_F(PickersTest, FolderBrowserReportsCancelAndCleansTheChosenPath) {
    dialogs::Picks().FolderDialogCancelled = true;
    // The prompter answers with trailing blanks, a NUL and junk. BrowseForFolder cuts at the NUL
    // and trims, which gives "/tmp/x", and it clears the cancelled flag set just before.
    prompts->ExpectFolder(QString("/tmp/x  ") + QChar(0) + "junk");
    EXPECT_EQ(dialogs::BrowseForFolder("/tmp"), "/tmp/x");
    EXPECT_FALSE(dialogs::Picks().FolderDialogCancelled);
    EXPECT_EQ(prompts->Shown().back().initialFolder, "/tmp");
    EXPECT_EQ(prompts->Shown().back().prompt, "Выберите папку:");
    // No answer is a cancel: the result is empty and the flag is set.
    prompts->ExpectFolder(std::nullopt);
    EXPECT_EQ(dialogs::BrowseForFolder(""), "");
    EXPECT_TRUE(dialogs::Picks().FolderDialogCancelled);
    EXPECT_EQ(prompts->Shown().back().initialFolder, "");
}

TEST_F(PickersTest, DrivePickerPreselectsAKnownDriveAndReturnsTheChoice) {
    // The trailing slash is not kept: "/media/usb/" preselects the list entry "/media/usb".
    dialogs::Picks().ChosenDrive = "/media/usb/";
    {
        dialogs::frmDrive picker;
        EXPECT_EQ(picker.Caption(), "Выбор диска");
        EXPECT_EQ(picker.Drive1.Text(), "/media/usb");
        // With ZELENTAR_SCREENSHOT set to a file name the picker is saved there.
        const QByteArray shot = qgetenv("ZELENTAR_SCREENSHOT");
        // A screenshot is saved only when ZELENTAR_SCREENSHOT is set; otherwise the picker is
        // never shown.
        if (!shot.isEmpty()) {
            picker.Show();
            QApplication::processEvents();
            picker.View()->grab().save(QString::fromLocal8Bit(shot) + "-drive.png");
        }
        picker.OKButton_Click();
        EXPECT_TRUE(editor::Dialogs().DialogResult);
        EXPECT_EQ(dialogs::Picks().ChosenDrive, "/media/usb");
    }
    // An unknown drive leaves the list on its own drive; Cancel empties the drive.
    dialogs::Picks().ChosenDrive = "/nowhere";
    dialogs::frmDrive picker;
    EXPECT_EQ(picker.Drive1.Text(), "/");
    picker.CancelButton_Click();
    EXPECT_FALSE(editor::Dialogs().DialogResult);
    EXPECT_EQ(dialogs::Picks().ChosenDrive, "");
}

TEST_F(PickersTest, DrivePickerRefusesADriveThatIsGone) {
    dialogs::frmDrive picker;
    picker.Drive1.SetListIndex(1);
    // The drive list shrinks after the picker was built, so on OK the chosen drive is checked
    // against the current list and refused.
    dialogs::SetDriveLister([] { return QStringList{"/"}; });
    prompts->ExpectMsgBox(platform::vbOK, "Выбранный диск не существует, либо не готов носитель.");
    picker.OKButton_Click();
    EXPECT_FALSE(editor::Dialogs().DialogResult);
    EXPECT_EQ(dialogs::Picks().ChosenDrive, "");
}

} // namespace
