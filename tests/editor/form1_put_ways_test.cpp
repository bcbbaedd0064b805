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
#include <QProcess>
#include <QScreen>
#include <QStringDecoder>
#include <functional>
#include <memory>
#include <optional>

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
// that shows the keys of the command. True once the entry was clicked and the menu has gone; false when the entry
// could not be chosen (greyed).
bool ChooseFromEditMenuOnX(QWidget* surface, QPoint at, QKeySequence::StandardKey command) {
    const QString keys = QKeySequence(command).toString(QKeySequence::NativeText);
    bool chosen = false, closed = false;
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
        closed = true;
    });
    watch.start(10);
    if (!x::Click(surface, at, Qt::RightButton)) return false;
    return QTest::qWaitFor([&] { return (chosen || closed) && !QApplication::activePopupWidget(); }, kWait) && chosen;
}

// A window of another program, a process of its own (tests/support/programs/drag_source), holding a line of text all
// selected, which the user drags out with the X server's pointer. It tells what it holds once a drag out of it ended.
class OtherProgram {
public:
    ~OtherProgram() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kWait)) process_.kill();
        process_.waitForFinished(kWait);
    }
    // Shows the text selected in the window at a point of the screen (where the window stays once it is up): the point
    // of the screen inside the text; a null point when the window did not show it.
    QPoint Show(QPoint at, const QString& text) {
        ready_ = {};
        pressed_ = false;
        ended_.reset();
        if (process_.state() == QProcess::NotRunning) {
            process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/drag_source"),
                           {QString::number(at.x()), QString::number(at.y()), text});
        } else {
            process_.write((QStringLiteral("select ") + text + QLatin1Char('\n')).toUtf8());
        }
        if (!QTest::qWaitFor([this] { return !Listen().ready_.isNull(); }, kWait)) return {};
        return ready_;
    }
    // The program has taken the press of the button on its text.
    bool Pressed() { return Listen().pressed_; }
    // A drag out of its text has ended.
    bool Ended() { return Listen().ended_.has_value(); }
    // What it holds once the drag ended.
    QString Holds() const { return ended_.value_or(QStringLiteral("(the drag has not ended)")); }

private:
    OtherProgram& Listen() {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
            const QString said = line.section(QLatin1Char(' '), 0, 0), rest = line.section(QLatin1Char(' '), 1);
            if (said == QLatin1String("ready"))
                ready_ =
                    QPoint(rest.section(QLatin1Char(' '), 0, 0).toInt(), rest.section(QLatin1Char(' '), 1).toInt());
            else if (said == QLatin1String("pressed"))
                pressed_ = true;
            else if (said == QLatin1String("ended"))
                ended_ = rest;
        }
        return *this;
    }

    QProcess process_;
    QPoint ready_;
    bool pressed_ = false;
    std::optional<QString> ended_;
};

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
    void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        if (onX_)
            EXPECT_TRUE(x::KeyClick(key, modifiers));
        else
            Key(key, modifiers);
    }
    // Latin small letters and digits typed as the user types them.
    void TypeText(const char* text) {
        for (const char* ch = text; *ch; ++ch)
            TypeKey(*ch >= 'a' && *ch <= 'z' ? Qt::Key(Qt::Key_A + (*ch - 'a')) : Qt::Key(Qt::Key_0 + (*ch - '0')));
    }
    // The entry of a command in the edit menu of a field or an editor, chosen with the mouse; false when it could not
    // be chosen (greyed).
    bool FromEditMenu(QWidget* surface, QKeySequence::StandardKey command) {
        return onX_ ? ChooseFromEditMenuOnX(surface, AtEnd(surface), command)
                    : testsupport::ChooseFromEditMenu(surface, AtEnd(surface), command);
    }
    // The text cell "Электронный адрес" (at most 255) of "Изображения документа", its editor opened on the cell that
    // holds the text, the caret after it.
    platform::TextBox* OpenTextCell(const QString& holds) {
        platform::FlexGrid& g = GridOf("ИДДокументИзоТ");
        ScrollTo(g);
        FillGrid(g, {{QString(), holds}});
        ClickCell(g, 1, 2);
        if (form->ActiveControl() != &form->txtEdit) return nullptr;
        form->txtEdit.SetSelStart(static_cast<int>(form->txtEdit.Text().size()));
        return &form->txtEdit;
    }
    // A field, the user in it after the text it holds.
    platform::Control* EnterField(const char* key, const QString& holds) {
        platform::Control* c = Field(key);
        if (!c) return nullptr;
        c->SetText(holds);
        ClickInto(*c);
        return form->ActiveControl() == c ? c : nullptr;
    }
    // The fields and the editors of a text field, a list field, a field of several lines, a text cell and a list cell,
    // each with its limit and the name its refusal gives it; `enter` puts the user into one after the text it holds.
    struct Target {
        const char* name;
        int limit;
        std::function<platform::Control*(const QString& holds)> enter;
    };
    std::vector<Target> UndoTargets() {
        return {
            {"Телефон", 20, [this](const QString& holds) { return EnterField("ИДТелефон", holds); }},
            {"! Фамилия", 45, [this](const QString& holds) { return EnterField("ИДФамилия", holds); }},
            {"Контактная информация", 512, [this](const QString& holds) { return EnterField("ИДКонтакт", holds); }},
            {"the text cell", 255, [this](const QString& holds) { return OpenTextCell(holds); }},
            {"the list cell", 255, [this](const QString& holds) { return OpenFileNameCell(holds); }},
        };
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

// Ctrl+Z takes back the user's last step in a field or a cell's editor and a second Ctrl+Z brings it again;
// Ctrl+Shift+Z, Ctrl+Y and the edit menu's redo bring back a step taken back and change nothing otherwise (the menu's
// entry is greyed then). A text refused for want of room leaves nothing to bring back: no redo puts any of it in,
// untold, and Ctrl+Z still takes back what was typed before it.
TEST_F(PutWays, UndoAndRedoTakeBackAndBringAgainOnlyTheUsersSteps) {
    struct Step {
        const char* name;
        std::function<bool(QWidget* surface)> press; // false: the menu's entry could not be chosen
        const char* holds;                           // after the step
        bool chosen = true;
    };
    const auto keys = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [this, key, modifiers](QWidget*) {
            TypeKey(key, modifiers);
            return true;
        };
    };
    const auto menu = [this](QKeySequence::StandardKey command) {
        return [this, command](QWidget* surface) { return FromEditMenu(surface, command); };
    };
    const auto undo = keys(Qt::Key_Z, Qt::ControlModifier);
    const auto redo = keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    const auto redoY = keys(Qt::Key_Y, Qt::ControlModifier);
    const Step steps[] = {
        {"Ctrl+Shift+Z", redo, "abc"},
        {"Ctrl+Y", redoY, "abc"},
        {"the menu's redo", menu(QKeySequence::Redo), "abc", false},
        {"Ctrl+Z", undo, ""},
        {"Ctrl+Shift+Z", redo, "abc"},
        {"Ctrl+Z", undo, ""},
        {"Ctrl+Y", redoY, "abc"},
        {"the menu's undo", menu(QKeySequence::Undo), ""},
        {"the menu's redo", menu(QKeySequence::Redo), "abc"},
        {"Ctrl+Z", undo, ""},
        {"Ctrl+Z", undo, "abc"},
    };
    for (const Target& t : UndoTargets()) {
        SCOPED_TRACE(t.name);
        platform::Control* c = t.enter(QString());
        ASSERT_TRUE(c);
        QWidget* surface = Surface(*c);
        TypeText("abc");
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("abc"); }, kWait));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            EXPECT_EQ(step.press(surface), step.chosen);
            EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == QLatin1String(step.holds); }, kWait))
                << c->Text().toStdString();
        }
    }
    EXPECT_EQ(prompts->Pending(), 0u);

    for (const Target& t : UndoTargets()) {
        for (const Way& way : Ways()) {
            if (!way.here) continue;
            SCOPED_TRACE(std::string(t.name) + ", " + way.name);
            const QString holds = Words(t.limit - 5);
            platform::Control* c = t.enter(holds);
            ASSERT_TRUE(c);
            QWidget* surface = Surface(*c);
            TypeText("1");
            const QString typed = holds + QStringLiteral("1");
            ASSERT_TRUE(QTest::qWaitFor([&] { return c->Text() == typed; }, kWait));
            form->SB1.Panels(1)->SetText(kPasted);
            const size_t shown = prompts->Shown().size();
            prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("символов: 9, из них не помещаются: 5"));
            way.put(surface, AtEnd(surface), QStringLiteral("123456789"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return prompts->Shown().size() > shown; }, kWait));
            EXPECT_EQ(prompts->Pending(), 0u);
            for (const Step& step : {steps[0], steps[1], steps[2]}) {
                SCOPED_TRACE(step.name);
                EXPECT_EQ(step.press(surface), step.chosen);
                QTest::qWait(20);
                EXPECT_EQ(c->Text(), typed);
            }
            EXPECT_EQ(prompts->Shown().size(), shown + 1);
            EXPECT_EQ(Status(), kNotPasted);
            undo(surface);
            EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == holds; }, kWait)) << c->Text().toStdString();
        }
    }
}

// "ab" typed into "Телефон" or "Отчество", then "x" CR LF "y" put in by the paste keys, the toolbar, the edit menu or
// the middle button: the field holds "abx y", and Ctrl+Z (or the toolbar's undo) takes the paste back as it takes back
// a paste of one line; a second one brings it again.
TEST_F(PutWays, APasteWhoseLinesWereJoinedIsTakenBackByUndo) {
    std::vector<Way> ways = Ways();
    ways.push_back({"the toolbar", true, [this](QWidget*, QPoint, const QString& text) {
                        QGuiApplication::clipboard()->setText(text);
                        PressButton(QStringLiteral("Вставить ("));
                    }});
    for (const char* key : {"ИДТелефон", "ИДОтчество"}) {
        for (const Way& way : ways) {
            if (!way.here) continue;
            SCOPED_TRACE(std::string(key) + ", " + way.name);
            platform::Control* c = EnterField(key, QString());
            ASSERT_TRUE(c);
            QWidget* surface = Surface(*c);
            TypeText("ab");
            ASSERT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("ab"); }, kWait));
            way.put(surface, AtEnd(surface), QStringLiteral("x\r\ny"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("abx y"); }, kWait))
                << c->Text().toStdString();
            TypeKey(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("ab"); }, kWait))
                << c->Text().toStdString();
            PressButton(QStringLiteral("Отменить"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("abx y"); }, kWait))
                << c->Text().toStdString();
            EXPECT_EQ(prompts->Pending(), 0u);
        }
    }
}

// The name box "Файл:" is a one-line field as the others: "Doc" CR LF "I1" goes in as "Doc I1" by the paste keys, the
// toolbar, the edit menu and the middle button, its limit (250) counted on the joined line, and the status says so.
TEST_F(PutWays, TheNameBoxTakesLinesAsOneLineByEveryWayAndSaysSo) {
    std::vector<Way> ways = Ways();
    ways.push_back({"the toolbar", true, [this](QWidget*, QPoint, const QString& text) {
                        QGuiApplication::clipboard()->setText(text);
                        PressButton(QStringLiteral("Вставить ("));
                    }});
    const QString longer = Words(124) + QStringLiteral("\r\n") + Words(125); // 251 as it comes, 250 joined
    const std::pair<QString, QString> texts[] = {{QStringLiteral("Doc\r\nI1"), QStringLiteral("Doc I1")},
                                                 {longer, QString(longer).replace(QStringLiteral("\r\n"), " ")}};
    platform::TextBox& box = form->TextFile;
    ASSERT_TRUE(box.Visible() && box.View());
    for (const Way& way : ways) {
        // A text of lines is not dragged out of a line of another window.
        if (!way.here || way.name == std::string("a drop")) continue;
        for (const auto& [text, joined] : texts) {
            SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(text.size()));
            box.SetText(QString());
            ASSERT_NO_FATAL_FAILURE(ClickInto(box));
            form->SB1.Panels(1)->SetText(kNotPasted);
            way.put(box.View(), AtEnd(box.View()), text);
            EXPECT_TRUE(QTest::qWaitFor([&] { return box.Text() == joined && Status() == kPasted; }, kWait))
                << box.Text().toStdString() << " / " << Status().toStdString();
            QTest::qWait(50);
            EXPECT_EQ(box.Text(), joined);
            EXPECT_EQ(prompts->Pending(), 0u);
        }
    }
}

// A text of lines is joined into one line as a whole before it goes into a one-line field, a list field's edit box, a
// cell's editor or the name box, whichever way it comes: over the whole text selected, or in front of it (the middle
// button), the blank its line break becomes stays where the text pasted shares its start or its end with the text
// replaced or beside it. Every paste into the name box after the first replaces a name that begins the same way.
TEST_F(PutWays, APasteIsJoinedAsAWholeWhereItSharesItsStartWithTheText) {
    std::vector<Way> ways = Ways();
    ways.push_back({"the toolbar", true,
                    [this](QWidget*, QPoint, const QString& text) {
                        QGuiApplication::clipboard()->setText(text);
                        PressButton(QStringLiteral("Вставить ("));
                    },
                    true});
    struct Target {
        const char* name;
        std::function<platform::Control*()> control;
    };
    const Target targets[] = {
        {"Место рождения", [&] { return Field("ИДМестоРождения"); }},
        {"Отчество", [&] { return Field("ИДОтчество"); }},
        {"the cell's editor", [&] { return OpenTextCell(QStringLiteral("x")); }},
        {"the name box", [&] { return &form->TextFile; }},
    };
    struct Case {
        QString holds, text;
        QString over, inFront; // what the field holds after the text replaced all of it, or went in front of it
    };
    const Case cases[] = {
        {QStringLiteral("Doc I1"), QStringLiteral("Doc\r\nI2"), QStringLiteral("Doc I2"),
         QStringLiteral("Doc I2Doc I1")},
        {QStringLiteral("ab"), QStringLiteral("a\r\nb"), QStringLiteral("a b"), QStringLiteral("a bab")},
    };
    for (const Target& t : targets) {
        for (const Way& way : ways) {
            if (!way.here || way.name == std::string("a drop")) continue;
            for (const Case& k : cases) {
                SCOPED_TRACE(std::string(t.name) + ", " + way.name + ", " + k.holds.toStdString());
                platform::Control* c = t.control();
                ASSERT_TRUE(c);
                // The paste keys and the toolbar put lines into a cell as a block of rows.
                if (way.keys && c == &form->txtEdit) continue;
                c->SetText(k.holds);
                if (c != &form->txtEdit) {
                    ASSERT_NO_FATAL_FAILURE(ClickInto(*c));
                }
                const bool inFront = way.name == std::string("the middle button");
                Select(*c, 0, inFront ? 0 : static_cast<int>(k.holds.size()));
                form->SB1.Panels(1)->SetText(kNotPasted);
                QWidget* surface = Surface(*c);
                way.put(surface, QPoint(2, surface->height() / 2), k.text);
                const QString expected = inFront ? k.inFront : k.over;
                EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == expected && Status() == kPasted; }, kWait))
                    << c->Text().toStdString() << " / " << Status().toStdString();
                EXPECT_EQ(qobject_cast<QLineEdit*>(surface)->text(), expected);
                EXPECT_EQ(prompts->Pending(), 0u);
            }
        }
    }
}

// A clipboard or a selection of nothing but line breaks puts nothing into an empty one-line field ("Дата рождения",
// the name box), and every way says that nothing was pasted.
TEST_F(PutWays, APasteOfNothingButLineBreaksSaysSoByEveryWay) {
    std::vector<Way> ways = Ways();
    ways.push_back({"the toolbar", true, [this](QWidget*, QPoint, const QString& text) {
                        QGuiApplication::clipboard()->setText(text);
                        PressButton(QStringLiteral("Вставить ("));
                    }});
    platform::Control* date = Field("ИДДатаРождения");
    ASSERT_TRUE(date);
    for (platform::Control* c : {date, static_cast<platform::Control*>(&form->TextFile)}) {
        for (const Way& way : ways) {
            if (!way.here || way.name == std::string("a drop")) continue;
            SCOPED_TRACE(c->Name.toStdString() + ", " + way.name);
            c->SetText(QString());
            ASSERT_NO_FATAL_FAILURE(ClickInto(*c));
            form->SB1.Panels(1)->SetText(kPasted);
            QWidget* surface = Surface(*c);
            way.put(surface, AtEnd(surface), QStringLiteral("\r\n\r\n"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return Status() == kNotPasted; }, kWait)) << Status().toStdString();
            EXPECT_EQ(c->Text(), QString());
            EXPECT_EQ(prompts->Pending(), 0u);
        }
    }
}

// A field cleaned when it is left keeps what can be undone: "  end" typed into "Место рождения" or "Отчество" is
// "end" once the field is left, and Ctrl+Z back in the field takes back the typing and the cleaning with it.
TEST_F(PutWays, TheCleaningOnLeavingKeepsTheUndo) {
    for (const char* key : {"ИДМестоРождения", "ИДОтчество"}) {
        SCOPED_TRACE(key);
        platform::Control* c = EnterField(key, QStringLiteral("old"));
        ASSERT_TRUE(c);
        TypeKey(Qt::Key_Space);
        TypeKey(Qt::Key_Space);
        TypeText("end");
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("old  end"); }, kWait));
        TypeKey(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() != c; }, kWait));
        EXPECT_EQ(c->Text(), "old end");
        ASSERT_NO_FATAL_FAILURE(ClickInto(*c));
        TypeKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("old"); }, kWait))
            << c->Text().toStdString();
        TypeKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == QStringLiteral("old end"); }, kWait))
            << c->Text().toStdString();
    }
    if (!onX_) return; // a drag out of a field needs the X server's pointer

    // "two" moved by a drag out of "Контактная информация" into "Телефон": the move leaves a double blank in the
    // source, which leaving cleans; Ctrl+Z back in the source brings the word back.
    auto* source = dynamic_cast<platform::TextBox*>(Field("ИДКонтакт"));
    platform::Control* target = Field("ИДТелефон");
    ASSERT_TRUE(source && target);
    ScrollTo(*source);
    ASSERT_TRUE(target->Visible() && source->View());
    ASSERT_TRUE(x::Click(source->View(), source->View()->rect().bottomRight() - QPoint(12, 6)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() == source; }, kWait));
    target->SetText(QString());
    source->SetText(QStringLiteral("one two three"));
    source->SetSelStart(4);
    source->SetSelLength(3);
    const testsupport::TextPoint word = testsupport::PointOfCharacter(source->View(), 5);
    const QPoint from = word.surface->mapToGlobal(word.at);
    const QPoint onto = Surface(*target)->mapToGlobal(QPoint(10, Surface(*target)->height() / 2));
    ASSERT_TRUE(x::DragAndDrop(from, {from + QPoint(QApplication::startDragDistance() + 12, 0), onto}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return target->Text() == QStringLiteral("two"); }, kWait))
        << target->Text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() == target; }, kWait));
    EXPECT_EQ(source->Text(), "one three");
    ASSERT_NO_FATAL_FAILURE(ClickInto(*source));
    TypeKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return source->Text() == QStringLiteral("one two three"); }, kWait))
        << source->Text().toStdString();
}

// A copied value's line breaks: those at its ends are no characters, so "01.02.2000" CR LF fits "Дата рождения" (at
// most 10) and twenty digits with CR LF fit "Телефон" (at most 20), whichever way they come; every kind of line break
// between two lines (the line and paragraph separators, the vertical tab a word processor copies for its manual line
// break, the form feed, U+0085) is a blank in "Отчество", and the saved file holds the one line.
TEST_F(PutWays, ACopiedValuesLineBreaksAreNoCharactersAndEveryKindJoins) {
    struct Case {
        const char* name;
        std::function<platform::Control*()> enter; // puts the user into the empty field or cell editor
        QString text, taken;
    };
    const auto field = [this](const char* key) { return [this, key] { return EnterField(key, QString()); }; };
    const auto textCell = [this] { return OpenTextCell(QString()); };
    const auto listCell = [this] { return OpenFileNameCell(QString()); };
    const QString digits = QStringLiteral("12345678901234567890");
    const Case cases[] = {
        {"Дата рождения", field("ИДДатаРождения"), QStringLiteral("01.02.2000\r\n"), QStringLiteral("01.02.2000")},
        {"Телефон", field("ИДТелефон"), digits + QStringLiteral("\r\n"), digits},
        {"Отчество", field("ИДОтчество"), QStringLiteral("Xy\u2028zw"), QStringLiteral("Xy zw")},
        {"Отчество", field("ИДОтчество"), QStringLiteral("Xy\u2029zw\u2029"), QStringLiteral("Xy zw")},
        {"Отчество", field("ИДОтчество"), QStringLiteral("Xy\vzw"), QStringLiteral("Xy zw")},
        {"Телефон", field("ИДТелефон"), QStringLiteral("Xy\fzw"), QStringLiteral("Xy zw")},
        {"Телефон", field("ИДТелефон"), QStringLiteral("Xy\u0085zw"), QStringLiteral("Xy zw")},
        {"the text cell", textCell, QStringLiteral("Xy\u2028zw"), QStringLiteral("Xy zw")},
        {"the list cell", listCell, QStringLiteral("Xy\vzw"), QStringLiteral("Xy zw")},
    };
    for (const Case& k : cases) {
        for (const Way& way : Ways()) {
            // The kinds of line break by one way the command joins and one the edit box joins itself.
            if (!way.here || (k.taken.contains(QLatin1Char(' ')) && way.name != std::string("Ctrl+V") &&
                              way.name != std::string("the edit menu")))
                continue;
            SCOPED_TRACE(std::string(k.name) + ", " + way.name + ", " + k.taken.toStdString());
            platform::Control* c = k.enter();
            ASSERT_TRUE(c);
            form->SB1.Panels(1)->SetText(kNotPasted);
            QWidget* surface = Surface(*c);
            way.put(surface, AtEnd(surface), k.text);
            EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == k.taken && Status() == kPasted; }, kWait))
                << c->Text().toStdString() << " / " << Status().toStdString();
            EXPECT_EQ(prompts->Pending(), 0u);
        }
        const QString saved = SaveWithKeys();
        EXPECT_TRUE(saved.contains(k.taken)) << saved.toStdString();
        EXPECT_FALSE(saved.contains(QStringLiteral("Xy?zw")));
        k.enter()->SetText(QString());
    }
}

// Every kind of line break put into "Контактная информация" (several lines) is a line break of the field, by the paste
// keys, the toolbar, the edit menu and the middle button: the vertical tab a word processor copies for its manual line
// break, the form feed and U+0085 as CR LF and the line separator do; the saved file holds the line break as the
// field's own, never the character or "?".
TEST_F(PutWays, EveryKindOfLineBreakIsALineBreakInAMultiLineField) {
    std::vector<Way> ways = Ways();
    ways.push_back({"the toolbar", true, [this](QWidget*, QPoint, const QString& text) {
                        QGuiApplication::clipboard()->setText(text);
                        PressButton(QStringLiteral("Вставить ("));
                    }});
    for (const char16_t kind : {u'\v', u'\f', u'\u0085', u'\u2028'}) {
        const QString text = QStringLiteral("Xy") + QChar(kind) + QStringLiteral("zw");
        for (const Way& way : ways) {
            if (!way.here || way.name == std::string("a drop")) continue;
            SCOPED_TRACE(std::string(way.name) + ", U+" + QString::number(kind, 16).toStdString());
            platform::Control* c = EnterField("ИДКонтакт", QString());
            ASSERT_TRUE(c);
            form->SB1.Panels(1)->SetText(kNotPasted);
            QWidget* surface = Surface(*c);
            way.put(surface, QPoint(8, 8), text);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return c->Text() == QStringLiteral("Xy\r\nzw") && Status() == kPasted; }, kWait))
                << c->Text().toStdString() << " / " << Status().toStdString();
            EXPECT_EQ(qobject_cast<QPlainTextEdit*>(c->View())->toPlainText(), "Xy\nzw");
        }
        const QString saved = SaveWithKeys();
        EXPECT_TRUE(saved.contains(QStringLiteral("Xy<ENTER>zw"))) << saved.toStdString();
        EXPECT_FALSE(saved.contains(QStringLiteral("Xy?zw")));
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

// A text dragged out of another program (a process of its own) onto a field or a cell's editor is copied, never moved:
// one that fits goes in and stays in the other program too; one that does not fit is refused with the box, the target
// keeps its text, its caret and its selection, and the other program keeps its text, also when the drag came over the
// name box, where it fits, and was let go at once after it reached the target (the other program acts on the last
// answer it had). Onto "Телефон", the edit box of "! Фамилия", "Контактная информация" (several lines), the editor of
// a text cell and of a list cell.
TEST_F(PutWays, ADropFromAnotherProgramIsCopiedAndTakesNothingItRefuses) {
    if (!onX_) GTEST_SKIP() << "a drag out of another program needs the X server's own pointer";
    const QString longText = QStringLiteral("тел. 8 800 555-35-35, доб. 123");
    const QString shortText = QStringLiteral("555-35");
    OtherProgram other;
    const QPoint beside(form->View()->frameGeometry().right() + 20, 40);
    enum class Drag { Fits, DoesNotFit, FlickedFromWhereItFits };
    for (const Target& t : UndoTargets()) {
        for (const Drag drag : {Drag::DoesNotFit, Drag::Fits, Drag::FlickedFromWhereItFits}) {
            const bool fits = drag == Drag::Fits;
            SCOPED_TRACE(std::string(t.name) + (fits                       ? ", fits"
                                                : drag == Drag::DoesNotFit ? ", does not fit"
                                                                           : ", flicked from where it fits"));
            const QString holds = fits ? QStringLiteral("ab 12") : Words(t.limit - 5);
            const QString dragged = fits ? shortText : longText;
            platform::Control* c = t.enter(holds);
            ASSERT_TRUE(c);
            const QString caret = testsupport::CaretOf(*c);
            const QPoint from = other.Show(beside, dragged);
            ASSERT_FALSE(from.isNull()) << "the other program did not show its text";
            const QString refusal = QStringLiteral("символов: 30, из них не помещаются: 25");
            // A drop let go at once may come when the other program no longer gives its text: then nothing goes in
            // and no box is shown.
            const bool flick = drag == Drag::FlickedFromWhereItFits;
            if (drag == Drag::DoesNotFit) prompts->ExpectMsgBox(platform::vbOK, refusal);
            if (flick) prompts->SetMsgBoxFallback(platform::vbOK);
            const qsizetype shown = prompts->MsgBoxPrompts().size();
            QWidget* surface = Surface(*c);
            const QPoint onto = surface->mapToGlobal(AtEnd(surface));
            const QString name = form->TextFile.Text();
            // The release follows the move onto the target at once.
            const QPoint before = drag == Drag::FlickedFromWhereItFits
                                      ? form->TextFile.View()->mapToGlobal(AtEnd(form->TextFile.View()))
                                      : onto - QPoint(4, 0);
            ASSERT_TRUE(x::DragFromOtherProgram(
                from, {from + QPoint(QApplication::startDragDistance() + 12, 0), before, onto},
                [&] { return other.Pressed(); }, [&] { return other.Ended(); }));
            EXPECT_EQ(form->TextFile.Text(), name);
            if (fits) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return c->Text() == holds + dragged; }, kWait))
                    << c->Text().toStdString();
                EXPECT_EQ(other.Holds().toStdString(), dragged.toStdString());
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return prompts->Pending() == 0u; }, kWait));
                if (flick) {
                    QTest::qWait(300);
                    prompts->SetMsgBoxFallback(std::nullopt);
                    for (const QString& box : prompts->MsgBoxPrompts().mid(shown))
                        EXPECT_TRUE(box.contains(refusal)) << box.toStdString();
                }
                EXPECT_EQ(other.Holds().toStdString(), dragged.toStdString());
                EXPECT_EQ(c->Text(), holds);
                EXPECT_EQ(form->ActiveControl(), c);
                EXPECT_EQ(testsupport::CaretOf(*c).toStdString(), caret.toStdString());
            }
            form->View()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form->View()));
        }
    }
}

} // namespace
