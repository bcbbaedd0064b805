// The keyboard focus after the commands that hide an in-cell editor (the save, the row and block commands,
// the visible-rows bar) and after the questions they ask: it goes back to the table (the current cell's editor
// after a command that worked on the table), never to the document's name, so that the keys typed next can
// neither rename the document nor make the next save write a second file. A list editor left for another field no
// longer stands over its cell. On the shown window, with keys and the mouse.
#include "editor/engine/edit_rules.h"
#include "editor/form1_answering_boxes.h"
#include "editor/form1_user_edits_fixture.h"
#include "platform/clipboard.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QScreen>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <functional>

using namespace editor;
using editor::engine::RowQuestion;
using editor::engine::RowQuestionText;
using testsupport::AnsweringBoxes;
using testsupport::AnsweringPrompter;

namespace {

// A new document with its register folder, shown on a tab; the document's name is kept to check that no
// key typed later changes it, and the register folder tells which files a save wrote.
class NamedDocumentTest : public testsupport::UserEditsTest {
protected:
    void StartOn(const QString& tab) {
        NewDocument();
        ASSERT_TRUE(QDir().mkpath(Registers()));
        ASSERT_TRUE(ShowOnTab(tab));
        name_ = form->TextFile.Text();
        ASSERT_FALSE(name_.isEmpty());
    }
    // The main window active again after a box closed, as the window manager makes it (offscreen, at once).
    void Reactivate() {
        QWidget* w = form->View();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QString Registers() const { return HomePath() + QStringLiteral("/Реестры ЗЛТ"); }
    QStringList Documents() const {
        return QDir(Registers()).entryList({QStringLiteral("*.qdx")}, QDir::Files, QDir::Name);
    }
    QLineEdit* NameBox() const { return qobject_cast<QLineEdit*>(form->TextFile.View()); }

    QString name_;
};

class CommandFocus : public NamedDocumentTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        StartOn(QStringLiteral("Участки"));
        Fill({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}});
    }
    // A click into a text cell of the table: its text editor opens over it with the focus.
    void OpenTextEditor(int row, int col) {
        ClickCell(Grid(), row, col);
        ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
        ASSERT_TRUE(form->txtEdit.Visible());
    }
    // After a command: the name box neither has the focus nor shows a selection; the keys go to the current
    // cell's text editor when the command worked on the table (cellTakesKeys), else to the grid. A word typed
    // then goes into that cell alone, and a save leaves the name and the register folder as they were.
    void ExpectKeysBackInTheTable(const std::string& after, bool cellTakesKeys = true) {
        SCOPED_TRACE(after);
        QApplication::processEvents();
        ASSERT_NE(NameBox(), nullptr);
        EXPECT_NE(Focused(), NameBox());
        EXPECT_FALSE(NameBox()->hasSelectedText());
        platform::Control& keys = cellTakesKeys ? static_cast<platform::Control&>(form->txtEdit) : Grid();
        EXPECT_EQ(form->ActiveControl(), &keys);
        EXPECT_EQ(Focused(), keys.View());
        QStringList cells = Column(1) + Column(2) + Column(3);
        if (cellTakesKeys) cells[(Grid().Col() - 1) * (Grid().Rows() - 1) + Grid().Row() - 1] = QStringLiteral("word");
        Type(QStringLiteral("word"));
        EXPECT_EQ(form->TextFile.Text(), name_);
        EXPECT_EQ(Column(1) + Column(2) + Column(3), cells) << "the typed text goes into the current cell alone";
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(form->TextFile.Text(), name_);
        EXPECT_EQ(Documents(), QStringList{name_ + QStringLiteral(".qdx")});
    }
    void ClickBarArrow() {
        auto* bar = qobject_cast<QScrollBar*>(form->VSFg.View());
        ASSERT_TRUE(bar && bar->isVisible());
        // The arrow at the top end of the bar: one row fewer.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 3));
        QApplication::processEvents();
    }
};

TEST_F(CommandFocus, TheKeysStayInTheTableAfterEveryCommandThatHidesTheCellEditor) {
    // Each command with the answers it asks for, run while the text editor of a cell has the focus. The row and
    // block commands give the keys to the current cell; the visible-rows bar, which changes no cell, to the grid.
    // (A save leaves the editor open: see FieldInUse.)
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"Insert",
         [this] {
             prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, true, true));
             Key(Qt::Key_Insert);
         }},
        {"Вставить строку",
         [this] {
             prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, true, true));
             PressButton(QStringLiteral("Вставить строку"));
         }},
        {"Удалить строку",
         [this] {
             prompts->ExpectMsgBox(platform::vbYes, RowQuestionText(RowQuestion::One, false, true));
             PressButton(QStringLiteral("Удалить строку"));
         }},
        {"Delete on a block",
         [this] {
             ClickCell(Grid(), 2, 3, Qt::ShiftModifier);
             ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
             prompts->ExpectMsgBox(platform::vbYes, engine::kClearQuestion);
             Key(Qt::Key_Delete);
         }},
        {"the visible-rows bar", [this] { ClickBarArrow(); }},
    };
    for (const auto& [name, run] : commands) {
        Fill({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}});
        OpenTextEditor(1, 2);
        run();
        ExpectKeysBackInTheTable(name, std::string(name) != "the visible-rows bar");
        prompts->VerifyAllAnswered();
    }
}

TEST_F(CommandFocus, AQuestionBoxKeepsTheFocusFromTheNameWhileItIsUpAndTheCellTakesTheKeysAfterIt) {
    OpenTextEditor(1, 2);
    AnsweringBoxes answering(form->View(), NameBox());
    AnsweringPrompter* boxes = answering.boxes;
    // Insert with the text editor open: the row comes after the answer, while the main window is not yet
    // active again.
    Key(Qt::Key_Insert);
    ASSERT_EQ(boxes->asked, 1);
    EXPECT_EQ(Grid().Rows(), 5);
    Reactivate();
    QApplication::processEvents();
    EXPECT_EQ(form->ActiveControl(), &form->txtEdit);
    EXPECT_EQ(Focused(), form->txtEdit.View());
    // A block cleared: no selected name behind the box, the editor of the block's first cell after it.
    SelectBlock(Grid(), 2, 2, 3, 3);
    Key(Qt::Key_Delete);
    ASSERT_EQ(boxes->asked, 2);
    EXPECT_NE(boxes->mainFocusWhileAsked, NameBox());
    EXPECT_FALSE(boxes->nameSelectedWhileAsked);
    Reactivate();
    answering.Restore();
    ExpectKeysBackInTheTable("the answered questions");
}

TEST_F(CommandFocus, AListEditorLeftForAnotherFieldIsHidden) {
    platform::TextBox* field = nullptr;
    for (platform::TextBox& box : form->Text[1]) {
        if (box.Index > 0 && box.ShownOnScreen() && box.Enabled() && !box.Locked() && box.View() &&
            box.View()->isVisible()) {
            field = &box;
            break;
        }
    }
    ASSERT_NE(field, nullptr) << "a text field on the tab";
    // The first column of the table is a list column.
    ClickCell(Grid(), 1, 1);
    platform::Control* editor = form->ActiveControl();
    ASSERT_TRUE(editor && editor->Name == QStringLiteral("CmT") && editor->Visible());
    QTest::mouseClick(field->View(), Qt::LeftButton, {}, QPoint(5, field->View()->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(form->ActiveControl(), field);
    EXPECT_FALSE(editor->Visible());
    EXPECT_FALSE(editor->View() && editor->View()->isVisible()) << "nothing stays drawn over the cell";
    EXPECT_EQ(Grid().TextMatrix(1, 1), QStringLiteral("a1"));
    // Back in the table, the cell's editor comes again.
    ClickCell(Grid(), 1, 1);
    EXPECT_EQ(form->ActiveControl(), editor);
    EXPECT_TRUE(editor->Visible());
}

// The paste questions over a table: while the box is up the table stays drawn on the screen with its
// rows, as it was before the command, and the block goes in after the answer.
class PasteQuestionPaint : public CommandFocus {
protected:
    // The table's cells as the screen shows them, less the part the box covers: the share of the pixels
    // that differ from the colour most of them have, and the share that equal the picture taken before.
    struct Drawn {
        double marked = 0;
        double same = 0;
    };
    QImage CellsOnScreen() {
        auto* area = qobject_cast<QAbstractScrollArea*>(Grid().View());
        QWidget* cells = area ? area->viewport() : Grid().View();
        const QRect r(cells->mapToGlobal(QPoint(0, 0)), cells->size());
        cellsRect_ = r;
        return cells->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    }
    Drawn Compare(const QImage& now, const QImage& before, const QRect& covered) const {
        QHash<QRgb, int> counts;
        int total = 0, same = 0;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                if (covered.contains(cellsRect_.topLeft() + QPoint(x, y))) continue;
                const QRgb c = now.pixel(x, y);
                ++counts[c];
                ++total;
                if (x < before.width() && y < before.height() && before.pixel(x, y) == c) ++same;
            }
        }
        int most = 0;
        for (int n : counts) most = std::max(most, n);
        Drawn d;
        if (total > 0) {
            d.marked = double(total - most) / total;
            d.same = double(same) / total;
        }
        return d;
    }
    QRect cellsRect_;
};

TEST_F(PasteQuestionPaint, TheTableStaysDrawnWhileAPasteQuestionIsUp) {
    struct Case {
        const char* question;
        QString clipboard;
        int r2, c2; // the selection from the text editor's cell (1, 2)
        int row, col;
        QString written;
    };
    const Case cases[] = {
        {"Выделенная Вами область меньше вставляемой", QStringLiteral("p\tq\r\nr\ts"), 1, 2, 2, 3, QStringLiteral("s")},
        {"Вставить данные в выделенную область?", QStringLiteral("x\ty"), 1, 3, 1, 3, QStringLiteral("y")},
        {"Вставить текст во все выделенные ячейки?", QStringLiteral("v"), 2, 3, 2, 3, QStringLiteral("v")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        Fill({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}});
        OpenTextEditor(1, 2);
        if (c.r2 != 1 || c.c2 != 2) ClickCell(Grid(), c.r2, c.c2, Qt::ShiftModifier);
        platform::ClipboardSetText(c.clipboard);
        QTest::qWait(300);
        const QImage before = CellsOnScreen();
        ASSERT_GT(Compare(before, before, {}).marked, 0.1) << "the rows are drawn before the command";

        AnsweringBoxes answering(form->View(), NameBox());
        QString asked;
        Drawn whileAsked;
        answering.boxes->whileAsked = [&](QMessageBox& box) {
            asked = box.text();
            QTest::qWait(300);
            whileAsked = Compare(CellsOnScreen(), before, box.frameGeometry());
        };
        Key(Qt::Key_V, Qt::ControlModifier);
        const int questions = answering.boxes->asked;
        answering.Restore();
        EXPECT_EQ(questions, 1);
        EXPECT_TRUE(asked.startsWith(QString::fromUtf8(c.question))) << asked.toStdString();
        EXPECT_GT(whileAsked.marked, 0.1) << "the rows are drawn while the question is up";
        EXPECT_GT(whileAsked.same, 0.8) << "the table looks as it did before the command";
        EXPECT_EQ(Grid().TextMatrix(c.row, c.col), c.written) << "the block goes in after the answer";
        Reactivate();
    }
}

// The window as the start shows it: a tab chosen whose section is not added asks first. The fields of the
// tab left are hidden before the question; while it is up the document's name neither holds the main
// window's focus nor shows its text selected, and the keys typed after it leave the name as it was.
class TabQuestionFocus : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
    }
};

TEST_F(TabQuestionFocus, ATabNotAddedAsksWithoutGivingTheFocusToTheDocumentsName) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    const QString name = form->TextFile.Text();
    auto* nameBox = qobject_cast<QLineEdit*>(form->TextFile.View());
    ASSERT_NE(nameBox, nullptr);
    AnsweringBoxes answering(form->View(), nameBox);
    AnsweringPrompter* boxes = answering.boxes;
    ClickTab(QStringLiteral("Участки"));
    ASSERT_EQ(boxes->asked, 1);
    EXPECT_NE(boxes->mainFocusWhileAsked, nameBox);
    EXPECT_FALSE(boxes->nameSelectedWhileAsked);
    answering.Restore();
    form->View()->activateWindow();
    QApplication::setActiveWindow(form->View());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->View()));
    EXPECT_NE(Focused(), nameBox);
    Type(QStringLiteral("word"));
    EXPECT_EQ(form->TextFile.Text(), name);
}

// A section instance deleted while a field of it or the text editor of a cell of its table holds the
// focus: its fields are emptied and disabled, and the keys typed after the answer neither rename the
// document nor make the next save write a second file. The real boxes, answered "Да" by a click.
class DeletedSectionFocus : public NamedDocumentTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        StartOn(QStringLiteral("Титульный"));
    }
};

TEST_F(DeletedSectionFocus, TheKeysTypedAfterTheDeletionLeaveTheDocumentsNameAndFile) {
    struct Case {
        const char* what;
        const char* section;
        // Puts the focus where the user types the first word; false when it could not.
        std::function<bool()> focus;
    };
    const std::vector<Case> cases{
        {"a field of the section", "Юрлицо",
         [this] {
             // The tab chosen on the strip leaves the focus there; Tab goes into the tab's first field.
             if (form->ActiveControl() != &form->TS1) return false;
             Key(Qt::Key_Tab);
             platform::Control* active = form->ActiveControl();
             return active && active != &form->TextFile && active->View() && active->View()->hasFocus();
         }},
        {"the text editor of a cell", "Участки",
         [this] {
             ClickCell(Grid(), 1, 2);
             return form->ActiveControl() == &form->txtEdit && form->txtEdit.Visible();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same name and an empty register folder.
        form->TextFile.SetText(name_);
        ASSERT_TRUE(QDir(Registers()).removeRecursively() && QDir().mkpath(Registers()));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
        AnsweringBoxes answering(form->View(), NameBox());
        AnsweringPrompter* boxes = answering.boxes;
        ClickTab(QString::fromUtf8(c.section));
        ASSERT_EQ(boxes->asked, 1) << "Добавить раздел сейчас?";
        Reactivate();
        QApplication::processEvents();
        ASSERT_TRUE(c.focus());
        platform::Control* typedInto = form->ActiveControl();
        Type(QStringLiteral("ООО Бор"));
        ASSERT_EQ(form->TextFile.Text(), name_);
        ASSERT_TRUE(typedInto->Text().contains(QStringLiteral("ООО Бор")) ||
                    (typedInto == &form->txtEdit && form->txtEdit.Text() == QStringLiteral("ООО Бор")));
        PressButton(QStringLiteral("Удалить раздел"));
        ASSERT_EQ(boxes->asked, 2) << "Удалить текущий раздел?";
        EXPECT_NE(boxes->mainFocusWhileAsked, NameBox());
        EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Раздел удален."));
        Reactivate();
        QApplication::processEvents();
        answering.Restore();
        const QString caption = form->Caption();
        EXPECT_NE(Focused(), NameBox());
        EXPECT_FALSE(NameBox()->hasSelectedText());
        EXPECT_EQ(Focused(), form->View()) << "the window keeps the keys: no field of the deleted section takes them";
        Type(QStringLiteral("х"));
        EXPECT_EQ(form->TextFile.Text(), name_);
        EXPECT_EQ(form->Caption(), caption);
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(form->TextFile.Text(), name_);
        EXPECT_FALSE(form->Caption().contains(QStringLiteral("х")));
        EXPECT_EQ(Documents(), QStringList{name_ + QStringLiteral(".qdx")});
    }
}

// The document's name takes the keyboard focus from the user only: a click on it, or Tab and Shift+Tab
// from its neighbours. No command, no control of Qt's focus chain and no return to the window puts it
// there, so that the keys typed next can neither rename the document nor make the next save write a
// second file.
class NameBoxGuard : public NamedDocumentTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        StartOn(QStringLiteral("Титульный"));
        ASSERT_NE(NameBox(), nullptr);
    }
    // Another window made active, then the main window again, as the window manager does.
    void AwayAndBack() {
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.hide();
        QWidget* w = form->View();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
    }
    // The control next to the name box in the window's tab order that Tab can reach: the one before it
    // (step -1) or after it (step 1).
    platform::Control* Neighbour(int step) {
        platform::Control* found = nullptr;
        const int at = form->TextFile.TabIndex();
        for (platform::Control* c : form->Controls()) {
            if (c == &form->TextFile || !c->TabStop() || !c->Enabled() || !c->ShownOnScreen() || !c->View() ||
                !c->View()->isVisible())
                continue;
            const int i = c->TabIndex();
            if (step < 0 ? i < at && (!found || i > found->TabIndex()) : i > at && (!found || i < found->TabIndex()))
                found = c;
        }
        return found;
    }
};

TEST_F(NameBoxGuard, NoWayButTheUsersPutsTheFocusOnTheDocumentsName) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"the program's own focus command", [this] { form->TextFile.SetFocus(); }},
        {"the widget given the focus directly", [this] { NameBox()->setFocus(Qt::OtherFocusReason); }},
        {"the focus chain, when the window comes back with no widget focused",
         [this] {
             Focused()->clearFocus();
             AwayAndBack();
         }},
        {"the last control before it in the tab order disabled while it has the focus",
         [this] {
             platform::Control* last = Neighbour(-1);
             ASSERT_TRUE(last && last->SetFocus());
             QApplication::processEvents();
             ASSERT_EQ(Focused(), last->View());
             last->SetEnabled(false);
             last->SetEnabled(true);
         }},
    };
    for (const auto& [way, run] : ways) {
        SCOPED_TRACE(way);
        form->TextFile.SetText(name_);
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
        platform::Control* field = form->ActiveControl();
        ASSERT_TRUE(field && field != &form->TextFile && field->View() && Focused() == field->View());
        run();
        QApplication::processEvents();
        EXPECT_NE(Focused(), NameBox());
        EXPECT_NE(form->ActiveControl(), &form->TextFile);
        EXPECT_FALSE(NameBox()->hasSelectedText());
        Type(QStringLiteral("q"));
        EXPECT_EQ(form->TextFile.Text(), name_);
        field->SetFocus();
    }
}

TEST_F(NameBoxGuard, TheUserGivesItTheFocusByAClickAndByTabFromItsNeighbours) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"a click", [this] { QTest::mouseClick(NameBox(), Qt::LeftButton, {}, QPoint(10, NameBox()->height() / 2)); }},
        {"Shift+Tab from the control after it",
         [this] {
             platform::Control* after = Neighbour(1);
             ASSERT_TRUE(after && after->SetFocus());
             Key(Qt::Key_Backtab, Qt::ShiftModifier);
         }},
    };
    for (const auto& [way, run] : ways) {
        SCOPED_TRACE(way);
        run();
        QApplication::processEvents();
        ASSERT_EQ(Focused(), NameBox());
        EXPECT_EQ(form->ActiveControl(), &form->TextFile);
        // The user's focus stays there when the window comes back.
        AwayAndBack();
        EXPECT_EQ(Focused(), NameBox());
        NameBox()->selectAll();
        Type(QStringLiteral("Реестр 2"));
        EXPECT_EQ(form->TextFile.Text(), QStringLiteral("Реестр 2"));
        form->TextFile.SetText(name_);
    }
}

TEST_F(NameBoxGuard, TabFromTheTabsLastStopReachesItWithTheNameSelected) {
    // The control before the name box in the ring is the tab's last stop, here its last field: Tab goes on
    // into the name box with the whole name selected, Tab again to the section strip.
    platform::Control* last = form->Элемент(НомерЗакладки(QStringLiteral("ТитулДопИнформация")), 0);
    ASSERT_TRUE(last);
    while (!last->Visible() && form->VS1.Value() < form->VS1.Max()) form->VS1.SetValue(form->VS1.Value() + 1);
    ASSERT_TRUE(last->SetFocus());
    QApplication::processEvents();
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), NameBox());
    EXPECT_EQ(NameBox()->selectedText(), name_);
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), &form->TS1);
    EXPECT_FALSE(NameBox()->hasSelectedText());
    Type(QStringLiteral("х"));
    EXPECT_EQ(form->TextFile.Text(), name_);
}

} // namespace
