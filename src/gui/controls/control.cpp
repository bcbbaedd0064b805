#include "controls/control.h"

#include "controls/control_host.h"
#include "platform/units.h"
#include "controls/view_pool.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace platform {

namespace {
// True while a Tab or Shift+Tab the user pressed moves the focus to the next control of the tab order.
bool userTabbing = false;
} // namespace

// Turns the view's Qt events into the control's events: keys (with the form's preview first),
// focus changes and mouse buttons.
class EventBridge : public QObject {
public:
    explicit EventBridge(Control* control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (replacing_ || control_->detached_) return QObject::eventFilter(watched, event);
        // A key event of our own, delivered to a control's view, raises no event of the controls whose
        // views it travels on to.
        if (delivering_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (IsPropagated(watched, event)) return QObject::eventFilter(watched, event);
            break;
        default:
            break;
        }
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(key);
            QPointer<QObject> guard(watched);
            // A KeyDown code set to 0 cancels the key's own handling, not the character it types: a
            // printable character and Ctrl+V (the character 22, which the text control takes as its
            // paste) still raise KeyPress and reach the control. Other keys are stopped whole.
            const bool cancelled = code != 0 && control_->RaiseKeyDown(code, ShiftOf(key)) == 0;
            if (!guard || control_->detached_) return true;
            int ascii = KeyAsciiOf(key);
            if (cancelled && ascii < 32 && ascii != kCtrlV) return true;
            if (!cancelled && code == vbKeyTab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // Tab moves the focus in the order of TabIndex.
                bool backward = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                ControlHost* host = control_->HostOf();
                const QScopedValueRollback byUser(userTabbing, true);
                if (host && host->FocusNextControl(control_, backward)) return true;
            }
            if (ascii != 0) {
                int result = control_->RaiseKeyPress(ascii);
                if (result == 0 || !guard || control_->detached_) return true;
                if (result != ascii || cancelled) {
                    // The control receives the character alone (the one the handler gave, when it
                    // changed it).
                    if (result == kCtrlV) {
                        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(result)));
                        Deliver(watched, &paste);
                    } else if (result >= 32 || !cancelled) {
                        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown,
                                           key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier),
                                           QString(QChar(result)));
                        Deliver(watched, &replaced);
                    }
                    return true;
                }
                if ((ascii == 13 || ascii == 27) && key->modifiers() == Qt::NoModifier) {
                    ControlHost* host = control_->HostOf();
                    if (host && (ascii == 27 || !control_->WantsReturn()) && host->PressDefaultButton(ascii == 27))
                        return true;
                }
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(key);
            if (code != 0 && control_->RaiseKeyUp(code, ShiftOf(key)) == 0) return true;
            break;
        }
        case QEvent::FocusIn: {
            auto* focus = static_cast<QFocusEvent*>(event);
            if (control_->focusFromUserOnly_) {
                if (!TakenFromUser(focus->reason())) {
                    Refuse();
                    return true;
                }
                control_->heldForUser_ = true;
            }
            control_->EnterByFocus();
            break;
        }
        case QEvent::FocusOut: {
            if (refusing_) return true;
            auto* focus = static_cast<QFocusEvent*>(event);
            const Qt::FocusReason reason = focus->reason();
            // Where the focus goes: the widget that takes it is the focus widget already. A combo's own list,
            // the first time it opens, and a window that gives one of its fields the focus as it comes up take
            // it with no reason that names another window.
            const auto* view = qobject_cast<const QWidget*>(watched);
            const QWidget* next = QApplication::focusWidget();
            const bool otherWindow = reason == Qt::ActiveWindowFocusReason ||
                                     (view && next && next != view && next->window() != view->window());
            // The focus a user gave stays the user's while another window or a popup has the keys.
            if (!otherWindow && reason != Qt::PopupFocusReason) control_->heldForUser_ = false;
            // The control is left only for another control of its window: a popup (a combo's list), another
            // window of the program or another program taking the keys leave the user in it, with its text,
            // caret and selection. A window that goes (hidden or closed) is left.
            if (reason == Qt::PopupFocusReason) break;
            if (otherWindow && view && view->window()->isVisible()) break;
            control_->LeaveByFocus();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            int button = ButtonOf(mouse->button());
            int shift = ShiftOfModifiers(mouse->modifiers());
            QPoint pos = mouse->position().toPoint();
            QWidget* view = control_->View();
            if (auto* w = qobject_cast<QWidget*>(watched); w && view && w != view && view->isAncestorOf(w))
                pos = w->mapTo(view, pos);
            double x = PixelsToTwipsX(pos.x());
            double y = PixelsToTwipsY(pos.y());
            QPointer<QObject> guard(watched);
            if (event->type() == QEvent::MouseButtonPress) {
                control_->RaiseMouseDown(button, shift, x, y);
            } else if (event->type() == QEvent::MouseButtonRelease) {
                int popups = PopupMenusAsked();
                control_->RaiseMouseUp(button, shift, x, y);
                if (guard) control_->AfterMouseUp(button, PopupMenusAsked() != popups);
                if (guard && control_->clickOnMouseUp_ && button == 1 && view && view->rect().contains(pos))
                    control_->RaiseClick();
            } else if (control_->clickOnMouseUp_) {
                control_->RaiseDblClick();
            }
            if (!guard) return true;
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kCtrlV = 22;
    // The ways a control that takes the focus from the user only may get it: a click on it, a Tab the
    // user pressed, and the return of its window or the close of a popup while the user's focus was there.
    bool TakenFromUser(Qt::FocusReason reason) const {
        if (reason == Qt::MouseFocusReason || userTabbing) return true;
        return (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) && control_->heldForUser_;
    }
    // The focus refused goes to the window itself, where keys change nothing; the control hears neither
    // a got nor a lost focus.
    void Refuse() {
        QWidget* view = control_->View();
        if (!view) return;
        const QScopedValueRollback inRefusal(refusing_, true);
        view->window()->setFocus(Qt::OtherFocusReason);
    }
    bool refusing_ = false;
    // Sends a key event of our own to the view without raising the key events again.
    void Deliver(QObject* watched, QKeyEvent* event) {
        replacing_ = true;
        const bool outer = delivering_;
        delivering_ = true;
        QCoreApplication::sendEvent(watched, event);
        delivering_ = outer;
        replacing_ = false;
    }
    static inline bool delivering_ = false;
    // A key that a control's view leaves unhandled travels on to its parents' views: the key events
    // were raised already, by the control that received it first.
    static bool IsPropagated(QObject* watched, QEvent* event) {
        static const QEvent* lastEvent = nullptr;
        static QPointer<QObject> lastReceiver;
        static quint64 lastStamp = 0;
        quint64 stamp = static_cast<QInputEvent*>(event)->timestamp();
        if (event == lastEvent && stamp == lastStamp && lastReceiver && lastReceiver != watched) {
            auto* w = qobject_cast<QWidget*>(watched);
            auto* first = qobject_cast<QWidget*>(lastReceiver.data());
            if (w && first && w->isAncestorOf(first)) return true;
        }
        lastEvent = event;
        lastReceiver = watched;
        lastStamp = stamp;
        return false;
    }
    Control* control_;
    bool replacing_ = false;
};

namespace {

// Where the pointer was when first asked in this turn of the event loop.
std::optional<QPoint> pointerThisTurn;

QPoint PointerThisTurn() {
    if (!pointerThisTurn) {
        pointerThisTurn = QCursor::pos();
        QTimer::singleShot(0, [] { pointerThisTurn.reset(); });
    }
    return *pointerThisTurn;
}

// A widget that never has a window: while it holds the mouse grab, which asks nothing of the window
// system, a view that appears does not look for the pointer.
QWidget* QuietGrabber() {
    static QPointer<QWidget> grabber;
    if (!grabber) {
        grabber = new QWidget;
        grabber->setObjectName(QStringLiteral("platformQuietGrabber"));
    }
    return grabber.data();
}

// True when the pointer, as it was when first asked in this turn of the event loop, lies over the view.
bool UnderPointer(const QWidget* view) {
    return view->rect().contains(view->mapFromGlobal(PointerThisTurn()));
}

// Runs a change of a view's visibility while the quiet grabber holds the mouse grab.
template <class F> void WithoutLookingForPointer(F&& change) {
    QWidget* grabber = QuietGrabber();
    grabber->grabMouse();
    change();
    if (QWidget::mouseGrabber() == grabber) grabber->releaseMouse();
}

// A view that is hidden, disabled or destroyed while it (or a widget inside it) is its window's focused
// widget gives the focus to its window first, as such a control leaves its window with no control
// focused: Qt would hand it on to the next control of its chain, or, the window inactive meanwhile, to the
// window's first when it comes back (the document's name, its text selected), where the next keys would
// go. The window's own focused widget is asked, so that a change made while a question box is up counts.
// True when the view held the focus and gave it.
bool PassFocusToWindow(QWidget* view) {
    // A window destroyed after the application has ended has no focus left to give.
    if (!QApplication::instance() || QCoreApplication::closingDown() || view->isWindow()) return false;
    QWidget* window = view->window();
    const QWidget* focus = window->focusWidget();
    if (!focus || focus == window || (focus != view && !view->isAncestorOf(focus))) return false;
    window->setFocus(Qt::OtherFocusReason);
    // An inactive window moves its focus without a word to the view that held it.
    if (!window->isActiveWindow()) Control::LeaveUnseen(focus);
    return true;
}

// Shows or hides a view. A view (or a view's child) that appears or goes on a shown window looks for
// the pointer, to tell the view under it that the pointer entered: on an X server a request answered
// before the program goes on, one per view, which made the most of the time a tab's fields took to
// appear. Here the pointer is asked for once per turn of the event loop: a view under it changes as
// usual and the pointer's enter and leave follow; one elsewhere changes without looking, as the pointer
// neither enters nor leaves it. A view holding the focus gives it to its window first and hides as usual.
// A pointer moved meanwhile tells the views its move when the event loop turns.
void SetViewVisible(QWidget* view, bool visible) {
    const QWidget* parent = view->parentWidget();
    const bool changes = visible ? view->isHidden() : view->isVisible();
    if (changes && !visible && PassFocusToWindow(view)) {
        view->setVisible(false);
        return;
    }
    if (!changes || view->isWindow() || !parent || !parent->isVisible() || QWidget::mouseGrabber()) {
        view->setVisible(visible);
        return;
    }
    if (UnderPointer(view)) {
        view->setVisible(visible);
        return;
    }
    WithoutLookingForPointer([&] { view->setVisible(visible); });
}

} // namespace

Control::Control(QString name) : Name(std::move(name)) {
    static quint64 made = 0;
    sequence_ = ++made;
}

QWidget* Control::View() const {
    return view_.data();
}

bool Control::HasView() const {
    return !view_.isNull();
}

QWidget* Control::ChildHost() const {
    return view_.data();
}

Control::~Control() {
    if (tabForm_) tabForm_->LeaveTabOrder(this);
    CompactChildren();
    for (Control* child : children_) {
        if (!child) continue;
        child->container_ = nullptr;
        child->UpdateTabOrder();
    }
    children_.clear();
    if (container_) {
        LeaveContainer();
        if (ControlHost* host = container_->HostOf()) host->Forget(this);
    }
    // The bridge goes first: a view that held the focus raises a lost focus while it is destroyed, and
    // the control that would handle it is half gone.
    delete bridge_;
    bridge_ = nullptr;
    if (view_) PassFocusToWindow(view_.data());
    delete view_.data();
}

const std::vector<Control*>& Control::Children() const {
    CompactChildren();
    return children_;
}

void Control::CompactChildren() const {
    if (childHoles_ == 0 && sentBack_.empty()) return;
    if (childHoles_ > 0) children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
    if (!sentBack_.empty()) {
        for (Control* child : sentBack_) child->waitsAtBack_ = false;
        children_.insert(children_.begin(), sentBack_.rbegin(), sentBack_.rend());
        sentBack_.clear();
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->siblingPlace_ = i;
    childHoles_ = 0;
    // A list that held thousands that have left gives their room back.
    if (children_.capacity() > 256 && children_.size() < children_.capacity() / 4) children_.shrink_to_fit();
    if (sentBack_.capacity() > 256) std::vector<Control*>().swap(sentBack_);
}

void Control::JoinContainer() {
    auto& siblings = container_->children_;
    if (container_->childHoles_ > 32 && container_->childHoles_ * 2 > siblings.size()) container_->CompactChildren();
    siblingPlace_ = siblings.size();
    siblings.push_back(this);
}

void Control::LeaveContainer() {
    if (waitsAtBack_) {
        auto& back = container_->sentBack_;
        back.erase(std::find(back.begin(), back.end(), this));
        waitsAtBack_ = false;
        return;
    }
    auto& siblings = container_->children_;
    size_t at = siblingPlace_;
    if (at >= siblings.size() || siblings[at] != this)
        at = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    if (at >= siblings.size()) return;
    siblings[at] = nullptr;
    // Closed up once most have left, so that what is left costs its own size: each child moves once for
    // every time the list halves.
    if (++container_->childHoles_ > 32 && container_->childHoles_ * 2 > siblings.size()) container_->CompactChildren();
}

void Control::SetContainer(Control* container) {
    if (container_ == container) return;
    if (container_) LeaveContainer();
    container_ = container;
    if (container_) JoinContainer();
    UpdateTabOrder();
    if (view_) {
        QWidget* host = container_ ? container_->ChildHost() : nullptr;
        if (host) {
            view_->setParent(host);
            ApplyGeometry();
            SetViewVisible(view_.data(), visible_);
        } else {
            PassFocusToWindow(view_.data());
            delete view_.data();
        }
    } else {
        EnsureView();
    }
}

ControlHost* Control::HostOf() const {
    for (const Control* c = this; c; c = c->container_) {
        if (ControlHost* host = c->AsHost()) return host;
    }
    return nullptr;
}

Form* Control::ParentForm() const {
    ControlHost* host = HostOf();
    return host ? host->HostForm() : nullptr;
}

Control* Control::PreviewingWindow() const {
    ControlHost* host = HostOf();
    if (!host || AsHost() || !host->PreviewsKeys()) return nullptr;
    return host->HostControl();
}

namespace {
// True while a window places its aligned controls: only then do they move.
bool arrangingAligned = false;
} // namespace

bool Control::SetLeft(int twips) {
    if (align_ != vbAlignNone && !arrangingAligned) return false;
    left_ = twips;
    ApplyGeometry();
    return true;
}
bool Control::SetTop(int twips) {
    if (align_ != vbAlignNone && !arrangingAligned) return false;
    top_ = twips;
    ApplyGeometry();
    return true;
}
bool Control::SetWidth(int twips) {
    if (twips < 0 || (align_ != vbAlignNone && !arrangingAligned)) return false;
    width_ = twips;
    ApplyGeometry();
    return true;
}
bool Control::SetHeight(int twips) {
    if (twips < 0) return false;
    height_ = twips;
    ApplyGeometry();
    return true;
}
bool Control::Move(int left, int top) {
    bool ok = SetLeft(left);
    return SetTop(top) && ok;
}
bool Control::Move(int left, int top, int width, int height) {
    if (width < 0 || height < 0) return false;
    bool ok = SetLeft(left);
    ok = SetTop(top) && ok;
    ok = SetWidth(width) && ok;
    return SetHeight(height) && ok;
}

bool Control::SetVisible(bool visible) {
    visible_ = visible;
    if (view_) {
        SetViewVisible(view_.data(), visible);
        if (!visible && releasesHiddenView_) ReleaseView();
    } else if (visible) {
        EnsureView();
    }
    if (visible) {
        if (ControlHost* host = HostOf(); host && host->PendingFocus()) host->GivePendingFocus();
    }
    if (align_ != vbAlignNone) {
        if (ControlHost* host = HostOf(); host && !AsHost()) host->ArrangeAligned();
    }
    return true;
}

bool Control::ShownOnScreen() const {
    for (const Control* c = this; c; c = c->container_) {
        if (!c->visible_) return false;
    }
    return true;
}

bool Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (view_) {
        if (!enabled && view_->isEnabled()) PassFocusToWindow(view_.data());
        view_->setEnabled(enabled);
    }
    return true;
}

void Control::SetFocusFromUserOnly(bool on) {
    focusFromUserOnly_ = on;
    ApplyFocusPolicy();
}

void Control::ApplyFocusPolicy() {
    // Without the tab focus, Qt's own chain (the next control after one hidden or disabled, the first
    // control of a window that comes back with none focused) passes such a control by.
    if (view_ && focusFromUserOnly_) view_->setFocusPolicy(Qt::ClickFocus);
}

bool Control::SetToolTipText(const QString& text) {
    toolTip_ = text;
    if (view_) view_->setToolTip(text);
    return true;
}

bool Control::SetBackColor(long color) {
    backColor_ = color;
    ApplyCommonState();
    return true;
}

bool Control::SetForeColor(long color) {
    foreColor_ = color;
    ApplyCommonState();
    return true;
}

int Control::TabIndex() const {
    if (tabForm_) tabForm_->NumberTabOrder();
    return tabIndex_;
}

bool Control::SetTabIndex(int index) {
    if (index < 0) return false;
    if (tabForm_) {
        tabForm_->MoveInTabOrder(this, index);
    } else {
        tabIndex_ = index;
        tabIndexGiven_ = true;
    }
    return true;
}

void Control::UpdateTabOrder() {
    if (AsHost()) return;
    ControlHost* form = container_ ? container_->HostOf() : nullptr;
    if (form != tabForm_) {
        if (tabForm_) tabForm_->LeaveTabOrder(this);
        if (form) form->JoinTabOrder(this);
    }
    CompactChildren();
    for (Control* child : children_)
        if (child) child->UpdateTabOrder();
}

bool Control::SetFocus() {
    if (!visible_ || !enabled_ || (focusFromUserOnly_ && !userTabbing)) return false;
    EnsureView();
    ControlHost* host = HostOf();
    if (view_ && view_->isVisible() && view_->isWindow()) {
        // A shown window given the focus becomes the active window, in front, as a click on it would make it;
        // the keyboard focus goes to its control that had it or was last given it.
        view_->raise();
        view_->activateWindow();
        return true;
    }
    if (view_ && view_->isVisible()) {
        if (host) host->SetPendingFocus(nullptr);
        view_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Not on the screen yet (its window or a container is not shown, or it has no view): the
    // control takes the focus when it is shown.
    if (!host || AsHost()) {
        if (!view_) return false;
        view_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    host->SetPendingFocus(this);
    return true;
}

bool Control::SetFocusByTab() {
    const QScopedValueRollback byUser(userTabbing, true);
    return SetFocus();
}

bool Control::HoldsWindowFocus() const {
    if (!view_) return false;
    const QWidget* focus = view_->window()->focusWidget();
    return focus && (focus == view_ || view_->isAncestorOf(focus));
}

bool Control::HasFocus() const {
    ControlHost* host = HostOf();
    return host && host->ActiveControl() == this;
}

int Control::RaiseKeyDown(int keyCode, int shift) {
    if (Control* window = PreviewingWindow(); window && window->KeyDown) {
        window->KeyDown(keyCode, shift);
        if (keyCode == 0) return 0;
    }
    if (KeyDown) KeyDown(keyCode, shift);
    return keyCode;
}

int Control::RaiseKeyUp(int keyCode, int shift) {
    if (Control* window = PreviewingWindow(); window && window->KeyUp) {
        window->KeyUp(keyCode, shift);
        if (keyCode == 0) return 0;
    }
    if (KeyUp) KeyUp(keyCode, shift);
    return keyCode;
}

int Control::RaiseKeyPress(int keyAscii) {
    if (Control* window = PreviewingWindow(); window && window->KeyPress) {
        window->KeyPress(keyAscii);
        if (keyAscii == 0) return 0;
    }
    if (KeyPress) KeyPress(keyAscii);
    return keyAscii;
}

void Control::RaiseGotFocus() {
    if (ControlHost* host = HostOf(); host && !AsHost()) host->SetActiveControl(this);
    if (GotFocus) GotFocus();
}

void Control::RaiseLostFocus() {
    if (LostFocus) LostFocus();
}

void Control::EnterByFocus() {
    ControlHost* host = HostOf();
    if (host && !AsHost()) {
        Control* left = host->EnteredControl();
        if (left == this) return;
        host->SetEnteredControl(this);
        if (left && !left->detached_) left->RaiseLostFocus();
        // The LostFocus may have moved the focus on, or taken this control away.
        if (host->EnteredControl() != this) return;
    }
    RaiseGotFocus();
}

void Control::LeaveByFocus() {
    ControlHost* host = HostOf();
    if (host && !AsHost() && host->EnteredControl() == this) host->SetEnteredControl(nullptr);
    RaiseLostFocus();
}

void Control::LeaveUnseen(const QWidget* focus) {
    for (const QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        Control* owner = OwnerOfView(w);
        if (!owner) continue;
        ControlHost* host = owner->HostOf();
        // A control half destroyed (its bridge gone) hears nothing any more.
        if (host && host->EnteredControl() == owner && owner->bridge_ && !owner->detached_) owner->LeaveByFocus();
        return;
    }
}

void Control::RaiseClick() {
    if (Click) Click();
}

void Control::RaiseDblClick() {
    if (DblClick) DblClick();
}

void Control::RaiseMouseDown(int button, int shift, double x, double y) {
    if (MouseDown) MouseDown(button, shift, x, y);
}

void Control::RaiseMouseUp(int button, int shift, double x, double y) {
    if (MouseUp) MouseUp(button, shift, x, y);
}

bool Control::SetTabStop(bool stop) {
    tabStop_ = stop;
    if (view_) view_->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    ApplyFocusPolicy();
    return true;
}

bool Control::SetFontName(const QString& name) {
    fontName_ = name;
    ApplyFont();
    return true;
}
bool Control::SetFontSize(double points) {
    if (points <= 0) return false;
    fontSize_ = points;
    ApplyFont();
    return true;
}
bool Control::SetFontBold(bool bold) {
    fontBold_ = bold;
    ApplyFont();
    return true;
}
bool Control::SetFontItalic(bool italic) {
    fontItalic_ = italic;
    ApplyFont();
    return true;
}
bool Control::SetFontUnderline(bool underline) {
    fontUnderline_ = underline;
    ApplyFont();
    return true;
}

QFont Control::Font() const {
    QFont font = container_ ? container_->Font() : QApplication::font();
    if (!fontName_.isEmpty()) font.setFamily(fontName_);
    if (fontSize_ > 0) font.setPointSizeF(fontSize_);
    if (fontBold_) font.setBold(true);
    if (fontItalic_) font.setItalic(true);
    if (fontUnderline_) font.setUnderline(true);
    return font;
}

void Control::ApplyFont() {
    if (!view_) return;
    if (fontName_.isEmpty() && fontSize_ <= 0 && !fontBold_ && !fontItalic_ && !fontUnderline_) return;
    view_->setFont(Font());
}

void Control::PlaceAligned(int left, int top, int width) {
    arrangingAligned = true;
    Move(left, top, width, height_);
    arrangingAligned = false;
}

bool Control::SetAlign(int align) {
    if (align < 0 || align > 2) return false;
    align_ = align;
    if (ControlHost* host = HostOf(); host && !AsHost()) host->ArrangeAligned();
    return true;
}

bool Control::ZOrder(int position) {
    if (position != 0 && position != 1) return false;
    zorder_ = position;
    if (view_) {
        if (position == 0)
            view_->raise();
        else
            view_->lower();
    }
    if (container_ && position == 0) {
        // To the end of its siblings: its old place is left empty.
        LeaveContainer();
        JoinContainer();
    } else if (container_) {
        // Before all its siblings: it waits with the others sent back until the children are next put in order.
        LeaveContainer();
        container_->sentBack_.push_back(this);
        waitsAtBack_ = true;
    }
    return true;
}

void Control::CopyFrom(const Control& source) {
    left_ = source.left_;
    top_ = source.top_;
    width_ = source.width_;
    height_ = source.height_;
    enabled_ = source.enabled_;
    Tag = source.Tag;
    toolTip_ = source.toolTip_;
    backColor_ = source.backColor_;
    foreColor_ = source.foreColor_;
    tabStop_ = source.tabStop_;
    fontName_ = source.fontName_;
    fontSize_ = source.fontSize_;
    fontBold_ = source.fontBold_;
    fontItalic_ = source.fontItalic_;
    fontUnderline_ = source.fontUnderline_;
    align_ = source.align_;
    ApplyGeometry();
    ApplyCommonState();
    ApplyFont();
}

void Control::Detach() {
    detached_ = true;
    if (ControlHost* host = HostOf()) host->Forget(this);
    if (view_) {
        SetViewVisible(view_.data(), false);
        if (releasesHiddenView_) ReleaseView();
    }
    if (container_) {
        LeaveContainer();
        container_ = nullptr;
    }
    UpdateTabOrder();
}

void DeleteLater(std::unique_ptr<Control> control) {
    // Kept for the life of the program: controls wait here until the event loop turns.
    static auto* pending = new std::vector<std::unique_ptr<Control>>();
    pending->push_back(std::move(control));
    if (pending->size() == 1) {
        QTimer::singleShot(0, [] {
            auto batch = std::move(*pending);
            pending->clear();
        });
    }
}

namespace {
const char* const kOwnerProperty = "platformOwner";
const char* const kFocusPolicyProperty = "platformFocusPolicy";
// The back and fore colours (as one number) the view's palette was last made with; none while the
// view keeps the palette it inherits.
const char* const kColoursProperty = "platformColours";

qint64 ColourPair(long backColor, long foreColor) {
    return (static_cast<qint64>(static_cast<quint32>(backColor)) << 32) | static_cast<quint32>(foreColor);
}
} // namespace

Control* Control::OwnerOfView(const QObject* view) {
    if (!view) return nullptr;
    return reinterpret_cast<Control*>(view->property(kOwnerProperty).value<quintptr>());
}

namespace {
int dragsFromViews = 0;
QPointer<QWidget> enteredAfterDrag; // the view a drop went to while a view's drag ran
std::vector<std::function<void()>> afterDrag;

void EnterByDrop(QWidget* view) {
    if (!view) return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == view || view->isAncestorOf(focused))) return;
    view->setFocus(Qt::MouseFocusReason);
}

// Watches every drop of the program: a drop a control's view (or a widget inside it) took enters that
// control.
class DropEntersControl : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Drop || delivering_ || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        QPointer<QWidget> target = static_cast<QWidget*>(watched);
        {
            const QScopedValueRollback delivering(delivering_, true);
            QCoreApplication::sendEvent(target.data(), event);
        }
        if (!target || !event->isAccepted()) return true;
        for (QWidget* w = target.data(); w; w = w->parentWidget()) {
            Control* owner = Control::OwnerOfView(w);
            if (!owner) continue;
            if (dragsFromViews > 0)
                enteredAfterDrag = owner->View();
            else
                EnterByDrop(owner->View());
            break;
        }
        return true;
    }

private:
    bool delivering_ = false;
};

void WatchDrops() {
    static QPointer<QObject> watcher;
    if (watcher || !qApp) return;
    watcher = new DropEntersControl(qApp);
    qApp->installEventFilter(watcher);
}
} // namespace

Control::DragFromView::DragFromView() {
    ++dragsFromViews;
}

Control::DragFromView::~DragFromView() {
    if (--dragsFromViews > 0) return;
    QPointer<QWidget> view = enteredAfterDrag;
    enteredAfterDrag = nullptr;
    std::vector<std::function<void()>> steps = std::move(afterDrag);
    afterDrag.clear();
    if (!view && steps.empty()) return;
    // Still inside the source view's mouse handler: what follows the drag (the focus moving, a message with its
    // own loop) waits until that handling has returned to the event loop.
    QTimer::singleShot(0, qApp, [view, steps = std::move(steps)] {
        if (view) EnterByDrop(view.data());
        for (const auto& step : steps) step();
    });
}

void Control::AfterViewEvent(std::function<void()> step) {
    if (dragsFromViews > 0) {
        afterDrag.push_back(std::move(step));
        return;
    }
    QTimer::singleShot(0, qApp, std::move(step));
}

void Control::SetReleasesHiddenView(bool on) {
    releasesHiddenView_ = on;
    if (on && view_ && !visible_) ReleaseView();
}

void Control::ReleaseView() {
    if (!view_) return;
    for (Control* child : std::vector<Control*>(Children())) child->ReleaseView();
    QPointer<QWidget> view = view_;
    // Hidden first, while the view still belongs to the control: the focus leaves it with the
    // control's own LostFocus.
    SetViewVisible(view.data(), false);
    if (!view || view_ != view) return;
    const QString kind = ViewKind();
    LetGoOfView(view.data(), !kind.isEmpty());
    for (const QPointer<QWidget>& w : watched_) {
        if (w && bridge_) w->removeEventFilter(bridge_);
    }
    watched_.clear();
    view_ = nullptr;
    view->setProperty(kOwnerProperty, QVariant());
    if (kind.isEmpty()) {
        // Destroyed when the event loop turns: the view may be inside one of its own events.
        view->blockSignals(true);
        view->deleteLater();
        return;
    }
    // Neutral for its next owner.
    view->setToolTip(QString());
    view->setEnabled(true);
    // The palette stays: the next owner resets it only when its colours differ.
    view->setAutoFillBackground(false);
    view->setFont(QFont());
    view->setFocusPolicy(static_cast<Qt::FocusPolicy>(view->property(kFocusPolicyProperty).toInt()));
    view_pool::Give(kind, view.data());
}

void Control::EnsureView() {
    if (!view_) {
        if (!visible_ || !container_) return;
        QWidget* host = container_->ChildHost();
        if (!host) return;
        const QString kind = ViewKind();
        QWidget* pooled = kind.isEmpty() ? nullptr : view_pool::Take(kind, host);
        if (pooled) {
            // Stands where a new view would: above its siblings.
            view_ = pooled;
            view_->raise();
        } else {
            view_ = CreateView(host);
            if (!view_) return;
            view_->setProperty(kFocusPolicyProperty, static_cast<int>(view_->focusPolicy()));
        }
        ApplyFocusPolicy();
        WatchDrops();
        view_->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
        WatchWidget(view_.data());
        ApplyGeometry();
        ApplyCommonState();
        ApplyFont();
        SyncView();
        if (zorder_ == 0) view_->raise();
        if (zorder_ == 1) view_->lower();
        SetViewVisible(view_.data(), visible_);
    }
    for (Control* child : std::vector<Control*>(Children())) {
        if (child->visible_) child->EnsureView();
    }
}

void Control::ApplyGeometry() {
    if (!view_ || AsHost()) return;
    view_->setGeometry(TwipsToPixelsX(left_), TwipsToPixelsY(top_), TwipsToPixelsX(width_), TwipsToPixelsY(height_));
}

void Control::ApplyCommonState() {
    if (!view_) return;
    view_->setEnabled(enabled_);
    view_->setToolTip(toolTip_);
    if (backColor_ != -1) view_->setAutoFillBackground(true);
    // The palette is made again only when the colours differ from those it was made with: a view
    // taken back from the pool for a control of the same colours keeps it as it is.
    const QVariant made = view_->property(kColoursProperty);
    const bool inherited = backColor_ == -1 && foreColor_ == -1;
    if (inherited ? !made.isValid() : made.isValid() && made.toLongLong() == ColourPair(backColor_, foreColor_)) return;
    if (made.isValid()) view_->setPalette(QPalette());
    if (inherited) {
        view_->setProperty(kColoursProperty, QVariant());
        return;
    }
    QPalette pal = view_->palette();
    if (backColor_ != -1) {
        QColor c = ColorFromNumber(backColor_);
        pal.setColor(QPalette::Base, c);
        pal.setColor(QPalette::Window, c);
        pal.setColor(QPalette::Button, c);
    }
    if (foreColor_ != -1) {
        QColor c = ColorFromNumber(foreColor_);
        pal.setColor(QPalette::Text, c);
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::ButtonText, c);
    }
    view_->setPalette(pal);
    view_->setProperty(kColoursProperty, ColourPair(backColor_, foreColor_));
}

void Control::WatchWidget(QWidget* widget) {
    if (!bridge_) bridge_ = new EventBridge(this);
    widget->installEventFilter(bridge_);
    if (std::find(watched_.begin(), watched_.end(), widget) == watched_.end()) watched_.emplace_back(widget);
}

namespace {
int popupMenusAsked = 0;
} // namespace

int PopupMenusAsked() {
    return popupMenusAsked;
}

void NotePopupMenuAsked() {
    ++popupMenusAsked;
}

} // namespace platform
