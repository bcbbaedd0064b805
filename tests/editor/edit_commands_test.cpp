// The editing commands through the window's dispatch: copy and paste, symbols, copy from another
// section instance, the bracket marks.
#include "dialogs/frm_input.h"
#include "dialogs/frm_sim.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "editor/edit_commands.h"
#include "platform/clipboard.h"
#include "startup/grid_helpers.h"
#include "support/form1_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using editor::ElementIdOf;
using editor::НомерЗакладки;

// Every test starts from a new document with the window's bezvopr set to -1. Commands are driven
// through the window's own dispatch (RunButtonCommand, Form_KeyDown, KeyPress), so the outcomes
// checked are those of the toolbar and the keys.
class EditCommands : public testsupport::EditorTest {
protected:
    // NewDocument runs after the base setup, and bezvopr is set only once the new document exists.
    void SetUp() override {
        EditorTest::SetUp();
        NewDocument();
        form->bezvopr = -1;
    }
    // The modal shower is cleared before the base teardown, so a lambda that answers a dialog in
    // one test cannot answer a dialog opened in the next.
    void TearDown() override {
        dialogs::SetModalShower(nullptr);
        EditorTest::TearDown();
    }
    // Raising the got-focus event is how a test tells the window which control the following
    // command acts on.
    void Focus(platform::Control* c) { c->RaiseGotFocus(); }
    // The commands report their outcome in panel 1 of the status bar, and several tests compare
    // that text word for word.
    QString Status() { return form->SB1.Panels(1)->Text(); }
    // Adds a second "Физлицо" instance and selects its tab.
    void AddPersonAndSelect(int instance) {
        // At most two "Физлицо" sections are added. Adding stops as soon as a field of the
        // requested instance exists, so the loop ends even if that instance never appears.
        for (int k = 0; k < 2 && !Field("ИДМестоРождения", instance); ++k)
            form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
        // Tab indexes run from 1 to Count. The tab captioned "Физлицо (N)" for the requested
        // instance N is the one selected.
        for (int i = 1; i <= form->TS1.Count(); ++i)
            if (form->TS1.Item(i)->Caption() == QStringLiteral("Физлицо (%1)").arg(instance))
                form->TS1.SetSelectedItem(form->TS1.Item(i));
    }
};

// The field keeps "Тверь", and the status names the empty clipboard rather than giving the generic
// failure or success text.
TEST_F(EditCommands, PasteWithAnEmptyClipboardSaysSoAndChangesNothing) {
    platform::ClipboardClear();
    auto* box = Field("ИДМестоРождения");
    box->SetText(QStringLiteral("Тверь"));
    Focus(box);
    form->RunButtonCommand(QStringLiteral("Paste"));
    EXPECT_EQ(Status(), QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
    EXPECT_EQ(box->Text(), QStringLiteral("Тверь"));
}

// SelStart 3 and SelLength 5 select "Тверь" in "г. Тверь". "Москва" replaces it, and the caret
// ends after the pasted text at 3 + 6 = 9.
TEST_F(EditCommands, ToolbarPasteInsertsAtTheCaretReplacingTheSelection) {
    auto* box = dynamic_cast<platform::TextBox*>(Field("ИДМестоРождения"));
    box->SetText(QStringLiteral("г. Тверь"));
    box->SetSelStart(3);
    box->SetSelLength(5);
    Focus(box);
    platform::ClipboardSetText(QStringLiteral("Москва"));
    form->RunButtonCommand(QStringLiteral("Paste"));
    EXPECT_EQ(box->Text(), QStringLiteral("г. Москва"));
    EXPECT_EQ(box->SelStart(), 9);
    EXPECT_EQ(Status(), QStringLiteral("Вставка успешно выполнена."));
}

// In a one-line field the clipboard's CR LF becomes one space, while the clipboard itself keeps
// both lines.
TEST_F(EditCommands, CtrlVIntoAOneLineFieldJoinsTheLinesAndLeavesTheClipboard) {
    auto* box = dynamic_cast<platform::TextBox*>(Field("ИДМестоРождения"));
    ASSERT_FALSE(box->MultiLine());
    Focus(box);
    platform::ClipboardSetText(QStringLiteral("Тверь\r\nСоветская"));
    // Form_KeyDown takes the key code and shift state by reference; 'V' with vbCtrlMask is Ctrl+V.
    int code = 'V', shift = platform::vbCtrlMask;
    form->Form_KeyDown(code, shift);
    EXPECT_EQ(box->Text(), QStringLiteral("Тверь Советская"));
    EXPECT_EQ(platform::ClipboardGetText(), QStringLiteral("Тверь\r\nСоветская"));
    // The field's own paste of the same key is held back.
    int ascii = 22;
    // 22 is the character Ctrl+V produces. KeyPress setting it to 0 stops the field from pasting a
    // second time after the window's own paste.
    form->KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
}

TEST_F(EditCommands, PasteAndSymbolRefuseAReadOnlyField) {
    auto* shown = Field("ИДАдресФЛ");
    // The address field is first checked to be read-only through its tab number, so the test
    // cannot pass merely because the field accepts nothing for some other reason.
    ASSERT_TRUE(editor::FieldIsReadOnly(НомерЗакладки(QStringLiteral("ИДАдресФЛ"))));
    shown->SetText(QStringLiteral("Тверь"));
    Focus(shown);
    platform::ClipboardSetText(QStringLiteral("Москва"));
    form->RunButtonCommand(QStringLiteral("Paste"));
    EXPECT_EQ(shown->Text(), QStringLiteral("Тверь"));
    EXPECT_EQ(Status(), QStringLiteral("Поле доступно только для чтения. Вставка не выполнена."));
    // A symbol inserted straight into the read-only field is refused as well, leaving "Тверь".
    editor::ВставитьСИМВ(*form, QStringLiteral("<2>"));
    EXPECT_EQ(shown->Text(), QStringLiteral("Тверь"));
}

TEST_F(EditCommands, FailuresAreNotReportedAsSuccess) {
    // Copy from the tab strip puts its caption on the clipboard; copy of a check box copies nothing.
    Focus(&form->TS1);
    // With the tab strip focused, Copy puts the selected tab's caption on the clipboard and
    // reports success.
    form->RunButtonCommand(QStringLiteral("Copy"));
    EXPECT_EQ(platform::ClipboardGetText(), form->TS1.SelectedItem()->Caption());
    EXPECT_EQ(Status(), QStringLiteral("Копирование в буфер обмена выполнено."));
    // A paste with the tab strip still focused has no text to go into. The status must turn to the
    // failure text instead of keeping the earlier success.
    platform::ClipboardSetText(QStringLiteral("x"));
    form->RunButtonCommand(QStringLiteral("Paste"));
    EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));
}

TEST_F(EditCommands, BlocksGoToTheEnginesPasteAndSingleValuesFillTheSelectedCells) {
    QString pasted;
    // The engine's block paste and copy are replaced by lambdas that only record what they
    // receive, so the test sees which route a command takes without a real paste.
    form->Routines.PasteClipboard = [&](platform::FlexGrid&, const QString& text) {
        pasted = text;
        return true;
    };
    bool copied = false;
    form->Routines.CopyClipboard = [&](platform::FlexGrid&) { copied = true; };
    auto* grid = dynamic_cast<platform::FlexGrid*>(Field("ИДДокументИзоТ"));
    ASSERT_NE(grid, nullptr);
    Focus(grid);
    form->RunButtonCommand(QStringLiteral("Copy"));
    EXPECT_TRUE(copied);
    // Text with a tab and a CR LF is a block of two rows of two cells, and it must reach
    // PasteClipboard unchanged.
    platform::ClipboardSetText(QStringLiteral("a\tb\r\nc\td"));
    form->RunButtonCommand(QStringLiteral("Paste"));
    EXPECT_EQ(pasted, QStringLiteral("a\tb\r\nc\td"));
    // The Busy flag must be back to false once the paste returns.
    EXPECT_FALSE(editor::Flags().Busy);

    // A single value with the grid focused replaces the cell's text.
    grid->SetTextMatrix(1, 1, QStringLiteral("old"));
    // The stub writes nothing, so the cell reading "new" shows that a value with no tab or line
    // break is written into the one selected cell by the command itself, not by PasteClipboard.
    startup::SetGridSelection(grid, 1, 1, 1, 1);
    platform::ClipboardSetText(QStringLiteral("new"));
    form->RunButtonCommand(QStringLiteral("Paste"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("new"));
}

TEST_F(EditCommands, SymbolGoesToTheCaretAndIntoASelectedBlockOnYes) {
    auto* box = dynamic_cast<platform::TextBox*>(Field("ИДМестоРождения"));
    box->SetText(QStringLiteral("м"));
    box->SetSelStart(1);
    Focus(box);
    // The picker is answered by the modal shower: it must list 10 symbols. Choosing index 3 and OK
    // inserts "<2>" at the caret after "м", moving the caret to 1 + 3 = 4.
    dialogs::SetModalShower([](platform::Form& window) {
        auto& picker = dynamic_cast<dialogs::frmSim&>(window);
        EXPECT_EQ(picker.List1.ListCount(), 10);
        picker.List1.SetListIndex(3);
        picker.OKButton_Click();
    });
    form->RunButtonCommand(QStringLiteral("keySim"));
    EXPECT_EQ(box->Text(), QStringLiteral("м<2>"));
    EXPECT_EQ(box->SelStart(), 4);

    auto* grid = dynamic_cast<platform::FlexGrid*>(Field("ИДДокументИзоТ"));
    grid->SetRows(3);
    Focus(grid);
    // Rows 1 to 2 of column 1 are selected. The Yes answer puts the symbol into both cells, and
    // RowSel staying 2 shows the selection is kept.
    startup::SetGridSelection(grid, 1, 1, 2, 1);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Вставить символ в выделенные ячейки?"));
    editor::ВставитьСИМВ(*form, QStringLiteral("<pi>"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("<pi>"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("<pi>"));
    EXPECT_EQ(grid->RowSel(), 2);
}

// A symbol inserted at the caret is a step of the field's own, which the toolbar's undo takes back as it takes back a
// paste, and which keeps no earlier step: the user's step before it is what the undo gives back, in a text field and a
// list field alike. A symbol that would take the field past its limit ("Телефон" holds 20 characters, "! Фамилия" 45)
// is refused and told as a paste one character too long is: nothing changes, and no step of it is left to undo.
TEST_F(EditCommands, ASymbolInsertedIsAStepThatUndoTakesBack) {
    // One row of the table gives the field, how many characters it holds before "ир" is typed, the
    // symbol, and whether the result stays within the field's limit.
    struct Case {
        const char* key;
        int held; // characters in the field before the user types "ир"
        const char* symbol;
        bool fits;
    };
    // Worked limits: "ИДТелефон" holding 17 plus "ир" is 19 characters, and "±" makes 20, which
    // fits; holding 18 it would make 21. "ИДФамилия" holding 43 makes 45 + 1 = 46, and holding 42
    // with the three-character "<2>" makes 44 + 3 = 47, both over 45.
    const Case cases[] = {
        {"ИДМестоРождения", 1, "<2>", true}, {"ИДФамилия", 1, "<2>", true}, {"ИДТелефон", 17, "±", true},
        {"ИДТелефон", 18, "±", false},       {"ИДФамилия", 43, "±", false}, {"ИДФамилия", 42, "<2>", false},
    };
    for (const Case& c : cases) {
        platform::Control* field = Field(c.key);
        auto* box = dynamic_cast<platform::TextBox*>(field);
        auto* combo = dynamic_cast<platform::ComboBox*>(field);
        // Each key must name a text box, or a combo whose Style is not 2.
        ASSERT_TRUE(box || (combo && combo->Style() != 2)) << c.key;
        const QString symbol = QString::fromUtf8(c.symbol);
        // held has exactly c.held characters: "м" and then c.held - 1 ones. For 17 that is "м" and
        // sixteen "1".
        const QString held = QStringLiteral("м") + QString(c.held - 1, QLatin1Char('1'));
        const QString typed = held + QStringLiteral("ир");
        SCOPED_TRACE(std::string(c.key) + " holding " + std::to_string(typed.size()) + ", " + c.symbol);
        field->SetText(held);
        Focus(field);
        if (box) {
            box->SetSelStart(static_cast<int>(held.size()));
            // Typing "ир" through SetSelText is the user's step, which a refused symbol must leave
            // as the last one to undo.
            box->SetSelText(QStringLiteral("ир"));
        } else {
            combo->SetSelStart(static_cast<int>(held.size()));
            combo->SetSelText(QStringLiteral("ир"));
            // For a combo, the caret is given through these saved values, set to the end of the
            // typed text with nothing selected, so the symbol goes after "ир".
            editor::Symbols().SavedComboSelStart = static_cast<int>(typed.size());
            editor::Symbols().SavedComboSelLength = 0;
        }
        ASSERT_EQ(field->Text(), typed);
        // The prompts shown so far are kept, to prove that a fitting symbol shows none and a
        // refused one exactly one.
        const QStringList shownBefore = prompts->MsgBoxPrompts();
        if (!c.fits) prompts->ExpectMsgBox(platform::vbOK, QStringLiteral(" вмещает не более "));
        editor::ВставитьСИМВ(*form, symbol);
        if (c.fits) {
            EXPECT_EQ(field->Text(), typed + symbol);
            EXPECT_EQ(Status(), QStringLiteral("Вставка успешно выполнена."));
            EXPECT_EQ(prompts->MsgBoxPrompts(), shownBefore);
            // The first Undo takes the symbol back, and a second Undo brings it back again. The
            // toolbar's undo therefore swaps between two states instead of walking back through
            // several.
            form->RunButtonCommand(QStringLiteral("Undo"));
            EXPECT_EQ(field->Text(), typed);
            form->RunButtonCommand(QStringLiteral("Undo"));
            EXPECT_EQ(field->Text(), typed + symbol);
            continue;
        }
        EXPECT_EQ(field->Text(), typed);
        EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));
        const QStringList shown = prompts->MsgBoxPrompts();
        ASSERT_EQ(shown.size(), shownBefore.size() + 1);
        // The toolbar's paste of as many characters says the same.
        platform::ClipboardSetText(QString(symbol.size(), QLatin1Char('x')));
        prompts->ExpectMsgBox(platform::vbOK, QStringLiteral(" вмещает не более "));
        form->RunButtonCommand(QStringLiteral("Paste"));
        EXPECT_EQ(field->Text(), typed);
        ASSERT_EQ(prompts->MsgBoxPrompts().size(), shown.size() + 1);
        EXPECT_EQ(prompts->MsgBoxPrompts().last(), shown.last());
        EXPECT_TRUE(shown.last().contains(QStringLiteral("Вставка не выполнена, ничего не изменено.")))
            << shown.last().toStdString();
        // The undo takes back the user's typing, the step before the symbol.
        form->RunButtonCommand(QStringLiteral("Undo"));
        EXPECT_EQ(field->Text(), held);
        form->RunButtonCommand(QStringLiteral("Undo"));
        EXPECT_EQ(field->Text(), typed);
    }
}

// A symbol is held to the limit of the column of the cell it goes into ("Запись в документе" holds 2000 characters),
// whether the grid, which puts it before the cell's text, or the cell's editor, at its caret, has the focus.
TEST_F(EditCommands, ASymbolIsHeldToTheLimitOfTheColumnOfItsCell) {
    // The grid is fetched by its element id, built from 1 and the tab number of "ТЛИзмененияТ",
    // with 0 as Элемент's second argument.
    const int id = editor::ElementIdOf(1, НомерЗакладки(QStringLiteral("ТЛИзмененияТ")));
    auto* grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(id, 0));
    ASSERT_NE(grid, nullptr);
    // Each target is tried holding 1999 characters, where "±" makes 2000 and fits, and holding
    // 2000, where it would make 2001 and is refused.
    for (const bool inEditor : {false, true}) {
        for (const int held : {1999, 2000}) {
            SCOPED_TRACE(std::string(inEditor ? "editor" : "grid") + " holding " + std::to_string(held));
            const QString text(held, QLatin1Char('a'));
            grid->SetTextMatrix(1, 4, text);
            startup::SetGridSelection(grid, 1, 4, 1, 4);
            if (inEditor) {
                // Entering the cell puts its text into txtEdit. Focusing that editor with its
                // caret at the end makes the symbol land after the text.
                form->FG_EnterCell(id);
                ASSERT_EQ(form->txtEdit.Text(), text);
                Focus(&form->txtEdit);
                form->txtEdit.SetSelStart(held);
            } else {
                Focus(grid);
            }
            const bool fits = held < 2000;
            if (!fits) prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Столбец \"Запись в документе\" таблицы"));
            editor::ВставитьСИМВ(*form, QStringLiteral("±"));
            // No expected prompt may be left unshown.
            EXPECT_EQ(prompts->Pending(), 0u);
            // In the grid the symbol goes before the cell's text and in the editor after it; a
            // refused symbol leaves the text as it was.
            const QString expected = !fits ? text : inEditor ? text + QStringLiteral("±") : QStringLiteral("±") + text;
            // On failure only the cell's length is printed, not its two thousand characters.
            EXPECT_TRUE(grid->TextMatrix(1, 4) == expected) << grid->TextMatrix(1, 4).size();
            EXPECT_EQ(Status(),
                      fits ? QStringLiteral("Вставка успешно выполнена.") : QStringLiteral("Вставка не выполнена."));
        }
    }
}

// The toolbar's undo leaves a locked field alone, as its keys and its menu do.
TEST_F(EditCommands, TheToolbarsUndoLeavesALockedFieldAlone) {
    // Both a text box and a combo get a step of their own by typing "ир" after "м", so undo has
    // something to take back.
    auto* box = dynamic_cast<platform::TextBox*>(Field("ИДМестоРождения"));
    auto* combo = dynamic_cast<platform::ComboBox*>(Field("ИДФамилия"));
    ASSERT_TRUE(box && combo);
    box->SetText(QStringLiteral("м"));
    box->SetSelStart(1);
    box->SetSelText(QStringLiteral("ир"));
    combo->SetText(QStringLiteral("м"));
    combo->SetSelStart(1);
    combo->SetSelText(QStringLiteral("ир"));
    for (platform::Control* field : {static_cast<platform::Control*>(box), static_cast<platform::Control*>(combo)}) {
        SCOPED_TRACE(field->Name.toStdString());
        // While the field is locked, Undo leaves "мир". Once unlocked, the same command takes it
        // back to "м", showing that the lock alone held it.
        field->SetLocked(true);
        Focus(field);
        form->RunButtonCommand(QStringLiteral("Undo"));
        EXPECT_EQ(field->Text(), QStringLiteral("мир"));
        field->SetLocked(false);
        form->RunButtonCommand(QStringLiteral("Undo"));
        EXPECT_EQ(field->Text(), QStringLiteral("м"));
    }
}

// A clipboard of nothing but line breaks puts nothing into a one-line field, and every paste command says so: the
// toolbar, Ctrl+V and Shift+Insert; the field's own paste of the key is held back.
TEST_F(EditCommands, APasteOfNothingButLineBreaksSaysNothingWasPasted) {
    // The date field and TextFile are each tried with the toolbar (way 0), Ctrl+V (way 1) and
    // Shift+Insert (way 2).
    auto* box = Field("ИДДатаРождения");
    ASSERT_TRUE(box);
    const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
    const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
    for (platform::Control* field : {box, static_cast<platform::Control*>(&form->TextFile)}) {
        for (const int way : {0, 1, 2}) {
            SCOPED_TRACE(field->Name.toStdString() + ", way " + std::to_string(way));
            field->SetText(QString());
            Focus(field);
            // The status is set to the success text beforehand, so an unchanged status cannot pass
            // as the failure text.
            form->SB1.Panels(1)->SetText(kPasted);
            platform::ClipboardSetText(QStringLiteral("\r\n\r\n"));
            if (way == 0) {
                form->RunButtonCommand(QStringLiteral("Paste"));
            } else {
                int code = way == 1 ? int('V') : int(platform::vbKeyInsert);
                int shift = way == 1 ? int(platform::vbCtrlMask) : int(platform::vbShiftMask);
                // A code of 0 after Form_KeyDown shows the window took the key for itself, for
                // both Ctrl+V and Shift+Insert.
                form->Form_KeyDown(code, shift);
                EXPECT_EQ(code, 0);
                int ascii = 22;
                // Only Ctrl+V is followed by a character (22). Shift+Insert sends none, so ascii
                // must stay 22 there.
                if (way == 1) form->KeyPress(ascii);
                EXPECT_EQ(ascii, way == 1 ? 0 : 22);
            }
            EXPECT_EQ(field->Text(), QString());
            EXPECT_EQ(Status(), kNotPasted);
        }
    }
}

TEST_F(EditCommands, BraceTokensAndBracketMarks) {
    // Only the lower-case "<sqrt>" becomes "{sqrt}"; "<SQRT>" and "±" are left as they are.
    QString text = QStringLiteral("a<sqrt>b<SQRT>\u00B1");
    EXPECT_EQ(editor::BraceSymbolTokens(text), QStringLiteral("a{sqrt}b<SQRT>\u00B1"));
    // Each case gives a text, that text with a pair of marks added, that text with its outer pair
    // taken off, and whether it counts as marked. Adding always wraps, even an empty or already
    // marked text. "<" alone and "text" are not marked, and "<\r\n>" loses its outer pair, leaving
    // the line break.
    struct Case {
        QString in, added, removed;
        bool marked;
    } cases[] = {{"", "<>", "", false},
                 {"<>", "<<>>", "", true},
                 {"<", "<<>", "<", false},
                 {" <a> ", "< <a> >", " <a> ", true},
                 {"<\r\n>", "<<\r\n>>", "\r\n", true},
                 {"text", "<text>", "text", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(editor::СкобкиДобавить(c.in), c.added) << c.in.toStdString();
        EXPECT_EQ(editor::СкобкиУбрать(c.in), c.removed) << c.in.toStdString();
        EXPECT_EQ(editor::ЕстьСкобки(c.in), c.marked) << c.in.toStdString();
    }
}

TEST_F(EditCommands, CopyFromWithoutAnotherInstanceSaysSo) {
    // A "Физлицо" section is added and a tab tagged "Физлицо" is selected. keyCopyFrom from the
    // tab strip must then show the message that no other tab of that section was found.
    form->ДобавитьРаздел(QStringLiteral("Физлицо"), true);
    for (int i = 1; i <= form->TS1.Count(); ++i)
        if (form->TS1.Item(i)->Tag == QStringLiteral("Физлицо")) form->TS1.SetSelectedItem(form->TS1.Item(i));
    Focus(&form->TS1);
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("не найдены другие вкладки раздела \"Физлицо\"."));
    form->RunButtonCommand(QStringLiteral("keyCopyFrom"));
}

TEST_F(EditCommands, CopyFromCopiesAWholeInstanceWithTablesAndAddressPairs) {
    // Loading is switched off before instance 1 is filled: a plain field, both halves of the
    // address pair, and a table cell.
    editor::Flags().Loading = false;
    Field("ИДМестоРождения")->SetText(QStringLiteral("Тверь"));
    Field("ИДАдресФЛ")->SetText(QStringLiteral("Москва, Тверская, 9"));
    Field("ИДАдресФЛXML")->SetText(QStringLiteral("77;code"));
    auto* src = dynamic_cast<platform::FlexGrid*>(Field("ИДДокументИзоТ"));
    src->SetTextMatrix(1, 1, QStringLiteral("a.tif"));
    AddPersonAndSelect(2);
    ASSERT_NE(Field("ИДМестоРождения", 2), nullptr);
    // Instance 2's own "-" must be replaced, not kept or appended to, when the whole section is
    // copied.
    Field("ИДМестоРождения", 2)->SetText(QStringLiteral("-"));
    Focus(&form->TS1);
    // The picker must offer exactly one source, whose ItemData is 1, the first instance, and
    // bPrint_Click accepts it.
    dialogs::SetModalShower([](platform::Form& window) {
        auto& picker = dynamic_cast<dialogs::frmInput&>(window);
        EXPECT_EQ(picker.Caption(), QStringLiteral("Копировать все поля из раздела..."));
        ASSERT_EQ(picker.Est.ListCount(), 1);
        EXPECT_EQ(picker.Est.ItemData(0), 1);
        picker.bPrint_Click();
    });
    // NoSave is cleared before the copy, so finding it true afterwards shows that the copy set it.
    editor::Flags().NoSave = false;
    const auto start = std::chrono::steady_clock::now();
    form->RunButtonCommand(QStringLiteral("keyCopyFrom"));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The copy's time is recorded as the test property copy_ms; nothing is asserted on it.
    RecordProperty("copy_ms", int(ms.count()));
    EXPECT_EQ(Field("ИДМестоРождения", 2)->Text(), QStringLiteral("Тверь"));
    EXPECT_EQ(Field("ИДАдресФЛ", 2)->Text(), QStringLiteral("Москва, Тверская, 9"));
    EXPECT_EQ(Field("ИДАдресФЛXML", 2)->Text(), QStringLiteral("77;code"));
    auto* dest = dynamic_cast<platform::FlexGrid*>(Field("ИДДокументИзоТ", 2));
    EXPECT_EQ(dest->TextMatrix(1, 1), QStringLiteral("a.tif"));
    EXPECT_TRUE(editor::Flags().NoSave);
}

TEST_F(EditCommands, CopyFromOneFieldAsksBeforeAppendingAndCancelLeavesIt) {
    Field("ИДМестоРождения")->SetText(QStringLiteral("Тверь"));
    AddPersonAndSelect(2);
    auto* target = Field("ИДМестоРождения", 2);
    target->SetText(QStringLiteral("Россия"));
    // With one field focused, keyCopyFrom works on that field alone. The target already holds
    // "Россия", so a question comes before the copy.
    Focus(target);
    dialogs::SetModalShower([](platform::Form& window) { dynamic_cast<dialogs::frmInput&>(window).bPrint_Click(); });
    // Answering No appends the source after ", ", giving "Россия, Тверь".
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("\"Нет\" - дозаписать поле"));
    form->RunButtonCommand(QStringLiteral("keyCopyFrom"));
    EXPECT_EQ(target->Text(), QStringLiteral("Россия, Тверь"));
    // A second copy answered with Cancel leaves the field as it was and sets the status to the
    // cancel text.
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("Поле уже заполнено."));
    form->RunButtonCommand(QStringLiteral("keyCopyFrom"));
    EXPECT_EQ(target->Text(), QStringLiteral("Россия, Тверь"));
    EXPECT_EQ(Status(), QStringLiteral("Копирование отменено."));
}

// A copy that is carried out leaves no status of an earlier cancelled one behind.
TEST_F(EditCommands, ACompletedCopyClearsTheStatusOfAnEarlierCancel) {
    Field("ИДМестоРождения")->SetText(QStringLiteral("Тверь"));
    AddPersonAndSelect(2);
    auto* target = Field("ИДМестоРождения", 2);
    ASSERT_NE(target, nullptr);
    Focus(target);
    // Cancelling the picker stops the copy with nothing written and leaves the cancel text in the
    // status.
    dialogs::SetModalShower([](platform::Form& window) { dynamic_cast<dialogs::frmInput&>(window).bCancel_Click(); });
    form->RunButtonCommand(QStringLiteral("keyCopyFrom"));
    ASSERT_EQ(Status(), QStringLiteral("Копирование отменено."));
    ASSERT_EQ(target->Text(), QString());

    // Accepting the picker this time copies "Тверь" into the still empty target. The status must
    // then be empty, not left at the earlier cancel text.
    dialogs::SetModalShower([](platform::Form& window) { dynamic_cast<dialogs::frmInput&>(window).bPrint_Click(); });
    form->RunButtonCommand(QStringLiteral("keyCopyFrom"));
    EXPECT_EQ(target->Text(), QStringLiteral("Тверь"));
    EXPECT_EQ(Status(), QString());
}

} // namespace
