// The second editor's keyboard focus after the commands that work on a table (the row and block commands, the
// paste of a block, the calculation, and their questions): the current cell takes the keys typed next, as after
// a move into it, and no other field does. On the shown window, with keys and the mouse.
#include "editor/engine/edit_rules.h"
#include "platform/clipboard.h"
#include "startup/grid_helpers.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <functional>

using editor::engine::RowQuestion;
using editor::engine::RowQuestionText;
using testsupport::SubdocTest;

namespace {

class SubdocCommandFocus : public SubdocTest {
protected:
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static void Key(Qt::Key key) {
        if (QWidget* w = Focused()) QTest::keyClick(w, key);
        QApplication::processEvents();
    }
    static void PressButton(subdoc::frmMDMulti& w, const QString& tooltip) {
        ASSERT_TRUE(w.Toolbar1.View());
        for (QToolButton* b : w.Toolbar1.View()->findChildren<QToolButton*>()) {
            if (b->isVisible() && b->toolTip().startsWith(tooltip)) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no button " << tooltip.toStdString();
    }
};

TEST_F(SubdocCommandFocus, TheCurrentCellTakesTheKeysTypedAfterEveryCommandOnItsTable) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    const int id = w.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Current_Changes"));
    auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(id, 0));
    ASSERT_TRUE(g && g->Visible() && g->Enabled());
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"Insert",
         [&] {
             prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, true, true));
             Key(Qt::Key_Insert);
         }},
        {"Вставить строку",
         [&] {
             prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, true, true));
             PressButton(w, QStringLiteral("Вставить строку"));
         }},
        {"Удалить строку",
         [&] {
             prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, false, true));
             PressButton(w, QStringLiteral("Удалить строку"));
         }},
        {"Delete on a block",
         [&] {
             w.BusyM = true;
             startup::SetGridSelection(g, 1, 2, 2, 3);
             w.BusyM = false;
             prompts->ExpectMsgBox(platform::vbYes, editor::engine::kClearQuestion);
             Key(Qt::Key_Delete);
         }},
        {"Ctrl+V of a block",
         [&] {
             platform::ClipboardSetText(QStringLiteral("x\ty\nz\tt"));
             prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("меньше вставляемой"));
             QTest::keyClick(Focused(), Qt::Key_V, Qt::ControlModifier);
             QApplication::processEvents();
         }},
        {"F9",
         [&] {
             prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("не предусмотрен"));
             Key(Qt::Key_F9);
         }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        w.BusyM = true;
        g->SetRows(3);
        g->SetTextMatrix(1, 2, QStringLiteral("b1"));
        g->SetTextMatrix(2, 3, QStringLiteral("c2"));
        w.BusyM = false;
        // The text editor of a cell has the focus, as after a click into the cell.
        g->SetFocus();
        g->SetRow(1);
        g->SetCol(2);
        w.FG_EnterCell(id);
        QApplication::processEvents();
        ASSERT_EQ(w.ActiveControl(), &w.txtEdit);
        run();
        prompts->VerifyAllAnswered();
        // The editor of the current cell, row 1 of the column, holds the keys; the word typed goes into the cell.
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), 2);
        EXPECT_TRUE(w.txtEdit.Visible());
        EXPECT_EQ(w.ActiveControl(), &w.txtEdit);
        EXPECT_EQ(Focused(), w.txtEdit.View());
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClicks(Focused(), QStringLiteral("word"));
        QApplication::processEvents();
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("word"));
    }
}

// F9 and Insert while the user types in a cell: the cell is left first, as a move to another cell leaves it, so
// that the calculation and the rows moved take its value cleaned.
TEST_F(SubdocCommandFocus, F9AndInsertLeaveTheCellInUseBeforeTheyWork) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    const int id = w.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Current_Changes"));
    auto* g = dynamic_cast<platform::FlexGrid*>(w.Элемент(id, 0));
    ASSERT_TRUE(g && g->Visible() && g->Enabled());
    struct Command {
        const char* name;
        std::function<void()> run;
        int row; // the row that holds the typed text afterwards
    };
    const std::vector<Command> commands{
        {"F9",
         [&] {
             prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("не предусмотрен"));
             Key(Qt::Key_F9);
         },
         1},
        {"Insert",
         [&] {
             prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, true, true));
             Key(Qt::Key_Insert);
         },
         2},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        w.BusyM = true;
        g->SetRows(2);
        g->SetTextMatrix(1, 2, QString());
        w.BusyM = false;
        g->SetFocus();
        g->SetRow(1);
        g->SetCol(2);
        w.FG_EnterCell(id);
        QApplication::processEvents();
        ASSERT_EQ(w.ActiveControl(), &w.txtEdit);
        QTest::keyClicks(Focused(), QStringLiteral("  rr   5  "));
        QApplication::processEvents();
        ASSERT_EQ(g->TextMatrix(1, 2), QStringLiteral("  rr   5  "));
        command.run();
        prompts->VerifyAllAnswered();
        EXPECT_EQ(g->TextMatrix(command.row, 2), QStringLiteral("rr 5"));
        // The editor stands again over the current cell, with that cell's text.
        EXPECT_TRUE(w.txtEdit.Visible());
        EXPECT_EQ(w.txtEdit.Text(), g->TextMatrix(g->Row(), g->Col()));
    }
}

} // namespace
