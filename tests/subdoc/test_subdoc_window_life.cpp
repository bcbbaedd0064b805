// The life of a second editor window: its load, its keys, the caption with the unsaved mark, the
// question to save when it closes, what the opener learns, and its unload.
#include "editor/program_state.h"
#include "platform/prompter.h"
#include "settings/setting_keys.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QApplication>

using testsupport::SubdocTest;

namespace {

class SubdocLifeTest : public SubdocTest {
protected:
    // Presses a key as the window sees it first; true when the window consumed it.
    static bool Press(subdoc::frmMDMulti& w, int key, int shift = 0) {
        int code = key;
        w.Form_KeyDown(code, shift);
        return code == 0;
    }
};

TEST_F(SubdocLifeTest, TheLoadBuildsFillsAndShowsTheFirstTab) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"), QStringLiteral("Документ - окно"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Документ - окно"));
    EXPECT_FALSE(w.NoSaveM);
    EXPECT_FALSE(w.LoadingM);
    EXPECT_TRUE(w.WindowLoaded);
    EXPECT_EQ(subdoc::Exchange().OpenSubEditor, &w);
    ASSERT_TRUE(w.TS1.SelectedItem());
    EXPECT_EQ(w.Frame1.Caption(), QStringLiteral("Сведения о документе"));
    EXPECT_TRUE(w.Элемент(2, 0)->Visible());
    EXPECT_EQ(w.Элемент(2, 0)->Top(), 300 + w.iHtM[0].toInt() + 100 + w.iHtM[1].toInt() + 100);
}

TEST_F(SubdocLifeTest, TheCaptionMarksUnsavedChanges) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"), QStringLiteral("Документ"));
    w.NoSaveM = true;
    w.ЗаголовокОкна();
    EXPECT_EQ(w.Caption(), QStringLiteral("Документ *"));
    w.NoSaveM = false;
    w.ЗаголовокОкна();
    EXPECT_EQ(w.Caption(), QStringLiteral("Документ"));
}

TEST_F(SubdocLifeTest, TheWindowAnswersItsKeysFirst) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    prompts->ExpectMsgBox(platform::vbOK, "Сначала выберите показатель для расчета.");
    EXPECT_TRUE(Press(w, 120)); // F9
    // The save of the empty document stops at its required fields, after the question about the errors.
    const QString errors = QStringLiteral("критические ошибки");
    prompts->ExpectMsgBox(platform::vbCancel, errors).ExpectMsgBox(platform::vbCancel, errors);
    EXPECT_TRUE(Press(w, 'S', platform::vbCtrlMask));  // Ctrl+S
    EXPECT_TRUE(Press(w, 123, platform::vbShiftMask)); // Shift+F12
    EXPECT_TRUE(Press(w, 'C', platform::vbCtrlMask));  // Ctrl+C
    EXPECT_TRUE(Press(w, 'V', platform::vbCtrlMask));  // Ctrl+V
    EXPECT_TRUE(Press(w, platform::vbKeyInsert, platform::vbShiftMask));
    EXPECT_FALSE(Press(w, 'S', platform::vbCtrlMask | platform::vbShiftMask)); // the shift state as a whole
    // Delete and Insert in a text field reach the field.
    platform::Control* text = w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Number")), 0);
    ASSERT_TRUE(text->SetFocus());
    QApplication::processEvents();
    ASSERT_EQ(w.ActiveControl(), text);
    EXPECT_FALSE(Press(w, platform::vbKeyDelete));
    EXPECT_FALSE(Press(w, platform::vbKeyInsert));
    // In a grid Insert is the window's.
    platform::Control* grid = w.Элемент(w.НомерЗакладки(QStringLiteral("Document/AppliedFiles")), 0);
    ASSERT_TRUE(grid->SetFocus());
    QApplication::processEvents();
    // The row command asks its question; Cancel inserts nothing.
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("Вставить одну строку"));
    EXPECT_TRUE(Press(w, platform::vbKeyInsert));
    // Esc closes; nothing unsaved, nothing asked.
    Press(w, platform::vbKeyEscape);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(editor::Dialogs().DialogResult);
}

TEST_F(SubdocLifeTest, TheQuestionToSaveDecidesWhetherTheWindowCloses) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"), QStringLiteral("Документ"));
    w.NoSaveM = true;
    w.ЗаголовокОкна();
    editor::Dialogs().DialogResult = false;

    // Cancel: the window stays.
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("Сведения не были сохранены. Сохранить?"));
    EXPECT_FALSE(w.Unload());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(prompts->Shown().back().style, platform::vbYesNoCancel | platform::vbExclamation);
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Готово."));

    // Yes with a save that does not complete (its required fields are empty): as Cancel, DialogResult
    // untouched.
    prompts->ExpectMsgBox(platform::vbYes).ExpectMsgBox(platform::vbCancel, QStringLiteral("критические ошибки"));
    EXPECT_FALSE(w.Unload());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(editor::Dialogs().DialogResult);

    // No: the window closes without saving, and the opener learns that nothing was saved.
    prompts->ExpectMsgBox(platform::vbNo);
    EXPECT_TRUE(w.Unload());
    EXPECT_FALSE(editor::Dialogs().DialogResult);
}

TEST_F(SubdocLifeTest, NothingUnsavedAsksNothing) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    EXPECT_FALSE(w.СохранитьСпросить().isValid());
    w.SB1.Panels(1)->SetText(QStringLiteral("прежнее"));
    w.CancelButton_Click();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(editor::Dialogs().DialogResult);
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("прежнее"));
    EXPECT_TRUE(prompts->Shown().empty());
}

TEST_F(SubdocLifeTest, TheUnloadKeepsThePlacementAndReleasesTheWindow) {
    subdoc::frmMDMulti& outer = Open(QStringLiteral("Document"));
    subdoc::frmMDMulti& inner = Open(QStringLiteral("Declarant"));
    ASSERT_EQ(subdoc::Exchange().OpenSubEditor, &inner);
    inner.Move(1500, 1200, 9000, 6000);
    ASSERT_TRUE(inner.Unload());
    EXPECT_EQ(subdoc::Exchange().OpenSubEditor, nullptr);
    EXPECT_TRUE(outer.IsLoaded());
    EXPECT_EQ(settings::keys::Placement().Suffixed(QStringLiteral("MainMWidth")).Read(),
              QString::number(inner.Width()));
    EXPECT_EQ(settings::keys::Placement().Suffixed(QStringLiteral("MainMState")).Read(), QStringLiteral("0"));
}

TEST_F(SubdocLifeTest, AResizeBeforeTheLoadHasFinishedChangesNothing) {
    subdoc::frmMDMulti w;
    w.sRVers = QStringLiteral("Document");
    w.Form_Resize();
    EXPECT_EQ(w.TS1.Count(), 0);
    EXPECT_EQ(w.DefsM.FieldCount(), 0);
}

} // namespace

namespace {

// LoadingM and BusyM are one state for every open second editor; NoSaveM belongs to each window.
TEST_F(SubdocLifeTest, LoadingAndBusyAreSharedAndTheModifiedMarkIsEachWindowsOwn) {
    subdoc::frmMDMulti& a = Open(QStringLiteral("Document"), QStringLiteral("Документ"));
    subdoc::frmMDMulti& b = Open(QStringLiteral("DocumentD"), QStringLiteral("Доверенность"));
    a.LoadingM = true;
    EXPECT_TRUE(b.LoadingM);
    EXPECT_TRUE(subdoc::MFlags().LoadingM);
    // While any second editor loads, a change in another is the program's own, not the user's.
    b.Элемент(b.НомерЗакладки(QStringLiteral("Document/Name")), 0)->SetText(QStringLiteral("Доверенность 1"));
    EXPECT_FALSE(b.NoSaveM);
    a.LoadingM = false;
    b.Элемент(b.НомерЗакладки(QStringLiteral("Document/Number")), 0)->SetText(QStringLiteral("7"));
    EXPECT_TRUE(b.NoSaveM);
    EXPECT_FALSE(a.NoSaveM);

    b.BusyM = true;
    EXPECT_TRUE(a.BusyM);
    editor::ResetProgramState();
    EXPECT_FALSE(a.BusyM);
    EXPECT_FALSE(b.BusyM);
    EXPECT_FALSE(subdoc::MFlags().LoadingM);
}

} // namespace
