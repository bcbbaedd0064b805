// The X server's own pointer and keyboard, worked through its XTEST extension: a test drives the program as
// the user does, with events that come through the window system, with its grabs and its order (a drag's own
// loop takes the release of the button that began it; a key goes to the window that has the X focus).
//
// Each call returns once the X server has made the event; the program takes it when its event loop next
// turns, so a test waits for the effect with a wait-for. The calls work only where Available() is true (an
// X server with XTEST, as Xvfb has it); elsewhere they do nothing and return false.
//
// A test whose fault would hold the program in a loop of its own (a drag that never ends, a box nobody can
// close) keeps a LoopBreaker around it, so that it fails instead of hanging.
#pragma once

#include <QPoint>
#include <Qt>
#include <functional>
#include <vector>

class QDrag;
class QTimer;
class QWidget;

namespace testsupport::x_input {

// True on an X server with XTEST, the program's windows on it.
bool Available();

// Moves the pointer to a point of the screen, in the program's global coordinates (QWidget::mapToGlobal).
bool MoveTo(QPoint global);
bool MoveTo(const QWidget* widget, QPoint at);
bool Press(Qt::MouseButton button = Qt::LeftButton);
bool Release(Qt::MouseButton button = Qt::LeftButton);
// A press and a release of the button at a point of a widget.
bool Click(const QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// Presses a key and lets it go, the modifiers (Shift, Control, Alt) held around it. The keys: letters, digits,
// Return, Enter, Escape, Tab, Backspace, Delete, Space, the arrows, Home, End, F1 to F12; false for any other.
bool KeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// A key as the user's next one comes: `pauseMs` from now (played from whichever event loop runs then), after
// which `done` must hold within `timeoutMs`. True once it held after the key.
bool KeyClickAfterPause(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::function<bool()>& done,
                        int pauseMs = 400, int timeoutMs = 3000);

// The drag the program runs (in its own loop) now, or null.
QDrag* RunningDrag();

// A drag with the left button: pressed at the global point `from`, the pointer moved to each point of `path`
// in turn, the button let go at the last one. The moves start once the program has taken the press; each step
// comes `stepMs` after the one before, played from whichever event loop runs then (a drag's own loop among them).
// True once the button was let go and the program has done with it, each within `timeoutMs`: the program no
// longer holds the button down, no drag of its own runs any more, and what its handling left for the next turn of
// the event loop has run (a box brought up there has been closed). A test thus counts the user's pause before the
// next key from the drop as handled, not from the release as sent.
bool Drag(QPoint from, const std::vector<QPoint>& path, int stepMs = 60, int timeoutMs = 5000);
// As Drag, for a gesture that must start a drag of the program's own (text dragged out of a field): false as
// well when none started.
bool DragAndDrop(QPoint from, const std::vector<QPoint>& path, int stepMs = 60, int timeoutMs = 5000);
// As Drag, for a drag out of a window of another program: `pressed` tells when that program has taken the press,
// `ended` when its drag has come to its end after the release. True once it has; what the drop brings to a window of
// this program may still be on its way, so a test waits for it.
bool DragFromOtherProgram(QPoint from, const std::vector<QPoint>& path, const std::function<bool()>& pressed,
                          const std::function<bool()>& ended, int stepMs = 60, int timeoutMs = 5000);

} // namespace testsupport::x_input

namespace testsupport {

// Frees a test that a loop of the program would hold for ever: from `afterMs` on (counted from its making)
// and until it is destroyed, it ends every drag still running and closes every modal window still up, again every
// few milliseconds, in whichever event loop runs (a drag's own loop and a box's own loop among them). Fired() tells
// whether it had anything to end. A test keeps one around the steps a fault would hang, with a time well beyond their
// own.
class LoopBreaker {
public:
    explicit LoopBreaker(int afterMs);
    ~LoopBreaker();
    LoopBreaker(const LoopBreaker&) = delete;
    LoopBreaker& operator=(const LoopBreaker&) = delete;
    bool Fired() const { return fired_; }

private:
    void Break();
    QTimer* timer_;
    bool fired_ = false;
};

} // namespace testsupport
