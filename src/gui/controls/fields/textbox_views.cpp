#include "controls/fields/textbox_views.h"

#include "controls/fields/text_limit.h"
#include "controls/fields/text_undo.h"
#include "controls/fields/textbox.h"
#include "platform/clipboard.h"

#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace platform {

namespace {
// The undo and redo keys reach the box's own Undo and Redo; true when the key was one of them.
bool UndoKeyTaken(QWidget* view, QKeyEvent* e) {
    const bool undo = IsUndoKey(e);
    if (!undo && !IsRedoKey(e)) return false;
    UndoStep(Control::ViewOwner<TextBox>(view), undo);
    return true;
}

// A paste key (Ctrl+V, Shift+Insert) with nothing to paste: the view's own paste would still take the
// selected text away.
bool IsEmptyPaste(QKeyEvent* e) {
    return e->matches(QKeySequence::Paste) && !ClipboardHasText();
}
} // namespace

// The view of a one-line box: undo goes to the model.
class LineEditView : public QLineEdit {
public:
    explicit LineEditView(QWidget* parent) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (UndoKeyTaken(this, e)) return;
        if (IsEmptyPaste(e)) return;
        if (e->matches(QKeySequence::Paste)) {
            if (auto* model = Control::ViewOwner<TextBox>(this))
                PasteAsOneLine(*this, this, model->limit_, ClipboardGetText());
            e->accept();
            return;
        }
        const TypedKey typing(this, e);
        QLineEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        const TypedKey typing(this);
        InputMethodAsOneLine(e, [this](QInputMethodEvent* joined) { QLineEdit::inputMethodEvent(joined); });
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        visit_.Enter(*this);
        QLineEdit::dragEnterEvent(e);
        AnswerOtherProgram(e);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        QLineEdit::dragMoveEvent(e);
        AnswerOtherProgram(e);
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override { EndVisit(e); }
    // A text dropped that does not fit is refused whole: the source of a move keeps it. The drag's visit ends as
    // for a drag gone on elsewhere.
    void dropEvent(QDropEvent* e) override {
        auto* model = Control::ViewOwner<TextBox>(this);
        if (model && !model->TakesDrop(e, this)) {
            QDragLeaveEvent leave;
            EndVisit(&leave);
            return;
        }
        visit_.Forget();
        PasteWatch watch = TextBox::WatchPaste(this);
        DropAsOneLine(e, [this](QDropEvent* joined) { QLineEdit::dropEvent(joined); });
        watch.Done(e->isAccepted());
    }
    // The middle button pastes the selection when it is let go.
    void mouseReleaseEvent(QMouseEvent* e) override {
        auto* model = Control::ViewOwner<TextBox>(this);
        if (e->button() != Qt::MiddleButton || !model) return QLineEdit::mouseReleaseEvent(e);
        PasteSelectionAsOneLine(*this, this, model->limit_);
    }

private:
    // A drag's visit that put nothing in leaves the box as the drag found it: no caret where the drop would have
    // gone, the caret and the selection where they were. (The caret of the visit is the view's own caret, moved
    // there: in the view the user is in it is the caret where the keys go, and stays shown.)
    void EndVisit(QDragLeaveEvent* e) {
        if (!hasFocus()) QLineEdit::dragLeaveEvent(e);
        visit_.GiveBack(*this);
    }

    DragVisit visit_;
};

// The view of a multi-line box: undo goes to the model; Tab moves the focus. While it holds the focus its
// frame is drawn in the highlight colour, as a one-line box's is.
class MemoView : public QPlainTextEdit {
public:
    explicit MemoView(QWidget* parent) : QPlainTextEdit(parent) {}

protected:
    bool event(QEvent* e) override {
        const bool done = QPlainTextEdit::event(e);
        if (e->type() == QEvent::Paint && hasFocus() && frameWidth() > 0) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::Highlight));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return done;
    }
    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusOutEvent(e);
        update();
    }
    void keyPressEvent(QKeyEvent* e) override {
        auto* model = Control::ViewOwner<TextBox>(this);
        if (UndoKeyTaken(this, e)) return;
        if (IsEmptyPaste(e)) return;
        const TypedKey typing(this, e);
        // Shift+Enter breaks the line as Enter does: the view's own line separator is no line break of the
        // text.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ShiftModifier)) {
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, QStringLiteral("\r"),
                            e->isAutoRepeat(), static_cast<quint16>(e->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            e->setAccepted(plain.isAccepted());
            return;
        }
        // Backspace at the start of a piece of a long line, or Delete at its end, takes the character on the
        // other side of the piece's break, as in the line the text holds.
        QTextCursor caret = textCursor();
        if (model && !caret.hasSelection() && e->modifiers() == Qt::NoModifier) {
            const int at = caret.position();
            if (e->key() == Qt::Key_Backspace && at > 0 && model->IsPieceBreak(at - 1)) {
                caret.setPosition(at - 1);
                setTextCursor(caret);
            } else if (e->key() == Qt::Key_Delete && model->IsPieceBreak(at)) {
                caret.setPosition(at + 1);
                setTextCursor(caret);
            }
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        const TypedKey typing(this);
        QPlainTextEdit::inputMethodEvent(e);
    }
    // Copying (and dragging) takes the selected text as the box holds it: no break where a long line is cut
    // into pieces, no-break spaces as they are.
    QMimeData* createMimeDataFromSelection() const override {
        auto* model = Control::ViewOwner<TextBox>(const_cast<MemoView*>(this));
        if (!model) return QPlainTextEdit::createMimeDataFromSelection();
        auto* data = new QMimeData;
        data->setText(QString(model->SelText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return data;
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        QPlainTextEdit::dragEnterEvent(e);
        AnswerOtherProgram(e);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        QPlainTextEdit::dragMoveEvent(e);
        AnswerOtherProgram(e);
    }
    // A text dropped that does not fit is refused whole: the source of a move keeps it. The drag's visit ends as
    // for a drop the view does not take: the caret drawn is again the one where the keys go.
    void dropEvent(QDropEvent* e) override {
        auto* model = Control::ViewOwner<TextBox>(this);
        if (model && !model->TakesDrop(e, this)) {
            QDragLeaveEvent leave;
            QPlainTextEdit::dragLeaveEvent(&leave);
            return;
        }
        PasteWatch watch = TextBox::WatchPaste(this);
        QPlainTextEdit::dropEvent(e);
        AnswerOtherProgram(e);
        watch.Done(e->isAccepted());
    }
    // The middle button pastes the selection when it is let go.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::MiddleButton) return QPlainTextEdit::mouseReleaseEvent(e);
        PasteWatch watch = TextBox::WatchPaste(this);
        QPlainTextEdit::mouseReleaseEvent(e);
        watch.Done();
    }
    void mousePressEvent(QMouseEvent* e) override {
        dragEnded_ = false;
        QPlainTextEdit::mousePressEvent(e);
    }
    // A drag of the selected text starts here and runs to its drop. The drag's own loop takes the release of the
    // button: the view, which never saw it, would go on as if the button were held (scrolling towards the pointer,
    // and with its next move starting the same drag again, which would take every key until the next click). So
    // once a drag has ended the view is given the release it missed, and until the next press no move counts as
    // one with the button held.
    void mouseMoveEvent(QMouseEvent* e) override {
        const bool held = e->buttons() & Qt::LeftButton;
        if (held && dragEnded_) return;
        const Control::DragFromView drag;
        QPlainTextEdit::mouseMoveEvent(e);
        if (!held || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
        dragEnded_ = true;
        TakeMissedRelease(*e);
    }

private:
    // The release reaches the view only: its text, which keeps its selection, never sees it.
    void TakeMissedRelease(const QMouseEvent& move) {
        QMouseEvent release(QEvent::MouseButtonRelease, move.position(), move.scenePosition(), move.globalPosition(),
                            Qt::LeftButton, Qt::NoButton, move.modifiers());
        const Qt::TextInteractionFlags flags = textInteractionFlags();
        setTextInteractionFlags(Qt::NoTextInteraction);
        QPlainTextEdit::mouseReleaseEvent(&release);
        setTextInteractionFlags(flags);
    }

    bool dragEnded_ = false; // a drag from the view ended, and no press came since
};

QLineEdit* MakeLineEditView(QWidget* parent) {
    return new LineEditView(parent);
}

QPlainTextEdit* MakeMemoView(QWidget* parent) {
    return new MemoView(parent);
}

} // namespace platform
