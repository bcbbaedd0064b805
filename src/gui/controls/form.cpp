/*
 * Binds a Form model to a top-level FormWindow and keeps the two in step. The model holds position
 * and size in twips. The window's move and resize events read its geometry back through
 * TakeWindowGeometry, and setters push geometry out through ApplyWindowGeometry, which is put off
 * (normalPending_) while the window is not normal. EnsureWindow runs Load once and then creates
 * the window, applying its kind, geometry and state. Show may run a local event loop, which Hide,
 * Unload and the destructor quit. The file also keeps the tab order, measures text through a
 * shared cache, places aligned children and presses default buttons.
 */
#include "controls/form.h"

#include "controls/menu.h"
#include "controls/screens.h"
#include "platform/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHash>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

bool NormalState(const QWidget* w) {
    // Only in the normal state does the window's own geometry stand for the model's rectangle.
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// A pixel position or size read from the window as twips: the model's own value while it stands for
// the same pixel, so that values written by the program read back unchanged.
int TwipsX(int pixels, int model) {
    // Example: if the model value maps to pixel 100 and the window reports 100, the model value
    // comes back unchanged; if the window reports 101, that pixel is converted afresh.
    return TwipsToPixelsX(model) == pixels ? model : PixelsToTwipsX(pixels);
}
int TwipsY(int pixels, int model) {
    return TwipsToPixelsY(model) == pixels ? model : PixelsToTwipsY(pixels);
}

} // namespace

// The top-level Qt window of a form.
class FormWindow : public QWidget {
public:
    // Form's destructor clears form_, so every handler checks it before reaching the model.
    explicit FormWindow(Form* form) : form_(form) {}

protected:
    // A close from the window system asks Unload with mode 0, whose handlers may cancel by making
    // the close be ignored. With no form, or while closingByProgram_ is set, the close is accepted
    // without asking.
    void closeEvent(QCloseEvent* event) override {
        if (!form_ || closingByProgram_) {
            event->accept();
            return;
        }
        if (form_->Unload(0)) {
            event->accept();
        } else {
            event->ignore();
        }
    }
    // The order matters: the model takes the new size first, aligned children are then placed
    // against it, and the Resize handler sees both.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (form_) form_->TakeWindowGeometry();
        if (form_) form_->ArrangeAligned();
        if (form_ && form_->Resize) form_->Resize();
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (!form_) return;
        if (event->type() == QEvent::ActivationChange) {
            if (isActiveWindow()) {
                if (form_->Activate) form_->Activate();
            } else if (form_->Deactivate) {
                form_->Deactivate();
            }
        } else if (event->type() == QEvent::WindowStateChange) {
            // state_ mirrors the window: 1 minimised, 2 maximised, 0 otherwise. Returning to
            // normal applies any geometry that was set in the meantime.
            if (windowState() & Qt::WindowMinimized) {
                form_->state_ = 1;
            } else if (windowState() & Qt::WindowMaximized) {
                form_->state_ = 2;
            } else {
                form_->state_ = 0;
                if (form_->normalPending_) form_->ApplyWindowGeometry();
            }
        }
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (form_) form_->TakeWindowGeometry();
    }

public:
    Form* form_;
    bool closingByProgram_ = false;
};

// A form starts hidden, and its window exists only after EnsureWindow.
Form::Form(QString name) : Control(std::move(name)) {
    visible_ = false;
    width_ = 4800;
    height_ = 3600;
}

// Numbers are brought up to date before the controls are unhooked, so each control keeps its last
// tab place. Any modal loop of Show is quit, and the window loses its pointer back to the form.
Form::~Form() {
    NumberTabOrder();
    for (size_t i = 0; i < tabOrder_.size(); ++i) tabOrder_[i]->tabForm_ = nullptr;
    if (modalLoop_) modalLoop_->quit();
    if (auto* w = dynamic_cast<FormWindow*>(View())) w->form_ = nullptr;
}

bool Form::SetCaption(const QString& caption) {
    caption_ = caption;
    if (View()) View()->setWindowTitle(caption);
    return true;
}

int Form::WindowState() const {
    return state_;
}

bool Form::SetWindowState(int state) {
    // Only 0 to 2 are accepted. Without a window the state is stored, and EnsureWindow applies it.
    if (state < 0 || state > 2) return false;
    state_ = state;
    if (QWidget* w = View()) {
        Qt::WindowStates s = Qt::WindowNoState;
        if (state == 1) s = Qt::WindowMinimized;
        if (state == 2) s = Qt::WindowMaximized;
        w->setWindowState(s);
        if (state == 0 && normalPending_) ApplyWindowGeometry();
    }
    return true;
}

int Form::Left() const {
    // With a window, the values come from the window but stay equal to the model value while both
    // map to the same pixel.
    if (QWidget* w = View()) return TwipsX(w->pos().x(), left_);
    return left_;
}
int Form::Top() const {
    if (QWidget* w = View()) return TwipsY(w->pos().y(), top_);
    return top_;
}
int Form::Width() const {
    if (QWidget* w = View()) return TwipsX(w->width(), width_);
    return width_;
}
int Form::Height() const {
    if (QWidget* w = View()) return TwipsY(w->height(), height_);
    return height_;
}

bool Form::SetLeft(int twips) {
    // The window's current geometry is taken first, so that a change made only by the user is not
    // overwritten by an old model value when the new one is applied.
    TakeWindowGeometry();
    if (!Control::SetLeft(twips)) return false;
    ApplyWindowGeometry();
    return true;
}
bool Form::SetTop(int twips) {
    TakeWindowGeometry();
    if (!Control::SetTop(twips)) return false;
    ApplyWindowGeometry();
    return true;
}
bool Form::SetWidth(int twips) {
    TakeWindowGeometry();
    if (!Control::SetWidth(twips)) return false;
    ApplyWindowGeometry();
    return true;
}
bool Form::SetHeight(int twips) {
    TakeWindowGeometry();
    if (!Control::SetHeight(twips)) return false;
    ApplyWindowGeometry();
    return true;
}

// The rectangle the window has, or will have, when normal. The model is used when there is no
// window, when geometry is pending, or when minimised. The live window is used when normal. When
// maximised, normalGeometry is used, moved back by the recorded frame offset.
FormRect Form::NormalRect() const {
    FormRect model{left_, top_, width_, height_};
    QWidget* w = View();
    if (!w || normalPending_) return model;
    if (NormalState(w)) return FormRect{Left(), Top(), Width(), Height()};
    if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return model;
    // Maximised: the window keeps the inside rectangle it goes back to; its frame stands off that
    // inside as it did when the window was last normal.
    QRect g = w->normalGeometry();
    if (!g.isValid()) return model;
    // Example: a normal inside rectangle at x 110 with a frame offset of 10 reports the frame's
    // left edge at pixel 100.
    return FormRect{TwipsX(g.x() - normalFrame_.x(), left_), TwipsY(g.y() - normalFrame_.y(), top_),
                    TwipsX(g.width(), width_), TwipsY(g.height(), height_)};
}

void Form::TakeWindowGeometry() {
    QWidget* w = View();
    // Ignored while geometry is pending, while ApplyWindowGeometry moves the window itself, and in
    // any state but normal, so the model keeps the normal rectangle.
    if (!w || normalPending_ || applyingGeometry_ || !NormalState(w)) return;
    // A frame not drawn yet (the window manager has not answered) stands nowhere.
    if (w->frameGeometry() != w->geometry()) normalFrame_ = w->geometry().topLeft() - w->frameGeometry().topLeft();
    left_ = TwipsX(w->pos().x(), left_);
    top_ = TwipsY(w->pos().y(), top_);
    width_ = TwipsX(w->width(), width_);
    height_ = TwipsY(w->height(), height_);
}

void Form::ApplyWindowGeometry() {
    QWidget* w = View();
    if (!w) return;
    // If the window is not normal, the change stays in the model until changeEvent or
    // SetWindowState brings the window back to normal.
    if (!NormalState(w)) {
        normalPending_ = true;
        return;
    }
    const bool restoring = normalPending_;
    normalPending_ = false;
    // The move and resize events this raises must not take the window's old values into the model.
    const QPoint pos(TwipsToPixelsX(left_), TwipsToPixelsY(top_));
    const QSize size(TwipsToPixelsX(width_), TwipsToPixelsY(height_));
    applyingGeometry_ = true;
    if (restoring && !normalFrame_.isNull()) {
        // Coming back from maximised the window may still carry its maximised frame: the inside goes
        // where the normal frame puts it.
        w->setGeometry(QRect(pos + normalFrame_, w->size()));
    } else {
        w->move(pos);
    }
    // A fixed border pins the minimum and maximum to the new size; otherwise the window is simply
    // resized.
    if (Fixed()) {
        w->setFixedSize(size);
    } else {
        w->resize(size);
    }
    applyingGeometry_ = false;
}

// The four border styles listed count as fixed; any other is resizable.
bool Form::Fixed() const {
    return borderStyle_ == vbBSNone || borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog ||
           borderStyle_ == vbFixedToolWindow;
}

// Works out the Qt window flags from the border style, the control box, the min and max buttons
// and the task-bar choice, then sets the size limits.
void Form::ApplyWindowKind() {
    QWidget* w = View();
    if (!w) return;
    const bool tool = borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow;
    Qt::WindowFlags flags;
    if (borderStyle_ == vbBSNone) {
        // A bare window; kept out of the task bar it is a splash window.
        flags = (showInTaskbar_ ? Qt::Window : Qt::SplashScreen) | Qt::FramelessWindowHint;
    } else {
        // Qt keeps only tool windows (and splash windows) out of the task bar.
        Qt::WindowFlags type = borderStyle_ == vbFixedDialog ? Qt::Dialog
                               : (tool || !showInTaskbar_)   ? Qt::Tool
                                                             : Qt::Window;
        flags = type;
        // The default decorations are kept only for a sizable plain window that has all three
        // boxes. Otherwise the title and each wanted button are asked for explicitly. Example:
        // control box on, min button off, sizable border: title, system menu, close and maximise,
        // but no minimise.
        if (!controlBox_ || !minButton_ || !maxButton_ || tool || Fixed()) {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (controlBox_) {
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                if (minButton_ && !tool) flags |= Qt::WindowMinimizeButtonHint;
                if (maxButton_ && !tool) flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    if (Fixed()) flags |= Qt::MSWindowsFixedSizeDialogHint;
    // Flags are set only when they differ. Setting them hides a shown window, so it is shown
    // again.
    if (w->windowFlags() != flags) {
        const bool shown = w->isVisible();
        w->setWindowFlags(flags);
        if (shown) w->show();
    }
    // A fixed window is pinned at its current size, but only when normal, so a maximised size is
    // not frozen. A resizable window drops an earlier pin and takes the model's minimum.
    if (Fixed()) {
        if (NormalState(w)) w->setFixedSize(w->size());
    } else {
        if (w->minimumSize() == w->maximumSize()) w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->setMinimumSize(TwipsToPixelsX(minWidth_), TwipsToPixelsY(minHeight_));
    }
}

bool Form::SetMinimumSize(int widthTwips, int heightTwips) {
    // Negative sizes are refused. The new minimum takes effect at once through ApplyWindowKind
    // when there is a window.
    if (widthTwips < 0 || heightTwips < 0) return false;
    minWidth_ = widthTwips;
    minHeight_ = heightTwips;
    ApplyWindowKind();
    return true;
}

bool Form::SetBorderStyle(int style) {
    // Any value outside the range of border styles is refused.
    if (style < vbBSNone || style > vbSizableToolWindow) return false;
    borderStyle_ = style;
    ApplyWindowKind();
    return true;
}
bool Form::SetControlBox(bool on) {
    controlBox_ = on;
    ApplyWindowKind();
    return true;
}
bool Form::SetMinButton(bool on) {
    minButton_ = on;
    ApplyWindowKind();
    return true;
}
bool Form::SetMaxButton(bool on) {
    maxButton_ = on;
    ApplyWindowKind();
    return true;
}
bool Form::SetShowInTaskbar(bool on) {
    showInTaskbar_ = on;
    ApplyWindowKind();
    return true;
}
bool Form::SetStartUpPosition(int position) {
    // The position is read only when EnsureWindow first creates the window.
    if (position < vbStartUpManual || position > vbStartUpWindowsDefault) return false;
    startUpPosition_ = position;
    return true;
}

// The window's inner width, always converted afresh, whereas Width() keeps the model value for the
// same pixel.
int Form::ScaleWidth() const {
    if (QWidget* w = View()) return PixelsToTwipsX(w->width());
    return width_;
}

int Form::ScaleHeight() const {
    if (QWidget* w = View()) return PixelsToTwipsY(w->height());
    return height_;
}

QWidget* Form::CreateView(QWidget*) {
    auto* w = new FormWindow(this);
    w->setWindowTitle(caption_);
    return w;
}

void Form::SyncView() {}

// Load runs once per loading. Unload clears loaded_, so the next EnsureLoaded runs it again.
void Form::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (Load) Load();
}

QWidget* Form::EnsureWindow() {
    EnsureLoaded();
    if (!View()) {
        // Centring uses the model's size. Example: an area starting at 0 and 12000 twips wide,
        // with a form 4800 wide, gives left 3600. Owner centring falls back to the primary screen
        // when no window is active.
        if (startUpPosition_ == vbStartUpOwner || startUpPosition_ == vbStartUpScreen) {
            // Centred over the active window, or on the primary screen.
            QRect area = PrimaryScreenArea();
            if (startUpPosition_ == vbStartUpOwner) {
                if (QWidget* active = QApplication::activeWindow()) area = active->frameGeometry();
            }
            if (area.isValid()) {
                left_ = PixelsToTwipsX(area.x()) + (PixelsToTwipsX(area.width()) - width_) / 2;
                top_ = PixelsToTwipsY(area.y()) + (PixelsToTwipsY(area.height()) - height_) / 2;
            }
        }
        view_ = CreateView(nullptr);
        WatchWidget(view_.data());
        ApplyWindowKind();
        ApplyWindowGeometry();
        // The state is applied last, so geometry is set while the new window is still normal, and
        // a maximised start keeps the normal rectangle pending.
        ApplyCommonState();
        SetWindowState(state_);
    }
    return View();
}

void Form::Show(bool modal) {
    QWidget* w = EnsureWindow();
    visible_ = true;
    ArrangeAligned();
    // Walks a copy of the children, so changes to the list while views are created do not disturb
    // the loop.
    for (Control* child : std::vector<Control*>(Children())) {
        if (child->Visible()) child->EnsureView();
    }
    // Load or a child's handler may have unloaded or hidden the form, and then nothing is shown.
    if (!loaded_ || !visible_) return;
    if (modal) w->setWindowModality(Qt::ApplicationModal);
    w->show();
    GivePendingFocus();
    // A window closed while it was being shown (by a timer, a key or its own handlers) has nothing
    // left to wait for.
    if (modal && !modalLoop_ && loaded_ && visible_) {
        // The loop runs until Hide, Unload or the destructor quits it. Showing a form that already
        // has a loop starts no second one.
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec();
        modalLoop_ = nullptr;
    }
}

// Focus asked for before the window and the control's view were showing waits in pendingFocus_. It
// is given here once both are visible and otherwise stays pending.
void Form::GivePendingFocus() {
    Control* c = pendingFocus_;
    if (!c || !View() || !View()->isVisible() || !c->ShownOnScreen()) return;
    c->EnsureView();
    if (!c->view_ || !c->view_->isVisible()) return;
    pendingFocus_ = nullptr;
    c->view_->setFocus(Qt::OtherFocusReason);
}

void Form::Hide() {
    visible_ = false;
    if (View()) View()->hide();
    if (modalLoop_) modalLoop_->quit();
}

bool Form::Unload(int unloadMode) {
    // Unloading an unloaded form succeeds at once. Any non-zero cancel from QueryUnload, and then
    // from UnloadEvent, stops the unload before anything changes.
    if (!loaded_) return true;
    int cancel = 0;
    if (QueryUnload) QueryUnload(cancel, unloadMode);
    if (cancel != 0) return false;
    if (UnloadEvent) UnloadEvent(cancel);
    if (cancel != 0) return false;
    loaded_ = false;
    visible_ = false;
    if (auto* w = dynamic_cast<FormWindow*>(View())) {
        // The window is only hidden, not destroyed, so EnsureWindow reuses it on the next Show.
        w->closingByProgram_ = true;
        w->hide();
        w->closingByProgram_ = false;
    }
    if (modalLoop_) modalLoop_->quit();
    return true;
}

// Every descendant control in pre-order, without the form itself.
std::vector<Control*> Form::Controls() const {
    std::vector<Control*> all;
    std::function<void(const Control*)> walk = [&](const Control* c) {
        for (Control* child : c->Children()) {
            all.push_back(child);
            walk(child);
        }
    };
    walk(this);
    return all;
}

namespace {
// CRLF becomes LF before splitting. A trailing line break gives an empty last line, which
// TextHeight counts.
QStringList LinesOf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}
} // namespace

namespace {

// Measures of texts already taken, by font, width and text: a tab's layout measures the same captions
// and hints every time it runs.
QHash<QString, int>& Measures() {
    // A function-local static shared by every form, emptied all at once when it holds more than
    // 8192 entries.
    static QHash<QString, int> measures;
    if (measures.size() > 8192) measures.clear();
    return measures;
}

// The key holds the font, the current twips-per-pixel scale, the kind of measure and the width, so
// a new scale or wrap width never reuses an old result.
QString MeasureKey(const QFont& font, char what, int width, const QString& text) {
    return font.key() + QLatin1Char('\x1f') + QString::number(TwipsPerPixelX()) + QLatin1Char(what) +
           QString::number(width) + QLatin1Char('\x1f') + text;
}

} // namespace

// The widest line's width in twips, cached by font and text.
int Form::TextWidth(const QString& text) const {
    const QString key = MeasureKey(Font(), 'w', 0, text);
    if (auto it = Measures().constFind(key); it != Measures().cend()) return *it;
    QFontMetrics fm(Font());
    int widest = 0;
    for (const QString& line : LinesOf(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    const int twips = PixelsToTwipsX(widest);
    Measures().insert(key, twips);
    return twips;
}

// The font's line height times the number of lines, not cached. An empty text still counts as one
// line.
int Form::TextHeight(const QString& text) const {
    QFontMetrics fm(Font());
    return PixelsToTwipsY(fm.height() * static_cast<int>(LinesOf(text).size()));
}

// Counts the lines that word wrapping gives at the width, summed over the hard lines, and never
// fewer than 1. Example: two hard lines, the first of which wraps into three, give 4. A width
// under one pixel is laid out at one pixel.
int Form::WrappedLines(const QString& text, int width) const {
    const QFont font = Font();
    const QString key = MeasureKey(font, 'l', width, text);
    if (auto it = Measures().constFind(key); it != Measures().cend()) return *it;
    const qreal pixels = std::max(1, TwipsToPixelsX(width));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    int lines = 0;
    for (const QString& line : LinesOf(text)) {
        QTextLayout layout(line, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(pixels);
            ++lines;
        }
        layout.endLayout();
    }
    Measures().insert(key, std::max(1, lines));
    return std::max(1, lines);
}

void Form::PopupMenu(Menu& menu) {
    // An empty position records that the menu placed this popup itself.
    lastPopup_.reset();
    menu.Popup(View());
}

void Form::PopupMenu(Menu& menu, int x, int y) {
    // x and y are twips inside the window, converted to global pixels. Without a window the menu
    // gets no position.
    lastPopup_ = QPoint(x, y);
    QWidget* view = View();
    const QPoint inner(TwipsToPixelsX(x), TwipsToPixelsY(y));
    menu.Popup(view, view ? std::optional<QPoint>(view->mapToGlobal(inner)) : std::nullopt);
}

// Top-aligned visible children are stacked downward in child order. Bottom-aligned ones are
// stacked upward in reverse order, so the last such child sits lowest. Each is given the full
// inner width.
void Form::ArrangeAligned() {
    int top = 0;
    int bottom = ScaleHeight();
    int width = ScaleWidth();
    for (Control* c : Children()) {
        if (!c->Visible()) continue;
        if (c->Align() == vbAlignTop) {
            c->PlaceAligned(0, top, width);
            top += c->Height();
        }
    }
    auto children = Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control* c = *it;
        if (!c->Visible() || c->Align() != vbAlignBottom) continue;
        bottom -= c->Height();
        c->PlaceAligned(0, bottom, width);
    }
}

void Form::RenumberTabOrder(size_t from) {
    // Numbered when asked: a reset that removes thousands of controls renumbers the rest once.
    staleTabNumbersFrom_ = std::min(staleTabNumbersFrom_, from);
}

// Rewrites tabIndex_ from the lowest stale place to the end, then uses SIZE_MAX to mark every
// number current.
void Form::NumberTabOrder() const {
    for (size_t i = staleTabNumbersFrom_; i < tabOrder_.size(); ++i) tabOrder_[i]->tabIndex_ = static_cast<int>(i);
    staleTabNumbersFrom_ = SIZE_MAX;
}

// Tries the stored number, then up to 64 places below it, then renumbers and retries if the number
// may be stale, and finally scans the whole order; npos when the control is absent. Example:
// stored 10 after two earlier controls left, so the control now sits at 8 and is found at the
// second place looked at below.
size_t Form::FindInTabOrder(Control* control) {
    auto place = static_cast<size_t>(std::max(0, control->tabIndex_));
    if (place < tabOrder_.size() && tabOrder_[place] == control) return place;
    // A stale number is mostly too high by the few controls that left before it: look a little way
    // down from there first.
    const size_t start = std::min(place, tabOrder_.size());
    for (size_t i = start, steps = 0; i-- > 0 && steps < 64; ++steps)
        if (tabOrder_[i] == control) return i;
    // Numbered afresh, the place is exact: one pass over the order, not one per search.
    if (staleTabNumbersFrom_ <= place) {
        NumberTabOrder();
        place = static_cast<size_t>(std::max(0, control->tabIndex_));
        if (place < tabOrder_.size() && tabOrder_[place] == control) return place;
    }
    for (size_t i = 0; i < tabOrder_.size(); ++i)
        if (tabOrder_[i] == control) return i;
    return npos;
}

void Form::JoinTabOrder(Control* control) {
    // Joining the same form again does nothing, and a control in another form leaves that form
    // first.
    if (control->tabForm_ == this) return;
    if (control->tabForm_) control->tabForm_->LeaveTabOrder(control);
    size_t at = tabOrder_.size();
    // A TabIndex given before joining chooses the place, clamped to the end, and the flag is then
    // used up.
    if (control->tabIndexGiven_) at = std::min(at, static_cast<size_t>(std::max(0, control->tabIndex_)));
    tabOrder_.insert(at, control);
    control->tabIndex_ = static_cast<int>(at); // its own place is exact; the places after it are renumbered later
    control->tabForm_ = this;
    control->tabIndexGiven_ = false;
    RenumberTabOrder(at);
}

void Form::MoveInTabOrder(Control* control, int index) {
    const size_t from = FindInTabOrder(control);
    if (from == npos) return;
    tabOrder_.erase(from);
    // The index is clamped to the end of the order as it stands after the removal.
    const size_t to = std::min(static_cast<size_t>(index), tabOrder_.size());
    tabOrder_.insert(to, control);
    RenumberTabOrder(std::min(from, to));
}

void Form::LeaveTabOrder(Control* control) {
    const size_t from = FindInTabOrder(control);
    control->tabForm_ = nullptr;
    if (from == npos) return;
    control->tabIndex_ = static_cast<int>(from); // keeps the place it had
    tabOrder_.erase(from);
    RenumberTabOrder(from);
}

// The candidates are controls that have a tab stop and a view, are shown, and are enabled along
// the whole container chain, plus the starting control. They are sorted by TabIndex and then by
// creation sequence. The search wraps around, trying every other control once until one takes the
// focus.
bool Form::FocusNextControl(Control* from, bool backward) {
    auto usable = [](Control* c) {
        if (!c->TabStop() || !c->View() || !c->ShownOnScreen()) return false;
        for (Control* k = c; k; k = k->Container()) {
            if (!k->Enabled()) return false;
        }
        return true;
    };
    std::vector<Control*> order;
    for (Control* c : Controls()) {
        if (c == from || usable(c)) order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) {
        if (a->TabIndex() != b->TabIndex()) return a->TabIndex() < b->TabIndex();
        return a->sequence_ < b->sequence_;
    });
    auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end() || order.size() < 2) return false;
    size_t i = static_cast<size_t>(at - order.begin());
    for (size_t step = 1; step < order.size(); ++step) {
        size_t j = backward ? (i + order.size() - step) % order.size() : (i + step) % order.size();
        if (order[j]->SetFocus()) return true;
    }
    return false;
}

// The first shown, enabled control marked as the default button (or the cancel button) is clicked;
// false when there is none.
bool Form::PressDefaultButton(bool cancel) {
    for (Control* c : Controls()) {
        if (!(cancel ? c->IsCancelButton() : c->IsDefaultButton())) continue;
        if (!c->ShownOnScreen() || !c->Enabled()) continue;
        c->RaiseClick();
        return true;
    }
    return false;
}

// Drops every pointer the form holds to a control that is going away, then calls ControlGone.
void Form::Forget(const Control* control) {
    if (active_ == control) active_ = nullptr;
    if (pendingFocus_ == control) pendingFocus_ = nullptr;
    if (entered_ == control) entered_ = nullptr;
    ControlGone(control);
}

// True while a modal widget or a popup is active in the application.
bool UserIsAsked() {
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

} // namespace platform
