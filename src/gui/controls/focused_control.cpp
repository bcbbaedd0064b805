/*
 * Climbs from Qt's focus widget up its parents and returns the first one's owning control,
 * stopping at the window.
 */
#include "controls/focused_control.h"

#include "controls/control.h"

#include <QApplication>
#include <QWidget>

namespace platform {

Control* FocusedControl() {
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (Control* owner = Control::OwnerOfView(w)) return owner;
        if (w->isWindow()) break;
    }
    return nullptr;
}

} // namespace platform
