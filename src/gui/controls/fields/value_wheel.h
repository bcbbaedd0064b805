// The mouse wheel over a control whose value the wheel would step (a combo, a picture combo, a date
// picker, an in-cell editor): the wheel never changes the value, whether the control holds the focus or
// not, and never gives it the focus. It goes on to what lies under the pointer, so that the page under it
// scrolls: the frame that holds the control, or the grid that an editor standing on the window covers. An
// open list is a window of its own and scrolls its entries; the keys and a click still choose a value.
#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace platform {

// The focus policy of such a view: taken by a click and by Tab, not by the wheel.
inline void NoWheelFocus(QWidget* view) {
    if (view->focusPolicy() == Qt::WheelFocus) view->setFocusPolicy(Qt::StrongFocus);
}

// Hands the wheel to the widget under the pointer beneath the view, within the view's parent (the parent
// itself when nothing else lies there), and on up its parents until one takes it, as Qt passes on a wheel
// that a widget leaves. The passed event is no event of the window system: it gives no widget the focus.
inline void PassWheelBeneath(QWidget* view, QWheelEvent* e) {
    e->accept();
    QWidget* parent = view->parentWidget();
    if (!parent) return;
    QPoint at = view->mapTo(parent, e->position().toPoint());
    const bool transparent = view->testAttribute(Qt::WA_TransparentForMouseEvents);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* target = parent->childAt(at);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    if (target && target != view && !view->isAncestorOf(target))
        at = target->mapFrom(parent, at);
    else
        target = parent;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        QWheelEvent passed(QPointF(at), e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(),
                           e->modifiers(), e->phase(), e->inverted(), e->source());
        if (QApplication::sendEvent(w, &passed) && passed.isAccepted()) return;
        if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation)) return;
        at += w->pos();
    }
}

} // namespace platform
