// The list fields that take free text, and the list editors over cells, are held to their limits by every way
// a text comes in besides the paste command: the edit box's own menu, the middle button's paste of the
// selection, a text dropped with the mouse. A text that does not fit is refused whole with the box Ctrl+V
// shows, and the document keeps what it had; a text that goes in says so in the status, as Ctrl+V does. A
// value longer than its limit that the program put in is cut a whole character at a time. Driven as the user
// drives them, with the mouse and the keys.
#include "editor/form1_user_edits_fixture.h"

#include "platform/app.h"
#include "platform/clipboard.h"
#include "support/user_mouse.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <functional>

using namespace editor;
using testsupport::Words;

namespace {

const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
const QString kFileNameColumn = QStringLiteral("Столбец \"Имя файла\" таблицы \"Изображения документа\"");

class ListPasteWays : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        NewDocument();
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Физлицо")));
        ASSERT_EQ(prompts->Pending(), 0u);
    }
    QString Status() const { return form->SB1.Panels(1)->Text(); }
    platform::ComboBox* Combo(const char* key) { return dynamic_cast<platform::ComboBox*>(Field(key)); }
    // The edit box of a combo, which takes the mouse.
    static QLineEdit* EditOf(platform::Control& combo) {
        auto* view = qobject_cast<QComboBox*>(combo.View());
        return view ? view->lineEdit() : nullptr;
    }
    // A click into a combo field, the caret put after its text.
    void ClickInto(platform::ComboBox& combo) {
        ScrollTo(combo);
        QLineEdit* edit = EditOf(combo);
        ASSERT_TRUE(edit && edit->isVisible());
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();
        ASSERT_EQ(form->ActiveControl(), &combo);
        combo.SetSelStart(static_cast<int>(combo.Text().size()));
    }
    // The last message box was a refusal: the exclamation icon and the program's caption.
    void ExpectRefusalBox() {
        ASSERT_FALSE(prompts->Shown().empty());
        const testsupport::ShownQuestion& box = prompts->Shown().back();
        EXPECT_EQ(platform::MsgBoxIcon(box.style), platform::vbExclamation);
        EXPECT_EQ(box.title, platform::AppTitle());
    }
    // The ways the user puts a text into an edit box at once, besides the paste command.
    struct Way {
        const char* name;
        bool here; // the window system has this way
        std::function<void(QWidget* surface, const QString& text)> put;
    };
    static std::vector<Way> Ways() {
        return {{"the edit menu", true,
                 [](QWidget* surface, const QString& text) {
                     platform::ClipboardSetText(text);
                     EXPECT_TRUE(testsupport::ChooseFromEditMenu(surface, QPoint(6, 6), QKeySequence::Paste));
                 }},
                {"the middle button", testsupport::HasMouseSelection(), [](QWidget* surface, const QString& text) {
                     testsupport::SetMouseSelection(text);
                     QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(6, 6));
                 }}};
    }
};

// 300 characters into "Гражданство" (at most 255), 49 into "! Фамилия" (at most 45, holding "Иванов"): refused
// whole with the field's box, and Tab and Ctrl+S save nothing of them; a text that fits goes in and the status
// says so, also right after a refusal.
TEST_F(ListPasteWays, TheEditMenuAndTheMiddleButtonAreHeldToAListFieldsLimit) {
    struct Case {
        const char* key;
        QString holds;
        int length;
        QString message;
    };
    const Case cases[] = {
        {"ИДГражданство", QString(), 300, TooLong(QStringLiteral("Поле \"Гражданство\""), 255, 300, 45)},
        {"ИДФамилия", QStringLiteral("Иванов"), 49, TooLong(QStringLiteral("Поле \"Фамилия\""), 45, 49, 10)},
    };
    for (const Case& c : cases) {
        for (const Way& way : Ways()) {
            if (!way.here) continue;
            SCOPED_TRACE(std::string(c.key) + ", " + way.name);
            platform::ComboBox* combo = Combo(c.key);
            ASSERT_TRUE(combo);
            combo->SetText(c.holds);
            ClickInto(*combo);
            Saved();
            form->SB1.Panels(1)->SetText(kPasted);
            const size_t shown = prompts->Shown().size();
            prompts->ExpectMsgBox(platform::vbOK, c.message);
            way.put(EditOf(*combo), Words(c.length));
            QApplication::processEvents();
            EXPECT_EQ(prompts->Pending(), 0u);
            EXPECT_EQ(prompts->Shown().size(), shown + 1);
            ExpectRefusalBox();
            EXPECT_EQ(combo->Text(), c.holds);
            EXPECT_EQ(EditOf(*combo)->text(), c.holds);
            EXPECT_EQ(Status(), kNotPasted);
            EXPECT_FALSE(Marked());
            Key(Qt::Key_Tab);
            const QString saved = SaveWithKeys();
            EXPECT_FALSE(saved.isEmpty());
            EXPECT_FALSE(saved.contains(QStringLiteral("отметка")));

            // What fits goes in, and the status says so.
            ClickInto(*combo);
            way.put(EditOf(*combo), QStringLiteral("Петров"));
            QApplication::processEvents();
            EXPECT_TRUE(combo->Text().contains(QStringLiteral("Петров"))) << combo->Text().toStdString();
            EXPECT_EQ(Status(), kPasted);
            EXPECT_TRUE(Marked());
            combo->SetText(QString());
        }
    }
}

// The list editor of the cell "Имя файла" (at most 255) refuses 300 characters with the column's box, and the
// cell keeps its text; 20 go in, into the cell too, and the status says so.
TEST_F(ListPasteWays, TheEditMenuAndTheMiddleButtonAreHeldToAListColumnsLimit) {
    const QString holds = QStringLiteral("скан.png");
    for (const Way& way : Ways()) {
        if (!way.here) continue;
        SCOPED_TRACE(way.name);
        platform::ComboBox* editor = OpenFileNameCell(holds);
        ASSERT_TRUE(editor);
        platform::FlexGrid& g = GridOf("ИДДокументИзоТ");
        form->SB1.Panels(1)->SetText(kPasted);
        prompts->ExpectMsgBox(platform::vbOK, TooLong(kFileNameColumn, 255, 300, 300 + 8 - 255));
        way.put(EditOf(*editor), Words(300));
        QApplication::processEvents();
        EXPECT_EQ(prompts->Pending(), 0u);
        ExpectRefusalBox();
        EXPECT_EQ(editor->Text(), holds);
        EXPECT_EQ(g.TextMatrix(1, 1), holds);
        EXPECT_EQ(Status(), kNotPasted);

        way.put(EditOf(*editor), Words(20));
        QApplication::processEvents();
        EXPECT_EQ(editor->Text().size(), 28) << editor->Text().toStdString();
        EXPECT_EQ(g.TextMatrix(1, 1), editor->Text());
        EXPECT_EQ(Status(), kPasted);
    }
}

// A text of another window dropped onto "! Фамилия" (at most 45, holding "Иванов") and onto the list editor of
// "Имя файла" (at most 255): refused whole before the drop takes place, with the box; the source keeps it, and
// the saved document has nothing of it. A text that fits goes in and the status says so.
TEST_F(ListPasteWays, ADropOntoAListFieldOrAListCellIsHeldToItsLimit) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    QWidget other;
    auto* line = new QLineEdit(&other);
    line->setGeometry(0, 0, 380, 30);
    other.setGeometry(form->View()->geometry().right() + 20, 40, 400, 40);
    line->setDragEnabled(true);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    auto drop = [&](platform::Control& target, const QString& text) {
        // The whole text selected with the caret at its start, so that the box shows the text from its start.
        line->setText(text);
        line->setSelection(static_cast<int>(text.size()), -static_cast<int>(text.size()));
        line->repaint();
        QLineEdit* edit = EditOf(target);
        ASSERT_TRUE(edit);
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(line, 2), edit, edit->rect().center()));
        QApplication::processEvents();
        // The user comes back to the window, its keys to the field the drop went to.
        form->View()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->View()));
    };
    struct Case {
        const char* name;
        std::function<platform::ComboBox*()> enter; // puts the user into the target; the combo
        int length;
        QString message;
        QString holds;
    };
    const Case cases[] = {
        {"a list field",
         [&] {
             platform::ComboBox* surname = Combo("ИДФамилия");
             surname->SetText(QStringLiteral("Иванов"));
             ClickInto(*surname);
             return surname;
         },
         49, TooLong(QStringLiteral("Поле \"Фамилия\""), 45, 49, 10), QStringLiteral("Иванов")},
        {"a list cell", [&] { return OpenFileNameCell(QStringLiteral("скан.png")); }, 300,
         TooLong(kFileNameColumn, 255, 300, 53), QStringLiteral("скан.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ComboBox* target = c.enter();
        ASSERT_TRUE(target);
        Saved();
        form->SB1.Panels(1)->SetText(kPasted);
        prompts->ExpectMsgBox(platform::vbOK, c.message);
        const QString dropped = Words(c.length);
        drop(*target, dropped);
        EXPECT_EQ(prompts->Pending(), 0u);
        ExpectRefusalBox();
        EXPECT_EQ(target->Text(), c.holds);
        EXPECT_TRUE(line->text() == dropped);
        EXPECT_EQ(Status(), kNotPasted);
        EXPECT_FALSE(Marked());

        drop(*target, QStringLiteral("Петров"));
        EXPECT_TRUE(target->Text().contains(QStringLiteral("Петров"))) << target->Text().toStdString();
        EXPECT_EQ(Status(), kPasted);
        const QString saved = SaveWithKeys();
        EXPECT_TRUE(saved.contains(QStringLiteral("Петров")));
        EXPECT_FALSE(saved.contains(QStringLiteral("отметка")));
    }
}

// A value longer than its limit that the program put in is cut a whole character at a time: a character of two
// UTF-16 units across the limit goes whole, whether leaving "! Фамилия" (at most 45) cuts it or the list
// editor of "Имя файла" (at most 255) cuts what it was given for its cell.
TEST_F(ListPasteWays, ACutOfAValueSetByCodeNeverSplitsACharacter) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    platform::ComboBox* surname = Combo("ИДФамилия");
    ASSERT_TRUE(surname);
    ClickInto(*surname);
    surname->SetText(QString(44, QLatin1Char('a')) + emoji);
    Key(Qt::Key_Tab);
    EXPECT_NE(form->ActiveControl(), surname);
    EXPECT_EQ(surname->Text(), QString(44, QLatin1Char('a')));

    platform::ComboBox* editor = OpenFileNameCell(QString());
    ASSERT_TRUE(editor);
    editor->SetText(QString(254, QLatin1Char('b')) + emoji);
    EXPECT_EQ(editor->Text(), QString(254, QLatin1Char('b')));
    EXPECT_EQ(GridOf("ИДДокументИзоТ").TextMatrix(1, 1), QString(254, QLatin1Char('b')));
}

} // namespace
