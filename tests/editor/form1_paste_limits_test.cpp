// A text pasted into a field or a table cell that holds fewer characters than the text brings: the paste is
// refused whole with a message that names the field (or the column and its table), its limit and how much
// has no room; the field or the cell keeps its text and nothing reports a success. Driven as the user
// pastes: Ctrl+V and Shift+Insert to the focused widget, the toolbar's button pressed with the mouse.
#include "editor/form1_user_edits_fixture.h"

#include "platform/app.h"
#include "platform/clipboard.h"

#include <functional>

using namespace editor;
using testsupport::Words;

namespace {

const QString kChangesTable =
    QStringLiteral("таблицы \"Список изменений в случае заявления об учете текущих изменений\"");

class PasteLimits : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
    }
    QString Status() const { return form->SB1.Panels(1)->Text(); }
    // The ways a user pastes into the focused control.
    struct Way {
        const char* name;
        std::function<void()> paste;
    };
    std::vector<Way> Ways() {
        return {{"Ctrl+V", [] { Key(Qt::Key_V, Qt::ControlModifier); }},
                {"Shift+Insert", [] { Key(Qt::Key_Insert, Qt::ShiftModifier); }},
                {"toolbar", [this] { PressButton(QStringLiteral("Вставить (Ctrl+V)")); }}};
    }
    // The last message box was a refusal: the exclamation icon and the program's caption.
    void ExpectRefusalBox() {
        ASSERT_FALSE(prompts->Shown().empty());
        const testsupport::ShownQuestion& box = prompts->Shown().back();
        EXPECT_EQ(platform::MsgBoxIcon(box.style), platform::vbExclamation);
        EXPECT_EQ(box.title, platform::AppTitle());
    }
};

// The field "Особые отметки" of the title holds at most 4000 characters.
TEST_F(PasteLimits, AFieldTakesATextThatFitsAndRefusesOneLongerThanItHolds) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    auto* box = dynamic_cast<platform::TextBox*>(form->Элемент(IdOf("ТЛОтметки"), 0));
    ASSERT_TRUE(box && box->MultiLine() && box->View());
    ASSERT_EQ(box->MaxLength(), 4000);
    const QString before = QStringLiteral("Отметка: ");
    struct Case {
        int length;
        bool fits;
    };
    for (const Case c : {Case{6000, false}, Case{4000 - 9 + 1, false}, Case{4000 - 9, true}}) {
        for (const Way& way : Ways()) {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(c.length));
            box->SetText(before);
            box->SetFocus();
            QApplication::processEvents();
            ASSERT_EQ(form->ActiveControl(), box);
            box->SetSelStart(static_cast<int>(before.size()));
            Saved();
            form->SB1.Panels(1)->SetText(QString());
            platform::ClipboardSetText(Words(c.length));
            if (!c.fits)
                prompts->ExpectMsgBox(
                    platform::vbOK,
                    QStringLiteral("Поле \"Особые отметки\" вмещает не более 4000 символов. Во вставляемом тексте "
                                   "символов: %1, из них не помещаются: %2. Вставка не выполнена, ничего не изменено.")
                        .arg(c.length)
                        .arg(c.length + before.size() - 4000));
            way.paste();
            EXPECT_EQ(prompts->Pending(), 0u);
            if (c.fits) {
                EXPECT_TRUE(box->Text() == before + Words(c.length)) << box->Text().size();
                EXPECT_EQ(Status(), QStringLiteral("Вставка успешно выполнена."));
                EXPECT_TRUE(Marked());
            } else {
                ExpectRefusalBox();
                EXPECT_TRUE(box->Text() == before) << box->Text().size();
                EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));
                EXPECT_FALSE(Marked());
            }
        }
    }
}

// The column "Запись в документе" of the changes table holds at most 2000 characters: a value pasted into
// its cell's editor, into the grid itself, into a block of selected cells, or as a block of cells.
TEST_F(PasteLimits, ACellRefusesAValueLongerThanItsColumnHolds) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    ASSERT_TRUE(g.HasView() && g.View()->isVisible());
    const QString column = QStringLiteral("Столбец \"Запись в документе\" ") + kChangesTable +
                           QStringLiteral(" вмещает не более 2000 символов. ");
    const QString single = column + QStringLiteral("Во вставляемом тексте символов: 2712, из них не помещаются: 712.");
    for (const Way& way : Ways()) {
        SCOPED_TRACE(way.name);
        FillGrid(g, {{"", "описание", "", "старая запись"}});
        ClickCell(g, 1, 4);
        ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
        ASSERT_EQ(form->txtEdit.SelText(), QStringLiteral("старая запись"));
        Saved();
        platform::ClipboardSetText(Words(2712));
        prompts->ExpectMsgBox(platform::vbOK, single);
        way.paste();
        EXPECT_EQ(prompts->Pending(), 0u);
        ExpectRefusalBox();
        EXPECT_TRUE(form->txtEdit.Text() == QStringLiteral("старая запись")) << form->txtEdit.Text().size();
        EXPECT_TRUE(g.TextMatrix(1, 4) == QStringLiteral("старая запись")) << g.TextMatrix(1, 4).size();
        EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));
        EXPECT_FALSE(Marked());
    }

    // The toolbar's paste into the focused grid, which replaces the cell's text.
    FillGrid(g, {{"", "описание", "", "старая запись"}});
    ClickCell(g, 1, 4);
    g.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveControl(), &g);
    prompts->ExpectMsgBox(platform::vbOK, single);
    PressButton(QStringLiteral("Вставить (Ctrl+V)"));
    EXPECT_TRUE(g.TextMatrix(1, 4) == QStringLiteral("старая запись")) << g.TextMatrix(1, 4).size();
    EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));

    // Every selected cell, answered Yes: no cell of the block takes the value; the first column it does not
    // fit is named.
    SelectBlock(g, 1, 2, 1, 4);
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Вставить текст во все выделенные ячейки?"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Столбец \"Описание изменения\""));
    PressButton(QStringLiteral("Вставить (Ctrl+V)"));
    EXPECT_TRUE(ColumnOf(g, 2) == QStringList{QStringLiteral("описание")});
    EXPECT_TRUE(ColumnOf(g, 4) == QStringList{QStringLiteral("старая запись")});

    // A block of cells, one value of which is too long for its column: nothing of it is written.
    SelectBlock(g, 1, 3, 1, 3);
    platform::ClipboardSetText(QStringLiteral("ГКН\t") + Words(2712) + QStringLiteral("\r\nГКН 2\tкоротко"));
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Выделенная Вами область меньше вставляемой."));
    prompts->ExpectMsgBox(platform::vbOK,
                          column + QStringLiteral("Значений вставляемого блока, которые в него не помещаются: 1 (в "
                                                  "самом длинном символов: 2712)."));
    PressButton(QStringLiteral("Вставить (Ctrl+V)"));
    ExpectRefusalBox();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_TRUE(ColumnOf(g, 3) == QStringList{QString()});
    EXPECT_TRUE(ColumnOf(g, 4) == QStringList{QStringLiteral("старая запись")});
    EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));

    // A value that fits goes in.
    ClickCell(g, 1, 4);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    platform::ClipboardSetText(Words(2000));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(form->txtEdit.Text() == Words(2000)) << form->txtEdit.Text().size();
    EXPECT_TRUE(g.TextMatrix(1, 4) == Words(2000)) << g.TextMatrix(1, 4).size();
    EXPECT_EQ(Status(), QStringLiteral("Вставка успешно выполнена."));
}

} // namespace
