// Entering and leaving table cells of the main window: the in-cell editor laid over the cell by its
// column's kind, the text written into the cell as it is typed, the commit, cleaning and rounding when
// the cell is left, the picture combos, and the user's clicks and keys on the shown window.
#include "editor/form1_user_edits_fixture.h"

#include "dialogs/classifier_filler.h"
#include "editor/lookups.h"
#include "editor/editor_state.h"
#include "platform/clipboard.h"
#include "startup/colours.h"
#include "support/user_mouse.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <functional>

using namespace editor;

namespace {

class Cells : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        Fill({{"", "a  b", "x"}, {"", "", ""}});
    }
    // Enters a cell as a move of the user would.
    void Enter(int row, int col) {
        Grid().SetRow(row);
        Grid().SetCol(col);
        Engine().FG_EnterCell(GridId());
    }
};

TEST_F(Cells, ATextCellGetsTheTextEditorWithTheWholeTextSelectedAndTypingGoesIntoTheCell) {
    Enter(1, 2);
    EXPECT_TRUE(form->txtEdit.Visible());
    EXPECT_EQ(form->txtEdit.Text(), QStringLiteral("a  b"));
    EXPECT_EQ(form->txtEdit.SelLength(), 4);
    EXPECT_EQ(form->EnteredCellText(), QStringLiteral("a  b"));
    EXPECT_EQ(form->FGIndex(), GridId());
    form->txtEdit.SetSelText(QStringLiteral("новое  значение"));
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("новое  значение"));
    EXPECT_EQ(form->txtEdit.MaxLength(), 255);
    // Leaving cleans the cell and hides the editor.
    Grid().SetCol(3);
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("новое значение"));
    EXPECT_TRUE(form->txtEdit.Visible()); // laid over the new cell
    EXPECT_EQ(form->txtEdit.Text(), QStringLiteral("x"));
    EXPECT_TRUE(Flags().NoSave);
}

TEST_F(Cells, AFileNameColumnKeepsDoubleBlanksAndACaptionCellGetsNoEditor) {
    Grid().SetTextMatrix(0, 2, QStringLiteral("Имя файла"));
    Enter(1, 2);
    Grid().SetCol(3);
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("a  b"));
    form->УбратьКомбо();
    Flags().Busy = true;
    Grid().SetRow(0);
    Flags().Busy = false;
    Engine().FG_EnterCell(GridId());
    EXPECT_FALSE(form->txtEdit.Visible());
    EXPECT_EQ(form->EnteredCellText(), QString());
}

TEST_F(Cells, EnteringACellWhileBusyOnlyRemembersTheGrid) {
    Engine().FGIndex = 0;
    Flags().Busy = true;
    Engine().FG_EnterCell(GridId());
    Flags().Busy = false;
    EXPECT_EQ(form->FGIndex(), GridId());
    EXPECT_FALSE(form->txtEdit.Visible());
}

TEST_F(Cells, AListCellGetsItsListEditorAndAChoiceIsWrittenIntoTheCell) {
    Enter(1, 1);
    platform::ComboBox* list = form->CmT.at(ColumnRowOf(1));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Visible());
    ASSERT_GT(list->ListCount(), 1);
    list->ChooseItem(1);
    EXPECT_EQ(Grid().TextMatrix(1, 1), list->List(1));
    // A text that is no item shows in the combo and goes into the cell as typed.
    list->SetText(QStringLiteral("свое"));
    EXPECT_EQ(Grid().TextMatrix(1, 1), QStringLiteral("свое"));
}

// "Найти..." in a list cell holding a value: Отмена leaves the cell and its editor with that value and the
// document unmarked; OK writes the chosen entry into the cell.
TEST_F(Cells, ACancelledSearchInAListCellKeepsItsValue) {
    const int k = ColumnRowOf(1);
    const QString listName = Defs().idCST[k];
    Defs().idCST[k] = QStringLiteral("dRegions");
    platform::ComboBox* list = form->CmT.at(k);
    ASSERT_NE(list, nullptr);
    list->Clear();
    for (const char* item : {"Найти...", "Москва", "Тверь"}) list->AddItem(QString::fromUtf8(item));
    Fill({{"Тверь", "", ""}});
    Enter(1, 1);
    ASSERT_EQ(list->Text(), QStringLiteral("Тверь"));
    bool ok = false;
    dialogs::SetClassifierSearchWindow([&](const QString&, const editor::Definitions*) {
        Dialogs().DialogResult = ok;
        Dialogs().ChosenValue = QStringLiteral("77 Москва");
    });
    list->ChooseItem(0);
    EXPECT_EQ(Grid().TextMatrix(1, 1), QStringLiteral("Тверь"));
    EXPECT_EQ(list->Text(), QStringLiteral("Тверь"));
    EXPECT_FALSE(Flags().NoSave);
    ok = true;
    list->ChooseItem(0);
    EXPECT_EQ(Grid().TextMatrix(1, 1), QStringLiteral("Москва"));
    EXPECT_TRUE(Flags().NoSave);
    dialogs::SetClassifierSearchWindow(nullptr);
    Defs().idCST[k] = listName;
}

TEST_F(Cells, LeavingACellRoundsEveryNumberOfItsGridByTheColumnFormat) {
    Defs().iNm[ColumnRowOf(2)] = QStringLiteral("-2");
    Defs().iNm[ColumnRowOf(3)] = QStringLiteral("00");
    Fill({{"", "2,5", "1,234"}, {"", "-2,6", "12abc"}, {"---", "", "0,00"}});
    Enter(1, 2);
    Grid().SetCol(3);
    EXPECT_EQ(Column(2), (QStringList{"3", "-3", ""}));
    EXPECT_EQ(Column(3), (QStringList{"1.23", "12.00", "0.00"}));
    EXPECT_EQ(Column(1), (QStringList{"", "", "-"}));
    Defs().iNm[ColumnRowOf(2)].clear();
    Defs().iNm[ColumnRowOf(3)].clear();
}

class PictureCells : public Cells {
protected:
    void SetUp() override {
        Cells::SetUp();
        Defs().ICm[ColumnRowOf(2)] = QStringLiteral("3");
        // The window's load fills the picture combos.
        startup::FillColorCombo(*form->ICm1.at(3));
        Fill({{"", "", "x"}, {"", "", ""}});
    }
    void TearDown() override {
        Defs().ICm[ColumnRowOf(2)].clear();
        Cells::TearDown();
    }
    platform::ImageCombo& Colours() { return *form->ICm1.at(3); }
};

TEST_F(PictureCells, AnEmptyColourCellEnteredAndLeftStaysEmpty) {
    Enter(1, 2);
    EXPECT_TRUE(Colours().Visible());
    Grid().SetCol(3);
    EXPECT_EQ(Grid().TextMatrix(1, 2), QString());
    EXPECT_EQ(Grid().CellBackColor(1, 2), 0);
    EXPECT_FALSE(Colours().Visible());
}

TEST_F(PictureCells, AChosenColourIsWrittenAndPaintedWhenTheCellIsLeft) {
    Enter(1, 2);
    Colours().ChooseItem(1); // the first item after "черный"
    const QString chosen = Colours().Text();
    EXPECT_EQ(Grid().TextMatrix(1, 2), QString()); // only the combo changed so far
    Grid().SetCol(3);
    EXPECT_EQ(Grid().TextMatrix(1, 2), chosen);
    EXPECT_NE(Grid().CellBackColor(1, 2), 0);
}

TEST_F(PictureCells, ThePaletteWritesTheColourNumberAndMovesOn) {
    Enter(1, 2);
    prompts->ExpectColor(255);
    Colours().ChooseItem(Colours().Count() - 1);
    EXPECT_EQ(Grid().Col(), 3);
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("255"));
    EXPECT_EQ(Grid().CellBackColor(1, 2), 255);
    EXPECT_EQ(Grid().CellForeColor(1, 2), startup::ContrastColor(255));

    // Cancelled: the cell keeps its value, shown again in the combo.
    Enter(1, 2);
    EXPECT_EQ(Colours().Text(), QStringLiteral("255"));
    prompts->ExpectColor(std::nullopt);
    Colours().ChooseItem(Colours().Count() - 1);
    EXPECT_EQ(Grid().Col(), 2);
    EXPECT_EQ(Colours().Text(), QStringLiteral("255"));
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("255"));
}

// The colour combo is laid over a colour cell the user clicks, shown and with the focus, and takes a text put in at
// once as a cell's other editors do: a line by Ctrl+V or Shift+Insert, lines by its edit menu or a drop, joined into
// one. The status says it was pasted, and the cell takes the text when it is left.
TEST_F(PictureCells, TheColourComboIsShownOverItsCellAndTakesAPasteAsOneLine) {
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Участки")));
    // The window's load read the definitions afresh: the column is made a colour column again.
    Defs().ICm[ColumnRowOf(2)] = QStringLiteral("3");
    const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
    struct Way {
        const char* name;
        QString text;
        std::function<void(QLineEdit* edit, const QString& text)> put;
    };
    const auto keys = [](Qt::Key key, Qt::KeyboardModifier modifier) {
        return [key, modifier](QLineEdit* edit, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(edit->parentWidget(), key, modifier);
        };
    };
    const QString lines = QStringLiteral("Xy\r\nzw");
    const Way ways[] = {
        {"Ctrl+V", QStringLiteral("Xy zw"), keys(Qt::Key_V, Qt::ControlModifier)},
        {"Shift+Insert", QStringLiteral("Xy zw"), keys(Qt::Key_Insert, Qt::ShiftModifier)},
        {"the edit menu", lines,
         [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             EXPECT_TRUE(testsupport::ChooseFromEditMenu(edit, QPoint(5, 5), QKeySequence::Paste));
         }},
        {"a drop", lines,
         [](QLineEdit* edit, const QString& text) {
             EXPECT_TRUE(testsupport::DropFromOutside(edit, edit->rect().center(), text));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Fill({{"", "", "x"}, {"", "", ""}});
        Current(1, 1);
        Grid().SetFocus();
        ClickCell(Grid(), 1, 2);
        ASSERT_EQ(form->ActiveControl(), &Colours());
        auto* view = qobject_cast<QComboBox*>(Colours().View());
        ASSERT_TRUE(view && view->isVisible() && view->lineEdit());
        Colours().SetText(QString());
        form->SB1.Panels(1)->SetText(QString());
        way.put(view->lineEdit(), way.text);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return Colours().Text() == QStringLiteral("Xy zw") && form->SB1.Panels(1)->Text() == kPasted;
        })) << Colours().Text().toStdString()
            << " / " << form->SB1.Panels(1)->Text().toStdString();
        QTest::keyClick(view, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(Grid().Col(), 3);
        EXPECT_EQ(Grid().TextMatrix(1, 2).toStdString(), "Xy zw");
    }
    EXPECT_EQ(prompts->Pending(), 0u);
}

TEST_F(PictureCells, TabInAPictureComboMovesOnAndNeverAddsARow) {
    Enter(2, 2);
    Grid().SetCol(3);
    Defs().ICm[ColumnRowOf(3)] = QStringLiteral("3");
    Enter(2, 3);
    int key = platform::vbKeyTab;
    Engine().ICm1_KeyDown(3, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 1);
    Defs().ICm[ColumnRowOf(3)].clear();
}

TEST_F(Cells, EditorKeysMoveBetweenCellsAndEnterInTheLastCellAppendsARow) {
    Enter(2, 3);
    int key = platform::vbKeyReturn;
    Engine().txtEdit_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Grid().Rows(), 4);
    EXPECT_EQ(Grid().Row(), 3);
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().TextMatrix(3, 0), QStringLiteral("3"));

    // Left arrow right after entering (whole text selected) only moves the caret.
    Enter(1, 2);
    key = platform::vbKeyLeft;
    Engine().txtEdit_KeyDown(key, 0);
    EXPECT_EQ(key, platform::vbKeyLeft);
    EXPECT_EQ(Grid().Col(), 2);
    // With the caret at the end, Right moves to the next cell; Up in row 1 stays.
    form->txtEdit.SetSelStart(static_cast<int>(form->txtEdit.Text().size()));
    key = platform::vbKeyRight;
    Engine().txtEdit_KeyDown(key, 0);
    EXPECT_EQ(Grid().Col(), 3);
    key = platform::vbKeyUp;
    Engine().txtEdit_KeyDown(key, 0);
    EXPECT_EQ(key, platform::vbKeyUp);
    EXPECT_EQ(Grid().Row(), 1);
}

TEST_F(Cells, GridKeysEnterMovesOnAndAppendsAtTheLastCellKeepingTheKey) {
    Current(1, 3);
    int key = platform::vbKeyReturn, shift = 0;
    Engine().FG_KeyDown(GridId(), key, shift);
    EXPECT_EQ(key, platform::vbKeyReturn);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 1);
    Current(2, 3);
    Engine().FG_KeyDown(GridId(), key, shift);
    EXPECT_EQ(Grid().Rows(), 4);
    EXPECT_EQ(key, platform::vbKeyReturn);
    // Ctrl+Shift+Delete on one cell passes through.
    key = platform::vbKeyDelete;
    shift = 3;
    Engine().FG_KeyDown(GridId(), key, shift);
    EXPECT_EQ(key, platform::vbKeyDelete);
}

TEST_F(Cells, AMoveMadeWhileBusyLeavesTheDocumentUnmarkedAndAScrollHidesTheEditor) {
    Current(2, 2);
    EXPECT_FALSE(Flags().NoSave);
    Enter(1, 2);
    ASSERT_TRUE(form->txtEdit.Visible());
    Flags().Busy = true;
    Engine().FG_Scroll(GridId());
    Flags().Busy = false;
    EXPECT_FALSE(form->txtEdit.Visible());
}

// The user on the shown window: a click into a cell, typing, Enter and the arrows.
TEST_F(Cells, AUserClicksIntoACellTypesAndMovesWithEnterAndTheArrows) {
    Flags().NoSave = false;
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Участки")));
    platform::FlexGrid& g = Grid();
    ASSERT_TRUE(g.HasView() && g.View()->isVisible());
    Fill({{"", "", ""}, {"", "", ""}}); // the added section came with an empty table
    Current(1, 1);
    g.SetFocus();
    // Click on the cell of row 1, column 2.
    ClickCell(g, 1, 2);
    ASSERT_EQ(g.Row(), 1) << g.MouseRow() << "," << g.MouseCol();
    ASSERT_EQ(g.Col(), 2) << g.MouseRow() << "," << g.MouseCol() << " " << g.ColWidth(0) << " " << g.ColWidth(1);
    ASSERT_TRUE(form->txtEdit.Visible());
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    QTest::keyClicks(form->txtEdit.View(), QStringLiteral("forest"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("forest"));
    QTest::keyClick(form->txtEdit.View(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("forest"));
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit) << form->ActiveControl()->Name.toStdString();
    QTest::keyClick(form->txtEdit.View(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClicks(form->txtEdit.View(), QStringLiteral("river"));
    QTest::keyClick(form->txtEdit.View(), Qt::Key_Return); // the last cell: a new row
    QApplication::processEvents();
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("river"));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_TRUE(form->Caption().contains(QLatin1Char('*')));

    // A choice from the list column, then a block copied and pasted two rows further down.
    Current(1, 1);
    Engine().FG_EnterCell(GridId());
    platform::ComboBox* list = form->CmT.at(ColumnRowOf(1));
    ASSERT_TRUE(list && list->Visible() && list->ListCount() > 1);
    list->ChooseItem(1);
    EXPECT_EQ(g.TextMatrix(1, 1), list->List(1));
    Flags().Busy = true;
    g.SetRow(1);
    g.SetCol(1);
    g.SetRowSel(2);
    g.SetColSel(3);
    Flags().Busy = false;
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Скопировать все выделенные ячейки"));
    form->CopyClipboard(g);
    Current(3, 1);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Выделенная Вами область меньше вставляемой."));
    Flags().Busy = true;
    form->PasteClipboard(g, platform::ClipboardGetText());
    Flags().Busy = false;
    g.SetRedraw(true);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("forest"));
    EXPECT_EQ(g.TextMatrix(4, 3), QStringLiteral("river"));
    Current(4, 3);
    Engine().FG_EnterCell(GridId());
    QApplication::processEvents();

    const QByteArray file = qgetenv("ZELENTAR_SCREENSHOT");
    if (!file.isEmpty()) form->View()->grab().save(QString::fromLocal8Bit(file) + QStringLiteral("-table.png"));
}

// With nothing to paste (no clipboard owner, or only a picture on it) Ctrl+V and Shift+Insert in a cell's
// editor, which opens with its text selected, or in a field leave the text as it was and the document
// unmarked: the cell is left with its text.
TEST_F(Cells, NothingToPasteLeavesTheCellAndTheFieldAsTheyWere) {
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Участки")));
    platform::FlexGrid& g = Grid();
    Fill({{"", "лесной", "x"}, {"", "", ""}});
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const std::vector<std::pair<const char*, std::function<void()>>> clips = {
        {"no owner", [] { QGuiApplication::clipboard()->clear(); }},
        {"a picture", [&] { QGuiApplication::clipboard()->setImage(picture); }}};
    for (const auto& [what, set] : clips) {
        SCOPED_TRACE(what);
        set();
        QApplication::processEvents();
        Current(1, 1);
        g.SetFocus();
        ClickCell(g, 1, 2);
        ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
        ASSERT_EQ(form->txtEdit.SelText(), QStringLiteral("лесной"));
        Flags().NoSave = false; // a move to another cell marks the document on its own
        QTest::keyClick(form->txtEdit.View(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(form->txtEdit.View(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(form->txtEdit.Text(), QStringLiteral("лесной"));
        EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("лесной"));
        EXPECT_FALSE(Flags().NoSave);
        EXPECT_EQ(form->SB1.Panels(1)->Text(), QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
        QTest::keyClick(form->txtEdit.View(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.Col(), 3);
        EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("лесной"));

        // A field of the tab: the parcel's number.
        platform::Control* field = form->Элемент(НомерЗакладки(QStringLiteral("ЗУНомер")), 0);
        auto* combo = dynamic_cast<platform::ComboBox*>(field);
        ASSERT_TRUE(combo && combo->View());
        Flags().Busy = true;
        combo->SetText(QStringLiteral("50:01:0000000:1"));
        Flags().Busy = false;
        Flags().NoSave = false;
        combo->SetFocus();
        QApplication::processEvents();
        combo->SetSelStart(0);
        combo->SetSelLength(15);
        QTest::keyClick(combo->View(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(combo->View(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(combo->Text(), QStringLiteral("50:01:0000000:1"));
        EXPECT_FALSE(Flags().NoSave);
    }
}

// The path column of the title's table of added files: a path typed into the cell's list editor, then
// "Выбрать файл…" or "Выбрать папку…" picked from its list and the dialog cancelled. The cell keeps the
// typed path; with nothing typed the cell and the document stay as they were.
TEST_F(Cells, ACancelledFileOrFolderChoiceKeepsTheTypedPathInTheCell) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("XMLДопФайлы");
    ASSERT_TRUE(g.View() && g.View()->isVisible());
    int col = -1;
    for (int c = 1; c < g.Cols(); ++c) {
        const int k = Form1::ColumnRowByIndex(IdOf("XMLДопФайлы"), c);
        if (k >= 0 && Defs().idCST[k] == QStringLiteral("dFXMLVibrat")) col = c;
    }
    ASSERT_GT(col, 0);
    struct Case {
        const char* item;
        QString typed;
    };
    const Case cases[] = {{"Выбрать файл…", QStringLiteral("/tmp/скан1.tif")},
                          {"Выбрать папку…", QStringLiteral("/tmp/сканы")},
                          {"Выбрать файл…", QString()},
                          {"Выбрать папку…", QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " after typing \"" + c.typed.toStdString() + "\"");
        form->УбратьКомбо();
        FillGrid(g, {QStringList(g.Cols() - 1, QString())});
        Saved();
        ClickCell(g, 1, col);
        platform::ComboBox* list = form->CmT.at(Form1::ColumnRowByIndex(IdOf("XMLДопФайлы"), col));
        ASSERT_TRUE(list && list->Visible());
        ASSERT_EQ(form->ActiveControl(), list);
        Saved(); // entering the cell marks the document on its own
        Type(c.typed);
        ASSERT_EQ(g.TextMatrix(1, col), c.typed);
        int item = -1;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i) == QString::fromUtf8(c.item)) item = i;
        ASSERT_GE(item, 0);
        if (QString::fromUtf8(c.item).contains(QStringLiteral("папку")))
            prompts->ExpectFolder(std::nullopt);
        else
            prompts->ExpectOpenFile({});
        auto* view = qobject_cast<QComboBox*>(list->View());
        ASSERT_NE(view, nullptr);
        // The item picked from the list as the mouse picks it.
        emit view->activated(item);
        QApplication::processEvents();
        prompts->VerifyAllAnswered();
        EXPECT_EQ(g.TextMatrix(1, col), c.typed);
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(Flags().NoSave, !c.typed.isEmpty()) << "only the typing changed the document";
    }
}

// A list cell clicked or reached by Tab: in the table of a new document (whose current cell is still in
// the row-number column), empty or holding a value, with its list editor's last value from another cell.
// Laying the editor over the cell and leaving it again writes nothing and marks nothing.
TEST_F(Cells, OpeningAListCellMarksNothing) {
    struct Case {
        const char* section;
        const char* table;
        bool fresh;
        QString value;
    };
    const Case cases[] = {{"Титульный", "ТЛИзмененияТ", true, QString()},
                          {"Титульный", "ТЛИзмененияТ", false, QString()},
                          {"Титульный", "ТЛИзмененияТ", false, QStringLiteral("свое значение")},
                          {"Физлицо", "ИДДокументИзоТ", true, QString()},
                          {"Физлицо", "ИДДокументИзоТ", false, QString()},
                          {"Физлицо", "ИДДокументИзоТ", false, QStringLiteral("/tmp/скан.tif")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + (c.fresh ? " new" : "") + " \"" + c.value.toStdString() + "\"");
        if (c.fresh) {
            if (QString::fromUtf8(c.section) == QStringLiteral("Физлицо"))
                prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
            ASSERT_TRUE(ShowOnTab(QString::fromUtf8(c.section)));
        }
        platform::FlexGrid& g = GridOf(c.table);
        ASSERT_TRUE(g.View() && g.View()->isVisible());
        platform::ComboBox* list = form->CmT.at(Form1::ColumnRowByIndex(IdOf(c.table), 1));
        ASSERT_NE(list, nullptr);
        if (!c.fresh) {
            form->УбратьКомбо();
            FillGrid(g, {QStringList{c.value}, QStringList{QStringLiteral("другое")}});
            // The editor was used over another cell last.
            SelectBlock(g, 2, 1, 2, 1);
            Engine().FG_EnterCell(IdOf(c.table));
            ASSERT_TRUE(list->Visible());
            ASSERT_EQ(list->Text(), QStringLiteral("другое"));
            form->УбратьКомбо();
            SelectBlock(g, 1, 1, 1, 1);
        }
        g.SetFocus();
        Saved();
        ClickCell(g, 1, 1);
        ASSERT_TRUE(list->Visible());
        EXPECT_EQ(list->Text(), c.value);
        EXPECT_EQ(g.TextMatrix(1, 1), c.value);
        EXPECT_FALSE(Marked()) << "a click";
        Key(Qt::Key_Tab);
        EXPECT_EQ(g.TextMatrix(1, 1), c.value);
        EXPECT_FALSE(Marked()) << "Tab out";
        form->УбратьКомбо();
        g.SetFocus();
        Saved();
        Engine().EnterTableByTab(IdOf(c.table), false);
        ASSERT_TRUE(list->Visible());
        EXPECT_EQ(g.TextMatrix(1, 1), c.value);
        EXPECT_FALSE(Marked()) << "Tab into the table";
    }
    prompts->VerifyAllAnswered();
}

} // namespace

namespace {

class LineCells : public Cells {
protected:
    void SetUp() override {
        Cells::SetUp();
        Defs().ICm[ColumnRowOf(2)] = QStringLiteral("2");
        startup::FillLineTypeCombo(*form->ICm1.at(2));
        Fill({{"", "", "x"}});
        User().sTxtLineW.clear();
    }
    void TearDown() override {
        Defs().ICm[ColumnRowOf(2)].clear();
        Cells::TearDown();
    }
    platform::ImageCombo& Lines() { return *form->ICm1.at(2); }
};

TEST_F(LineCells, AnOwnLineWidthIsWrittenAndProposedNextTimeAndCancelKeepsTheCell) {
    Enter(1, 2);
    prompts->ExpectInputBox(QStringLiteral("0,3"), QStringLiteral("Введите толщину линии в миллиметрах:"));
    Lines().ChooseItem(Lines().Count() - 1);
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("0,3"));
    EXPECT_TRUE(Grid().CellPicture(1, 2).isNull());
    EXPECT_EQ(Grid().Col(), 3);

    Enter(1, 2);
    EXPECT_EQ(Lines().Text(), QStringLiteral("0,3"));
    prompts->ExpectInputBox(std::nullopt);
    Lines().ChooseItem(Lines().Count() - 1);
    EXPECT_EQ(prompts->Shown().back().defaultText, QStringLiteral("0,3"));
    EXPECT_EQ(Grid().Col(), 2);
    EXPECT_EQ(User().sTxtLineW, QString());
    Grid().SetCol(3);
    EXPECT_EQ(Grid().TextMatrix(1, 2), QStringLiteral("0,3"));
}

} // namespace
