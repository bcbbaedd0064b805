/*
 * Turns a Control into a top-level window: EnsureWindow raises Load once per load and builds a
 * FormWindow with no parent, and Show also builds views for visible children and, when modal,
 * blocks in a nested event loop that Hide, Unload or the destructor quits. FormWindow passes user
 * closes through Unload so QueryUnload and UnloadEvent can cancel, re-runs ArrangeAligned before
 * Resize, raises Activate and Deactivate and keeps state_ in step with the window. The other
 * members work over the child tree: aligned layout, tab order, default and cancel buttons, and
 * text measured in twips.
 */
#include "platform/form.h"

#include "platform/menu.h"
#include "platform/units.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace platform {

// The top-level Qt window of a form.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form* form) : form_(form) {}

protected:
    // A user close asks Unload with mode 0, and ignoring the event keeps the window open when a
    // handler cancels; with the form gone or closingByProgram_ set, the close is accepted at once.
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
    // Aligned children are placed before Resize, so a Resize handler sees their new positions.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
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
            // Minimised is tested first, so a window carrying both flags reports 1.
            if (windowState() & Qt::WindowMinimized) {
                form_->state_ = 1;
            } else if (windowState() & Qt::WindowMaximized) {
                form_->state_ = 2;
            } else {
                form_->state_ = 0;
            }
        }
    }
    void moveEvent(QMoveEvent* event) override { QWidget::moveEvent(event); }

public:
    // Cleared by Form's destructor, so later window events reach no form.
    Form* form_;
    bool closingByProgram_ = false;
};

Form::Form(QString name) : Control(std::move(name)) {
    // A form starts hidden, sized 4800 by 3600 twips.
    visible_ = false;
    width_ = 4800;
    height_ = 3600;
}

Form::~Form() {
    // Quitting the loop lets a modal Show return; clearing form_ stops the window calling back
    // into a destroyed form.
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
    // States outside 0..2 are rejected; with no window yet the value is only stored and
    // EnsureWindow applies it.
    if (state < 0 || state > 2) return false;
    state_ = state;
    if (QWidget* w = View()) {
        Qt::WindowStates s = Qt::WindowNoState;
        if (state == 1) s = Qt::WindowMinimized;
        if (state == 2) s = Qt::WindowMaximized;
        w->setWindowState(s);
    }
    return true;
}

int Form::ScaleWidth() const {
    // The window's current width converted to twips, or the stored width_ before a window exists.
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

// Unload clears loaded_, so the next EnsureWindow raises Load again.
void Form::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (Load) Load();
}

// A form has no container, so Control::EnsureView cannot build its view; it is made here as a
// top-level widget.
QWidget* Form::EnsureWindow() {
    EnsureLoaded();
    if (!View()) {
        view_ = CreateView(nullptr);
        WatchWidget(view_.data());
        View()->setGeometry(TwipsToPixelsX(left_), TwipsToPixelsY(top_), TwipsToPixelsX(width_),
                            TwipsToPixelsY(height_));
        ApplyCommonState();
        SetWindowState(state_);
    }
    return View();
}

void Form::Show(bool modal) {
    QWidget* w = EnsureWindow();
    visible_ = true;
    ArrangeAligned();
    for (Control* child : std::vector<Control*>(Children())) {
        if (child->Visible()) child->EnsureView();
    }
    if (modal) w->setWindowModality(Qt::ApplicationModal);
    w->show();
    // A second modal Show while a loop runs shows the window without nesting another loop; the
    // first one returns when the loop is quit.
    if (modal && !modalLoop_) {
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec();
        modalLoop_ = nullptr;
    }
}

void Form::Hide() {
    visible_ = false;
    if (View()) View()->hide();
    if (modalLoop_) modalLoop_->quit();
}

// Not loaded gives true with no events. QueryUnload and UnloadEvent share one cancel value and a
// nonzero value from either keeps the form loaded; the window is hidden, not destroyed.
bool Form::Unload(int unloadMode) {
    if (!loaded_) return true;
    int cancel = 0;
    if (QueryUnload) QueryUnload(cancel, unloadMode);
    if (cancel != 0) return false;
    if (UnloadEvent) UnloadEvent(cancel);
    if (cancel != 0) return false;
    loaded_ = false;
    visible_ = false;
    if (auto* w = dynamic_cast<FormWindow*>(View())) {
        w->closingByProgram_ = true;
        w->hide();
        w->closingByProgram_ = false;
    }
    if (modalLoop_) modalLoop_->quit();
    return true;
}

// Depth-first pre-order: a frame F holding A and B, followed by C, gives F, A, B, C.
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
// Empty parts are kept, so "a\n" counts two lines and an empty text one.
QStringList LinesOf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}
} // namespace

int Form::TextWidth(const QString& text) const {
    QFontMetrics fm(Font());
    int widest = 0;
    for (const QString& line : LinesOf(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return PixelsToTwipsX(widest);
}

int Form::TextHeight(const QString& text) const {
    QFontMetrics fm(Font());
    // One line's height times the line count, e.g. three lines give three line heights.
    return PixelsToTwipsY(fm.height() * static_cast<int>(LinesOf(text).size()));
}

void Form::PopupMenu(Menu& menu) {
    menu.Popup(View());
}

// Top-aligned children stack downward from 0 in child order; bottom-aligned ones stack upward in
// reverse order, so with an inner height of 3000 and B1 (300) before B2 (500), B2 goes to 2500 and
// B1 to 2200.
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

// from is kept in the list even when unusable so its position is known; entries sort by TabIndex,
// then sequence_. With four entries and from at index 3, forward tries 0, 1, 2 and backward 2, 1,
// 0, stopping at the first SetFocus that succeeds.
bool Form::FocusNextControl(Control* from, bool backward) {
    auto usable = [](Control* c) {
        if (!c->TabStop() || !c->View() || !c->ShownOnScreen()) return false;
        // A disabled container disables every control inside it.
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

// Clicks the first default or cancel button in Controls order that is shown and enabled, raising
// Click directly without its widget.
bool Form::PressDefaultButton(bool cancel) {
    for (Control* c : Controls()) {
        if (!(cancel ? c->IsCancelButton() : c->IsDefaultButton())) continue;
        if (!c->ShownOnScreen() || !c->Enabled()) continue;
        c->RaiseClick();
        return true;
    }
    return false;
}

} // namespace platform
