// Every change the user makes marks the document modified, whatever events the grids raise: typing into
// the cell that stays current, the row commands on the current row, a value pasted into a focused grid
// and a block cut to one cell. A change of a combo's list or selection that the program makes is no edit.
#include "editor/form1_user_edits_fixture.h"

#include "platform/app.h"
#include "platform/clipboard.h"
#include "settings/list_files.h"
#include "startup/program_names.h"

using namespace editor;

namespace {

class EditsMarked : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
    }
};

TEST_F(EditsMarked, TypingIntoTheSameCellAfterASaveAsksOnClose) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    ASSERT_TRUE(g.HasView() && g.View()->isVisible());
    ClickCell(g, 1, 2);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    Type(QStringLiteral("abc"));
    prompts->SetMsgBoxFallback(platform::vbNo);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Flags().NoSave) << prompts->MsgBoxPrompts().join(" | ").toStdString();
    ASSERT_FALSE(form->Caption().contains(QLatin1Char('*')));
    ClickCell(g, 1, 2);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    Key(Qt::Key_End);
    Type(QStringLiteral("def"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("abcdef"));
    EXPECT_TRUE(Marked()) << "the text typed after the save marks the document";
    prompts->SetMsgBoxFallback(std::nullopt);
    prompts->ExpectMsgBox(platform::vbCancel, QStringLiteral("Сохранить изменения?"));
    int cancel = 0;
    form->Form_QueryUnload(cancel, 0);
    EXPECT_NE(cancel, 0) << "closing asks and Cancel keeps the window";
}

// The toolbar's row commands on the current row change the rows without moving the current cell.
TEST_F(EditsMarked, RowCommandsOnTheCurrentRowMarkTheDocument) {
    struct Case {
        const char* button;
        int answer;
        QString question;
        QStringList column2;
    };
    const Case cases[] = {
        {"Удалить строку", platform::vbYes, QStringLiteral("Удалить одну строку"), {"b2", "c2"}},
        {"Удалить строку", platform::vbNo, QStringLiteral("Удалить одну строку"), {"b2", "c2", ""}},
        {"Вставить строку", platform::vbYes, QStringLiteral("Вставить одну строку"), {"", "a2", "b2", "c2"}},
    };
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    for (const Case& c : cases) {
        FillGrid(g, {{"", "a2", "a3"}, {"", "b2", "b3"}, {"", "c2", "c3"}});
        ClickCell(g, 1, 2);
        ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
        Saved();
        prompts->ExpectMsgBox(c.answer, c.question);
        PressButton(QString::fromUtf8(c.button));
        EXPECT_EQ(ColumnOf(g, 2), c.column2) << c.button << " " << c.answer;
        EXPECT_TRUE(Marked()) << c.button << " " << c.answer;
    }
}

TEST_F(EditsMarked, AValuePastedIntoTheFocusedGridAndABlockCutToOneCellMarkTheDocument) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    FillGrid(g, {{"", "a2", "a3"}});
    ClickCell(g, 1, 2);
    g.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveControl(), &g);
    Saved();
    platform::ClipboardSetText(QStringLiteral("знач"));
    PressButton(QStringLiteral("Вставить (Ctrl+V)"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("знач"));
    EXPECT_TRUE(Marked()) << "toolbar Paste into the focused grid";

    // Ctrl+V of a block from the list editor, cut to its one cell.
    ClickCell(g, 1, 1);
    ASSERT_EQ(form->ActiveControl()->Name, QStringLiteral("CmT"));
    Saved();
    platform::ClipboardSetText(QStringLiteral("Вид\tещё"));
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Выделенная Вами область меньше вставляемой."));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Вид"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("знач"));
    EXPECT_TRUE(Marked()) << "a block cut to one cell";
}

// A combo whose text equals one of its remembered values is left alone by a change of tabs.
TEST_F(EditsMarked, SwitchingTabsFromAComboWithARememberedValueIsNoEdit) {
    const QString list = platform::AppFolder() + QStringLiteral("/list") + startup::Names().ProjectCode.toLower() +
                         QStringLiteral(".txt");
    ASSERT_TRUE(settings::WriteSideFile(
        list, {settings::ListFileHeader(), QStringLiteral("\"Титульный\",\"ТЛЦель\",\"Своя цель\"")}));
    form->ОткрытьСписки(false, 0);
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    auto* combo = dynamic_cast<platform::ComboBox*>(form->Элемент(IdOf("ТЛЦель"), 0));
    ASSERT_TRUE(combo && combo->View());
    // The text as a document that is read puts it there.
    Flags().Loading = true;
    combo->SetText(QStringLiteral("Своя цель"));
    Flags().Loading = false;
    Saved();
    QTest::mouseClick(combo->View(), Qt::LeftButton, {}, QPoint(10, combo->View()->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveControl(), combo);
    ClickTab(QStringLiteral("Настройки"));
    ASSERT_EQ(form->TS1.SelectedItem()->Tag, QStringLiteral("Настройки"));
    EXPECT_FALSE(Flags().NoSave) << "no edit took place";
    EXPECT_EQ(combo->Text(), QStringLiteral("Своя цель"));
}

} // namespace
