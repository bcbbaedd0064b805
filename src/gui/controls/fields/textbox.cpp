#include "controls/fields/textbox.h"

#include "platform/clipboard.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

namespace platform {

namespace {
bool IsUndoKey(QKeyEvent* e) {
    return e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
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
        if (IsUndoKey(e)) {
            if (auto* model = Control::ViewOwner<TextBox>(this); model && !model->locked_) model->Undo();
            return;
        }
        if (IsEmptyPaste(e)) return;
        QLineEdit::keyPressEvent(e);
    }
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
        if (IsUndoKey(e)) {
            if (auto* model = Control::ViewOwner<TextBox>(this); model && !model->locked_) model->Undo();
            return;
        }
        if (IsEmptyPaste(e)) return;
        QPlainTextEdit::keyPressEvent(e);
    }
};

TextBox::TextBox(QString name, bool multiLine) : Control(std::move(name)), multiLine_(multiLine) {}

bool TextBox::SetScrollBars(int bars) {
    if (bars < 0 || bars > 3) return false;
    scrollBars_ = bars;
    SyncView();
    return true;
}

bool TextBox::SetAlignment(int alignment) {
    if (alignment < 0 || alignment > 2) return false;
    alignment_ = alignment;
    SyncView();
    return true;
}

bool TextBox::SetText(const QString& text) {
    standIn_.reset();
    canUndo_ = false;
    undoText_.clear();
    runStart_ = runEnd_ = -1;
    if (text == text_) return true;
    Commit(text, 0, 0);
    return true;
}

int TextBox::SelStart() const {
    return selStart_;
}
int TextBox::SelLength() const {
    return selLength_;
}
QString TextBox::SelText() const {
    return text_.mid(selStart_, selLength_);
}

bool TextBox::SetSelStart(int start) {
    if (start < 0) return false;
    selStart_ = std::min(start, static_cast<int>(text_.size()));
    selLength_ = 0;
    PushSelection();
    return true;
}

bool TextBox::SetSelLength(int length) {
    if (length < 0) return false;
    selLength_ = std::min(length, static_cast<int>(text_.size()) - selStart_);
    PushSelection();
    return true;
}

bool TextBox::SetSelText(const QString& text) {
    ReplaceRange(selStart_, selLength_, text, true);
    return true;
}

bool TextBox::Paste(const QString& text) {
    // As the user's own paste: nothing to paste changes nothing; a locked box, or one that is disabled
    // (itself or a container), takes nothing.
    if (text.isEmpty() || locked_) return false;
    for (const Control* c = this; c; c = c->Container()) {
        if (!c->Enabled()) return false;
    }
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (multiLine_) {
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    } else {
        int cut = t.indexOf(QLatin1Char('\n'));
        if (cut >= 0) t = t.left(cut);
    }
    ReplaceRange(selStart_, selLength_, t, true);
    return true;
}

bool TextBox::SetMaxLength(int length) {
    if (length < 0) return false;
    maxLength_ = length;
    return true;
}

bool TextBox::SetLocked(bool locked) {
    locked_ = locked;
    SyncView();
    return true;
}

bool TextBox::SetPasswordChar(const QString& ch) {
    passwordChar_ = ch.left(1);
    SyncView();
    return true;
}

bool TextBox::Undo() {
    if (!canUndo_) return false;
    QString restored = undoText_;
    undoText_ = text_;
    // The caret goes to the end of the part that changed back.
    int s = 0;
    while (s < restored.size() && s < text_.size() && restored[restored.size() - 1 - s] == text_[text_.size() - 1 - s])
        ++s;
    runStart_ = runEnd_ = -1;
    Commit(restored, static_cast<int>(restored.size()) - s, 0);
    return true;
}

void TextBox::RecordEdit(int at, int removed, int inserted, bool whole) {
    // A run of typing goes on where it stopped; a run of deleting goes on at its place, towards the
    // start (Backspace) or the end (Delete); typing where the deleting stopped goes on with it too.
    // A paste, or text put in place of the selection, is a change of its own. Anything else begins a
    // new change.
    if (whole || inserted > 1) {
        undoText_ = text_;
        canUndo_ = true;
        runStart_ = runEnd_ = -1;
        return;
    }
    const bool open = canUndo_ && runStart_ >= 0;
    const bool typing = open && removed == 0 && at == runEnd_;
    const bool deleting =
        open && inserted == 0 && runStart_ == runEnd_ && (at == runStart_ || at + removed == runStart_);
    if (!typing && !deleting) {
        undoText_ = text_;
        canUndo_ = true;
        runStart_ = runEnd_ = at;
    }
    if (removed > 0 && deleting) runStart_ = runEnd_ = at;
    runEnd_ += inserted;
}

void TextBox::ReplaceRange(int start, int length, const QString& inserted, bool limit) {
    start = std::clamp(start, 0, static_cast<int>(text_.size()));
    length = std::clamp(length, 0, static_cast<int>(text_.size()) - start);
    QString piece = inserted;
    if (limit && maxLength_ > 0) {
        int room = std::max(0, maxLength_ - (static_cast<int>(text_.size()) - length));
        if (piece.size() > room) piece = piece.left(room);
    }
    QString next = text_.left(start) + piece + text_.mid(start + length);
    if (next != text_) RecordEdit(start, length, static_cast<int>(piece.size()), true);
    Commit(next, start + static_cast<int>(piece.size()), 0);
}

void TextBox::Commit(const QString& text, int selStart, int selLength) {
    standIn_.reset();
    QString old = text_;
    text_ = text;
    selStart_ = std::clamp(selStart, 0, static_cast<int>(text_.size()));
    selLength_ = std::clamp(selLength, 0, static_cast<int>(text_.size()) - selStart_);
    SyncView();
    if (text_ != old && Change) Change();
}

void TextBox::ViewEdited() {
    if (syncing_) return;
    QString viewText;
    int viewCursor = 0;
    if (auto* le = qobject_cast<QLineEdit*>(View())) {
        viewText = le->text();
        viewCursor = le->cursorPosition();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(View())) {
        viewText = memo->toPlainText();
        viewCursor = memo->textCursor().position();
    } else {
        return;
    }
    QString next = FromView(viewText);
    const QString& old = text_;
    if (next == old) {
        ViewSelectionChanged();
        return;
    }
    // What the edit inserted: the part between the common beginning and the common end.
    int p = 0;
    while (p < old.size() && p < next.size() && old[p] == next[p]) ++p;
    int s = 0;
    while (s < old.size() - p && s < next.size() - p && old[old.size() - 1 - s] == next[next.size() - 1 - s]) ++s;
    QString inserted = next.mid(p, next.size() - s - p);
    int removed = static_cast<int>(old.size()) - s - p;
    if (maxLength_ > 0 && !inserted.isEmpty()) {
        int room = std::max(0, maxLength_ - (static_cast<int>(old.size()) - removed));
        if (inserted.size() > room) {
            inserted = inserted.left(room);
            QString cut = old.left(p) + inserted + old.mid(p + removed);
            if (cut != old) RecordEdit(p, removed, static_cast<int>(inserted.size()));
            Commit(cut, p + static_cast<int>(inserted.size()), 0);
            return;
        }
    }
    RecordEdit(p, removed, static_cast<int>(inserted.size()));
    // Caret position in the new text.
    int mi = 0;
    for (int vi = 0; vi < viewCursor && mi < next.size(); ++vi) {
        mi += (next[mi] == QLatin1Char('\r') && mi + 1 < next.size() && next[mi + 1] == QLatin1Char('\n')) ? 2 : 1;
    }
    Commit(next, mi, 0);
}

void TextBox::ViewSelectionChanged() {
    if (syncing_) return;
    int a = 0, b = 0;
    if (auto* le = qobject_cast<QLineEdit*>(View())) {
        if (le->hasSelectedText()) {
            a = le->selectionStart();
            b = a + le->selectionLength();
        } else {
            a = b = le->cursorPosition();
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(View())) {
        QTextCursor c = memo->textCursor();
        a = c.selectionStart();
        b = c.selectionEnd();
    } else {
        return;
    }
    selStart_ = FromViewPos(a);
    selLength_ = FromViewPos(b) - selStart_;
}

QString TextBox::ToView(const QString& text) const {
    if (!multiLine_) return text;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString TextBox::FromView(const QString& text) const {
    if (!multiLine_) return text;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

int TextBox::ToViewPos(int pos) const {
    if (!multiLine_) return pos;
    int v = 0;
    for (int i = 0; i < pos && i < text_.size(); ++i) {
        if (text_[i] == QLatin1Char('\r') && i + 1 < text_.size() && text_[i + 1] == QLatin1Char('\n')) {
            if (i + 1 >= pos) break;
            ++i;
        }
        ++v;
    }
    return v;
}

int TextBox::FromViewPos(int pos) const {
    if (!multiLine_) return pos;
    int mi = 0;
    for (int vi = 0; vi < pos && mi < text_.size(); ++vi) {
        mi += (text_[mi] == QLatin1Char('\r') && mi + 1 < text_.size() && text_[mi + 1] == QLatin1Char('\n')) ? 2 : 1;
    }
    return mi;
}

void TextBox::PushSelection() {
    QWidget* v = View();
    if (!v) return;
    syncing_ = true;
    int a = ToViewPos(selStart_);
    int b = ToViewPos(selStart_ + selLength_);
    if (auto* le = qobject_cast<QLineEdit*>(v)) {
        if (b > a)
            le->setSelection(a, b - a);
        else
            le->setCursorPosition(a);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(v)) {
        QTextCursor c = memo->textCursor();
        c.setPosition(a);
        c.setPosition(b, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    }
    syncing_ = false;
}

void TextBox::CopyFrom(const Control& source) {
    Control::CopyFrom(source);
    if (auto* t = dynamic_cast<const TextBox*>(&source)) {
        // Part of making the element: its view does not exist yet, so the choice is still open.
        if (!View()) multiLine_ = t->multiLine_;
        scrollBars_ = t->scrollBars_;
        alignment_ = t->alignment_;
        maxLength_ = t->maxLength_;
        locked_ = t->locked_;
        passwordChar_ = t->passwordChar_;
        text_ = t->text_;
    }
    SyncView();
}

void TextBox::AfterMouseUp(int button, bool popupShown) {
    // The edit menu (undo, cut, copy, paste) follows a right click unless the program popped up
    // a menu of its own.
    if (button != 2 || popupShown) return;
    QPointer<QWidget> view = View();
    std::unique_ptr<QMenu> menu;
    if (auto* le = qobject_cast<QLineEdit*>(view.data()))
        menu.reset(le->createStandardContextMenu());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(view.data()))
        menu.reset(memo->createStandardContextMenu(memo->viewport()->mapFromGlobal(QCursor::pos())));
    if (menu) menu->exec(QCursor::pos());
}

QWidget* TextBox::CreateView(QWidget* parent) {
    // The view reaches its box through ViewOwner: a view given back to the pool serves another box.
    if (!multiLine_) {
        auto* le = new LineEditView(parent);
        le->setContextMenuPolicy(Qt::NoContextMenu);
        auto edited = [le] {
            if (auto* owner = ViewOwner<TextBox>(le)) owner->ViewEdited();
        };
        auto selected = [le] {
            if (auto* owner = ViewOwner<TextBox>(le)) owner->ViewSelectionChanged();
        };
        QObject::connect(le, &QLineEdit::textChanged, le, edited);
        QObject::connect(le, &QLineEdit::cursorPositionChanged, le, selected);
        QObject::connect(le, &QLineEdit::selectionChanged, le, selected);
        return le;
    }
    auto* memo = new MemoView(parent);
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    memo->setTabChangesFocus(true);
    memo->setUndoRedoEnabled(false);
    auto edited = [memo] {
        if (auto* owner = ViewOwner<TextBox>(memo)) owner->ViewEdited();
    };
    auto selected = [memo] {
        if (auto* owner = ViewOwner<TextBox>(memo)) owner->ViewSelectionChanged();
    };
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, edited);
    QObject::connect(memo, &QPlainTextEdit::cursorPositionChanged, memo, selected);
    QObject::connect(memo, &QPlainTextEdit::selectionChanged, memo, selected);
    return memo;
}

void TextBox::SyncView() {
    QWidget* v = View();
    if (!v) return;
    syncing_ = true;
    QString shown = ToView(text_);
    Qt::Alignment align = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto* le = qobject_cast<QLineEdit*>(v)) {
        if (le->text() != shown) le->setText(shown);
        le->setReadOnly(locked_);
        le->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        le->setAlignment(align | Qt::AlignVCenter);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(v)) {
        WatchWidget(memo->viewport());
        if (memo->toPlainText() != shown) memo->setPlainText(shown);
        memo->setReadOnly(locked_);
        bool horizontal = scrollBars_ == 1 || scrollBars_ == 3;
        bool vertical = scrollBars_ == 2 || scrollBars_ == 3;
        memo->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        for (QTextBlock b = memo->document()->begin(); alignment_ != 0 && b.isValid(); b = b.next()) {
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            if (f.alignment() != align) {
                f.setAlignment(align);
                c.setBlockFormat(f);
            }
        }
    }
    syncing_ = false;
    PushSelection();
    if (memoScroll_ > 0) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(v)) memo->verticalScrollBar()->setValue(memoScroll_);
        memoScroll_ = 0;
    }
}

void TextBox::LetGoOfView(QWidget* view, bool pooled) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(view)) {
        // The lines scrolled past come back with the next view.
        memoScroll_ = memo->verticalScrollBar()->value();
        if (!pooled) return;
        QSignalBlocker block(memo);
        memo->clear();
        memo->setReadOnly(false);
        memo->verticalScrollBar()->setValue(0);
    } else if (auto* le = qobject_cast<QLineEdit*>(view); le && pooled) {
        QSignalBlocker block(le);
        le->clear();
        le->setReadOnly(false);
        le->setEchoMode(QLineEdit::Normal);
        le->setMaxLength(32767);
    }
}

} // namespace platform
