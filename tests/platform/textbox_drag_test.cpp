// What follows a drag out of a multi-line box: the window told of a drop that does not fit, the box that took a
// drop entered. Both come once the source view's handling of the mouse has returned, never from inside it, where
// a message's own loop would run while the view still takes the button for held.
#include "gui_fixture.h"
#include "controls/fields/textbox.h"
#include "support/user_mouse.h"

#include <QPlainTextEdit>

using namespace platform;

namespace {

// Tells whether a widget is inside its handling of a mouse move.
class MoveHandling : public QObject {
public:
    explicit MoveHandling(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~MoveHandling() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    bool inside = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseMove || inside) return false;
        inside = true;
        QCoreApplication::sendEvent(watched, event);
        inside = false;
        return true;
    }

private:
    QPointer<QWidget> widget_;
};

class TextBoxDrag : public GuiTest {};

TEST_F(TextBoxDrag, WhatFollowsADragOutOfAMultiLineBoxComesAfterTheViewsHandlingOfTheMouse) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    Form form;
    TextBox source("TextM1", true), target("Text2");
    source.SetContainer(&form);
    target.SetContainer(&form);
    source.Move(0, 0, 6000, 1200);
    target.Move(0, 1500, 6000, 400);
    target.SetMaxLength(20);
    ASSERT_TRUE(ShowActive(form));
    auto* memo = qobject_cast<QPlainTextEdit*>(source.View());
    ASSERT_TRUE(memo);
    const MoveHandling handling(memo->viewport());
    struct Seen {
        bool happened = false;
        bool insideTheMove = false;
    } told, entered;
    form.TextTooLong = [&](Control&, int, int) { told = {true, handling.inside}; };
    target.GotFocus = [&] { entered = {true, handling.inside}; };
    struct Case {
        const char* name;
        QString dragged;
        Seen& seen;
    };
    const Case cases[] = {
        {"a text that does not fit: the window is told", QStringLiteral("контакт 0123456789 abcdefghijk"), told},
        {"a text that fits: the box it went to is entered", QStringLiteral("0123456789"), entered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.SetText("ab 12");
        source.SetText(c.dragged);
        source.SetFocus();
        source.SetSelStart(0);
        source.SetSelLength(static_cast<int>(c.dragged.size()));
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::DragAndDrop(testsupport::PointOfCharacter(memo, 4), target.View(),
                                             target.View()->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.seen.happened; }, 2000));
        EXPECT_FALSE(c.seen.insideTheMove);
    }
    form.Unload();
}

} // namespace
