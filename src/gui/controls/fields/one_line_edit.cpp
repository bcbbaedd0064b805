#include "controls/fields/one_line_edit.h"

#include "controls/control.h"
#include "controls/fields/text_limit.h"
#include "platform/clipboard.h"

#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace platform {

namespace {

// Watches the edit box, and the view of the control it belongs to, which hands the box the keys, the input method's
// text and the menu's request it takes itself. What it handles it hands on to the box's own handling as the box would
// take it, past every watcher of the box.
class OneLineWays : public QObject {
public:
    OneLineWays(QLineEdit& edit, QWidget* view) : QObject(&edit), edit_(edit), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->matches(QKeySequence::Paste)) return false;
            Paste();
            key->accept();
            return true;
        }
        case QEvent::InputMethod:
            InputMethodAsOneLine(static_cast<QInputMethodEvent*>(event), [this](QInputMethodEvent* e) { Own(e); });
            return true;
        case QEvent::ContextMenu: {
            // The edit menu follows the release of the right button, as a text box's does; the menu key shows it at
            // once.
            auto* menu = static_cast<QContextMenuEvent*>(event);
            menu->accept();
            if (menu->reason() == QContextMenuEvent::Keyboard) ShowEditMenu(menu->globalPos());
            return true;
        }
        default:
            break;
        }
        // The mouse and a drag come to the box itself.
        if (watched != &edit_) return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection when it is let go.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton)
                ShowEditMenu(mouse->globalPosition().toPoint());
            else if (mouse->button() == Qt::MiddleButton)
                PasteSelectionAsOneLine(edit_, view_, TextLimit());
            else
                return false;
            return true;
        }
        case QEvent::DragEnter:
            visit_.Enter(edit_);
            Own(event);
            AnswerOtherProgram(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::DragMove:
            Own(event);
            AnswerOtherProgram(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::DragLeave:
            EndVisit(static_cast<QDragLeaveEvent*>(event));
            return true;
        case QEvent::Drop:
            Drop(static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    // The box's own handling of an event.
    void Own(QEvent* e) { static_cast<QObject&>(edit_).event(e); }
    void Paste() { PasteAsOneLine(edit_, view_, TextLimit(), ClipboardGetText()); }
    Control* Owner() const { return view_ ? Control::OwnerOfView(view_.data()) : nullptr; }

    // The box's edit menu, its paste routed as the paste keys go.
    void ShowEditMenu(QPoint at) {
        QPointer<QMenu> menu = edit_.createStandardContextMenu();
        QPointer<QLineEdit> edit = &edit_;
        RoutePasteEntry(*menu, [this, edit] {
            if (edit) Paste();
        });
        menu->exec(at);
        delete menu.data();
    }

    // A drop of nothing but line breaks is refused before it takes place, so that the source of a move keeps them; the
    // drag's visit then ends as for a drag gone on elsewhere.
    void Drop(QDropEvent* e) {
        const QString text = e->mimeData() ? e->mimeData()->text() : QString();
        if (!text.isEmpty() && !edit_.isReadOnly() &&
            !TextLimit().TakesDrop(Owner(), edit_.text().size(), 0, OneLine(text).size(), e)) {
            QDragLeaveEvent leave;
            EndVisit(&leave);
            return;
        }
        visit_.Forget();
        QPointer<QWidget> view = view_;
        PasteWatch watch(view_.data(), [view] {
            const Control* owner = view ? Control::OwnerOfView(view.data()) : nullptr;
            return owner ? owner->Text() : QString();
        });
        DropAsOneLine(e, [this](QDropEvent* joined) { Own(joined); });
        watch.Done(e->isAccepted());
    }

    // A drag's visit that put nothing in leaves the box as the drag found it: no caret where the drop would have gone,
    // the caret and the selection where they were.
    void EndVisit(QDragLeaveEvent* e) {
        if (!edit_.hasFocus()) Own(e);
        visit_.GiveBack(edit_);
    }

    QLineEdit& edit_;
    QPointer<QWidget> view_;
    DragVisit visit_;
};

} // namespace

void TakeTextsAsOneLine(QLineEdit& edit, QWidget* view) {
    auto* ways = new OneLineWays(edit, view);
    edit.installEventFilter(ways);
    if (view && view != &edit) view->installEventFilter(ways);
}

} // namespace platform
