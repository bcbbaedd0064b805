// The font picker and the joining of printed section files: the window's choices, its messages, and the
// join command through the dispatch with the scripted prompter.
#include "dialogs/frm_font.h"
#include "dialogs/frm_join_dial.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/printer.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using dialogs::Picks;
using editor::Dialogs;

// ---- frmFont ----

class FontPicker : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        Picks().ChosenFont.clear();
        Dialogs().DialogResult = false;
        window.FontNames = {QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Courier")};
    }
    dialogs::frmFont window;
};

// Comparing "arial" with the list ignores case, so it selects "Arial". The list is sorted to
// Arial, Courier, Times New Roman, and the label shows the font's name, a CR and a Russian sample
// line in that font.
TEST_F(FontPicker, PreselectsTheChosenFontWithoutRegardToCaseAndHandsTheChoiceBack) {
    Picks().ChosenFont = QStringLiteral("arial");
    window.Form_Load();
    ASSERT_EQ(window.List1.ListCount(), 3);
    EXPECT_EQ(window.List1.List(0), QStringLiteral("Arial")); // sorted
    EXPECT_EQ(window.List1.Text(), QStringLiteral("Arial"));
    EXPECT_EQ(window.Label1.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(window.Label1.Caption(), QStringLiteral("Arial\rОбразец шрифта"));
    // In sorted order index 1 is Courier. The click alone only changes the sample; OK is what
    // writes the choice back to Picks().
    window.List1.SetListIndex(1);
    window.List1_Click();
    EXPECT_EQ(window.Label1.FontName(), QStringLiteral("Courier"));
    EXPECT_EQ(window.Label1.Caption(), QStringLiteral("Courier\rОбразец шрифта"));
    window.OKButton_Click();
    EXPECT_EQ(Picks().ChosenFont, QStringLiteral("Courier"));
    EXPECT_TRUE(Dialogs().DialogResult);
}

// ChosenFont is empty after SetUp, and it ends as "Times New Roman" although Arial (index 0) is
// selected before Cancel. So the preselected default is what remains, and the selection made
// before Cancel is not taken.
TEST_F(FontPicker, WithoutAChoiceTimesNewRomanIsPreselectedAndCancelChangesNothing) {
    window.Form_Load();
    EXPECT_EQ(window.List1.Text(), QStringLiteral("Times New Roman"));
    window.List1.SetListIndex(0);
    window.CancelButton_Click();
    EXPECT_FALSE(Dialogs().DialogResult);
    EXPECT_EQ(Picks().ChosenFont, QStringLiteral("Times New Roman"));
}

// A name that is not in the list leaves index 0 (Arial) selected. Index 2 is Times New Roman, and
// a double click on it works like OK.
TEST_F(FontPicker, AFontUnknownHereFallsBackToTheFirstAndADoubleClickChooses) {
    Picks().ChosenFont = QStringLiteral("Нет такого");
    window.Form_Load();
    EXPECT_EQ(window.List1.ListIndex(), 0);
    window.List1.SetListIndex(2);
    window.List1.DblClick();
    EXPECT_EQ(Picks().ChosenFont, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(Dialogs().DialogResult);
}

// FontNames is left empty here, so the list is filled from the fonts installed on the machine;
// this needs at least one font present.
TEST_F(FontPicker, TheSystemFontsAreOfferedWhenNoneAreGiven) {
    dialogs::frmFont system;
    system.Form_Load();
    EXPECT_GT(system.List1.ListCount(), 0);
}

// ---- frmJoinDial ----

class JoinPrinted : public testsupport::EditorTest {
protected:
    // Each test gets a new document and an existing "Печать" folder under the application folder,
    // with the join flags and DialogResult reset so nothing carries over from an earlier test.
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
        folder = platform::AppFolder() + QStringLiteral("/Печать");
        QDir().mkpath(folder);
        Picks().JoinFlags = {};
        Dialogs().DialogResult = false;
    }
    // The modal shower is cleared so that the OK-pressing function set by the join-command test
    // does not reach later tests.
    void TearDown() override {
        dialogs::SetModalShower(nullptr);
        EditorTest::TearDown();
    }
    // Adds count instances of the "Физлицо" section and checks that the document now holds exactly
    // that many.
    void AddPersons(int count) {
        for (int i = 0; i < count; ++i) form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
        ASSERT_EQ(document::Instances().Count(Section("Физлицо")), count);
    }
    int Section(const char* key) { return editor::НомерРаздела(QString::fromUtf8(key)); }
    // A printed file of the instance: a PDF of `pages` pages.
    QString Print(dialogs::frmJoinDial& w, const char* key, int instance, int pages = 1) {
        // The path comes from the window's own naming, so Prepare must set sdir and sfl first; a
        // page count of 2 or 3 lets the join test add up pages.
        const QString path = w.PrintedFileName(Section(key), instance);
        std::vector<platform::PrintPage> all(pages, platform::PrintPage{QStringLiteral("Раздел"), {}});
        QString error;
        EXPECT_TRUE(platform::PrintPages(all, {path, {}}, QStringLiteral("x"), &error)) << error.toStdString();
        return path;
    }
    // With this folder and the base name "План", instance files are named like "План Физлицо.pdf".
    void Prepare(dialogs::frmJoinDial& w) {
        w.sdir = folder;
        w.sfl = QStringLiteral("План");
    }
    QString folder;
};

TEST_F(JoinPrinted, OffersTheNewestCopyOfEachPrintedInstanceAndWritesTheFlags) {
    AddPersons(2);
    dialogs::frmJoinDial w;
    Prepare(w);
    const QString first = Print(w, "Физлицо", 1);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("План Физлицо.pdf"));
    const QString second = Print(w, "Физлицо", 2);
    // A numbered copy of the first, newer: it is the one offered.
    const QString copy = folder + QStringLiteral("/План Физлицо (2).pdf");
    // The copy is made after both prints, so it is the newest file of instance 1.
    ASSERT_TRUE(QFile::copy(first, copy));
    w.Form_Load();
    // Three files exist but only two boxes appear: one per instance, each offering that instance's
    // newest file, with every box ticked at first.
    ASSERT_EQ(w.BoxCount(), 2);
    EXPECT_EQ(w.Ch1.at(0)->Caption(), QStringLiteral("План Физлицо (2).pdf"));
    EXPECT_EQ(w.Ch1.at(1)->Caption(), QFileInfo(second).fileName());
    EXPECT_EQ(w.Ch1.at(0)->Value(), 1);
    EXPECT_EQ(w.Ch1.at(1)->Value(), 1);
    w.Ch1.at(0)->SetValue(0);
    w.OKButton_Click();
    EXPECT_TRUE(Dialogs().DialogResult);
    const int s = Section("Физлицо");
    // JoinFlags is indexed by instance first and section second. Instance 1 was unticked, so only
    // the second file is chosen.
    EXPECT_EQ(Picks().JoinFlags[1][s], QStringLiteral("0"));
    EXPECT_EQ(Picks().JoinFlags[2][s], QStringLiteral("1"));
    EXPECT_EQ(w.ChosenFiles(), QStringList{second});
}

// With zero or one printed file the load shows a message instead of the window, and DialogResult
// stays false. The command named in the text depends on isOO.
TEST_F(JoinPrinted, NoneOrOnePrintedFileIsAMessageAndNoWindow) {
    struct Case {
        int printed;
        bool writer;
        const char* message;
    };
    const Case cases[] = {
        {0, false,
         "Не найдено ни одного распечатанного раздела. Распечатайте все разделы с помощью команды \"Печать...\", после "
         "чего повторите эту команду для объединения всех разделов в один документ."},
        {1, false,
         "Найден только один распечатанный раздел. Распечатайте все разделы с помощью команды \"Печать...\", "
         "после чего повторите эту команду для объединения всех разделов в один документ."},
        {1, true,
         "Найден только один распечатанный раздел. Распечатайте все разделы с помощью команды \"Печать в "
         "Writer...\", после чего повторите эту команду для объединения всех разделов в один документ."},
    };
    AddPersons(1);
    for (const Case& c : cases) {
        dialogs::frmJoinDial w;
        Prepare(w);
        w.isOO = c.writer;
        // The folder is emptied each round so that a file printed in an earlier case is not
        // counted.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (c.printed) Print(w, "Физлицо", 1);
        prompts->ExpectMsgBox(platform::vbOK, QString::fromUtf8(c.message));
        w.Form_Load();
        EXPECT_EQ(w.BoxCount(), c.printed);
        EXPECT_FALSE(Dialogs().DialogResult);
        prompts->VerifyAllAnswered();
    }
}

// With sixteen files the window widens to 11190 and the sixteenth box starts the second column at
// its top (Left 5760, Top 240).
TEST_F(JoinPrinted, SixteenFilesTakeTwoColumnsAndTheArrowsPage) {
    AddPersons(16);
    dialogs::frmJoinDial w;
    Prepare(w);
    for (int v = 1; v <= 16; ++v) Print(w, "Физлицо", v);
    w.Form_Load();
    ASSERT_EQ(w.BoxCount(), 16);
    EXPECT_EQ(w.Width(), 11190);
    EXPECT_TRUE(w.Ch1.at(14)->Visible());
    EXPECT_TRUE(w.Ch1.at(15)->Visible());
    EXPECT_EQ(w.Ch1.at(15)->Left(), 5760);
    EXPECT_EQ(w.Ch1.at(15)->Top(), 240);
    // All cleared and all ticked.
    w.Отметить_Click(0);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(w.Ch1.at(k)->Value(), 0);
    w.Отметить_Click(1);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(w.Ch1.at(k)->Value(), 1);
    w.CancelButton_Click();
    EXPECT_FALSE(Dialogs().DialogResult);
}

TEST_F(JoinPrinted, TheJoinCommandAsksForTheFolderAndTheFileAndJoinsThePages) {
    AddPersons(2);
    // The command takes its base name from TextFile, so it must match the "План" that Prepare
    // gives the printing window.
    form->TextFile.SetText(QStringLiteral("План"));
    {
        dialogs::frmJoinDial w;
        Prepare(w);
        Print(w, "Физлицо", 1, 2);
        Print(w, "Физлицо", 2, 3);
    }
    // Instead of waiting for the user, the modal shower presses OK at once, so the command goes on
    // with every offered file ticked.
    dialogs::SetModalShower([](platform::Form& window) {
        auto& w = dynamic_cast<dialogs::frmJoinDial&>(window);
        w.OKButton_Click();
    });
    const QString out = folder + QStringLiteral("/Всё вместе.pdf");
    // The command asks for the folder first and then for the output file, in this order.
    prompts->ExpectFolder(folder);
    prompts->ExpectSaveFile(out);
    form->RunMenuCommand(QStringLiteral("wStick"));
    prompts->VerifyAllAnswered();
    // The two prints had 2 and 3 pages, so the joined file has 2 + 3 = 5.
    EXPECT_EQ(platform::PdfPageCount(out), 5);

    // A cancelled folder choice does nothing.
    QFile::remove(out);
    // An empty folder answer ends the command before the save prompt, so only one prompt is
    // expected.
    prompts->ExpectFolder(std::nullopt);
    form->RunMenuCommand(QStringLiteral("wStick"));
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
