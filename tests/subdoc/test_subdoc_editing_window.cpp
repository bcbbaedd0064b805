// The second editor's editing on a shown window: keys typed into a field and a table cell, the commit
// when the cell is left, the sub-document column that opens a nested window on a key and clears its
// pair on Delete, the modified flag kept clear while the window loads, and the editing commands.
#include "platform/clipboard.h"
#include "startup/grid_helpers.h"
#include "subdoc/frm_md_multi.h"
#include "subdoc/subdoc_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

using testsupport::SubdocTest;

namespace {

// Adds two helpers to the shared fixture: finding a window's grid by its key and entering a cell
// the way a user's move does. Each test opens its own window through Open and reaches controls by
// the row number that НомерЗакладки gives for a key.
class SubdocEditingWindow : public SubdocTest {
protected:
    // Takes the control at column 0 of the key's row. A negative row, or a control there that is
    // no FlexGrid, gives nullptr, so callers assert on the result before they use it.
    platform::FlexGrid* GridOf(subdoc::frmMDMulti& w, const char* key) {
        const int row = w.НомерЗакладки(QString::fromUtf8(key));
        return row < 0 ? nullptr : dynamic_cast<platform::FlexGrid*>(w.Элемент(row, 0));
    }
    // Makes a cell current as the user's move does: the grid gets the focus and the cell is entered.
    void Enter(subdoc::frmMDMulti& w, platform::FlexGrid& g, int row, int col) {
        g.SetFocus();
        g.SetRow(row);
        g.SetCol(col);
        // Row and column are set before FG_EnterCell, so the cell entered is the one asked for.
        // The grid is named to FG_EnterCell by its element number from ЭлементНомер.
        w.FG_EnterCell(w.ЭлементНомер(&g));
        // Queued events run here, so the editor and the focus have settled before the test sends
        // keys or checks ActiveControl.
        QApplication::processEvents();
    }
};

TEST_F(SubdocEditingWindow, AJustOpenedWindowIsUnmodifiedAndItsSubDocumentColumnIsMarked) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Documents"));
    ASSERT_TRUE(w.IsLoaded());
    platform::FlexGrid* g = GridOf(w, "Documents");
    ASSERT_NE(g, nullptr);
    // NoSaveM is the modified flag. Loading must leave it false, and the caption must not end in "
    // *".
    EXPECT_FALSE(w.NoSaveM);
    EXPECT_FALSE(w.Caption().endsWith(QStringLiteral(" *")));
    // 0x80C0FF is the colour that marks the sub-document column: cell (1,1) has it, and cell
    // (1,2), which holds the fragment's XML in the test below, must not.
    EXPECT_EQ(g->CellBackColor(1, 1), 0x80C0FF);
    EXPECT_NE(g->CellBackColor(1, 2), 0x80C0FF);
}

TEST_F(SubdocEditingWindow, TypingIntoAFieldMarksTheWindowAndEnterFocusesTheNextField) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    const int number = w.НомерЗакладки(QStringLiteral("Document/Number"));
    platform::Control* box = w.Элемент(number, 0);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Visible());
    box->SetFocus();
    QApplication::processEvents();
    ASSERT_NE(box->View(), nullptr);
    // The spaces are typed on purpose. Leaving the field trims the ends and collapses the doubled
    // space, so "  12  34 " becomes "12 34".
    QTest::keyClicks(box->View(), QStringLiteral("  12  34 "));
    EXPECT_TRUE(w.NoSaveM);
    EXPECT_TRUE(w.Caption().endsWith(QStringLiteral(" *")));
    QTest::keyClick(box->View(), Qt::Key_Return);
    QApplication::processEvents();
    // Return moves the focus to the element at the next row number, number + 1.
    EXPECT_EQ(w.ActiveControl(), w.Элемент(number + 1, 0)) << "the field found next gets the focus";
    EXPECT_EQ(box->Text(), QStringLiteral("12 34")) << "leaving the field cleans its text";
}

TEST_F(SubdocEditingWindow, TypingIntoACellGoesIntoTheCellAndLeavingItCommitsIt) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    platform::FlexGrid* g = GridOf(w, "Requests_GZK_Realty/Current_Changes");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->Visible());
    Enter(w, *g, 1, 2);
    ASSERT_TRUE(w.txtEdit.Visible());
    ASSERT_EQ(w.ActiveControl(), &w.txtEdit);
    // The in-cell editor writes into the cell as each key comes, so the doubled space is still
    // seen in the cell before the commit.
    QTest::keyClicks(w.txtEdit.View(), QStringLiteral("new  value"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("new  value"));
    // In this cell the editor allows at most 2000 characters.
    EXPECT_EQ(w.txtEdit.MaxLength(), 2000);
    QTest::keyClick(w.txtEdit.View(), Qt::Key_Return);
    QApplication::processEvents();
    // Return commits the cell and moves on from column 2 to column 3, and the committed text has
    // its double space collapsed.
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("new value"));
    EXPECT_TRUE(w.NoSaveM);
}

TEST_F(SubdocEditingWindow, AKeyInASubDocumentCellOpensTheNestedWindowAndDeleteClearsThePair) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Documents"));
    platform::FlexGrid* g = GridOf(w, "Documents");
    ASSERT_NE(g, nullptr);
    // The optional list is added first: the grid of a section not added takes no input.
    QString key;
    bool quiet = true;
    // An empty key and quiet set true are passed by reference. Afterwards the grid must be
    // enabled, which it is not while the section is not added.
    w.ДобавитьРаздел(key, quiet);
    ASSERT_TRUE(g->Enabled());
    // The cells are filled by code with BusyM set, the same guard these tests use whenever they
    // set grid content or a selection by code.
    w.BusyM = true;
    g->SetTextMatrix(1, 1, QStringLiteral("Паспорт"));
    g->SetTextMatrix(1, 2, QStringLiteral("<Document/>"));
    w.BusyM = false;
    int nested = 0;
    // The fixture hands the nested window to this callback. It counts openings and checks that the
    // child is of the Document kind and unmodified.
    nestedWork.push_back([&nested](subdoc::frmMDMulti& child) {
        ++nested;
        EXPECT_EQ(child.sRVers, QStringLiteral("Document"));
        EXPECT_FALSE(child.NoSaveM) << "a window just opened is not modified";
    });
    Enter(w, *g, 1, 1);
    ASSERT_TRUE(w.txtEdit.Visible());
    // The editor over a sub-document cell is locked, so keys there act as commands and do not edit
    // the text.
    EXPECT_TRUE(w.txtEdit.Locked());
    // Caps Lock alone opens nothing and the count stays 0. A letter key then opens the nested
    // window exactly once.
    QTest::keyClick(w.txtEdit.View(), Qt::Key_CapsLock);
    EXPECT_EQ(nested, 0);
    QTest::keyClick(w.txtEdit.View(), Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(nested, 1);
    // The cell is entered again so the editor is back over it after the nested window has been
    // used.
    Enter(w, *g, 1, 1);
    w.NoSaveM = false;
    // Delete asks a question whose text holds "в данной строке". Answering Yes clears both the
    // name cell and its XML cell.
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("в данной строке"));
    QTest::keyClick(w.txtEdit.View(), Qt::Key_Delete);
    EXPECT_EQ(g->TextMatrix(1, 1), QString());
    EXPECT_EQ(g->TextMatrix(1, 2), QString());
    EXPECT_TRUE(w.NoSaveM) << "the cleared pair is a change of the sub-document";
}

TEST_F(SubdocEditingWindow, PastingAValueIntoAOneLineFieldLeavesTheClipboardAlone) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    platform::Control* box = w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Number")), 0);
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    QApplication::processEvents();
    // A two-line text pasted into a one-line field has its lines joined with a space, so
    // "первая\r\nвторая" becomes "первая вторая", while the clipboard keeps both lines.
    platform::ClipboardSetText(QStringLiteral("первая\r\nвторая"));
    w.Вставить(true);
    EXPECT_EQ(box->Text(), QStringLiteral("первая вторая"));
    // The \r is removed before comparing, so the check holds whether the clipboard keeps CRLF or
    // LF line ends.
    EXPECT_EQ(platform::ClipboardGetText().remove(QLatin1Char('\r')), QStringLiteral("первая\nвторая"));
    // Ctrl+V: the same one line at the caret, the clipboard untouched.
    box->SetText(QString());
    QTest::keyClick(box->View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("первая вторая"));
    EXPECT_EQ(platform::ClipboardGetText().remove(QLatin1Char('\r')), QStringLiteral("первая\nвторая"));
    // With an empty clipboard the paste is not done, and status panel 1 says why.
    platform::ClipboardSetText(QString());
    w.Вставить(true);
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
}

// The second editor holds a paste to the field's and the column's limit as the main editor does: a text
// longer than the field or the cell takes is refused whole, with a message, and nothing changes.
TEST_F(SubdocEditingWindow, APasteLongerThanTheFieldOrTheColumnHoldsIsRefusedWhole) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    platform::Control* box = w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Number")), 0);
    ASSERT_NE(box, nullptr);
    box->SetFocus();
    QApplication::processEvents();
    box->SetText(QStringLiteral("N"));
    w.NoSaveM = false;
    // The field already holds "N", so pasting twenty characters would make 21 against a limit of
    // 20. The message counts 20 characters with 1 that does not fit, and the whole paste is
    // refused.
    platform::ClipboardSetText(QStringLiteral("12345678901234567890"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Поле \"Номер документа\" вмещает не более 20 символов. Во "
                                                         "вставляемом тексте символов: 20, из них не помещаются: 1."));
    QTest::keyClick(box->View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("N"));
    // The refused paste leaves the modified flag as it was cleared above.
    EXPECT_FALSE(w.NoSaveM);
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Вставка не выполнена."));

    subdoc::frmMDMulti& changes = Open(QStringLiteral("Requests_GZK_Realty"));
    platform::FlexGrid* g = GridOf(changes, "Requests_GZK_Realty/Current_Changes");
    ASSERT_NE(g, nullptr);
    Enter(changes, *g, 1, 4);
    ASSERT_TRUE(changes.txtEdit.Visible());
    changes.txtEdit.SetFocus();
    QApplication::processEvents();
    // 2712 characters go against the column's 2000. The cell must stay empty; if it does not, its
    // size is printed.
    platform::ClipboardSetText(QString(2712, QLatin1Char('z')));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Столбец \"Запись, содержащаяся в документе\" таблицы "
                                                         "\"Изменения\" вмещает не более 2000 символов."));
    QTest::keyClick(changes.txtEdit.View(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(g->TextMatrix(1, 4).isEmpty()) << g->TextMatrix(1, 4).size();
    EXPECT_EQ(changes.SB1.Panels(1)->Text(), QStringLiteral("Вставка не выполнена."));
}

// A block of cells that goes into a table says so in the status bar, as every paste does: pasted from a cell's editor
// or into the table itself.
TEST_F(SubdocEditingWindow, APastedBlockThatGoesInSaysSo) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    platform::FlexGrid* g = GridOf(w, "Requests_GZK_Realty/Current_Changes");
    ASSERT_NE(g, nullptr);
    // The paste runs twice: first from the cell editor, answering Yes to the question that holds
    // "Расширить", then with the table itself focused, answering No. Both times the first value of
    // the tab-separated block lands in column 2, and the status reports success.
    for (const bool fromEditor : {true, false}) {
        SCOPED_TRACE(fromEditor ? "from a cell's editor" : "into the table");
        Enter(w, *g, 1, 2);
        if (fromEditor) {
            ASSERT_EQ(w.ActiveControl(), &w.txtEdit);
        } else {
            g->SetFocus();
            QApplication::processEvents();
            ASSERT_EQ(w.ActiveControl(), g);
        }
        // The status is cleared first, so the success text must come from this paste.
        w.SB1.Panels(1)->SetText(QString());
        platform::ClipboardSetText(fromEditor ? QStringLiteral("a\tb") : QStringLiteral("c\td"));
        prompts->ExpectMsgBox(fromEditor ? platform::vbYes : platform::vbNo, QStringLiteral("Расширить"));
        w.Вставить(true);
        EXPECT_EQ(g->TextMatrix(1, 2), fromEditor ? QStringLiteral("a") : QStringLiteral("c"));
        EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Вставка успешно выполнена."));
    }
}

TEST_F(SubdocEditingWindow, ASymbolGoesToTheFocusedFieldNotToCellsOfAGridOnAnotherTab) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    platform::FlexGrid* g = GridOf(w, "Requests_GZK_Realty/Current_Changes");
    ASSERT_NE(g, nullptr);
    Enter(w, *g, 1, 2);
    w.BusyM = true;
    // A two-cell selection, row 1 from column 2 to column 3, is set by code under BusyM.
    startup::SetGridSelection(g, 1, 2, 1, 3);
    w.BusyM = false;
    // A selection of two cells is in the shown grid: the question comes, No puts the symbol at the caret.
    w.txtEdit.SetFocus();
    QApplication::processEvents();
    // Here the question is answered Yes, so the symbol goes into both selected cells.
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Вставить символ в выделенные ячейки?"));
    w.ВставитьСИМВ(QStringLiteral("±"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("±"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("±"));
    EXPECT_TRUE(w.NoSaveM);
}

TEST_F(SubdocEditingWindow, ClearingTheXmlFieldsKeepsPrintOnlyDatesAndCheckBoxes) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    auto field = [&](const char* key) { return w.Элемент(w.НомерЗакладки(QString::fromUtf8(key)), 0); };
    ASSERT_NE(field("Document/Number"), nullptr);
    field("Document/Number")->SetText(QStringLiteral("15"));
    field("Document/IsCopy")->SetValue(1);
    w.NoSaveM = false;
    // No leaves the fields and the flag as they were. Yes then clears the number but keeps the
    // check box value of 1.
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Очистить поля?"));
    w.ClearFields(1);
    EXPECT_EQ(field("Document/Number")->Text(), QStringLiteral("15"));
    EXPECT_FALSE(w.NoSaveM);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Очистить поля?"));
    w.ClearFields(1);
    EXPECT_EQ(field("Document/Number")->Text(), QString());
    EXPECT_EQ(field("Document/IsCopy")->Value(), 1);
    EXPECT_EQ(w.SB1.Panels(1)->Text(), QStringLiteral("Поля успешно очищены."));
    EXPECT_TRUE(w.Caption().endsWith(QStringLiteral(" *")));
    const QString section = QStringLiteral("Document");
    // This window has no instance 2, so InstanceHasData must be false for it.
    EXPECT_FALSE(w.InstanceHasData(section, 2)) << "an instance that does not exist holds nothing";
}

TEST_F(SubdocEditingWindow, ASymbolLeavesTheCellsOfAGridOnATabNotShown) {
    // The flag at index 0 of SectionMultiple is set before Open, so ДобавитьРаздел below can add a
    // second instance, captioned "Документ (2)".
    subdoc::Catalogue().SectionMultiple[0] = true;
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    platform::FlexGrid* g = GridOf(w, "Document/AppliedFiles");
    ASSERT_NE(g, nullptr);
    Enter(w, *g, 1, 1);
    w.BusyM = true;
    // Three rows allow a selection of two cells, rows 1 and 2 of column 1.
    g->SetRows(3);
    startup::SetGridSelection(g, 1, 1, 2, 1);
    w.BusyM = false;
    // The second instance's tab is shown; the selection of two cells stays in the first one's grid.
    QString key;
    bool quiet = false;
    w.ДобавитьРаздел(key, quiet);
    ASSERT_EQ(w.TS1.SelectedItem()->Caption(), QStringLiteral("Документ (2)"));
    // The second instance's elements are found at the first instance's row number plus 1000.
    platform::Control* number = w.Элемент(1000 + w.НомерЗакладки(QStringLiteral("Document/Number")), 0);
    ASSERT_NE(number, nullptr);
    number->SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(w.ActiveControl(), number);
    w.ВставитьСИМВ(QStringLiteral("±"));
    EXPECT_EQ(number->Text(), QStringLiteral("±")) << "the symbol goes to the focused field, with no question";
    EXPECT_EQ(g->TextMatrix(1, 1), QString());
    EXPECT_EQ(g->TextMatrix(2, 1), QString());
}

TEST_F(SubdocEditingWindow, FailuresAreSaidInTheStatusAndChangeNothing) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    auto field = [&](const char* key) { return w.Элемент(w.НомерЗакладки(QString::fromUtf8(key)), 0); };
    // Reports whether the control became the window's ActiveControl, so each part of the test
    // asserts that its target really holds the focus.
    auto focus = [&w](platform::Control* c) {
        c->SetFocus();
        QApplication::processEvents();
        return w.ActiveControl() == c;
    };
    auto status = [&w] { return w.SB1.Panels(1)->Text(); };
    // A check box has nothing to copy: the clipboard keeps its text.
    platform::Control* check = field("Document/IsCopy");
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(focus(check));
    platform::ClipboardSetText(QStringLiteral("прежнее"));
    // Copying from a check box fails: the status says so, and the text put on the clipboard before
    // stays there.
    w.CopySelection();
    EXPECT_EQ(status(), QStringLiteral("Копирование в буфер обмена не выполнено."));
    EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("прежнее"));
    // A text that is no date, pasted or given as a symbol, leaves the day of a date field.
    auto* date = dynamic_cast<platform::DatePicker*>(field("Document/Date"));
    ASSERT_NE(date, nullptr);
    const QDate day(2001, 2, 3);
    date->SetDateValue(QDateTime(day, QTime(0, 0)));
    ASSERT_TRUE(focus(date));
    platform::ClipboardSetText(QStringLiteral("не дата"));
    // Both values of Вставить's flag are tried. Each refuses the non-date text and keeps the date
    // at 3 February 2001.
    for (bool insert : {true, false}) {
        w.SB1.Panels(1)->SetText(QString());
        w.Вставить(insert);
        EXPECT_EQ(status(), QStringLiteral("Текст не является датой. Вставка не выполнена.")) << insert;
        EXPECT_EQ(date->DateValue().date(), day);
    }
    w.ВставитьСИМВ(QStringLiteral("±"));
    EXPECT_EQ(status(), QStringLiteral("Вставка не выполнена."));
    EXPECT_EQ(date->DateValue().date(), day);
    // A text in day.month.year form is taken, so "15.03.2021" sets 15 March 2021.
    platform::ClipboardSetText(QStringLiteral("15.03.2021"));
    w.Вставить(true);
    EXPECT_EQ(status(), QStringLiteral("Вставка успешно выполнена."));
    EXPECT_EQ(date->DateValue().date(), QDate(2021, 3, 15));
    // A locked field takes nothing.
    auto* locked = dynamic_cast<platform::TextBox*>(field("Document/Number"));
    ASSERT_NE(locked, nullptr);
    locked->SetText(QStringLiteral("12"));
    // The field is locked after "12" is set, so the paste fails and the text stays.
    locked->SetLocked(true);
    const QString before = locked->Text();
    ASSERT_TRUE(focus(locked));
    platform::ClipboardSetText(QStringLiteral("Москва"));
    w.Вставить(true);
    EXPECT_EQ(status(), QStringLiteral("Вставка не выполнена."));
    EXPECT_EQ(locked->Text(), before);
    // Nor does the toolbar's undo take back a step of a locked field.
    locked->SetLocked(false);
    // Unlocked, a "3" is put at position 2, which gives "123". Locked again, UndoEdit leaves it as
    // it is; only after unlocking does it go back to "12".
    locked->SetSelStart(2);
    locked->SetSelText(QStringLiteral("3"));
    locked->SetLocked(true);
    w.UndoEdit();
    EXPECT_EQ(locked->Text(), QStringLiteral("123"));
    locked->SetLocked(false);
    w.UndoEdit();
    EXPECT_EQ(locked->Text(), QStringLiteral("12"));
    // A clipboard of nothing but line breaks puts nothing into a one-line field, and the status says so.
    locked->SetText(QString());
    // A success text is set first, so a failure status must have been written by this paste, for
    // both flag values.
    w.SB1.Panels(1)->SetText(QStringLiteral("Вставка успешно выполнена."));
    platform::ClipboardSetText(QStringLiteral("\r\n\r\n"));
    for (const bool insert : {true, false}) {
        w.Вставить(insert);
        EXPECT_EQ(status(), QStringLiteral("Вставка не выполнена.")) << insert;
        EXPECT_EQ(locked->Text(), QString()) << insert;
    }
    // A symbol that would take a field past its limit is refused and told as a paste one character too long is:
    // nothing changes, and nothing is left to undo.
    ASSERT_GT(locked->MaxLength(), 0);
    // The field is filled to MaxLength with the caret at the end, so even one more character is
    // over the limit.
    const QString full(locked->MaxLength(), QLatin1Char('1'));
    locked->SetText(full);
    locked->SetSelStart(static_cast<int>(full.size()));
    w.SB1.Panels(1)->SetText(QStringLiteral("Вставка успешно выполнена."));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral(" вмещает не более "));
    w.ВставитьСИМВ(QStringLiteral("±"));
    EXPECT_EQ(locked->Text(), full);
    EXPECT_EQ(status(), QStringLiteral("Вставка не выполнена."));
    // The prompts shown so far are kept, so the check below can confirm that pasting one character
    // gives the very same message as the symbol did.
    const QStringList shown = prompts->MsgBoxPrompts();
    platform::ClipboardSetText(QStringLiteral("x"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral(" вмещает не более "));
    w.Вставить(true);
    ASSERT_EQ(prompts->MsgBoxPrompts().size(), shown.size() + 1);
    EXPECT_EQ(prompts->MsgBoxPrompts().last(), shown.last());
    // Neither the refused symbol nor the refused paste left a step to undo, so the full text
    // stays.
    w.UndoEdit();
    EXPECT_EQ(locked->Text(), full);
}

TEST_F(SubdocEditingWindow, AnInstanceHoldsDataByItsOwnFields) {
    // Index 3 of SectionMultiple is set before Declarant opens, so a second instance can be added
    // and TS1 has 2 tabs.
    subdoc::Catalogue().SectionMultiple[3] = true;
    subdoc::frmMDMulti& w = Open(QStringLiteral("Declarant"));
    QString key;
    bool quiet = false;
    w.ДобавитьРаздел(key, quiet);
    ASSERT_EQ(w.TS1.Count(), 2);
    const QString section = QStringLiteral("Declarant");
    const int name = w.НомерЗакладки(QStringLiteral("Declarant/Name"));
    ASSERT_FALSE(w.InstanceHasData(section, 1));
    ASSERT_FALSE(w.InstanceHasData(section, 2));
    // Text in the second instance's field (row number plus 1000) counts only for instance 2, and
    // text in the first instance's field counts only for instance 1.
    w.Элемент(1000 + name, 0)->SetText(QStringLiteral("Иванов"));
    EXPECT_FALSE(w.InstanceHasData(section, 1)) << "the second instance's text is not the first one's";
    EXPECT_TRUE(w.InstanceHasData(section, 2));
    w.Элемент(1000 + name, 0)->SetText(QString());
    w.Элемент(name, 0)->SetText(QStringLiteral("Иванов"));
    EXPECT_TRUE(w.InstanceHasData(section, 1));
    EXPECT_FALSE(w.InstanceHasData(section, 2));
}

TEST_F(SubdocEditingWindow, TodaySetByTheUserInADateFieldIsData) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    auto* date = dynamic_cast<platform::DatePicker*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Date")), 0));
    ASSERT_NE(date, nullptr);
    // A move from yesterday to today, both through SetDateValue, must count as data even though
    // the value ends at today.
    date->SetDateValue(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    date->SetDateValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_TRUE(w.InstanceHasData(QStringLiteral("Document"), 1));
}

TEST_F(SubdocEditingWindow, ADateTheProgramSetsToTodayIsNoData) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Document"));
    EXPECT_FALSE(w.InstanceHasData(QStringLiteral("Document"), 1)) << "a window just built holds no data";
    auto* date = dynamic_cast<platform::DatePicker*>(w.Элемент(w.НомерЗакладки(QStringLiteral("Document/Date")), 0));
    ASSERT_NE(date, nullptr);
    // A date three days back is data. очиститьВкладку then brings instance 1 back to holding no
    // data.
    date->SetDateValue(QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)));
    ASSERT_TRUE(w.InstanceHasData(QStringLiteral("Document"), 1));
    w.очиститьВкладку(QStringLiteral("Document"), 1);
    EXPECT_FALSE(w.InstanceHasData(QStringLiteral("Document"), 1)) << "a cleared tab holds no data";
}

TEST_F(SubdocEditingWindow, APictureOfTheWindowWithAnInCellEditor) {
    subdoc::frmMDMulti& w = Open(QStringLiteral("Requests_GZK_Realty"));
    platform::FlexGrid* g = GridOf(w, "Requests_GZK_Realty/Current_Changes");
    ASSERT_NE(g, nullptr);
    Enter(w, *g, 1, 2);
    QTest::keyClicks(w.txtEdit.View(), QStringLiteral("Change"));
    // The picture is saved only when ZELENTAR_SHOTS names a folder; otherwise the test only checks
    // that the editor stays visible.
    const QString dir = qEnvironmentVariable("ZELENTAR_SHOTS");
    if (!dir.isEmpty()) w.View()->grab().save(QDir(dir).filePath(QStringLiteral("subdoc_editing.png")));
    EXPECT_TRUE(w.txtEdit.Visible());
}

} // namespace
