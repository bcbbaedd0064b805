// What follows a drag out of a multi-line box: the window told of a drop that does not fit, the box that took a
// drop entered. Both come once the source view's handling of the mouse has returned, never from inside it, where
// a message's own loop would run while the view still takes the button for held.
#include "gui_fixture.h"
#include "controls/fields/combobox.h"
#include "controls/fields/imagecombo.h"
#include "controls/fields/textbox.h"
#include "support/text_caret.h"
#include "support/user_mouse.h"

#include <QComboBox>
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

// A text dragged out of a multi-line box that puts nothing into a one-line box or a combo's edit box, let go there
// without room for it or carried on past it, leaves the caret and the selection of the box the user is not in as
// they were, in the box and in its view.
TEST_F(TextBoxDrag, ADragThatPutsNothingIntoABoxLeavesItsCaretAndSelection) {
    if (!testsupport::CanDragAndDrop()) GTEST_SKIP() << "no drag and drop offscreen";
    Form form;
    TextBox source("TextM1", true), line("Text2");
    ComboBox combo("Cm1", 0);
    for (Control* c : {static_cast<Control*>(&source), static_cast<Control*>(&line), static_cast<Control*>(&combo)})
        c->SetContainer(&form);
    source.Move(0, 0, 6000, 1200);
    line.Move(0, 1500, 6000, 315);
    combo.Move(0, 2100, 6000, 315);
    line.SetMaxLength(5);
    combo.SetMaxLength(5);
    int told = 0;
    form.TextTooLong = [&](Control&, int, int) { ++told; };
    ASSERT_TRUE(ShowActive(form));
    auto* comboView = qobject_cast<QComboBox*>(combo.View());
    ASSERT_TRUE(comboView && comboView->lineEdit());
    QWidget* window = form.View();
    // A point of the window below the boxes, where nothing takes a drop.
    const QPoint nowhere = window->mapFromGlobal(comboView->mapToGlobal(QPoint(10, comboView->height() + 20)));
    ASSERT_TRUE(window->rect().contains(nowhere));
    const std::pair<Control*, QWidget*> targets[] = {{&line, line.View()}, {&combo, comboView->lineEdit()}};
    const QString dragged = QStringLiteral("0123456789");
    for (const auto& [target, surface] : targets) {
        for (const bool letGo : {true, false}) {
            SCOPED_TRACE(target->TypeName().toStdString() + (letGo ? ", let go there" : ", carried on past it"));
            target->SetText("ab 1");
            target->SetFocus();
            QApplication::processEvents();
            if (auto* box = dynamic_cast<TextBox*>(target)) {
                box->SetSelStart(1);
                box->SetSelLength(2);
            } else {
                combo.SetSelStart(1);
                combo.SetSelLength(2);
            }
            source.SetText(dragged);
            source.SetFocus();
            source.SetSelStart(0);
            source.SetSelLength(static_cast<int>(dragged.size()));
            QApplication::processEvents();
            const QString before = testsupport::CaretOf(*target);
            told = 0;
            const QPoint over = surface->rect().center();
            std::vector<testsupport::WidgetPoint> way{{surface, over - QPoint(3, 0)}, {surface, over}};
            if (!letGo) way.push_back({window, nowhere});
            ASSERT_TRUE(testsupport::DragAlong(testsupport::PointOfCharacter(source.View(), 4), way));
            QApplication::processEvents();
            EXPECT_EQ(told, letGo ? 1 : 0);
            EXPECT_EQ(target->Text().toStdString(), "ab 1");
            EXPECT_EQ(source.Text(), dragged);
            EXPECT_EQ(testsupport::CaretOf(*target).toStdString(), before.toStdString());
        }
    }
    form.Unload();
}

// A drag of another program passing over a one-line box, a multi-line box, a combo's edit box or a picture combo's, and
// its drop, are answered only as a copy, whether the text fits or not and whatever the user asked for: the other
// program acts on the last answer it had, which may be one given over another field, so that it keeps its text whatever
// the drop comes to. A drop that fits goes in.
TEST_F(TextBoxDrag, ADragFromAnotherProgramIsAnsweredOnlyAsACopy) {
    Form form;
    TextBox line("Text1"), memo("TextM1", true);
    ComboBox combo("Cm1", 0);
    ImageCombo picture("ICm1");
    line.SetContainer(&form);
    memo.SetContainer(&form);
    combo.SetContainer(&form);
    picture.SetContainer(&form);
    line.Move(0, 0, 6000, 315);
    memo.Move(0, 500, 6000, 1200);
    combo.Move(0, 1900, 6000, 315);
    picture.Move(0, 2400, 6000, 315);
    for (Control* c : {static_cast<Control*>(&line), static_cast<Control*>(&memo), static_cast<Control*>(&combo),
                       static_cast<Control*>(&picture)}) {
        c->SetText("ab 12");
        if (auto* box = dynamic_cast<TextBox*>(c)) box->SetMaxLength(10);
    }
    combo.SetMaxLength(10);
    ASSERT_TRUE(ShowActive(form));
    auto* memoView = qobject_cast<QPlainTextEdit*>(memo.View());
    auto* comboView = qobject_cast<QComboBox*>(combo.View());
    auto* pictureView = qobject_cast<QComboBox*>(picture.View());
    ASSERT_TRUE(memoView && comboView && comboView->lineEdit() && pictureView && pictureView->lineEdit());
    struct Surface {
        const char* name;
        QWidget* widget;
        Control* target;
    };
    const Surface surfaces[] = {{"a one-line box", line.View(), &line},
                                {"a multi-line box", memoView->viewport(), &memo},
                                {"a combo", comboView->lineEdit(), &combo},
                                {"a picture combo", pictureView->lineEdit(), &picture}};
    struct Case {
        QString text;
        Qt::KeyboardModifiers modifiers; // Shift asks for a move, Ctrl for a copy
        Qt::DropAction answer;
    };
    const Case cases[] = {
        {"01234", Qt::ShiftModifier, Qt::CopyAction},    {"01234", Qt::NoModifier, Qt::CopyAction},
        {"01234", Qt::ControlModifier, Qt::CopyAction},  {"012345", Qt::ShiftModifier, Qt::CopyAction},
        {"012345", Qt::ControlModifier, Qt::CopyAction},
    };
    for (const auto& [name, surface, target] : surfaces) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.text.toStdString() +
                         (c.modifiers == Qt::ShiftModifier ? ", a move" : ", a copy"));
            QMimeData data;
            data.setText(c.text);
            const QPoint at = surface->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, c.modifiers);
            QApplication::sendEvent(surface, &enter);
            EXPECT_TRUE(enter.isAccepted());
            EXPECT_EQ(enter.dropAction(), c.answer);
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, c.modifiers);
            QApplication::sendEvent(surface, &move);
            EXPECT_TRUE(move.isAccepted());
            EXPECT_EQ(move.dropAction(), c.answer);
            if (c.text.size() > 5) {
                QDragLeaveEvent leave;
                QApplication::sendEvent(surface, &leave);
                continue;
            }
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, c.modifiers);
            QApplication::sendEvent(surface, &drop);
            EXPECT_TRUE(drop.isAccepted());
            EXPECT_EQ(drop.dropAction(), c.answer);
            EXPECT_TRUE(target->Text().contains(c.text)) << target->Text().toStdString();
            target->SetText("ab 12");
        }
    }
    form.Unload();
}

} // namespace
