#include "gui_fixture.h"

#include "controls/fields/button.h"
#include "controls/fields/frame.h"
#include "controls/menu.h"
#include "controls/fields/textbox.h"
#include "platform/clipboard.h"
#include "support/user_mouse.h"

#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

using namespace platform;

namespace {

class TextBoxTest : public GuiTest {
protected:
    // Types the characters one key at a time, as the window system delivers the letters of any
    // layout (the key of a letter is the code of its capital).
    static void Type(QWidget* view, const QString& text) {
        for (QChar ch : text) {
            const int key = ch.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(view, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(view, &release);
        }
    }
};

TEST_F(TextBoxTest, TextWriteRaisesChangeInsideTheWriteOnlyWhenItDiffers) {
    TextBox box("Text1");
    std::vector<QString> seen;
    box.Change = [&] { seen.push_back(box.Text()); };
    box.SetText("abc");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "abc"); // the handler already sees the new text
    box.SetText("abc");
    EXPECT_EQ(seen.size(), 1u);
    box.SetText("");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TextBoxTest, ChangeHandlerMayRewriteTheTextAndNests) {
    TextBox box;
    int changes = 0;
    box.Change = [&] {
        ++changes;
        if (box.Text().size() > 3) box.SetText(box.Text().left(3));
    };
    box.SetText("abcdef");
    EXPECT_EQ(box.Text(), "abc");
    EXPECT_EQ(changes, 2);
}

TEST_F(TextBoxTest, MaxLengthLimitsTypingAndPastingButNotAssignment) {
    Form form;
    TextBox box;
    box.SetContainer(&form);
    box.SetMaxLength(5);
    box.SetText("1234567");
    EXPECT_EQ(box.Text(), "1234567");
    box.SetText("12");
    box.SetSelStart(2);
    std::vector<std::pair<int, int>> told;
    form.TextTooLong = [&](Control& which, int length, int room) {
        EXPECT_EQ(&which, &box);
        told.emplace_back(length, room);
    };
    EXPECT_FALSE(box.Paste("abcdef"));
    EXPECT_EQ(box.Text(), "12");
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{6, 3}}));
    EXPECT_TRUE(box.Paste("abc"));
    EXPECT_EQ(box.Text(), "12abc");
    EXPECT_EQ(box.SelStart(), 5);

    ASSERT_TRUE(ShowActive(form));
    auto* edit = qobject_cast<QLineEdit*>(box.View());
    ASSERT_NE(edit, nullptr);
    box.SetText("12");
    box.SetSelStart(2);
    int changes = 0;
    box.Change = [&] { ++changes; };
    QTest::keyClicks(edit, "xyzw");
    EXPECT_EQ(box.Text(), "12xyz");
    EXPECT_EQ(edit->text(), "12xyz");
    EXPECT_EQ(changes, 3); // the refused fourth character changes nothing, and is not told
    EXPECT_EQ(told.size(), 1u);
    box.SetText("assigned by code");
    EXPECT_EQ(edit->text(), "assigned by code");
    EXPECT_EQ(changes, 4);
    form.Unload();
}

// A key or a text cut at the box's limit never keeps half of a character of two UTF-16 units, nor the CR of
// a line break without its LF.
TEST_F(TextBoxTest, ACutAtTheLimitNeverSplitsACharacterOrALineBreak) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    Form form;
    TextBox box;
    TextBox memo("TextM1", true);
    box.SetContainer(&form);
    memo.SetContainer(&form);
    box.SetMaxLength(3);
    memo.SetMaxLength(3);
    box.SetText("ab");
    box.SetSelStart(2);
    EXPECT_TRUE(box.SetSelText(emoji));
    EXPECT_EQ(box.Text(), "ab");
    box.SetText("a");
    box.SetSelStart(1);
    EXPECT_TRUE(box.SetSelText("b" + emoji));
    EXPECT_EQ(box.Text(), "ab");

    ASSERT_TRUE(ShowActive(form));
    auto* edit = qobject_cast<QLineEdit*>(box.View());
    auto* view = qobject_cast<QPlainTextEdit*>(memo.View());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(view, nullptr);
    const auto key = [](QWidget* w, int code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    };
    edit->setFocus();
    edit->setCursorPosition(2);
    key(edit, 0, emoji);
    EXPECT_EQ(box.Text(), "ab");
    EXPECT_FALSE(box.Text().back().isHighSurrogate());

    memo.SetText("ab");
    view->setFocus();
    view->moveCursor(QTextCursor::End);
    key(view, 0, emoji);
    EXPECT_EQ(memo.Text(), "ab");
    key(view, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(memo.Text(), "ab");
    form.Unload();
}

TEST_F(TextBoxTest, MultiLineKeepsCrLfInsideAndLfInTheView) {
    Form form;
    TextBox memo("TextM1", true);
    memo.SetContainer(&form);
    memo.SetText("one\r\ntwo");
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QPlainTextEdit*>(memo.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->toPlainText(), "one\ntwo");
    // The caret after "two" is at position 8 in the program's text.
    memo.SetSelStart(8);
    EXPECT_EQ(view->textCursor().position(), 7);
    // Enter is a line break in a multi-line box.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, "3");
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\n3");
    EXPECT_EQ(memo.SelStart(), 11);
    form.Unload();
}

// A no-break space stays what it is when the user types next to it, in a one-line and a multi-line box
// alike, and so does one the user types.
TEST_F(TextBoxTest, TypingKeepsNoBreakSpaces) {
    for (const bool multiLine : {false, true}) {
        Form form;
        TextBox box("Text1", multiLine);
        box.SetContainer(&form);
        const QString before = multiLine ? QString("первая\u00A0строка\r\nвторая\u00A0") : QString("Лес\u00A0№\u00A05");
        box.SetText(before);
        ASSERT_TRUE(ShowActive(form));
        box.SetFocus();
        box.SetSelStart(static_cast<int>(before.size()));
        Type(box.View(), QString("ж\u00A0"));
        EXPECT_EQ(box.Text(), before + QString("ж\u00A0")) << (multiLine ? "multi-line" : "one line");
        form.Unload();
    }
}

// A line far longer than a window shows is shown in pieces (the view lays out a piece at a time); the box's
// text keeps it one line, and typing, line breaks, deleting across a piece's end and copying work on the
// text as it is.
TEST_F(TextBoxTest, AVeryLongLineIsShownInPiecesAndEditedAsOneLine) {
    Form form;
    TextBox memo("TextM1", true);
    memo.SetContainer(&form);
    memo.SetScrollBars(3);
    QString longLine;
    for (int i = 0; longLine.size() < 20000; ++i) longLine += QString("<a n=\"%1\">Лес\u00A0</a>").arg(i);
    const QString text = "первая\r\n" + longLine + "\r\nпоследняя";
    memo.SetText(text);
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QPlainTextEdit*>(memo.View());
    ASSERT_NE(view, nullptr);
    int longest = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) longest = std::max(longest, b.length());
    EXPECT_GT(view->document()->blockCount(), 4);
    EXPECT_LT(longest, 8192) << "the long line is shown in pieces";
    EXPECT_EQ(memo.Text(), text);

    // Positions far into the line, on either side of a piece's end.
    QString expected = text;
    for (const int at : {8 + 5000, 8 + 12000, 8 + 4096, 8 + 4095, 8 + 4097}) {
        memo.SetFocus();
        memo.SetSelStart(at);
        Type(view, "Ж");
        expected.insert(at, "Ж");
        ASSERT_EQ(memo.Text(), expected) << "typed at " << at;
        EXPECT_EQ(memo.SelStart(), at + 1);
        EXPECT_EQ(view->textCursor().block().text().mid(view->textCursor().positionInBlock() - 1, 1), "Ж");
    }
    // Backspace and Delete take the character next to the caret, also at the end and the start of a piece.
    QTextCursor caret(view->document()->findBlockByNumber(1));
    caret.movePosition(QTextCursor::EndOfBlock);
    view->setTextCursor(caret);
    const int end = memo.SelStart();
    ASSERT_GT(end, 8);
    ASSERT_LT(end, 8 + longLine.size());
    QTest::keyClick(view, Qt::Key_Delete);
    expected.remove(end, 1);
    ASSERT_EQ(memo.Text(), expected) << "Delete at the end of a piece";
    QTest::keyClick(view, Qt::Key_Backspace);
    expected.remove(end - 1, 1);
    ASSERT_EQ(memo.Text(), expected) << "Backspace after it";
    view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(2)));
    const int start = memo.SelStart();
    QTest::keyClick(view, Qt::Key_Backspace);
    expected.remove(start - 1, 1);
    ASSERT_EQ(memo.Text(), expected) << "Backspace at the start of a piece";
    EXPECT_EQ(memo.SelStart(), start - 1);
    // Enter breaks the line where the caret stands.
    memo.SetSelStart(8 + 6000);
    QTest::keyClick(view, Qt::Key_Return);
    expected.insert(8 + 6000, "\r\n");
    EXPECT_EQ(memo.Text(), expected);
    // A selection across a piece's end is replaced by what is typed, and copied as the text holds it.
    memo.SetSelStart(8 + 4000);
    memo.SetSelLength(300);
    const QString selected = expected.mid(8 + 4000, 300);
    EXPECT_EQ(view->textCursor().selectedText().size(), 301) << "the piece's end is one more character in the view";
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), selected);
    Type(view, "Z");
    expected.replace(8 + 4000, 300, "Z");
    EXPECT_EQ(memo.Text(), expected);
    form.Unload();
}

// Where an edit leaves a piece of a long line empty (Enter at the end of a piece or at the start of the next, a
// piece deleted whole), the view shows the lines the text holds and no empty line besides.
TEST_F(TextBoxTest, AnEditAtTheEndOfAPieceOfALongLineShowsNoLineThatIsNotInTheText) {
    const QString line = QString(10000, QChar(u'ж'));
    const QString text = "первая\r\n" + line + "\r\nпоследняя";
    struct Case {
        const char* name;
        int block;      // the block of the view the caret goes to: 1 the first piece of the long line
        bool atEnd;     // at the end of that block, else at its start
        bool wholeNext; // the next piece selected whole, and deleted
        int key;
        QString expected;
        int caret; // where the caret stands in the text afterwards
    };
    const Case cases[] = {
        {"Enter at the end of a piece", 1, true, false, Qt::Key_Return,
         "первая\r\n" + line.left(4096) + "\r\n" + line.mid(4096) + "\r\nпоследняя", 8 + 4096 + 2},
        {"Enter at the start of a piece", 2, false, false, Qt::Key_Return,
         "первая\r\n" + line.left(4096) + "\r\n" + line.mid(4096) + "\r\nпоследняя", 8 + 4096 + 2},
        {"the last piece deleted", 2, true, true, Qt::Key_Backspace, "первая\r\n" + line.left(8192) + "\r\nпоследняя",
         8 + 8192},
    };
    for (const Case& c : cases) {
        Form form;
        TextBox memo("TextM1", true);
        memo.SetContainer(&form);
        memo.SetScrollBars(3);
        memo.SetText(text);
        ASSERT_TRUE(ShowActive(form));
        auto* view = qobject_cast<QPlainTextEdit*>(memo.View());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->document()->blockCount(), 5) << "the long line in three pieces";
        memo.SetFocus();
        QTextCursor caret(view->document()->findBlockByNumber(c.block));
        if (c.atEnd) caret.movePosition(QTextCursor::EndOfBlock);
        if (c.wholeNext) {
            caret.movePosition(QTextCursor::NextBlock);
            caret.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        }
        view->setTextCursor(caret);
        QTest::keyClick(view, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(memo.Text(), c.expected) << c.name;
        const QStringList lines = c.expected.split("\r\n");
        QString shown;
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
            EXPECT_GT(b.text().size(), 0) << c.name << ": an empty line shown at block " << b.blockNumber();
            shown += b.text();
        }
        EXPECT_EQ(shown, lines.join(QString())) << c.name;
        // Typing goes on where the caret stands in the text.
        EXPECT_EQ(memo.SelStart(), c.caret) << c.name;
        Type(view, "Z");
        EXPECT_EQ(memo.Text(), QString(c.expected).insert(c.caret, "Z")) << c.name;
        form.Unload();
    }
}

TEST_F(TextBoxTest, PastedLinuxLinesBecomeCrLf) {
    TextBox memo("TextM1", true), line("Text1");
    memo.Paste("a\nb\r\nc");
    EXPECT_EQ(memo.Text(), "a\r\nb\r\nc");
    line.Paste("first\nsecond");
    EXPECT_EQ(line.Text(), "first second"); // a one-line box takes the lines as one line
}

TEST_F(TextBoxTest, OneLineBoxPassesEnterToKeyDownAndTheDefaultButton) {
    Form form;
    TextBox box;
    CommandButton ok("cmdOK");
    box.SetContainer(&form);
    ok.SetContainer(&form);
    ok.SetDefault(true);
    int codes = 0, clicks = 0;
    box.KeyDown = [&](int& code, int&) {
        if (code == vbKeyReturn) ++codes;
    };
    ok.Click = [&] { ++clicks; };
    ASSERT_TRUE(ShowActive(form));
    box.SetText("x");
    QTest::keyClick(box.View(), Qt::Key_Return);
    EXPECT_EQ(codes, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.Text(), "x");
    // A key handler that swallows Enter keeps it from the default button.
    box.KeyDown = [&](int& code, int&) {
        if (code == vbKeyReturn) code = 0;
    };
    QTest::keyClick(box.View(), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    form.Unload();
}

TEST_F(TextBoxTest, KeyPressSwallowsOrReplacesTheTypedCharacter) {
    Form form;
    TextBox box;
    box.SetContainer(&form);
    box.KeyPress = [](int& ascii) {
        if (ascii == 'a') ascii = 0;
        if (ascii == 'b') ascii = 'B';
    };
    ASSERT_TRUE(ShowActive(form));
    QTest::keyClicks(box.View(), "abc");
    EXPECT_EQ(box.Text(), "Bc");
    form.Unload();
}

TEST_F(TextBoxTest, SelTextReplacesTheSelectionAndUndoTakesItBack) {
    TextBox box;
    box.SetText("hello world");
    EXPECT_FALSE(box.CanUndo());
    box.SetSelStart(6);
    box.SetSelLength(5);
    EXPECT_EQ(box.SelText(), "world");
    box.SetSelText("there");
    EXPECT_EQ(box.Text(), "hello there");
    EXPECT_EQ(box.SelStart(), 11);
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.Text(), "hello world");
    EXPECT_TRUE(box.Undo()); // a second undo redoes
    EXPECT_EQ(box.Text(), "hello there");
    box.SetText("new");
    EXPECT_FALSE(box.Undo());
}

// The edit control takes back a run of typed characters as one change; a change elsewhere, or one
// that deletes as well as types, starts a new one.
TEST_F(TextBoxTest, UndoTakesBackTheWholeRunOfTypedCharacters) {
    Form form;
    TextBox box;
    box.SetContainer(&form);
    ASSERT_TRUE(ShowActive(form));
    ASSERT_TRUE(box.SetFocus());
    box.SetText("дом");
    box.SetSelStart(3);
    Type(box.View(), "ик");
    EXPECT_EQ(box.Text(), "домик");
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.Text(), "дом");
    EXPECT_TRUE(box.Undo()); // a second undo redoes the whole run
    EXPECT_EQ(box.Text(), "домик");

    // Backspaces in a row are one change as well.
    box.SetText("домик");
    box.SetSelStart(5);
    QTest::keyClick(box.View(), Qt::Key_Backspace);
    QTest::keyClick(box.View(), Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "дом");
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.Text(), "домик");

    // Typing somewhere else after a run: only the new run is taken back.
    box.SetText("дом");
    box.SetSelStart(3);
    Type(box.View(), "а");
    box.SetSelStart(0);
    Type(box.View(), "в");
    EXPECT_EQ(box.Text(), "вдома");
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.Text(), "дома");
    form.Unload();
}

// A paste is a change of its own: the one after it, typed or pasted at the same place, is taken back
// alone.
TEST_F(TextBoxTest, APasteIsOneChangeOfItsOwn) {
    TextBox box("Text1", true);
    box.SetText("дом");
    box.SetSelStart(3);
    box.Paste("\r\n");
    box.Paste("ик");
    EXPECT_EQ(box.Text(), "дом\r\nик");
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.Text(), "дом\r\n");
    box.SetSelStart(5);
    box.SetSelText("а");
    box.SetSelText("б");
    EXPECT_EQ(box.Text(), "дом\r\nаб");
    EXPECT_TRUE(box.Undo());
    EXPECT_EQ(box.Text(), "дом\r\nа");
}

// A routine that pastes in the user's place meets the same refusals as the user's own paste.
TEST_F(TextBoxTest, PasteLeavesALockedOrDisabledBoxUnchanged) {
    Form form;
    Frame frame("Frame1");
    TextBox box;
    frame.SetContainer(&form);
    box.SetContainer(&frame);
    box.SetText("дом");
    box.SetSelStart(3);
    int changes = 0;
    box.Change = [&] { ++changes; };
    struct Case {
        const char* what;
        bool locked, enabled, frameEnabled;
    };
    for (const Case& c : {Case{"locked", true, true, true}, Case{"disabled", false, false, true},
                          Case{"in a disabled frame", false, true, false}}) {
        SCOPED_TRACE(c.what);
        box.SetLocked(c.locked);
        box.SetEnabled(c.enabled);
        frame.SetEnabled(c.frameEnabled);
        EXPECT_FALSE(box.Paste("ик"));
        EXPECT_EQ(box.Text(), "дом");
        EXPECT_EQ(changes, 0);
    }
    box.SetLocked(false);
    box.SetEnabled(true);
    frame.SetEnabled(true);
    EXPECT_TRUE(box.Paste("ик"));
    EXPECT_EQ(box.Text(), "домик");
}

// With nothing to paste (no clipboard owner, a clipboard holding only a picture, or an empty text) a
// paste changes nothing: the selected text stays, no Change is raised. By the keys (Ctrl+V, Shift+Insert),
// by the edit menu, and by a routine that pastes in the user's place.
TEST_F(TextBoxTest, NothingToPasteLeavesTheSelectedTextAlone) {
    struct Clip {
        const char* what;
        std::function<void(QClipboard*)> set;
    };
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const Clip clips[] = {{"no owner", [](QClipboard* c) { c->clear(); }},
                          {"a picture", [&](QClipboard* c) { c->setImage(picture); }},
                          {"an empty text", [](QClipboard* c) { c->setText(QString()); }}};
    for (const bool multiLine : {false, true}) {
        Form form;
        TextBox box("Text1", multiLine);
        box.SetContainer(&form);
        box.Move(0, 0, 3000, 1500);
        box.SetText("лесной");
        int changes = 0;
        box.Change = [&] { ++changes; };
        ASSERT_TRUE(ShowActive(form));
        box.SetFocus();
        QWidget* view = box.View();
        ASSERT_NE(view, nullptr);
        QWidget* surface = multiLine ? qobject_cast<QPlainTextEdit*>(view)->viewport() : view;
        for (const Clip& clip : clips) {
            SCOPED_TRACE(std::string(multiLine ? "multi-line, " : "one-line, ") + clip.what);
            clip.set(QGuiApplication::clipboard());
            QApplication::processEvents();
            auto selectAll = [&] {
                box.SetText("лесной");
                box.SetSelStart(0);
                box.SetSelLength(6);
            };
            selectAll();
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box.Text(), "лесной") << "Ctrl+V";
            EXPECT_EQ(box.SelLength(), 6) << "Ctrl+V";
            selectAll();
            QTest::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(box.Text(), "лесной") << "Shift+Insert";
            selectAll();
            // The edit menu of a right click: its paste, when it can be chosen at all.
            QTimer::singleShot(0, [] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* a : menu->actions())
                        if (a->objectName() == QLatin1String("edit-paste")) a->trigger();
                    menu->close();
                }
            });
            QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(10, 10));
            EXPECT_EQ(box.Text(), "лесной") << "the edit menu";
            selectAll();
            EXPECT_FALSE(box.Paste(platform::ClipboardGetText()));
            EXPECT_EQ(box.Text(), "лесной") << "Paste";
            EXPECT_EQ(changes, 0);
        }
        form.Unload();
    }
}

TEST_F(TextBoxTest, LockedBoxRefusesTypingButTakesAssignment) {
    Form form;
    TextBox box;
    box.SetContainer(&form);
    box.SetLocked(true);
    ASSERT_TRUE(ShowActive(form));
    QTest::keyClicks(box.View(), "abc");
    EXPECT_EQ(box.Text(), "");
    box.SetText("set");
    EXPECT_EQ(qobject_cast<QLineEdit*>(box.View())->text(), "set");
    form.Unload();
}

TEST_F(TextBoxTest, RightClickRaisesMouseUpThatMayPopUpTheProgramsMenu) {
    Form form;
    TextBox memo("TextM1", true);
    memo.SetContainer(&form);
    memo.Move(0, 0, 3000, 1500);
    Menu menu("КРНаименование", "КРНаименование");
    Menu& item = menu.Add("КРНаименование1", "");
    int chosen = 0;
    item.Click = [&] { ++chosen; };
    std::vector<std::pair<int, int>> ups;
    memo.MouseUp = [&](int button, int, double x, double y) {
        ups.emplace_back(button, static_cast<int>(x > 0 && y > 0));
        if (button == 2) form.PopupMenu(menu);
    };
    Menu::PopupHandler = [](Menu& shown) { shown.Entries()[0]->Trigger(); };
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QPlainTextEdit*>(memo.View());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    Menu::PopupHandler = nullptr;
    EXPECT_EQ(ups, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(chosen, 1);
    form.Unload();
}

TEST_F(TextBoxTest, ViewMadeLateShowsTheModel) {
    Form form;
    TextBox box;
    box.SetVisible(false);
    box.SetContainer(&form);
    box.SetText("late text");
    box.SetSelStart(5);
    box.SetSelLength(4);
    box.SetPasswordChar("*");
    form.Show();
    EXPECT_EQ(box.View(), nullptr);
    box.SetVisible(true);
    auto* edit = qobject_cast<QLineEdit*>(box.View());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "late text");
    EXPECT_EQ(edit->selectedText(), "text");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    form.Unload();
}

// Every way the user puts a text in at once meets the box's limit: a text that does not fit is refused
// whole, the box keeps its text and selection, and the window is told (once the view has done with the
// event); a text that fits goes in. The ways: the paste keys, the edit menu's "Вставить" chosen with the
// mouse, and, where the window system has one, the middle button's paste of the selection.
TEST_F(TextBoxTest, EveryWayOfPastingIsHeldToMaxLength) {
    struct Way {
        const char* name;
        std::function<bool(QWidget* view, QWidget* surface, const QString& text)> paste; // false: not here
    };
    const Way ways[] = {
        {"Ctrl+V",
         [](QWidget* view, QWidget*, const QString& text) {
             platform::ClipboardSetText(text);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
        {"Shift+Insert",
         [](QWidget* view, QWidget*, const QString& text) {
             platform::ClipboardSetText(text);
             QTest::keyClick(view, Qt::Key_Insert, Qt::ShiftModifier);
             return true;
         }},
        {"the edit menu",
         [](QWidget*, QWidget* surface, const QString& text) {
             platform::ClipboardSetText(text);
             EXPECT_TRUE(testsupport::ChooseFromEditMenu(surface, QPoint(5, 5), QKeySequence::Paste));
             return true;
         }},
        {"the middle button",
         [](QWidget*, QWidget* surface, const QString& text) {
             if (!testsupport::HasMouseSelection()) return false;
             testsupport::SetMouseSelection(text);
             QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(5, 5));
             return true;
         }},
    };
    for (const bool multiLine : {false, true}) {
        Form form;
        TextBox box("Text1", multiLine);
        box.SetContainer(&form);
        box.Move(0, 0, 4000, 1500);
        box.SetMaxLength(12);
        std::vector<std::pair<int, int>> told;
        form.TextTooLong = [&](Control&, int length, int room) { told.emplace_back(length, room); };
        ASSERT_TRUE(ShowActive(form));
        box.SetFocus();
        QWidget* view = box.View();
        ASSERT_NE(view, nullptr);
        QWidget* surface = multiLine ? qobject_cast<QPlainTextEdit*>(view)->viewport() : view;
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(multiLine ? "multi-line, " : "one-line, ") + way.name);
            box.SetText("ab 12");
            box.SetSelStart(5);
            told.clear();
            // Eight characters where seven are free: refused whole.
            if (!way.paste(view, surface, QStringLiteral("cdefghij"))) continue;
            QApplication::processEvents();
            EXPECT_EQ(box.Text(), "ab 12");
            EXPECT_EQ(box.SelLength(), 0);
            EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{8, 7}}));
            const QString shown =
                multiLine ? qobject_cast<QPlainTextEdit*>(view)->toPlainText() : qobject_cast<QLineEdit*>(view)->text();
            EXPECT_EQ(shown, "ab 12");
            // Seven fit.
            box.SetText("ab 12");
            box.SetSelStart(5);
            told.clear();
            way.paste(view, surface, QStringLiteral("cdefghi"));
            QApplication::processEvents();
            EXPECT_EQ(box.Text().size(), 12);
            EXPECT_TRUE(told.empty());
        }
        form.Unload();
    }
}

// A text dragged with the mouse from one box onto another that has no room for it is refused whole: the
// target keeps its text, the source its own (a move takes nothing away), and the window is told. A text
// that fits moves, and the box it went to is the one the user is in afterwards.
TEST_F(TextBoxTest, ADroppedTextThatDoesNotFitIsRefusedAndTheSourceKeepsIt) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    // A one-line view drags nothing; text is dragged out of a multi-line one.
    for (const bool multiLineTarget : {false, true}) {
        SCOPED_TRACE(multiLineTarget ? "onto a multi-line box" : "onto a one-line box");
        Form form;
        TextBox source("TextM1", true), target("Text2", multiLineTarget);
        source.SetContainer(&form);
        target.SetContainer(&form);
        source.Move(0, 0, 6000, 1200);
        target.Move(0, 1500, 6000, 400);
        target.SetMaxLength(20);
        std::vector<std::pair<int, int>> told;
        form.TextTooLong = [&](Control& box, int length, int room) {
            EXPECT_EQ(&box, &target);
            told.emplace_back(length, room);
        };
        ASSERT_TRUE(ShowActive(form));
        const QString thirty = QStringLiteral("контакт 0123456789 abcdefghijk");
        ASSERT_EQ(thirty.size(), 30);
        target.SetText("ab 12");
        source.SetText(thirty);
        source.SetFocus();
        source.SetSelStart(0);
        source.SetSelLength(30);
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(source.View(), 4), target.View(),
                                             target.View()->rect().center()));
        EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{30, 15}}));
        EXPECT_EQ(target.Text(), "ab 12");
        EXPECT_EQ(source.Text(), thirty);
        EXPECT_EQ(form.ActiveControl(), &source);

        // Fifteen characters fit: they move, and the user is in the box they went to; the source was left
        // with its text moved out of it.
        told.clear();
        source.SetText(QStringLiteral("0123456789abcde + rest"));
        source.SetSelStart(0);
        source.SetSelLength(15);
        QString sourceWhenLeft;
        source.LostFocus = [&] { sourceWhenLeft = source.Text(); };
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(source.View(), 4), target.View(),
                                             target.View()->rect().center()));
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(target.Text().size(), 20) << target.Text().toStdString();
        EXPECT_TRUE(target.Text().contains(QStringLiteral("0123456789abcde")));
        EXPECT_EQ(source.Text(), " + rest");
        EXPECT_EQ(form.ActiveControl(), &target);
        EXPECT_EQ(sourceWhenLeft, " + rest");
        form.Unload();
    }
}

// Shift+Enter in a multi-line box breaks the line as Enter does: the text holds CR LF, never the view's own
// line separator; a separator that comes with a pasted text is such a break too.
TEST_F(TextBoxTest, ShiftEnterBreaksTheLineAsEnterDoes) {
    Form form;
    TextBox memo("TextM1", true);
    memo.SetContainer(&form);
    memo.Move(0, 0, 4000, 1500);
    ASSERT_TRUE(ShowActive(form));
    memo.SetFocus();
    QWidget* view = memo.View();
    ASSERT_NE(view, nullptr);
    QTest::keyClicks(view, "a1");
    QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(view, "b2");
    EXPECT_EQ(memo.Text(), "a1\r\nb2");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(view)->blockCount(), 2);
    QTest::keyClick(view, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(memo.Text(), "a1\r\nb2\r\n");
    platform::ClipboardSetText(QStringLiteral("c3") + QChar(QChar::LineSeparator) + QStringLiteral("d4"));
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "a1\r\nb2\r\nc3\r\nd4");
    EXPECT_EQ(memo.SelStart(), memo.Text().size());
    QTest::keyClicks(view, "e");
    EXPECT_EQ(memo.Text(), "a1\r\nb2\r\nc3\r\nd4e");
    form.Unload();
}

} // namespace
