// Clicks on the toolbar that reach the shown main window faster than it works: each one is taken.
#include "support/form1_tabs_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using namespace editor;

namespace {

class Form1QuickClicks : public testsupport::Form1TabsTest {
protected:
    QToolButton* ToolButton(const QString& tooltip) {
        auto* bar = qobject_cast<QToolBar*>(form().Toolbar1.View());
        if (!bar) return nullptr;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->toolTip() == tooltip && b->isVisible()) return b;
        return nullptr;
    }
};

// The clicks are queued as the window system hands quick clicks over (press and release at the
// button's middle; every second press is followed by a double click) and the event loop then turns once:
// every click adds one "Физлицо" tab.
TEST_F(Form1QuickClicks, EveryQueuedClickOnAddGivesOneTab) {
    form().TS1.SetSelectedItem(form().TS1.Item(LastTab(person)));
    form().ДобавитьРаздел(QString(), true);
    QApplication::processEvents();
    const int before = form().TS1.Count();

    for (const int clicks : {1, 2, 7}) {
        SCOPED_TRACE(clicks);
        const int start = form().TS1.Count();
        QToolButton* add = ToolButton(QStringLiteral("Добавить раздел"));
        ASSERT_NE(add, nullptr);
        QWindow* window = add->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPointF local = add->mapTo(add->window(), add->rect().center());
        const QPointF global = add->mapToGlobal(add->rect().center());
        auto post = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QCoreApplication::postEvent(window, new QMouseEvent(type, local, global, Qt::LeftButton, buttons, {}));
        };
        for (int i = 0; i < clicks; ++i) {
            post(QEvent::MouseButtonPress, Qt::LeftButton);
            if (i % 2 == 1) post(QEvent::MouseButtonDblClick, Qt::LeftButton);
            post(QEvent::MouseButtonRelease, Qt::NoButton);
        }
        QApplication::processEvents();
        EXPECT_EQ(form().TS1.Count(), start + clicks);
        EXPECT_EQ(form().TS1.SelectedItem(), form().TS1.Item(LastTab(person)));
    }
    EXPECT_EQ(form().TS1.Count(), before + 10);
}

} // namespace
