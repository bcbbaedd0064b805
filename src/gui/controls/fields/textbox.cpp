#include "controls/fields/textbox.h"

#include "controls/fields/textbox_views.h"
#include "controls/form.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"

#include <QCursor>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <memory>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <algorithm>

namespace platform {

namespace {
bool IsCrLf(const QString& text, qsizetype at) {
    return text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n');
}

// The line break between the blocks of a text document, as its raw text holds it.
constexpr QChar kBlockBreak = QChar::ParagraphSeparator;

// The position in a multi-line box's text of a position in its view: a CR LF of the text is one character of
// the view, and a break between two pieces of a line is none of the text.
int TextPosition(const QString& text, const std::vector<int>& pieceBreaks, int viewPos) {
    int at = 0;
    size_t k = 0;
    const int n = static_cast<int>(text.size());
    for (int v = 0; v < viewPos && at < n; ++v) {
        if (k < pieceBreaks.size() && pieceBreaks[k] == v) {
            ++k;
            continue;
        }
        at += IsCrLf(text, at) ? 2 : 1;
    }
    return at;
}

// The position in the view of a position in the text; a position where a line is cut into pieces stands at the
// start of the next piece.
int ViewPosition(const QString& text, const std::vector<int>& pieceBreaks, int pos) {
    int v = 0;
    size_t k = 0;
    const auto passBreaks = [&] {
        while (k < pieceBreaks.size() && pieceBreaks[k] == v) {
            ++v;
            ++k;
        }
    };
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < pos && i < n;) {
        passBreaks();
        if (IsCrLf(text, i)) {
            if (i + 1 >= pos) break;
            i += 2;
        } else {
            ++i;
        }
        ++v;
    }
    passBreaks();
    return v;
}
} // namespace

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
    undo_.Clear();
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

bool TextBox::InsertText(const QString& text) {
    ReplaceRange(selStart_, selLength_, AsTaken(text), false);
    return true;
}

bool TextBox::Paste(const QString& text) {
    // As the user's own paste: nothing to paste changes nothing; a locked box, or one that is disabled
    // (itself or a container), takes nothing.
    if (text.isEmpty() || locked_) return false;
    for (const Control* c = this; c; c = c->Container()) {
        if (!c->Enabled()) return false;
    }
    const QString t = AsTaken(text);
    if (t.isEmpty()) return false;
    if (!limit_.Fits(text_.size(), t.size(), selLength_)) {
        TextLimit::TellTooLong(*this, t.size(), limit_.Room(text_.size(), selLength_), false);
        return false;
    }
    ReplaceRange(selStart_, selLength_, t, true);
    return true;
}

PasteWatch TextBox::WatchPaste(QWidget* view) {
    return PasteWatch(view, [view] {
        auto* box = ViewOwner<TextBox>(view);
        return box ? box->text_ : QString();
    });
}

QString TextBox::AsTaken(const QString& text) const {
    return multiLine_ ? LinesAsCrLf(text) : OneLine(text);
}

bool TextBox::TakesDrop(QDropEvent* e, const QWidget* view) {
    const QString text = e->mimeData()->text();
    // The source of a drag from a multi-line view is the viewport inside it.
    const auto* source = qobject_cast<const QWidget*>(e->source());
    const bool fromHere = source && (source == view || view->isAncestorOf(source));
    const bool moveHere = fromHere && e->dropAction() == Qt::MoveAction;
    if (text.isEmpty() || locked_) return true;
    return limit_.TakesDrop(this, text_.size(), moveHere ? selLength_ : 0, AsTaken(text).size(), e);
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
    return TakeStep(undo_.Undo(text_));
}

bool TextBox::Redo() {
    return TakeStep(undo_.Redo(text_));
}

bool TextBox::TakeStep(const std::optional<QString>& restored) {
    if (!restored) return false;
    Commit(*restored, TextUndo::CaretAfter(*restored, text_), 0);
    return true;
}

bool TextBox::SetCleanedText(const QString& text) {
    standIn_.reset();
    undo_.Cleaned();
    if (text == text_) return true;
    Commit(text, 0, 0);
    return true;
}

void TextBox::RecordEdit(int at, int removed, int inserted, bool whole) {
    undo_.Record(text_, at, removed, inserted, whole || !TypedKey::Into(*this));
}

void TextBox::ReplaceRange(int start, int length, const QString& inserted, bool limit) {
    start = std::clamp(start, 0, static_cast<int>(text_.size()));
    length = std::clamp(length, 0, static_cast<int>(text_.size()) - start);
    const QString piece = limit ? limit_.Cut(text_.size(), length, inserted) : inserted;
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
    if (auto* memo = qobject_cast<QPlainTextEdit*>(View())) {
        MemoEdited(memo);
        return;
    }
    auto* le = qobject_cast<QLineEdit*>(View());
    if (!le) return;
    const QString next = le->text();
    const int viewCursor = le->cursorPosition();
    const QString& old = text_;
    if (next == old) {
        ViewSelectionChanged();
        return;
    }
    // Every edit of the view comes here: a text typed (by keys or an input method), put in at once (pasted, dropped)
    // or taken out. Each text put in comes joined into one line already (PasteAsOneLine, DropAsOneLine,
    // InputMethodAsOneLine), and one put in at once was held to the limit before it went in: what the limit still
    // cuts here is typed.
    const TextEdit edit = EditBetween(old, next);
    QString inserted = edit.inserted;
    const int p = edit.at, removed = edit.removed;
    if (!limit_.Holds(*this, old.size(), removed, inserted)) {
        // Anything else past the limit is refused whole.
        Commit(old, p, removed);
        return;
    }
    if (inserted != edit.inserted) {
        // A typed text past the limit: what of it fits.
        QString cut = old.left(p) + inserted + old.mid(p + removed);
        if (cut != old) RecordEdit(p, removed, static_cast<int>(inserted.size()));
        Commit(cut, p + static_cast<int>(inserted.size()), 0);
        return;
    }
    RecordEdit(p, removed, static_cast<int>(inserted.size()));
    Commit(next, std::min(viewCursor, static_cast<int>(next.size())), 0);
}

void TextBox::MemoEdited(QPlainTextEdit* memo) {
    // The edit, found in the view's characters: the part between the common beginning and the common end.
    const QString raw = memo->document()->toRawText();
    const QString& before = memoRaw_;
    if (raw == before) {
        ViewSelectionChanged();
        return;
    }
    const int oldSize = static_cast<int>(before.size()), newSize = static_cast<int>(raw.size());
    int p = 0;
    while (p < oldSize && p < newSize && before[p] == raw[p]) ++p;
    int s = 0;
    while (s < oldSize - p && s < newSize - p && before[oldSize - 1 - s] == raw[newSize - 1 - s]) ++s;
    const int oldEnd = oldSize - s, newEnd = newSize - s;
    // The same edit in the text: every line break typed or pasted is CR LF.
    const int from = TextPosition(text_, pieceBreaks_, p);
    const int to = std::max(from, TextPosition(text_, pieceBreaks_, oldEnd));
    QString inserted = raw.mid(p, newEnd - p);
    // Every line break the view holds is one of the text: a block break, or one pasted in that the view shows
    // otherwise (a line separator within its line; the vertical tab, the form feed and U+0085 as characters), which
    // the view shows again as the line break it is.
    const bool shownOtherwise =
        std::any_of(inserted.cbegin(), inserted.cend(), [](QChar c) { return c != kBlockBreak && IsLineBreak(c); });
    inserted = LinesAsCrLf(inserted);
    const QString whole = inserted;
    if (shownOtherwise) memoResplit_ = true;
    if (!limit_.Holds(*this, text_.size(), to - from, inserted)) {
        // A text put in at once that does not fit is refused whole; the view shows the text again.
        memoResplit_ = true;
        Commit(text_, from, to - from);
        return;
    }
    // Breaks between pieces before the edit stay, those after it move with the text, those inside it are gone.
    std::vector<int> breaks;
    breaks.reserve(pieceBreaks_.size());
    for (const int b : pieceBreaks_) {
        if (b < p)
            breaks.push_back(b);
        else if (b >= oldEnd)
            breaks.push_back(b + newEnd - oldEnd);
    }
    pieceBreaks_ = std::move(breaks);
    memoRaw_ = raw;
    DropEmptyPieces(memo, p, newEnd);
    const int removed = to - from;
    if (inserted != whole) {
        // A key past the limit: what of it fits.
        const QString cut = text_.left(from) + inserted + text_.mid(to);
        if (cut != text_) RecordEdit(from, removed, static_cast<int>(inserted.size()));
        memoResplit_ = true; // the view shows more than the text took
        Commit(cut, from + static_cast<int>(inserted.size()), 0);
        return;
    }
    const QString next = text_.left(from) + inserted + text_.mid(to);
    if (next == text_) {
        // Only a break between pieces went: the text is the same.
        memoFor_ = text_;
        ViewSelectionChanged();
        return;
    }
    RecordEdit(from, removed, static_cast<int>(inserted.size()));
    memoFor_ = next;
    // A piece that grew far beyond its length (a long line pasted) is cut again.
    if (memo->document()->findBlock(newEnd).length() > 2 * kMemoViewPiece) memoResplit_ = true;
    Commit(next, TextPosition(next, pieceBreaks_, memo->textCursor().position()), 0);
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

int TextBox::ToViewPos(int pos) const {
    if (!multiLine_) return pos;
    return ViewPosition(text_, pieceBreaks_, pos);
}

int TextBox::FromViewPos(int pos) const {
    if (!multiLine_) return pos;
    return TextPosition(text_, pieceBreaks_, pos);
}

bool TextBox::IsPieceBreak(int viewPos) const {
    return std::binary_search(pieceBreaks_.begin(), pieceBreaks_.end(), viewPos);
}

void TextBox::DropEmptyPieces(QPlainTextEdit* memo, int from, int to) {
    const auto noPiece = [this](int at) { return at < 0 || at >= memoRaw_.size() || memoRaw_[at] == kBlockBreak; };
    for (size_t k = pieceBreaks_.size(); k-- > 0;) {
        const int at = pieceBreaks_[k];
        if (!noPiece(at - 1) && !noPiece(at + 1)) continue;
        // Enter at the end of a piece: the caret stands between the two breaks, after the one typed.
        const bool afterTyped = memo->textCursor().position() == at + 1 && at + 1 >= from && at + 1 < to;
        const bool syncing = syncing_;
        syncing_ = true;
        QTextCursor cursor(memo->document());
        cursor.setPosition(at);
        cursor.deleteChar();
        if (afterTyped) {
            QTextCursor caret = memo->textCursor();
            caret.setPosition(at + 1);
            memo->setTextCursor(caret);
        }
        syncing_ = syncing;
        if (at < to) --to;
        memoRaw_.remove(at, 1);
        pieceBreaks_.erase(pieceBreaks_.begin() + static_cast<std::ptrdiff_t>(k));
        for (size_t later = k; later < pieceBreaks_.size(); ++later) --pieceBreaks_[later];
    }
}

void TextBox::ShowInMemo(QPlainTextEdit* memo) {
    const QString shown = ToView(text_);
    pieceBreaks_.clear();
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    qsizetype run = 0;
    bool longLine = false;
    for (const QChar c : shown) {
        run = isBreak(c) ? 0 : run + 1;
        if (run > kMemoViewPiece) {
            longLine = true;
            break;
        }
    }
    if (!longLine) {
        memo->setPlainText(shown);
    } else {
        QString pieces;
        pieces.reserve(shown.size() + shown.size() / kMemoViewPiece + 1);
        run = 0;
        for (const QChar c : shown) {
            if (isBreak(c)) {
                run = 0;
            } else {
                // A pair of surrogates stays together.
                if (run >= kMemoViewPiece && !c.isLowSurrogate()) {
                    pieceBreaks_.push_back(static_cast<int>(pieces.size()));
                    pieces += QLatin1Char('\n');
                    run = 0;
                }
                ++run;
            }
            pieces += c;
        }
        memo->setPlainText(pieces);
    }
    memoRaw_ = memo->document()->toRawText();
    memoFor_ = text_;
    memoResplit_ = false;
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
        limit_ = t->limit_;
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
    if (!menu) return;
    // Its undo and redo are the box's, which keep its rules.
    RouteUndoEntries(*menu, !locked_ && CanUndo(), !locked_ && CanRedo(),
                     [view](bool undo) { UndoStep(ViewOwner<TextBox>(view.data()), undo); });
    if (auto* le = qobject_cast<QLineEdit*>(view.data())) {
        RoutePasteEntry(*menu, [le, view] {
            if (auto* box = ViewOwner<TextBox>(view.data())) PasteAsOneLine(*le, le, box->limit_, ClipboardGetText());
        });
        menu->exec(QCursor::pos());
        return;
    }
    PasteWatch watch = WatchPaste(view.data());
    const bool pasted = IsPasteEntry(menu->exec(QCursor::pos()));
    watch.Done(pasted);
}

QWidget* TextBox::CreateView(QWidget* parent) {
    // The view reaches its box through ViewOwner: a view given back to the pool serves another box.
    if (!multiLine_) {
        auto* le = MakeLineEditView(parent);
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
    auto* memo = MakeMemoView(parent);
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
    Qt::Alignment align = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto* le = qobject_cast<QLineEdit*>(v)) {
        if (le->text() != text_) le->setText(text_);
        le->setReadOnly(locked_);
        le->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        le->setAlignment(align | Qt::AlignVCenter);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(v)) {
        WatchWidget(memo->viewport());
        if (memoResplit_ || memoFor_ != text_ || memo->document()->toRawText() != memoRaw_) ShowInMemo(memo);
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
        // The lines scrolled past come back with the next view, which is filled afresh.
        memoScroll_ = memo->verticalScrollBar()->value();
        memoResplit_ = true;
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
