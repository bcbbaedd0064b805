// The mouse as the user works a text with it: the edit menu of a right click with an entry chosen by a
// click, the middle button's paste of the selection, and a text dragged with the left button and dropped
// on another widget. They run offscreen and on an X server alike (the middle button only where the window
// system has a selection, a drag only on a real window system; a drop from another program, or its drag passing
// over, handed to the widget as the window system hands it over, runs offscreen too). And a caret that does not
// blink, for the pictures of a view that a test compares.
#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <vector>

namespace testsupport {

// Right-clicks a point of a widget and, in the edit menu that comes up, clicks the entry of a command
// (QKeySequence::Paste, ...): the entry that shows the command's keys, whatever the language of its text.
// False when no menu came up or it had no such entry that could be chosen.
inline bool ChooseFromEditMenu(QWidget* surface, QPoint at, QKeySequence::StandardKey command) {
    bool chosen = false;
    const QString keys = QKeySequence(command).toString(QKeySequence::NativeText);
    QTimer::singleShot(50, surface, [&chosen, keys] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) {
            if (a->text().section(QLatin1Char('\t'), 1) != keys || !a->isEnabled()) continue;
            chosen = true;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
        menu->close();
    });
    QTest::mouseClick(surface, Qt::RightButton, {}, at);
    QApplication::processEvents();
    return chosen;
}

// True where the window system has a selection that the middle button pastes (X11).
inline bool HasMouseSelection() {
    return QGuiApplication::clipboard()->supportsSelection();
}

// Puts a text into the window system's selection, as a text selected in another program.
inline void SetMouseSelection(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
    QApplication::processEvents();
}

// A point inside the selected text of a view: the widget that takes the mouse and the point there.
struct TextPoint {
    QWidget* surface = nullptr;
    QPoint at;
};

// The middle of the n-th character of a one-line or multi-line view.
inline TextPoint PointOfCharacter(QWidget* view, int n) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(view)) {
        QTextCursor c = memo->textCursor();
        c.setPosition(n);
        QTextCursor next = c;
        next.setPosition(n + 1);
        const QRect a = memo->cursorRect(c), b = memo->cursorRect(next);
        return {memo->viewport(), QPoint((a.center().x() + b.center().x()) / 2, a.center().y())};
    }
    auto* line = qobject_cast<QLineEdit*>(view);
    if (!line) return {view, view->rect().center()};
    const QFontMetrics metrics = line->fontMetrics();
    const QString text = line->displayText();
    const int x = line->contentsRect().left() + line->textMargins().left() + 2 +
                  (metrics.horizontalAdvance(text.left(n)) + metrics.horizontalAdvance(text.left(n + 1))) / 2;
    return {line, QPoint(x, line->height() / 2)};
}

// True where a drag with the mouse runs: the offscreen platform ends every drag at once, dropping nothing.
inline bool CanDragAndDrop() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// A point of a widget on the way of a drag.
struct WidgetPoint {
    QWidget* widget = nullptr;
    QPoint at;
};

// Presses the left button on a point of a selected text, moves past the drag distance and carries the drag
// that starts over each point of the way in turn; the button is let go at the last one. The drag runs in a loop
// of its own: the moves and the release come from timers inside it. True when the release was made.
inline bool DragAlong(TextPoint from, const std::vector<WidgetPoint>& way) {
    if (way.empty()) return false;
    bool released = false;
    QWidget* surface = from.surface;
    int after = 0;
    for (const WidgetPoint& p : way) {
        after += 100;
        QTimer::singleShot(after, p.widget, [p] { QTest::mouseMove(p.widget, p.at); });
    }
    const WidgetPoint last = way.back();
    QTimer::singleShot(after + 200, last.widget, [last, &released] {
        QTest::mouseRelease(last.widget, Qt::LeftButton, {}, last.at);
        released = true;
    });
    QTest::mousePress(surface, Qt::LeftButton, {}, from.at);
    QTest::mouseMove(surface, from.at + QPoint(QApplication::startDragDistance() + 12, 0));
    const bool done = QTest::qWaitFor([&released] { return released; }, 3000);
    QApplication::processEvents();
    return done;
}

// A drag carried to a point of the target, where the button is let go.
inline bool DragAndDrop(TextPoint from, QWidget* target, QPoint to) {
    return DragAlong(from, {{target, to - QPoint(3, 0)}, {target, to}});
}

// The entry of a text of another program dragged over a widget and its move to a point, as the window system hands
// them to the widget.
inline void DragOverPoint(QWidget* surface, QPoint at, QMimeData& data) {
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
}

// A text of another program dragged over a point of a widget and let go there: the drag's visit (its entry and a
// move to the point) and the drop, as the window system hands them to the widget. Runs offscreen too. True when
// the widget took the drop.
inline bool DropFromOutside(QWidget* surface, QPoint at, const QString& text) {
    QMimeData data;
    data.setText(text);
    DragOverPoint(surface, at, data);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
}

// A text of another program dragged over a point of a widget and on elsewhere, never let go there: the drag's visit
// (its entry, a move to the point) and its leaving, as the window system hands them to the widget. Runs offscreen
// too.
inline void DragOverFromOutside(QWidget* surface, QPoint at, const QString& text) {
    QMimeData data;
    data.setText(text);
    DragOverPoint(surface, at, data);
    QDragLeaveEvent leave;
    QApplication::sendEvent(surface, &leave);
    QApplication::processEvents();
}

// While it lives, the caret of a text does not blink: a picture of a view shows it or not, whenever it is taken.
class SteadyCaret {
public:
    SteadyCaret() : flash_(QGuiApplication::styleHints()->cursorFlashTime()) {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(flash_); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int flash_;
};

} // namespace testsupport
