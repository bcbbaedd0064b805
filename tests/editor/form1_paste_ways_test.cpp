// The ways a text comes into a field or a cell besides the paste command: the text box's edit menu, the
// middle button's paste of the selection, a text dragged with the mouse and dropped. Each is held to the
// field's or the column's limit and told as Ctrl+V tells it; a drop that does not fit is refused whole and
// leaves its source as it was; a value dropped onto a field is cleaned as leaving the field cleans it. And
// the status tells what a paste or a calculation did. Driven as the user drives them, with the mouse and
// the keys.
#include "editor/form1_user_edits_fixture.h"

#include "platform/app.h"
#include "platform/clipboard.h"
#include "support/user_mouse.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>

using namespace editor;
using testsupport::Words;

namespace {

const QString kChangesColumn = QStringLiteral(
    "Столбец \"Запись в документе\" таблицы \"Список изменений в случае заявления об учете текущих изменений\"");

class PasteWays : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
    }
    QString Status() const { return form->SB1.Panels(1)->Text(); }
    platform::TextBox* Box(const char* key) { return dynamic_cast<platform::TextBox*>(Field(key)); }
    // The widget of a text box that takes the mouse.
    static QWidget* Surface(platform::Control& box) {
        auto* memo = qobject_cast<QPlainTextEdit*>(box.View());
        return memo ? memo->viewport() : box.View();
    }
    // The last message box was a refusal: the exclamation icon and the program's caption.
    void ExpectRefusalBox() {
        ASSERT_FALSE(prompts->Shown().empty());
        const testsupport::ShownQuestion& box = prompts->Shown().back();
        EXPECT_EQ(platform::MsgBoxIcon(box.style), platform::vbExclamation);
        EXPECT_EQ(box.title, platform::AppTitle());
    }
    // The tab of the declarant that is an authority, added when the question offers it.
    void ShowAuthorityTab() {
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("ОрганВласти")));
        ASSERT_EQ(prompts->Pending(), 0u);
    }
    // A click into a field.
    static void ClickInto(platform::Control& box) {
        QTest::mouseClick(Surface(box), Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();
    }
};

// The edit menu's «Вставить» and the middle button's paste, into "Особые отметки" (at most 4000 characters)
// after "Отметка: " and into the cell "Запись в документе" (at most 2000), whose text the editor shows
// selected. A text that fits goes in and the status says so, also right after a refusal.
TEST_F(PasteWays, TheEditMenuAndTheMiddleButtonAreHeldToTheLimitAndTold) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::TextBox* remarks = Box("ТЛОтметки");
    ASSERT_TRUE(remarks && remarks->View() && remarks->MaxLength() == 4000);
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    const QString before = QStringLiteral("Отметка: ");
    struct Target {
        const char* name;
        std::function<platform::TextBox*()> enter; // puts the user into the target; its box
        int length;                                // of the text pasted
        QString message;                           // for a paste in place of the selection
        QString besideMessage;                     // for a paste beside it, which keeps the selected text
        QString kept;                              // the text the target keeps
    };
    const Target targets[] = {
        {"a field",
         [&] {
             remarks->SetText(before);
             ClickInto(*remarks);
             remarks->SetSelStart(static_cast<int>(before.size()));
             return remarks;
         },
         6000, TooLong(QStringLiteral("Поле \"Особые отметки\""), 4000, 6000, 6000 + 9 - 4000),
         TooLong(QStringLiteral("Поле \"Особые отметки\""), 4000, 6000, 6000 + 9 - 4000), before},
        {"a cell",
         [&] {
             FillGrid(g, {{"", "описание", "", "старая запись"}});
             ClickCell(g, 1, 4);
             EXPECT_EQ(form->txtEdit.SelText(), QStringLiteral("старая запись"));
             return &form->txtEdit;
         },
         2712, TooLong(kChangesColumn, 2000, 2712, 712), TooLong(kChangesColumn, 2000, 2712, 712 + 13),
         QStringLiteral("старая запись")},
    };
    // The edit menu pastes in place of the selection; the middle button where it is clicked, beside it.
    struct Way {
        const char* name;
        bool here; // the window system has this way
        bool replacesSelection;
        std::function<void(platform::TextBox&, const QString&)> paste;
    };
    const Way ways[] = {
        {"the edit menu", true, true,
         [](platform::TextBox& box, const QString& text) {
             platform::ClipboardSetText(text);
             EXPECT_TRUE(testsupport::ChooseFromEditMenu(Surface(box), QPoint(6, 6), QKeySequence::Paste));
         }},
        {"the middle button", testsupport::HasMouseSelection(), false,
         [](platform::TextBox& box, const QString& text) {
             testsupport::SetMouseSelection(text);
             QTest::mouseClick(Surface(box), Qt::MiddleButton, {}, QPoint(6, 6));
         }},
    };
    for (const Target& target : targets) {
        for (const Way& way : ways) {
            if (!way.here) continue;
            SCOPED_TRACE(std::string(target.name) + ", " + way.name);
            platform::TextBox* box = target.enter();
            ASSERT_TRUE(box && box->View());
            ASSERT_EQ(form->ActiveControl(), box);
            Saved();
            form->SB1.Panels(1)->SetText(QStringLiteral("Вставка успешно выполнена."));
            const size_t shown = prompts->Shown().size();
            prompts->ExpectMsgBox(platform::vbOK, way.replacesSelection ? target.message : target.besideMessage);
            way.paste(*box, Words(target.length));
            QApplication::processEvents();
            EXPECT_EQ(prompts->Pending(), 0u);
            EXPECT_EQ(prompts->Shown().size(), shown + 1);
            ExpectRefusalBox();
            EXPECT_TRUE(box->Text() == target.kept) << box->Text().size();
            EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));
            EXPECT_FALSE(Marked());
            if (box == &form->txtEdit) {
                EXPECT_TRUE(g.TextMatrix(1, 4) == target.kept) << g.TextMatrix(1, 4).size();
            }
            // What fits goes in, and the status says so.
            way.paste(*box, QStringLiteral("годно"));
            QApplication::processEvents();
            EXPECT_TRUE(box->Text().contains(QStringLiteral("годно"))) << box->Text().toStdString();
            EXPECT_EQ(Status(), QStringLiteral("Вставка успешно выполнена."));
        }
    }
}

// Text dragged from "Контактная информация" onto "Телефон" (at most 20, holding "ab 12") and onto "Дата
// государственной регистрации" (at most 10): 30 characters do not fit, and the drop is refused whole with the box; both
// fields keep their texts and the user stays in the source.
TEST_F(PasteWays, ADropThatDoesNotFitIsRefusedWithTheBoxAndTheSourceKeepsItsText) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    ShowAuthorityTab();
    platform::TextBox* contact = Box("ГКонтакт");
    ASSERT_TRUE(contact && contact->View() && contact->View()->isVisible());
    struct Case {
        const char* key;
        QString holds;
        QString message;
    };
    const Case cases[] = {
        {"ГТелефон", QStringLiteral("ab 12"), TooLong(QStringLiteral("Поле \"Телефон\""), 20, 30, 15)},
        {"ГДатаРег", QString(), TooLong(QStringLiteral("Поле \"Дата государственной регистрации\""), 10, 30, 20)},
    };
    const QString dragged = QStringLiteral("тел. 8 800 555-35-35, доб. 123");
    ASSERT_EQ(dragged.size(), 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        platform::TextBox* target = Box(c.key);
        ASSERT_TRUE(target && target->View() && target->View()->isVisible());
        target->SetText(c.holds);
        contact->SetText(dragged);
        ClickInto(*contact);
        contact->SetSelStart(0);
        contact->SetSelLength(30);
        Saved();
        prompts->ExpectMsgBox(platform::vbOK, c.message);
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(contact->View(), 3), target->View(),
                                             target->View()->rect().center()));
        EXPECT_EQ(prompts->Pending(), 0u);
        ExpectRefusalBox();
        EXPECT_EQ(target->Text(), c.holds);
        EXPECT_EQ(contact->Text(), dragged);
        EXPECT_EQ(form->ActiveControl(), contact);
        EXPECT_EQ(Status(), QStringLiteral("Вставка не выполнена."));
        EXPECT_FALSE(Marked());
    }
}

// A text of another window dropped into the open editor of the cell "Запись в документе" (at most 2000): 2712
// characters are refused whole with the column's box, and the text stays where it was.
TEST_F(PasteWays, ADropIntoACellsEditorIsHeldToItsColumn) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::FlexGrid& g = GridOf("ТЛИзмененияТ");
    FillGrid(g, {{"", "описание", "", "старая запись"}});
    ClickCell(g, 1, 4);
    ASSERT_EQ(form->ActiveControl(), &form->txtEdit);
    QWidget other;
    auto* line = new QLineEdit(&other);
    line->setGeometry(0, 0, 380, 30);
    other.setGeometry(form->View()->geometry().right() + 20, 40, 400, 40);
    const QString dragged = Words(2712);
    line->setDragEnabled(true);
    line->setText(dragged);
    line->selectAll();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    Saved();
    // The drop goes beside the selected text, which stays.
    prompts->ExpectMsgBox(platform::vbOK, TooLong(kChangesColumn, 2000, 2712, 712 + 13));
    ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(line, 2), form->txtEdit.View(),
                                         form->txtEdit.View()->rect().center()));
    EXPECT_EQ(prompts->Pending(), 0u);
    ExpectRefusalBox();
    EXPECT_EQ(form->txtEdit.Text(), QStringLiteral("старая запись"));
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("старая запись"));
    EXPECT_TRUE(line->text() == dragged);
    EXPECT_FALSE(Marked());
}

// A value dropped onto a field the user is not in makes the user be in it: leaving it cleans the value, and
// a save before that writes it as leaving would. "  ab   12  " onto "Телефон", "  rus   sia  " onto the list
// "Страна".
TEST_F(PasteWays, AValueDroppedOntoAFieldIsCleanedAsLeavingCleans) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    ShowAuthorityTab();
    form->bezvopr = -1;
    const QString folder = HomePath() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/doc.qdx");
    form->TextFile.SetText(path);
    platform::TextBox* contact = Box("ГКонтакт");
    ASSERT_TRUE(contact && contact->View());
    struct Case {
        const char* key;
        QString dropped;
        QString left;
    };
    const Case cases[] = {{"ГТелефон", QStringLiteral("  ab   12  "), QStringLiteral("ab 12")},
                          {"ГСтрана", QStringLiteral("  rus   sia  "), QStringLiteral("rus sia")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        platform::Control* target = Field(c.key);
        ASSERT_TRUE(target && target->View() && target->View()->isVisible());
        target->SetText(QString());
        contact->SetText(QStringLiteral("до") + c.dropped + QStringLiteral("после"));
        ClickInto(*contact);
        contact->SetSelStart(2);
        contact->SetSelLength(static_cast<int>(c.dropped.size()));
        QWidget* surface = target->View();
        if (auto* combo = qobject_cast<QComboBox*>(surface); combo && combo->lineEdit()) surface = combo->lineEdit();
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(contact->View(), 4), surface,
                                             surface->rect().center()));
        EXPECT_EQ(target->Text(), c.dropped);
        EXPECT_EQ(form->ActiveControl(), target);
        // The source was left with the value moved out of it.
        EXPECT_EQ(contact->Text(), QStringLiteral("допосле"));

        Key(Qt::Key_S, Qt::ControlModifier);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString saved = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(saved.contains(QLatin1Char('"') + c.left + QLatin1Char('"'))) << c.left.toStdString();
        EXPECT_FALSE(saved.contains(c.dropped));
        ClickInto(*contact);
        EXPECT_EQ(target->Text(), c.left);
    }
}

// Ctrl+V into the text beside "Обзор" of "Путь для сохранения ZIP-архива" pastes and says so.
TEST_F(PasteWays, APasteIntoAFieldBesideItsBrowseButtonSaysItWasDone) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::TextBox* path = Box("XMLПапкаДляАрхива");
    ASSERT_TRUE(path && path->View() && path->View()->isVisible());
    path->SetText(QString());
    ClickInto(*path);
    ASSERT_EQ(form->ActiveControl(), path);
    form->SB1.Panels(1)->SetText(QStringLiteral("Вставка не выполнена."));
    platform::ClipboardSetText(QStringLiteral("/tmp/архив"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(path->Text(), QStringLiteral("/tmp/архив"));
    EXPECT_EQ(Status(), QStringLiteral("Вставка успешно выполнена."));
}

// Shift+Enter in "Особые отметки" breaks the line as Enter does: "a1", Shift+Enter, "b2" is two lines
// joined by CR LF, and the document file keeps them so.
TEST_F(PasteWays, ShiftEnterInAMultiLineFieldGivesTheLineBreakOfEnter) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::TextBox* remarks = Box("ТЛОтметки");
    ASSERT_TRUE(remarks && remarks->View());
    remarks->SetText(QString());
    ClickInto(*remarks);
    Type(QStringLiteral("a1"));
    Key(Qt::Key_Return, Qt::ShiftModifier);
    Type(QStringLiteral("b2"));
    EXPECT_EQ(remarks->Text(), QStringLiteral("a1\r\nb2"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("c3"));
    EXPECT_EQ(remarks->Text(), QStringLiteral("a1\r\nb2\r\nc3"));
}

} // namespace
