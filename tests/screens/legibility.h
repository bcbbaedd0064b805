// A check of a window as its user reads it: every text of a label, button, check box, group title,
// tab and window title fits its control, no shown control covers another, a combo's open list is as
// wide as its longest entry needs (within the screen) and an entry cut there has its whole text as
// tooltip. Each problem is one line naming the control and what is wrong.
#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

QStringList LegibilityProblems(QWidget* window);

} // namespace testsupport
