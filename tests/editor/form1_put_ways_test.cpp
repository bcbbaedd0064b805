// The ways a user puts a text at once into a one-line field, a list field's edit box or a cell's editor besides the
// paste command: the edit box's own right-click menu, the middle button's paste of the selection, a text of another
// window dropped with the mouse. On an X server they are the server's own events, made through XTEST: the right
// button and a click on the menu's entry, the middle button over the X primary selection, a drag with the pointer.
// Offscreen the menu is worked with Qt's mouse events and the drop is handed to the field as the window system hands
// it over; the middle button has no selection there.
#include "editor/form1_user_edits_fixture.h"

#include "platform/prompter.h"
#include "support/text_caret.h"
#include "support/user_mouse.h"
#include "support/x_input.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QStringDecoder>
#include <functional>
#include <memory>

using namespace editor;
using testsupport::Words;
namespace x = testsupport::x_input;

namespace {

const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
constexpr int kWait = 3000;

// Forty characters of words that leaving a field leaves as they are.
QString FortyCharacters() {
    return Words(39) + QStringLiteral("а");
}

// Right-clicks a point of a widget with the X server's pointer and clicks, in the edit menu that comes up, the entry
// that shows the keys of the command. True once the entry was clicked and the menu has gone.
bool ChooseFromEditMenuOnX(QWidget* surface, QPoint at, QKeySequence::StandardKey command) {
    const QString keys = QKeySequence(command).toString(QKeySequence::NativeText);
    bool chosen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        watch.stop();
        for (QAction* a : menu->actions()) {
            if (a->text().section(QLatin1Char('\t'), 1) != keys || !a->isEnabled()) continue;
            chosen = x::Click(menu, menu->actionGeometry(a).center());
            return;
        }
        menu->close();
    });
    watch.start(10);
    if (!x::Click(surface, at, Qt::RightButton)) return false;
    return QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, kWait);
}

class PutWays : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        onX_ = x::Available();
        NewDocument();
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Физлицо")));
        ASSERT_EQ(prompts->Pending(), 0u);
    }
    void TearDown() override {
        other_.reset();
        UserEditsTest::TearDown();
    }
    QString Status() const { return form->SB1.Panels(1)->Text(); }
    // The widget of a field or an editor that takes the mouse: a list's edit box, a multi-line box's viewport.
    static QWidget* Surface(platform::Control& c) {
        if (auto* combo = qobject_cast<QComboBox*>(c.View())) return combo->lineEdit();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(c.View())) return memo->viewport();
        return c.View();
    }
    // A point at the end of a one-line text: a paste or a drop there goes after the text.
    static QPoint AtEnd(const QWidget* surface) { return {surface->width() - 6, surface->height() / 2}; }
    static void SetCaret(platform::Control& c, int at) {
        if (auto* box = dynamic_cast<platform::TextBox*>(&c)) box->SetSelStart(at);
        if (auto* combo = dynamic_cast<platform::ComboBox*>(&c)) combo->SetSelStart(at);
    }
    static void Select(platform::Control& c, int start, int length) {
        SetCaret(c, start);
        if (auto* box = dynamic_cast<platform::TextBox*>(&c)) box->SetSelLength(length);
        if (auto* combo = dynamic_cast<platform::ComboBox*>(&c)) combo->SetSelLength(length);
    }
    // A click into a field, the caret put after its text.
    void ClickInto(platform::Control& c) {
        ScrollTo(c);
        QWidget* surface = Surface(c);
        ASSERT_TRUE(surface && surface->isVisible());
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();
        ASSERT_EQ(form->ActiveControl(), &c);
        SetCaret(c, static_cast<int>(c.Text().size()));
    }
    // The text, selected in a line of another window, dragged with the X server's pointer onto a point of the target
    // and let go there; then the user comes back to the editor's window.
    void DropFromOtherWindow(QWidget* target, QPoint at, const QString& text) {
        if (!other_) {
            other_ = std::make_unique<QWidget>();
            source_ = new QLineEdit(other_.get());
            source_->setGeometry(0, 0, 380, 30);
            source_->setDragEnabled(true);
            other_->setGeometry(form->View()->geometry().right() + 20, 40, 400, 40);
            other_->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(other_.get()));
        }
        // The whole text selected with the caret at its start, so that the line shows the text from its start.
        source_->setText(text);
        ASSERT_EQ(source_->text(), text);
        source_->setSelection(static_cast<int>(text.size()), -static_cast<int>(text.size()));
        source_->repaint();
        const QPoint from = source_->mapToGlobal(testsupport::PointOfCharacter(source_, 0).at);
        const QPoint onto = target->mapToGlobal(at);
        ASSERT_TRUE(
            x::Drag(from, {from + QPoint(QApplication::startDragDistance() + 12, 0), onto - QPoint(4, 0), onto}));
        form->View()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->View()));
    }

    // A way of putting a text in at once, at a point of the surface; `here`: the window system has it.
    struct Way {
        const char* name;
        bool here;
        std::function<void(QWidget* surface, QPoint at, const QString& text)> put;
        bool keys = false; // the paste keys, which put lines into a cell as a block of rows
    };
    std::vector<Way> Ways() {
        return {
            {"the edit menu", true,
             [this](QWidget* surface, QPoint at, const QString& text) {
                 QGuiApplication::clipboard()->setText(text);
                 EXPECT_TRUE(onX_ ? ChooseFromEditMenuOnX(surface, at, QKeySequence::Paste)
                                  : testsupport::ChooseFromEditMenu(surface, at, QKeySequence::Paste));
             }},
            {"the middle button", testsupport::HasMouseSelection(),
             [this](QWidget* surface, QPoint at, const QString& text) {
                 testsupport::SetMouseSelection(text);
                 if (onX_)
                     EXPECT_TRUE(x::Click(surface, at, Qt::MiddleButton));
                 else
                     QTest::mouseClick(surface, Qt::MiddleButton, {}, at);
             }},
            {"a drop", true, [this](QWidget* surface, QPoint at, const QString& text) { Drop(surface, at, text); }},
            {"Ctrl+V", true,
             [this](QWidget*, QPoint, const QString& text) { KeysFromClipboard(text, Qt::Key_V, Qt::ControlModifier); },
             true},
            {"Shift+Insert", true,
             [this](QWidget*, QPoint, const QString& text) {
                 KeysFromClipboard(text, Qt::Key_Insert, Qt::ShiftModifier);
             },
             true},
        };
    }
    // The paste keys, typed with the text on the clipboard, the caret where the user left it.
    void KeysFromClipboard(const QString& text, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QGuiApplication::clipboard()->setText(text);
        if (onX_)
            EXPECT_TRUE(x::KeyClick(key, modifiers));
        else
            Key(key, modifiers);
    }
    // A text of another window dropped onto a point of the surface.
    void Drop(QWidget* surface, QPoint at, const QString& text) {
        if (onX_)
            DropFromOtherWindow(surface, at, text);
        else
            testsupport::DropFromOutside(surface, at, text);
    }
    // A key typed as the user types it.
    void TypeKey(Qt::Key key) {
        if (onX_)
            EXPECT_TRUE(x::KeyClick(key));
        else
            Key(key);
    }

    bool onX_ = false;
    std::unique_ptr<QWidget> other_;
    QLineEdit* source_ = nullptr;
};

// "Xy" CR LF "zw" put into "Отчество" (a list field of at most 45, holding 40 characters), "Место рождения" (a text
// field) and the list editor of the cell "Имя файла" goes in as "Xy zw" whichever way it comes (the paste keys put
// lines into a cell as a block of rows, so only the fields take them here): five characters, so
// that it fits exactly into "Отчество". The field, its edit box, the value after leaving and the saved document hold
// the one line.
TEST_F(PutWays, LinesPutIntoAOneLineFieldGoInJoinedAsCtrlVJoinsThem) {
    const QString lines = QStringLiteral("Xy\r\nzw");
    const QString joined = QStringLiteral("Xy zw");
    struct Target {
        const char* name;
        std::function<platform::Control*()> enter; // puts the user into the target after its text; the control
        QString holds;
    };
    const Target targets[] = {
        {"Отчество", [&] { return Field("ИДОтчество"); }, FortyCharacters()},
        {"Место рождения", [&] { return Field("ИДМестоРождения"); }, QString()},
        {"the cell's editor", [&] { return OpenFileNameCell(QStringLiteral("скан")); }, QStringLiteral("скан")},
    };
    for (const Target& t : targets) {
        for (const Way& way : Ways()) {
            if (!way.here) continue;
            SCOPED_TRACE(std::string(t.name) + ", " + way.name);
            platform::Control* c = t.enter();
            ASSERT_TRUE(c);
            if (way.keys && c->Name == QStringLiteral("CmT")) continue;
            if (c->Name != QStringLiteral("CmT")) {
                c->SetText(t.holds);
                ASSERT_NO_FATAL_FAILURE(ClickInto(*c));
            }
            form->SB1.Panels(1)->SetText(kNotPasted);
            const QString expected = t.holds + joined;
            QWidget* surface = Surface(*c);
            way.put(surface, AtEnd(surface), lines);
            EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == expected && Status() == kPasted; }, kWait))
                << c->Text().toStdString() << " / " << Status().toStdString();
            EXPECT_EQ(qobject_cast<QLineEdit*>(surface)->text(), expected);
            EXPECT_EQ(prompts->Pending(), 0u);
            Key(Qt::Key_Tab);
            EXPECT_NE(form->ActiveControl(), c);
            if (c->Name == QStringLiteral("CmT")) {
                EXPECT_EQ(GridOf("ИДДокументИзоТ").TextMatrix(1, 1), expected);
            } else {
                EXPECT_EQ(c->Text(), expected);
                const QString saved = SaveWithKeys();
                EXPECT_TRUE(saved.contains(expected)) << saved.toStdString();
                EXPECT_FALSE(saved.contains(QStringLiteral("Xy\r\nzw")));
                c->SetText(QString());
            }
        }
    }
}

// One character put into a full field ("! Фамилия", a list field of at most 45; "Телефон", a text field of at most 20)
// is refused with the box Ctrl+V shows and the status says so, whichever way it comes. A key typed there is only not
// taken: no box, and the key after it works.
TEST_F(PutWays, OneCharacterPastTheLimitIsToldAsAnyPaste) {
    struct Target {
        const char* key;
        int limit;
        QString label;
    };
    const Target targets[] = {{"ИДФамилия", 45, QStringLiteral("Поле \"Фамилия\"")},
                              {"ИДТелефон", 20, QStringLiteral("Поле \"Телефон\"")}};
    for (const Target& t : targets) {
        platform::Control* c = Field(t.key);
        ASSERT_TRUE(c);
        const QString holds = Words(t.limit);
        for (const Way& way : Ways()) {
            if (!way.here) continue;
            SCOPED_TRACE(std::string(t.key) + ", " + way.name);
            c->SetText(holds);
            ASSERT_NO_FATAL_FAILURE(ClickInto(*c));
            Saved();
            form->SB1.Panels(1)->SetText(kPasted);
            const size_t shown = prompts->Shown().size();
            prompts->ExpectMsgBox(platform::vbOK, TooLong(t.label, t.limit, 1, 1));
            QWidget* surface = Surface(*c);
            way.put(surface, AtEnd(surface), QStringLiteral("Я"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return prompts->Shown().size() > shown; }, kWait));
            EXPECT_EQ(prompts->Pending(), 0u);
            ASSERT_EQ(prompts->Shown().size(), shown + 1);
            EXPECT_EQ(platform::MsgBoxIcon(prompts->Shown().back().style), platform::vbExclamation);
            EXPECT_EQ(c->Text(), holds);
            EXPECT_EQ(Status(), kNotPasted);
            EXPECT_FALSE(Marked());
        }
        SCOPED_TRACE(std::string(t.key) + ", keys");
        c->SetText(holds);
        ASSERT_NO_FATAL_FAILURE(ClickInto(*c));
        const size_t shown = prompts->Shown().size();
        TypeKey(Qt::Key_A);
        TypeKey(Qt::Key_Backspace);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == holds.chopped(1); }, kWait)) << c->Text().toStdString();
        EXPECT_EQ(prompts->Shown().size(), shown);
    }
}

// A drop refused onto "Телефон" (at most 20, holding "ab 12"), "! Фамилия" (at most 45, holding 40 characters) and
// "Контактная информация" (several lines, at most 512, holding 500 characters) leaves the field as it looked before
// the drag: no caret where the drop would have gone while the user is in a field beside it, and when the user comes
// back into it, the caret where the keys go.
TEST_F(PutWays, ARefusedDropLeavesNoCaretBehind) {
    const testsupport::SteadyCaret steady;
    struct Target {
        const char* key;
        QString holds;
        QString message;
        const char* elsewhere; // a field beside it
    };
    const QString dragged = QStringLiteral("тел. 8 800 555-35-35, доб. 123");
    const Target targets[] = {
        {"ИДТелефон", QStringLiteral("ab 12"), TooLong(QStringLiteral("Поле \"Телефон\""), 20, 30, 15), "ИДПочта"},
        {"ИДФамилия", FortyCharacters(), TooLong(QStringLiteral("Поле \"Фамилия\""), 45, 30, 25), "ИДИмя"},
        {"ИДКонтакт", Words(500), TooLong(QStringLiteral("Поле \"Контактная информация\""), 512, 30, 18),
         "ИДГражданство"},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.key);
        platform::Control* c = Field(t.key);
        platform::Control* elsewhere = Field(t.elsewhere);
        ASSERT_TRUE(c && elsewhere);
        c->SetText(t.holds);
        // The field as the user sees it with the caret at its start, and while the user is in another field; the
        // pointer away from it, which would light up a list's button.
        auto picture = [&] {
            if (!c->View()) return QImage();
            if (onX_) {
                const QScreen* screen = QGuiApplication::primaryScreen();
                EXPECT_TRUE(screen && x::MoveTo(screen->geometry().bottomRight() - QPoint(2, 2)));
                EXPECT_TRUE(QTest::qWaitFor([&] { return !c->View()->underMouse(); }, kWait));
            }
            return c->View()->grab().toImage();
        };
        auto inside = [&] {
            ClickInto(*c);
            SetCaret(*c, 0);
            QApplication::processEvents();
            return picture();
        };
        auto outside = [&] {
            ClickInto(*elsewhere);
            return picture();
        };
        const QImage inBefore = inside();
        const QImage outBefore = outside();
        ASSERT_TRUE(c->View() && c->View()->isVisible() && elsewhere->View());
        prompts->ExpectMsgBox(platform::vbOK, t.message);
        QWidget* surface = Surface(*c);
        Drop(surface, surface->rect().center(), dragged);
        EXPECT_TRUE(QTest::qWaitFor([&] { return prompts->Pending() == 0u; }, kWait));
        EXPECT_EQ(c->Text(), t.holds);
        QApplication::processEvents();
        EXPECT_TRUE(picture() == outBefore) << "a caret stays where the drop would have gone";
        EXPECT_TRUE(inside() == inBefore) << "the caret shown is not where the keys go";
        // The next key goes where the caret shows.
        TypeKey(Qt::Key_Q);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("q") + t.holds; }, kWait))
            << c->Text().toStdString();
        ClickInto(*elsewhere);
    }
}

// A drop refused onto the field or the cell's editor the user is in, a part of its text selected, leaves the caret and
// the selection as they were, in the field and in its edit box: "Телефон" (at most 20, holding "ab 12"), "! Фамилия"
// (at most 45, holding 40 characters), "Контактная информация" (several lines, at most 512, holding 500 characters)
// and the list editor of the cell "Имя файла" (at most 255, holding 240 characters). The next key takes the place of
// the selection.
TEST_F(PutWays, ARefusedDropKeepsTheCaretAndTheSelectionOfTheField) {
    struct Target {
        const char* name;
        std::function<platform::Control*()> enter; // puts the user into the target; the control
        QString holds;
        QString message;
    };
    const QString dragged = QStringLiteral("тел. 8 800 555-35-35, доб. 123");
    const QString cellHolds = Words(240);
    auto field = [this](const char* key, const QString& holds) {
        return [this, key, holds]() -> platform::Control* {
            platform::Control* c = Field(key);
            if (!c) return nullptr;
            c->SetText(holds);
            ClickInto(*c);
            return c;
        };
    };
    const Target targets[] = {
        {"Телефон", field("ИДТелефон", QStringLiteral("ab 12")), QStringLiteral("ab 12"),
         TooLong(QStringLiteral("Поле \"Телефон\""), 20, 30, 15)},
        {"Фамилия", field("ИДФамилия", FortyCharacters()), FortyCharacters(),
         TooLong(QStringLiteral("Поле \"Фамилия\""), 45, 30, 25)},
        {"Контактная информация", field("ИДКонтакт", Words(500)), Words(500),
         TooLong(QStringLiteral("Поле \"Контактная информация\""), 512, 30, 18)},
        {"the cell's editor", [&] { return OpenFileNameCell(cellHolds); }, cellHolds,
         TooLong(QStringLiteral("Столбец \"Имя файла\" таблицы \"Изображения документа\""), 255, 30, 15)},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        platform::Control* c = t.enter();
        ASSERT_TRUE(c && form->ActiveControl() == c);
        Select(*c, 2, 3);
        QApplication::processEvents();
        const QString before = testsupport::CaretOf(*c);
        prompts->ExpectMsgBox(platform::vbOK, t.message);
        QWidget* surface = Surface(*c);
        Drop(surface, surface->rect().center(), dragged);
        EXPECT_TRUE(QTest::qWaitFor([&] { return prompts->Pending() == 0u; }, kWait));
        EXPECT_EQ(c->Text(), t.holds);
        EXPECT_EQ(form->ActiveControl(), c);
        EXPECT_EQ(testsupport::CaretOf(*c).toStdString(), before.toStdString());
        TypeKey(Qt::Key_Q);
        const QString typed = t.holds.left(2) + QStringLiteral("q") + t.holds.mid(5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == typed; }, kWait)) << c->Text().toStdString();
        Key(Qt::Key_Tab);
    }
}

} // namespace
