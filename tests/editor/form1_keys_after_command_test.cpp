// The keys typed after a command that worked on a table land in its current cell, as after any other move into
// a cell: the block and value pastes, the row insertion and deletion, the clearing of cells and the calculation,
// run from the editor of a cell with the answers that let them go ahead. A question that calls a command off
// keeps the editor of the cell in use as the user left it. Real keys into the focused widget; the document
// saved with Ctrl+S and read back from its file.
#include "editor/engine/edit_rules.h"
#include "editor/form1_answering_boxes.h"
#include "editor/form1_user_edits_fixture.h"
#include "platform/clipboard.h"
#include "startup/quoted_values.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringDecoder>
#include <functional>
#include <optional>

using editor::engine::RowQuestion;
using editor::engine::RowQuestionText;

namespace {

// A list column, then the text columns of the description and the two records.
constexpr const char* kChanges = "ТЛИзмененияТ";
constexpr int kDescription = 2;

class KeysAfterCommand : public testsupport::UserEditsTest {
protected:
    // A new document shown on its title tab, to be saved under a name of its own; its table of changes has two
    // rows, and the user has typed "q" into the open editor of the description of row 1.
    void StartTyping(const QString& name) {
        NewShownDocument(name);
        if (HasFatalFailure()) return;
        FillGrid(Changes(), {{"", "d1", "g1", "n1"}, {"", "d2", "g2", "n2"}});
        ClickCell(Changes(), 1, kDescription);
        ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
        Type(QStringLiteral("q"));
        ASSERT_EQ(Changes().TextMatrix(1, kDescription), QStringLiteral("q"));
    }
    platform::FlexGrid& Changes() { return GridOf(kChanges); }
    // The text the saved document file holds for a cell of the table of changes; nullopt when it holds none.
    std::optional<QString> SavedCell(int row, int col) const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QStringDecoder decode("windows-1251");
        const QString text = decode(file.readAll());
        const auto& d = editor::Defs();
        const QString column = d.sIt[d.iIt[IdOf(kChanges)] + col - 1];
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            const QStringList v = startup::ParseQuotedValues(line);
            if (v.size() == 6 && v[2] == QString::fromUtf8(kChanges) && v[3] == QString::number(row) && v[4] == column)
                return v[5];
        }
        return std::nullopt;
    }
    // The user types a word, saves with Ctrl+S, and finds the word in the cell, on the screen and in the file.
    void ExpectTypedInto(int row, const QString& typed, const QString& cell) {
        Type(typed);
        EXPECT_EQ(Changes().TextMatrix(row, kDescription), cell);
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(SavedCell(row, kDescription), std::optional<QString>(cell));
    }
    QLineEdit* NameBox() const { return qobject_cast<QLineEdit*>(form->TextFile.View()); }
    // The main window active again after a box closed, as the window manager makes it.
    void Reactivate() {
        QWidget* w = form->View();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
    }
};

TEST_F(KeysAfterCommand, TheCurrentCellTakesTheKeysTypedAfterEachCommandOnItsTable) {
    struct Case {
        const char* name;
        QString clipboard;                                // put on the clipboard first, when not empty
        bool block;                                       // the user selects rows 1 and 2 of the column first
        std::function<void()> run;                        // the command, as the user gives it
        std::vector<std::pair<int, const char*>> answers; // the answers, each with a text of its question
        const char* cell; // what the current cell, row 1 of the column, holds after "abc" was typed
    };
    const auto ctrlV = [] { Key(Qt::Key_V, Qt::ControlModifier); };
    const auto insertKey = [] { Key(Qt::Key_Insert); };
    const auto deleteKey = [] { Key(Qt::Key_Delete); };
    const auto button = [this](const char* tooltip) {
        return [this, tooltip] { PressButton(QString::fromUtf8(tooltip)); };
    };
    const QString block = QStringLiteral(" - -\t12,5\n7\t8");
    const std::string oneRow = RowQuestionText(RowQuestion::One, true, true).left(20).toStdString();
    const std::string oneRowOut = RowQuestionText(RowQuestion::One, false, true).left(20).toStdString();
    const char* const larger = "меньше вставляемой";
    const std::vector<Case> cases = {
        {"a block pasted, the selection widened", block, false, ctrlV, {{platform::vbYes, larger}}, "abc"},
        {"a block pasted into the selection only", block, false, ctrlV, {{platform::vbNo, larger}}, "abc"},
        {"a block paste called off", block, false, ctrlV, {{platform::vbCancel, larger}}, "qabc"},
        {"a value pasted into the selected cells",
         QStringLiteral("v"),
         true,
         ctrlV,
         {{platform::vbYes, "во все выделенные"}},
         "abc"},
        {"Insert, a row", {}, false, insertKey, {{platform::vbYes, oneRow.c_str()}}, "abc"},
        {"Insert, a cell", {}, false, insertKey, {{platform::vbNo, oneRow.c_str()}}, "abc"},
        {"Insert called off", {}, false, insertKey, {{platform::vbCancel, oneRow.c_str()}}, "qabc"},
        {"≡+", {}, false, button("Вставить строку"), {{platform::vbYes, oneRow.c_str()}}, "abc"},
        {"≡−", {}, false, button("Удалить строку"), {{platform::vbYes, oneRowOut.c_str()}}, "abc"},
        {"Delete on selected cells, cleared",
         {},
         true,
         deleteKey,
         {{platform::vbYes, "Очистить выделенные ячейки?"}},
         "abc"},
        {"Delete on selected cells, not cleared",
         {},
         true,
         deleteKey,
         {{platform::vbNo, "Очистить выделенные ячейки?"}},
         "abc"},
        {"Σ", {}, false, button("Рассчитать"), {{platform::vbOK, "не предусмотрен"}}, "abc"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTyping(QStringLiteral("doc") + QString::number(++n));
        if (c.block) {
            // Rows 1 and 2 of the column, Shift and a click: the editor stands over row 1 with its text selected.
            ClickCell(Changes(), 2, kDescription, Qt::ShiftModifier);
            ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
        }
        if (!c.clipboard.isEmpty()) platform::ClipboardSetText(c.clipboard);
        for (const auto& [answer, prompt] : c.answers) prompts->ExpectMsgBox(answer, QString::fromUtf8(prompt));
        c.run();
        prompts->VerifyAllAnswered();
        ExpectTypedInto(1, QStringLiteral("abc"), QString::fromUtf8(c.cell));
    }
}

// The questions on the screen, answered "Да" with Return or with the mouse; the keys come after the main window
// is active again.
TEST_F(KeysAfterCommand, TheKeysLandAfterARealQuestionAnsweredWithReturnOrTheMouse) {
    struct Case {
        const char* name;
        testsupport::AnswerBy by;
        bool paste; // Ctrl+V of a block; else Insert
    };
    const Case cases[] = {
        {"Insert, Return", testsupport::AnswerBy::Return, false},
        {"Insert, the mouse", testsupport::AnswerBy::Mouse, false},
        {"a block pasted, Return", testsupport::AnswerBy::Return, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTyping(QStringLiteral("real") + QString::number(++n));
        if (c.paste) platform::ClipboardSetText(QStringLiteral(" - -\t12,5\n7\t8"));
        {
            testsupport::AnsweringBoxes answering(form->View(), NameBox(), c.by);
            Key(c.paste ? Qt::Key_V : Qt::Key_Insert, c.paste ? Qt::ControlModifier : Qt::NoModifier);
            ASSERT_EQ(answering.boxes->asked, 1);
        }
        Reactivate();
        ExpectTypedInto(1, QStringLiteral("abc"), QStringLiteral("abc"));
        EXPECT_EQ(Changes().TextMatrix(2, kDescription), c.paste ? QStringLiteral("7") : QStringLiteral("q"));
    }
}

} // namespace
