// The commands that work on a table while the user types in one of its cells: each leaves the cell first, as a
// move to another cell leaves it (the typed value committed, cleaned and rounded with its table), and then does
// its work, so that the rows it moves and the file written afterwards hold the cell as left. A command called off
// leaves the cell as the user typed it, its editor open.
#include "editor/form1_user_edits_fixture.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kTyped = QStringLiteral("  rr   5  ");
const QString kLeft = QStringLiteral("rr 5");

class CellInUseCommands : public testsupport::UserEditsTest {
protected:
    // The column of a grid whose caption holds the text; -1 when none.
    static int ColumnCaptioned(platform::FlexGrid& grid, const QString& caption) {
        for (int c = 1; c < grid.Cols(); ++c)
            if (grid.TextMatrix(0, c).contains(caption)) return c;
        return -1;
    }
    // An in-cell editor stands open over a cell.
    bool EditorOpen() const {
        bool open = form->txtEdit.Visible() || form->CmU2.Visible();
        for (const platform::ComboBox& list : form->CmT) open = open || list.Visible();
        return open;
    }
    // The document file as written, read byte for byte (the texts looked for are ASCII).
    QString Saved() const {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
};

// A command run by the user with the editor of a cell open, the answers it gets, and where the typed text is
// found afterwards with the value it has.
struct Case {
    const char* name;
    const char* table;
    const char* column; // a text of the column's caption
    QString typed;
    std::function<void()> run;
    std::vector<std::pair<int, const char*>> answers; // message box answers, each with a text of its prompt
    int row;                                          // the row that holds the typed text afterwards
    QString value;                                    // its value there
    QString filed;                                    // what a save writes of it
};

TEST_F(CellInUseCommands, EachCommandLeavesTheCellBeforeItWorksOnItsTable) {
    const auto insertKey = [] { Key(Qt::Key_Insert); };
    const auto insertButton = [this] { PressButton(QStringLiteral("Вставить строку")); };
    const auto calculate = [this] { PressButton(QStringLiteral("Рассчитать")); };
    const char* const oneRow = "Вставить одну строку";
    const std::vector<Case> cases = {
        {"Insert, rows",
         "ТЛИзмененияТ",
         "Описание изменения",
         kTyped,
         insertKey,
         {{platform::vbYes, oneRow}},
         2,
         kLeft,
         kLeft},
        {"Insert, cells",
         "ТЛИзмененияТ",
         "Описание изменения",
         kTyped,
         insertKey,
         {{platform::vbNo, oneRow}},
         2,
         kLeft,
         kLeft},
        {"toolbar insert, rows",
         "ТЛИзмененияТ",
         "Описание изменения",
         kTyped,
         insertButton,
         {{platform::vbYes, oneRow}},
         2,
         kLeft,
         kLeft},
        {"toolbar insert, cells",
         "ТЛИзмененияТ",
         "Описание изменения",
         kTyped,
         insertButton,
         {{platform::vbNo, oneRow}},
         2,
         kLeft,
         kLeft},
        {"toolbar insert called off",
         "ТЛИзмененияТ",
         "Описание изменения",
         kTyped,
         insertButton,
         {{platform::vbCancel, oneRow}},
         1,
         kTyped,
         kLeft},
        {"calculation the table does not have",
         "ТЛИзмененияТ",
         "Описание изменения",
         kTyped,
         calculate,
         {{platform::vbOK, "не предусмотрен"}},
         1,
         kLeft,
         kLeft},
        // The column of paths keeps its text as typed; a cell of dashes and blanks becomes "-".
        {"calculation of the files for the archive, rows added",
         "XMLДопФайлы",
         "Путь к файлу",
         QStringLiteral(" - -"),
         calculate,
         {{platform::vbNo, "не пуста"}},
         1,
         QStringLiteral("-"),
         QStringLiteral("-")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewShownDocument(QStringLiteral("doc") + QString::number(++n));
        platform::FlexGrid& grid = GridOf(c.table);
        const int col = ColumnCaptioned(grid, QString::fromUtf8(c.column));
        ASSERT_GT(col, 0);
        ClickCell(grid, 1, col);
        ASSERT_TRUE(IsEditor(form->ActiveControl()->Name));
        Type(c.typed);
        ASSERT_EQ(grid.TextMatrix(1, col), c.typed);
        for (const auto& [answer, prompt] : c.answers) prompts->ExpectMsgBox(answer, QString::fromUtf8(prompt));
        c.run();
        prompts->VerifyAllAnswered();
        ASSERT_GT(grid.Rows(), c.row);
        EXPECT_EQ(grid.TextMatrix(c.row, col), c.value);
        // The keys typed next go to the current cell: an editor stands open over it (the cell in use, or the one
        // the command made current).
        EXPECT_TRUE(EditorOpen());
        form->SaveCommand(false, true);
        const QString saved = Saved();
        EXPECT_TRUE(saved.contains(c.filed)) << saved.toStdString();
        EXPECT_FALSE(saved.contains(c.typed)) << saved.toStdString();
    }
}

} // namespace
