// A text dragged out of a multi-line field with the X server's own pointer, as the user drags it: quickly
// straight up onto a field above, so that the first move past the drag distance already lies above the
// field's frame; and slowly within one field. After the drop the program takes keys at once, a refusal box
// closes with Return, and a move within one field is no new text.
#include "editor/form1_user_edits_fixture.h"

#include "platform/prompter_qt.h"
#include "support/user_mouse.h"
#include "support/x_input.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTimer>

using namespace editor;
namespace x = testsupport::x_input;

namespace {

// How long a user takes at the least before the next key or click.
constexpr int kUsersPause = 400;

// The program's own message box, answered with the real Return key a user's pause after it became the active
// window.
class ReturnAnswers : public platform::QtPrompter {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        prompts << prompt;
        tries_ = 0;
        QTimer::singleShot(0, &timers_, [this] { PressReturn(); });
        return QtPrompter::MsgBox(prompt, style, title);
    }
    QStringList prompts;
    bool returnPressed = false;

private:
    void PressReturn() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The window manager makes the box active a little later.
        if (!box || (!box->isActiveWindow() && ++tries_ < 300)) {
            QTimer::singleShot(10, &timers_, [this] { PressReturn(); });
            return;
        }
        QTimer::singleShot(kUsersPause, &timers_, [this] { returnPressed = x::KeyClick(Qt::Key_Return); });
    }
    int tries_ = 0;
    // The context of its timers: none fires once the prompter is gone.
    QObject timers_;
};

// Installs a prompter for its lifetime and puts the one before back.
class Installed {
public:
    explicit Installed(std::unique_ptr<platform::Prompter> prompter)
        : previous_(platform::ExchangePrompter(std::move(prompter))) {}
    ~Installed() { platform::ExchangePrompter(std::move(previous_)); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    std::unique_ptr<platform::Prompter> previous_;
};

class QuickDrag : public testsupport::UserEditsTest {
protected:
    void SetUp() override {
        UserEditsTest::SetUp();
        if (!x::Available()) GTEST_SKIP() << "the X server's own pointer is needed";
        NewDocument();
    }
    // The window shown on a tab; Ctrl+S saves without a question into a file of the test.
    void ShowSaving(const QString& tab) {
        ASSERT_TRUE(ShowOnTab(tab));
        form->bezvopr = -1;
        const QString folder = HomePath() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(folder));
        path = folder + QStringLiteral("/doc.qdx");
        form->TextFile.SetText(path);
    }
    void TearDown() override {
        UserEditsTest::TearDown();
        breaker.reset();
    }
    platform::TextBox* Box(const char* key) { return dynamic_cast<platform::TextBox*>(Field(key)); }
    // "Физлицо" added and shown down to "Контактная информация", which holds a text whose first `selected`
    // characters are selected, the user in it; "Телефон" above it holds `phoneText`.
    void EnterContact(const QString& text, int selected, const QString& phoneText) {
        prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Добавить раздел сейчас?"));
        ShowSaving(QStringLiteral("Физлицо"));
        contact = Box("ИДКонтакт");
        phone = Box("ИДТелефон");
        ASSERT_TRUE(contact && phone);
        while (!contact->Visible() && form->VS1.Value() < form->VS1.Max()) form->VS1.SetValue(form->VS1.Value() + 1);
        QApplication::processEvents();
        ASSERT_TRUE(contact->View() && contact->View()->isVisible() && phone->View() && phone->View()->isVisible());
        ASSERT_TRUE(x::Click(contact->View(), contact->View()->rect().bottomRight() - QPoint(12, 6)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() == contact; }, 2000));
        phone->SetText(phoneText);
        contact->SetText(text);
        contact->SetSelStart(0);
        contact->SetSelLength(selected);
    }
    // The document file as saved.
    QString FileText() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringDecoder decode("windows-1251");
        return decode(file.readAll());
    }
    // Ctrl+S on the keyboard as a user's next key comes; true once the file holds the text.
    bool SaveHolds(const QString& text) {
        QFile::remove(path);
        return x::KeyClickAfterPause(
            Qt::Key_S, Qt::ControlModifier, [&] { return FileText().contains(text); }, kUsersPause);
    }
    // The first line of a multi-line field, selected, dragged straight up: the first move lands a few pixels
    // above the field's frame, the next ones on the middle of the target, where the button is let go.
    static bool DragFirstLineUpOnto(platform::TextBox& source, QWidget* target) {
        auto* memo = qobject_cast<QPlainTextEdit*>(source.View());
        if (!memo || !target) return false;
        const QPoint from = memo->viewport()->mapToGlobal(testsupport::PointOfCharacter(memo, 3).at);
        const int above =
            std::min(memo->mapToGlobal(QPoint()).y() - 3, from.y() - QApplication::startDragDistance() - 2);
        const QPoint onto = target->mapToGlobal(target->rect().center());
        return x::DragAndDrop(from, {QPoint(from.x(), above), onto - QPoint(4, 0), onto});
    }

    // From here on a drag or a box a fault leaves running is ended once the test's own waits have run out.
    void Guard() { breaker = std::make_unique<testsupport::LoopBreaker>(10000); }
    bool Broke() const { return breaker && breaker->Fired(); }

    QString path;
    platform::TextBox* contact = nullptr;
    platform::TextBox* phone = nullptr;
    std::unique_ptr<testsupport::LoopBreaker> breaker;
};

// "Контактная информация" holding "  ab   12  " on its first line, the line dragged onto "Телефон" above: the
// value moves into the field, the program takes Ctrl+S at once, and the file holds the value cleaned.
TEST_F(QuickDrag, AValueDraggedUpOntoAFieldIsTakenAndTheKeysWorkAtOnce) {
    const QString value = QStringLiteral("  ab   12  ");
    ASSERT_NO_FATAL_FAILURE(EnterContact(value, static_cast<int>(value.size()), QString()));

    Guard();
    ASSERT_TRUE(DragFirstLineUpOnto(*contact, phone->View()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return phone->Text() == value && contact->Text().isEmpty(); }, 3000))
        << phone->Text().toStdString() << " / " << contact->Text().toStdString();
    EXPECT_TRUE(SaveHolds(QStringLiteral("\"ab 12\""))) << FileText().toStdString();
    EXPECT_FALSE(FileText().contains(value));
    EXPECT_TRUE(contact->Text().isEmpty());
    EXPECT_FALSE(Broke()) << "a drag or a box was still running";
}

// 30 characters dragged up onto "Телефон" (at most 20, holding "ab 12") do not fit: the refusal box comes and
// closes with Return, Ctrl+S saves at once, and both fields keep their texts.
TEST_F(QuickDrag, ATooLongTextDraggedUpIsRefusedWithABoxThatReturnCloses) {
    const QString dragged = QStringLiteral("тел. 8 800 555-35-35, доб. 123");
    const QString text = dragged + QStringLiteral("\r\nвторая строка");
    ASSERT_NO_FATAL_FAILURE(EnterContact(text, static_cast<int>(dragged.size()), QStringLiteral("ab 12")));

    QStringList asked;
    bool pressed = false, closed = false;
    {
        auto* real = new ReturnAnswers;
        const Installed installed{std::unique_ptr<platform::Prompter>(real)};
        Guard();
        ASSERT_TRUE(DragFirstLineUpOnto(*contact, phone->View()));
        // Closed by the key, not by the breaker.
        closed =
            QTest::qWaitFor(
                [&] { return real->returnPressed && !real->prompts.isEmpty() && !QApplication::activeModalWidget(); },
                kUsersPause + 4000) &&
            !Broke();
        asked = real->prompts;
        pressed = real->returnPressed;
    }
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(closed) << "the box did not close with Return";
    ASSERT_EQ(asked.size(), 1) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Поле \"Телефон\" вмещает не более 20 символов.")))
        << asked[0].toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->View()));

    EXPECT_TRUE(SaveHolds(QStringLiteral("\"ab 12\""))) << FileText().toStdString();
    EXPECT_TRUE(FileText().contains(dragged)) << FileText().toStdString();
    EXPECT_EQ(phone->Text(), QStringLiteral("ab 12"));
    EXPECT_EQ(contact->Text(), text);
    EXPECT_FALSE(Broke()) << "a drag or a box was still running";
}

// "Особые отметки" (at most 4000) holding 3995 characters, its first line of 20 dragged slowly onto the third:
// a move within the field adds nothing, so no box comes and the line moves.
TEST_F(QuickDrag, ALineMovedWithinAFullFieldIsNoNewText) {
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    platform::TextBox* remarks = Box("ТЛОтметки");
    ASSERT_TRUE(remarks && remarks->View() && remarks->View()->isVisible() && remarks->MaxLength() == 4000);
    auto* memo = qobject_cast<QPlainTextEdit*>(remarks->View());
    ASSERT_TRUE(memo);
    const QString first = QStringLiteral("первая строка текста");
    ASSERT_EQ(first.size(), 20);
    const QString second = QStringLiteral("вторая");
    const QString third = QStringLiteral("третья");
    const QString rest = testsupport::Words(3995 - 20 - 2 - 6 - 2 - 6 - 2);
    const QString text = first + "\r\n" + second + "\r\n" + third + "\r\n" + rest;
    ASSERT_EQ(text.size(), 3995);
    ASSERT_TRUE(x::Click(remarks->View(), remarks->View()->rect().bottomRight() - QPoint(12, 6)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveControl() == remarks; }, 2000));
    remarks->SetText(text);
    remarks->SetSelStart(0);
    remarks->SetSelLength(20);

    // Slowly, in steps of a few pixels, to the start of the third line.
    const QPoint from = memo->viewport()->mapToGlobal(testsupport::PointOfCharacter(memo, 3).at);
    const QPoint to =
        memo->viewport()->mapToGlobal(memo->cursorRect(QTextCursor(memo->document()->findBlockByNumber(2))).center());
    std::vector<QPoint> steps;
    for (int i = 1; i <= 8; ++i) steps.push_back(from + (to - from) * i / 8);
    Guard();
    ASSERT_TRUE(x::DragAndDrop(from, steps));
    EXPECT_TRUE(QTest::qWaitFor([&] { return remarks->Text() != text; }, 3000));
    EXPECT_TRUE(remarks->Text() == "\r\n" + second + "\r\n" + first + third + "\r\n" + rest)
        << remarks->Text().left(80).toStdString();
    EXPECT_EQ(remarks->Text().size(), 3995);
    EXPECT_TRUE(prompts->Shown().empty()) << prompts->MsgBoxPrompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Broke());
}

} // namespace
