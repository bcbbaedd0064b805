#include "support/x_input.h"

#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QDrag>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <utility>

namespace testsupport::x_input {

namespace {

// The test's own connection to the X server named by DISPLAY; null where there is none or it lacks XTEST.
Display* Server() {
    static Display* const display = []() -> Display* {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
        Display* d = XOpenDisplay(nullptr);
        if (!d) return nullptr;
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
            XCloseDisplay(d);
            return nullptr;
        }
        return d;
    }();
    return display;
}

// Waits until the X server has made the events asked for.
bool Sent(Display* d) {
    XSync(d, False);
    return true;
}

unsigned ButtonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    default:
        return 0;
    }
}

bool PressOrRelease(Qt::MouseButton button, bool press) {
    Display* d = Server();
    const unsigned number = ButtonNumber(button);
    if (!d || number == 0) return false;
    XTestFakeButtonEvent(d, number, press ? True : False, CurrentTime);
    return Sent(d);
}

KeySym KeySymOf(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Space:
        return XK_space;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    default:
        return NoSymbol;
    }
}

} // namespace

// A drag's object is a child of the widget it starts from until it is deleted, once its loop has returned.
QDrag* RunningDrag() {
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* drag = w->findChild<QDrag*>(QString(), Qt::FindDirectChildrenOnly)) return drag;
    }
    return nullptr;
}

bool Available() {
    return Server() != nullptr;
}

bool MoveTo(QPoint global) {
    Display* d = Server();
    if (!d) return false;
    // The X server counts in the screen's own pixels.
    const QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    XTestFakeMotionEvent(d, -1, qRound(global.x() * ratio), qRound(global.y() * ratio), CurrentTime);
    return Sent(d);
}

bool MoveTo(const QWidget* widget, QPoint at) {
    return widget && MoveTo(widget->mapToGlobal(at));
}

bool Press(Qt::MouseButton button) {
    return PressOrRelease(button, true);
}

bool Release(Qt::MouseButton button) {
    return PressOrRelease(button, false);
}

bool Click(const QWidget* widget, QPoint at, Qt::MouseButton button) {
    return MoveTo(widget, at) && Press(button) && Release(button);
}

bool KeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Display* d = Server();
    const KeySym sym = KeySymOf(key);
    if (!d || sym == NoSymbol) return false;
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return false;
    std::vector<KeyCode> held;
    const std::pair<Qt::KeyboardModifier, KeySym> mods[] = {
        {Qt::ShiftModifier, XK_Shift_L}, {Qt::ControlModifier, XK_Control_L}, {Qt::AltModifier, XK_Alt_L}};
    for (const auto& [modifier, modSym] : mods) {
        if (!(modifiers & modifier)) continue;
        const KeyCode modCode = XKeysymToKeycode(d, modSym);
        if (modCode == 0) return false;
        held.push_back(modCode);
    }
    for (const KeyCode c : held) XTestFakeKeyEvent(d, c, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    for (auto c = held.rbegin(); c != held.rend(); ++c) XTestFakeKeyEvent(d, *c, False, CurrentTime);
    return Sent(d);
}

bool KeyClickAfterPause(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::function<bool()>& done, int pauseMs,
                        int timeoutMs) {
    if (!Server()) return false;
    bool sent = false;
    QTimer player;
    player.setSingleShot(true);
    QObject::connect(&player, &QTimer::timeout, &player, [&] { sent = KeyClick(key, modifiers); });
    player.start(pauseMs);
    return QTest::qWaitFor([&] { return sent && done(); }, pauseMs + timeoutMs);
}

namespace {

// Notes whether a drag of the program's own starts while it lives. A drag's object is made as a child of the
// widget it starts from, which is told while the object is still being made; so the child is looked at once the
// event loop turns next, which is the drag's own loop.
class DragWatch : public QObject {
public:
    DragWatch() { qApp->installEventFilter(this); }
    bool Ran() const { return ran_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && watched->isWidgetType()) {
            QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
            QTimer::singleShot(0, this, [this, child] {
                if (qobject_cast<QDrag*>(child.data())) ran_ = true;
            });
        }
        return false;
    }

private:
    bool ran_ = false;
};

bool LeftHeld() {
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

// Plays a drag as Drag says; `ran` tells whether a drag of the program's own started for it. `taken` tells when the
// program the drag starts in has the press, `ended` when it has done with the release.
bool PlayDrag(QPoint from, const std::vector<QPoint>& path, int stepMs, int timeoutMs, bool& ran,
              const std::function<bool()>& taken, const std::function<bool()>& ended) {
    ran = false;
    if (!Server() || path.empty()) return false;
    const DragWatch watch;
    if (!MoveTo(from) || !Press(Qt::LeftButton)) return false;
    // The program has the press before the pointer moves: the moves and the release come after it in its time too.
    if (!QTest::qWaitFor(taken, timeoutMs)) {
        Release(Qt::LeftButton);
        qWarning("x_input: the program did not take the press within %d ms", timeoutMs);
        return false;
    }
    // The steps are played by a timer of the application, which runs in every event loop.
    bool released = false;
    size_t next = 0;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, &player, [&] {
        if (next < path.size()) MoveTo(path[next++]);
        if (next < path.size() || released) return;
        Release(Qt::LeftButton);
        released = true;
        player.stop();
    });
    player.start(stepMs);
    if (!QTest::qWaitFor([&released] { return released; }, timeoutMs)) {
        // Never left with the button down.
        Release(Qt::LeftButton);
        qWarning("x_input: the drag's button was not let go within %d ms", timeoutMs);
        return false;
    }
    // The release has reached the program, and its drag, if one started, has returned from its loop.
    const bool done = QTest::qWaitFor(ended, timeoutMs);
    // What the drag's handling queued for the next turn runs before a step queued after it.
    bool turned = false;
    QObject marker;
    QTimer::singleShot(0, &marker, [&turned] { turned = true; });
    if (!done || !QTest::qWaitFor([&turned] { return turned; }, timeoutMs)) {
        qWarning("x_input: the program did not finish with the drop within %d ms", timeoutMs);
        return false;
    }
    ran = watch.Ran();
    return true;
}

// The program here has let the button go and runs no drag of its own any more.
bool DragDone() {
    return !LeftHeld() && !RunningDrag();
}

} // namespace

bool Drag(QPoint from, const std::vector<QPoint>& path, int stepMs, int timeoutMs) {
    bool ran = false;
    return PlayDrag(from, path, stepMs, timeoutMs, ran, LeftHeld, DragDone);
}

bool DragAndDrop(QPoint from, const std::vector<QPoint>& path, int stepMs, int timeoutMs) {
    bool ran = false;
    if (!PlayDrag(from, path, stepMs, timeoutMs, ran, LeftHeld, DragDone)) return false;
    if (!ran) qWarning("x_input: the button was let go without a drag of the program's own");
    return ran;
}

bool DragFromOtherProgram(QPoint from, const std::vector<QPoint>& path, const std::function<bool()>& pressed,
                          const std::function<bool()>& ended, int stepMs, int timeoutMs) {
    bool ran = false;
    return PlayDrag(from, path, stepMs, timeoutMs, ran, pressed, ended);
}

} // namespace testsupport::x_input

namespace testsupport {

LoopBreaker::LoopBreaker(int afterMs) : timer_(new QTimer) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
        // From now on every few milliseconds, in whichever loop runs.
        timer_->setSingleShot(false);
        timer_->start(20);
        Break();
    });
    timer_->start(afterMs);
}

LoopBreaker::~LoopBreaker() {
    delete timer_;
}

void LoopBreaker::Break() {
    if (x_input::RunningDrag()) fired_ = true;
    QDrag::cancel();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        fired_ = true;
        // A box without an escape button would not close.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}

} // namespace testsupport
