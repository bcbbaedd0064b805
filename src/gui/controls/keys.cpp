// Key codes, shift masks, character codes and mouse buttons of Qt's input events, as the program's
// event handlers expect them. A key's code follows the key, not the character the layout puts on
// it: under a Cyrillic layout the letters give the codes of the Latin letters on the same keys.
#include "controls/control.h"

#include <QKeyEvent>
#include <cstring>

namespace platform {

namespace {

// The key code of a physical key of the character area, by its place on the keyboard (the US
// layout's code of that key); 0 for another key. The window system numbers the keys as the kernel
// does, plus 8.
int KeyCodeOfScanCode(quint32 scanCode) {
    if (scanCode < 8) return 0;
    static const char* const kRows[] = {
        // kernel key numbers 2..13, 16..27, 30..41, 43..53
        "1234567890",
        "QWERTYUIOP",
        "ASDFGHJKL",
        "ZXCVBNM",
    };
    static const int kRowStart[] = {2, 16, 30, 44};
    const int k = static_cast<int>(scanCode) - 8;
    for (int r = 0; r < 4; ++r) {
        const int at = k - kRowStart[r];
        if (at >= 0 && at < static_cast<int>(std::strlen(kRows[r]))) return kRows[r][at];
    }
    switch (k) {
    case 12: // minus
        return 189;
    case 13: // equals
        return 187;
    case 26: // left bracket
        return 219;
    case 27: // right bracket
        return 221;
    case 39: // semicolon
        return 186;
    case 40: // apostrophe
        return 222;
    case 41: // grave accent
        return 192;
    case 43: // backslash
        return 220;
    case 51: // comma
        return 188;
    case 52: // full stop
        return 190;
    case 53: // slash
        return 191;
    case 86: // the extra key beside the left Shift
        return 226;
    default:
        return 0;
    }
}

// The key code of a punctuation key by the character the layout gives it; 0 for another key.
int KeyCodeOfPunctuation(int key) {
    switch (key) {
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Slash:
        return 191;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

// The key code of a key of the numeric keypad; 0 for another key.
int KeyCodeOfKeypad(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

} // namespace

int KeyCodeOf(const QKeyEvent* event) {
    int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_CapsLock:
        return 20;
    default:
        break;
    }
    if (event->modifiers() & Qt::KeypadModifier) {
        if (int code = KeyCodeOfKeypad(key)) return code;
    }
    // A Latin layout's letter is the letter's code, wherever the layout puts it.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    // Any other layout (a Cyrillic one) and the keys whose character depends on Shift: the code of
    // the key's place on the keyboard.
    if (int code = KeyCodeOfScanCode(event->nativeScanCode())) return code;
    // Without the key's place: the character the key gives.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (int code = KeyCodeOfPunctuation(key)) return code;
    quint32 vk = event->nativeVirtualKey();
    if (vk >= 'a' && vk <= 'z') return static_cast<int>(vk - 'a' + 'A');
    if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk);
    return 0;
}

int ShiftOfModifiers(Qt::KeyboardModifiers mods) {
    int shift = 0;
    if (mods & Qt::ShiftModifier) shift |= vbShiftMask;
    if (mods & Qt::ControlModifier) shift |= vbCtrlMask;
    if (mods & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

int ShiftOf(const QKeyEvent* event) {
    return ShiftOfModifiers(event->modifiers());
}

int ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int KeyAsciiOf(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    // Ctrl with a letter key (of any layout) types the control characters 1..26.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        int code = KeyCodeOf(event);
        if (code >= 'A' && code <= 'Z') return code - 'A' + 1;
    }
    QString text = event->text();
    if (text.isEmpty()) return 0;
    return text.at(0).unicode();
}

} // namespace platform
