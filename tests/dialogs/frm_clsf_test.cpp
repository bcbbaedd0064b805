/*
 * Drives frmClsf, the classifier search window, over a small table. Open resets the shared dialog
 * state, passes the list name in through Dialogs().ChosenValue and builds the window; the tests
 * then read the tree, search, sort and choose. Search sets the text, checks that Timer1 started
 * and runs the pending search at once instead of waiting for the timer. Choosing writes
 * DialogResult and the node text back to Dialogs() and remembers the search in the history file.
 * The sort buttons and window size are stored in settings on Unload, and the last test goes the
 * whole modal way from a combo with real key events.
 */
#include "dialogs/frm_clsf.h"

#include "dialogs/classifier_filler.h"
#include "dialogs/dialog_windows.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/settings_store.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// The dDocs codes form a tree through their trailing zeros: 008001000000 holds 008001001000 and
// 008001002000. Code "5" comes first when sorted by code, and "агрохимия" comes first when sorted
// by text.
editor::Definitions Table() {
    editor::Definitions d;
    auto add = [&](const char* list, const char* code, const char* text) {
        d.sIdSpr.push_back(QString::fromUtf8(list));
        d.sKodXML.push_back(QString::fromUtf8(code));
        d.sTSpr.push_back(QString::fromUtf8(text));
        d.sKT.push_back("");
    };
    add("dDocs", "008001000000", "Документы, удостоверяющие личность");
    add("dDocs", "008001001000", "Паспорт гражданина Российской Федерации");
    add("dDocs", "008001002000", "Паспорт гражданина СССР");
    add("dDocs", "008002000000", "Лесной план");
    add("dDocs", "5", "агрохимия");
    add("dConstructions", "1", "Здание");
    add("dConstructions", "2", "Сооружение");
    return d;
}

// Reads one key from the "Settings" section where the window stores its sort buttons and size.
QString Setting(const char* key) {
    return platform::GetSetting(platform::ProgramName(), "Settings", key);
}

class ClsfWindowTest : public testsupport::FreshEnvironment {
protected:
    editor::Definitions defs = Table();
    // Clears DialogResult and ClassifierPrefix so that a value left by an earlier window cannot
    // decide the result.
    std::unique_ptr<frmClsf> Open(const char* list) {
        auto& x = editor::Dialogs();
        x.DialogResult = false;
        x.ChosenValue = QString::fromUtf8(list);
        x.ClassifierPrefix.clear();
        auto form = std::make_unique<frmClsf>(&defs);
        form->EnsureWindow();
        return form;
    }
    static QStringList Texts(const frmClsf& f) {
        QStringList texts;
        for (platform::Node* n : f.trV.NodesInTreeOrder()) texts << n->Text();
        return texts;
    }
    // Runs the search directly instead of waiting for Timer1 to fire.
    static void Search(frmClsf& f, const QString& text) {
        f.cmFind.SetText(text);
        EXPECT_TRUE(f.Timer1.Running());
        f.RunPendingSearch();
    }
};

TEST_F(ClsfWindowTest, LoadShowsTheListAsATreeByCodeAndCreatesTheHistoryFile) {
    auto f = Open("dDocs");
    EXPECT_TRUE(platform::FileSystem().FileExists(HomePath() + "/clsflist.txt"));
    // Nodes are keyed by row index plus "r". "0r" is the group row and holds the two passport
    // rows.
    ASSERT_EQ(f->trV.Count(), 5);
    platform::Node* group = f->trV.Item("0r");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Text(), "008001000000 Документы, удостоверяющие личность");
    EXPECT_EQ(group->Children(), 2);
    EXPECT_TRUE(group->Expanded());
    EXPECT_EQ(group->Image(), kPictureOpen);
    EXPECT_EQ(f->trV.Item("1r")->Image(), kPicturePage);
    EXPECT_EQ(f->trV.SelectedItem(), group);
    // Collapsing shows the closed folder.
    group->SetExpanded(false);
    EXPECT_EQ(group->Image(), kPictureClosed);
    // ExpandAll(true) opens the group again and brings back the open folder picture.
    f->ExpandAll(true);
    EXPECT_EQ(group->Image(), kPictureOpen);
    f->Unload();
}

// The "СССР" row stays selected through a search that keeps it.
TEST_F(ClsfWindowTest, SearchRunsOnlyForAChangedTextAndKeepsTheSelection) {
    auto f = Open("dDocs");
    f->trV.SetSelectedItem(f->trV.Item("2r")); // Паспорт гражданина СССР
    Search(*f, "паспорт");
    EXPECT_EQ(Texts(*f), (QStringList{"008001001000 Паспорт гражданина Российской Федерации",
                                      "008001002000 Паспорт гражданина СССР"}));
    EXPECT_EQ(f->trV.SelectedItem()->Text(), "008001002000 Паспорт гражданина СССР");
    EXPECT_EQ(f->LastSearch(), "паспорт");
    // The same trimmed text builds nothing anew.
    platform::Node* before = f->trV.SelectedItem();
    // Getting the same node pointer back shows the tree was not rebuilt, because the trimmed text
    // equals LastSearch.
    Search(*f, "  паспорт ");
    EXPECT_EQ(f->trV.SelectedItem(), before);
    // A search that drops the selected row selects the first node.
    Search(*f, "гражданина российской");
    EXPECT_EQ(Texts(*f), QStringList{"008001001000 Паспорт гражданина Российской Федерации"});
    EXPECT_EQ(f->trV.SelectedItem(), f->trV.NodesInTreeOrder().front());
    f->Unload();
}

TEST_F(ClsfWindowTest, ChoosingHandsBackTheNodeTextAndRemembersTheSearch) {
    auto f = Open("dDocs");
    Search(*f, "СССР");
    // bPrint is the choose button; clicking it closes the window.
    f->bPrint.RaiseClick();
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_TRUE(editor::Dialogs().DialogResult);
    EXPECT_EQ(editor::Dialogs().ChosenValue, "008001002000 Паспорт гражданина СССР");
    EXPECT_EQ(ReadSearchHistory(SearchHistoryPath()), QStringList{"СССР"});
    // Reopened, the history fills the search box's list.
    auto g = Open("dDocs");
    // The remembered search fills the box's list, but the box itself starts empty.
    EXPECT_EQ(g->cmFind.ListCount(), 1);
    EXPECT_EQ(g->cmFind.Text(), "");
    g->Unload();
}

TEST_F(ClsfWindowTest, AnEmptyTreeRefusesTheChoiceAndCancelLeavesFalse) {
    testsupport::ScopedPrompter prompts;
    // Queued before Open so that the message Choose shows for an empty tree has its answer.
    prompts->ExpectMsgBox(platform::vbOK, "Сначала выберите строку!");
    auto f = Open("dNoSuchList");
    EXPECT_EQ(f->trV.Count(), 0);
    f->Choose();
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_FALSE(editor::Dialogs().DialogResult);
    f->bCancel.RaiseClick();
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_FALSE(editor::Dialogs().DialogResult);
}

TEST_F(ClsfWindowTest, ConstructionsAreRootsWithTheirTextAlone) {
    auto f = Open("dConstructions");
    EXPECT_EQ(Texts(*f), (QStringList{"Здание", "Сооружение"}));
    for (platform::Node* n : f->trV.NodesInTreeOrder()) EXPECT_EQ(n->Image(), kPicturePage);
    // Double-clicking a leaf chooses it, and construction nodes hand back their text without a
    // code.
    f->trV.DblClickNode(f->trV.Item("1r"));
    EXPECT_EQ(editor::Dialogs().ChosenValue, "Сооружение");
}

TEST_F(ClsfWindowTest, DoubleClickOnAParentOnlyFoldsIt) {
    auto f = Open("dDocs");
    // On a parent, a double click only toggles its folding and leaves the window open.
    f->trV.DblClickNode(f->trV.Item("0r"));
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_FALSE(f->trV.Item("0r")->Expanded());
    f->Unload();
}

TEST_F(ClsfWindowTest, SortButtonsExcludeEachOtherAndAreRemembered) {
    auto f = Open("dDocs");
    platform::ToolbarButton* byText = f->Toolbar1.Buttons()("keySortA");
    platform::ToolbarButton* byCode = f->Toolbar1.Buttons()("keySortKod");
    f->Toolbar1.ClickButton(byText);
    EXPECT_EQ(f->Rows().front().text, "агрохимия");
    // The two sort buttons exclude each other: pressing by code releases by text.
    f->Toolbar1.ClickButton(byCode);
    EXPECT_EQ(byText->Value(), 0);
    EXPECT_EQ(f->Rows().front().code, "5");
    // Even after SetWindowState(2), the stored state must read "0" while the width is still saved.
    f->SetWindowState(2);
    f->Unload();
    EXPECT_EQ(Setting("keySortA"), "0");
    EXPECT_EQ(Setting("keySortKod"), "1");
    EXPECT_EQ(Setting("frmClsfState"), "0");
    EXPECT_FALSE(Setting("frmClsfWidth").isEmpty());
    // Reopened sorted by code; clicking the pressed button again restores table order.
    auto g = Open("dDocs");
    EXPECT_EQ(g->Toolbar1.Buttons()("keySortKod")->Value(), 1);
    EXPECT_EQ(g->Rows().front().code, "5");
    // Clicking the pressed button turns sorting off, and table order comes back.
    g->Toolbar1.ClickButton(g->Toolbar1.Buttons()("keySortKod"));
    EXPECT_EQ(g->Rows().front().code, "008001000000");
    g->Unload();
}

TEST_F(ClsfWindowTest, EnterWhileASearchIsPendingChoosesTheShownSelection) {
    auto f = Open("dDocs");
    // "3r" is the "Лесной план" row.
    f->trV.SetSelectedItem(f->trV.Item("3r"));
    f->cmFind.SetText("СССР"); // the timer has not fired yet
    f->bPrint.RaiseClick();    // Enter presses the default button
    EXPECT_EQ(editor::Dialogs().ChosenValue, "008002000000 Лесной план");
}

// The whole way from a combo: the modal window opens, the user types two words, waits for the
// search, picks a row, and the combo shows it.
TEST_F(ClsfWindowTest, ChooseFromClassifierThroughTheModalWindow) {
    // Copies the test table into the global definitions that the combo fill reads; the table is
    // cleared at the end.
    editor::Defs() = defs;
    InstallDialogWindows();
    platform::ComboBox combo("Cm1");
    FillClassifierCombo(combo, "dDocs");
    // ChooseFromClassifier blocks in the modal window, so the user's actions are queued as a
    // zero-delay timer that runs inside the modal event loop.
    QTimer::singleShot(0, [] {
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle().startsWith("Найти: ")) w = top;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Найти: ! Вид документа");
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The search box has the focus when the window opens.
        EXPECT_TRUE(edit->hasFocus() || edit->parentWidget()->hasFocus());
        for (QChar ch : QString("паспорт ссср")) {
            // Typed as the keyboard gives Cyrillic letters: key events that carry the text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
        // Waits long enough for the search timer, after which the tree must show the one matching
        // row.
        QTest::qWait(700);
        auto* tree = w->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        // Return chooses the selected row and closes the modal window.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ChooseFromClassifier(combo, "! Вид документа", "dDocs");
    // The combo shows the chosen document's text without its code.
    EXPECT_EQ(combo.Text(), "Паспорт гражданина СССР");
    SetClassifierSearchWindow(nullptr);
    editor::Defs().Clear();
}

} // namespace
