// Key codes by the physical key under any keyboard layout, and what a swallowed key still does.
#include "gui_fixture.h"

#include "platform/clipboard.h"
#include "controls/fields/combobox.h"
#include "controls/fields/textbox.h"

#include <QKeyEvent>

using namespace platform;

namespace {

// X key codes of the physical keys (the kernel's code plus 8), as the X server reports them.
constexpr quint32 kScanC = 46 + 8, kScanA = 30 + 8, kScanQ = 16 + 8, kScanV = 47 + 8, kScan2 = 3 + 8;
constexpr quint32 kScanComma = 51 + 8, kScanSemicolon = 39 + 8, kScanGrave = 41 + 8, kScanBracketLeft = 26 + 8;

// A Cyrillic letter's key is the code of its capital, as the window system reports it.
constexpr int kCyrES = 0x0421, kCyrEF = 0x0424, kCyrBE = 0x0411, kCyrZHE = 0x0416, kCyrIO = 0x0401, kCyrHA = 0x0425,
              kCyrEM = 0x041C;

struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    quint32 scanCode;
    quint32 nativeKey; // the layout's key symbol
    const char* text;
    int code;  // KeyDown's key code
    int ascii; // KeyPress's character code
};

QKeyEvent Event(const KeyCase& c) {
    return QKeyEvent(QEvent::KeyPress, c.key, c.mods, c.scanCode, c.nativeKey, 0, QString::fromUtf8(c.text));
}

TEST(KeyCodes, LettersGiveTheirLatinKeyCodesUnderAnyLayout) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const KeyCase cases[] = {
        // A Russian layout: the letters report Cyrillic keys and symbols; the physical key decides.
        {"с on the C key", kCyrES, none, kScanC, 0x6d3, "с", 'C', 0x441},
        {"Ф on the A key", kCyrEF, Qt::ShiftModifier, kScanA, 0x6e6, "Ф", 'A', 0x424},
        {"б on the comma key", kCyrBE, none, kScanComma, 0x6c2, "б", 188, 0x431},
        {"ж on the semicolon key", kCyrZHE, none, kScanSemicolon, 0x6d6, "ж", 186, 0x436},
        {"ё on the grave key", kCyrIO, none, kScanGrave, 0x6a3, "ё", 192, 0x451},
        {"х on the left bracket key", kCyrHA, none, kScanBracketLeft, 0x6c8, "х", 219, 0x445},
        {"Ctrl+м on the V key", kCyrEM, Qt::ControlModifier, kScanV, 0x6cd, "\x16", 'V', 22},
        // A Latin layout: the layout's letter, as the platform gives it (a French A on the Q key).
        {"A on the Q key", Qt::Key_A, none, kScanQ, 'a', "a", 'A', 'a'},
        {"Shift+2 typing @", Qt::Key_At, Qt::ShiftModifier, kScan2, '@', "@", '2', '@'},
        // Without a scan code (a platform that gives none): the key itself.
        {"plain A", Qt::Key_A, none, 0, 0, "a", 'A', 'a'},
        {"Ctrl+V as the test tool sends it", Qt::Key_V, Qt::ControlModifier, 0, 0, "v", 'V', 22},
        {"comma", Qt::Key_Comma, none, 0, 0, ",", 188, ','},
        {"digit", Qt::Key_7, none, 0, 0, "7", '7', '7'},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, 0, 0, "7", 103, '7'},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 0, 0, "-", 109, '-'},
        {"F5", Qt::Key_F5, none, 0, 0, "", 116, 0},
        {"left arrow", Qt::Key_Left, none, 0, 0, "", vbKeyLeft, 0},
        {"Cyrillic letter with no key known", kCyrES, none, 0, 0x6d3, "с", 0, 0x441},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        QKeyEvent e = Event(c);
        EXPECT_EQ(KeyCodeOf(&e), c.code);
        EXPECT_EQ(KeyAsciiOf(&e), c.ascii);
    }
}

class KeysTest : public GuiTest {
protected:
    // Sends a key press and its release to the focused view as the window system delivers them.
    static void Press(QWidget* view, const KeyCase& c) {
        QKeyEvent press = Event(c);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.mods, c.scanCode, c.nativeKey, 0, QString::fromUtf8(c.text));
        QApplication::sendEvent(view, &release);
    }
};

TEST_F(KeysTest, RussianLetterTypedInATextBoxRaisesKeyDownWithTheLatinCode) {
    Form form;
    form.KeyPreview = true;
    TextBox box("txtEdit");
    box.SetContainer(&form);
    std::vector<QString> seen;
    form.KeyDown = [&](int& code, int& shift) { seen.push_back(QString("form %1/%2").arg(code).arg(shift)); };
    box.KeyDown = [&](int& code, int&) { seen.push_back(QString("box %1").arg(code)); };
    box.KeyPress = [&](int& ascii) { seen.push_back(QString("press %1").arg(ascii)); };
    ASSERT_TRUE(ShowActive(form));
    ASSERT_TRUE(box.SetFocus());
    Press(box.View(), {"с", kCyrES, Qt::NoModifier, kScanC, 0x6d3, "с", 0, 0});
    EXPECT_EQ(seen, (std::vector<QString>{"form 67/0", "box 67", "press 1089"}));
    EXPECT_EQ(box.Text(), QString::fromUtf8("с"));
    form.Unload();
}

// The window's key handler swallows Ctrl+V and Shift+Insert (its own paste command runs there). A
// swallowed key loses its own handling but not the character it types: Ctrl+V still reaches KeyPress
// and the control's own paste, while Shift+Insert, which types nothing, stays blocked.
TEST_F(KeysTest, SwallowedCtrlVStillPastesIntoTheFocusedControl) {
    Form form;
    form.KeyPreview = true;
    TextBox line("Text1"), memo("TextM1", true);
    ComboBox combo("Cm1");
    int y = 0;
    for (Control* c : std::initializer_list<Control*>{&line, &memo, &combo}) {
        c->SetContainer(&form);
        c->Move(0, y, 3000, 315);
        y += 500;
    }
    int paste = 0;
    form.KeyDown = [&](int& code, int& shift) {
        if ((code == 'V' && shift == vbCtrlMask) || (code == vbKeyInsert && shift == vbShiftMask)) {
            ++paste;
            code = 0;
        }
    };
    std::vector<int> pressed;
    form.KeyPress = [&](int& ascii) { pressed.push_back(ascii); };
    ASSERT_TRUE(ShowActive(form));
    for (Control* c : std::initializer_list<Control*>{&line, &memo, &combo}) {
        SCOPED_TRACE(c->Name.toStdString());
        ClipboardSetText("вставка");
        ASSERT_TRUE(c->SetFocus());
        c->SetText("");
        paste = 0;
        pressed.clear();
        QTest::keyClick(c->View(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(c->Text(), "");
        QTest::keyClick(c->View(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c->Text(), QString::fromUtf8("вставка"));
        EXPECT_EQ(paste, 2);
        EXPECT_EQ(pressed, (std::vector<int>{22}));
        // Ctrl+V under a Russian layout is the same key.
        c->SetText("");
        Press(c->View(), {"Ctrl+м", kCyrEM, Qt::ControlModifier, kScanV, 0x6cd, "\x16", 0, 0});
        EXPECT_EQ(c->Text(), QString::fromUtf8("вставка"));
        EXPECT_EQ(paste, 3);
    }
    // A KeyPress that cancels the character stops the paste too.
    form.KeyPress = [](int& ascii) {
        if (ascii == 22) ascii = 0;
    };
    line.SetFocus();
    line.SetText("");
    QTest::keyClick(line.View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line.Text(), "");
    form.Unload();
}

// A swallowed key that types a printable character still types it, as on the platform; keys that
// type nothing (Delete, the arrows) are stopped whole.
TEST_F(KeysTest, SwallowedKeyStopsItsOwnHandlingButNotItsCharacter) {
    Form form;
    TextBox box("txtEdit");
    box.SetContainer(&form);
    box.KeyDown = [](int& code, int&) {
        if (code == 'X' || code == vbKeyDelete || code == vbKeyLeft) code = 0;
    };
    ASSERT_TRUE(ShowActive(form));
    ASSERT_TRUE(box.SetFocus());
    box.SetText("ab");
    box.SetSelStart(1);
    QTest::keyClick(box.View(), Qt::Key_Delete);
    QTest::keyClick(box.View(), Qt::Key_Left);
    EXPECT_EQ(box.Text(), "ab");
    EXPECT_EQ(box.SelStart(), 1);
    QTest::keyClick(box.View(), Qt::Key_X);
    EXPECT_EQ(box.Text(), "axb");
    form.Unload();
}

} // namespace
