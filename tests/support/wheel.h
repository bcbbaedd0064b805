// Turns the mouse wheel over a widget as the window system delivers it (as Qt Test does its mouse
// events), so that a widget that leaves the wheel alone passes it on to its parent.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace testsupport {

// delta: -120 is one notch towards the user, 120 one notch away.
inline void TurnWheel(QWidget* target, int delta) {
    const QPoint at = target->rect().center();
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
    QApplication::processEvents();
}

} // namespace testsupport
