/*
 * Builds each control's Qt widget only when it is needed and keeps the control's own state (twips
 * geometry, visibility, enabled, colours, container links) as the source that the widget is
 * refreshed from. EnsureView creates the widget once the control is visible and its container
 * offers a child host, pushes geometry, common state and the subclass's SyncView into it, then
 * repeats for visible children. SetContainer and the destructor keep the container's children_
 * list and the form's active_ pointer consistent in both directions. An EventBridge installed on
 * each watched widget turns Qt key and focus events into the Raise functions, which let a form
 * with KeyPreview see keys before the control. KeyCodeOf, ShiftOf and KeyAsciiOf translate Qt key
 * events into the vb key codes, shift masks and character codes the handlers receive.
 */
#include "platform/control.h"

#include "platform/form.h"
#include "platform/units.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>

namespace platform {

// Turns the view's Qt events into the control's events: keys (with the form's preview first),
// focus changes.
class EventBridge : public QObject {
public:
    explicit EventBridge(Control* control) : control_(control) {}

protected:
    // Returning true consumes the event so the widget never sees it; that happens only when a
    // Raise function returns 0.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(key);
            // A press first raises KeyDown with the key code; a 0 result swallows the key and
            // KeyPress is not raised, otherwise the character raises KeyPress, where a 0 result
            // also swallows it.
            if (code != 0 && control_->RaiseKeyDown(code, ShiftOf(key)) == 0) return true;
            int ascii = KeyAsciiOf(key);
            if (ascii != 0 && control_->RaiseKeyPress(ascii) == 0) return true;
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(key);
            if (code != 0 && control_->RaiseKeyUp(code, ShiftOf(key)) == 0) return true;
            break;
        }
        case QEvent::FocusIn: control_->RaiseGotFocus(); break;
        case QEvent::FocusOut: {
            auto* focus = static_cast<QFocusEvent*>(event);
            // A popup of the control itself (a combo's list) does not take the focus away.
            if (focus->reason() != Qt::PopupFocusReason) control_->RaiseLostFocus();
            break;
        }
        default: break;
        }
        // Unconsumed key events and every focus event still reach the default filter, so the
        // widget keeps its normal handling.
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned; the control deletes this bridge in its destructor.
    Control* control_;
};

// Maps letters to 'A'..'Z', digits to '0'..'9' and F keys by offset, e.g. Qt::Key_F3 gives vbKeyF1
// + 2; 0 means no code, and EventBridge then raises no KeyDown or KeyUp.
int KeyCodeOf(const QKeyEvent* event) {
    int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Shift+Tab arrives as Backtab but reports the Tab code; the Shift state travels separately
    // through ShiftOf.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    default: break;
    }
    // Keys of a Cyrillic layout report their letters: give the code of the key's Latin position
    // where the native virtual key says it.
    quint32 vk = event->nativeVirtualKey();
    // A lowercase native key is folded to its capital, e.g. 'q' gives 'Q'.
    if (vk >= 'a' && vk <= 'z') return static_cast<int>(vk - 'a' + 'A');
    if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk);
    return 0;
}

// Combines one mask per held modifier, e.g. Ctrl+Shift gives vbShiftMask | vbCtrlMask.
int ShiftOf(const QKeyEvent* event) {
    int shift = 0;
    auto mods = event->modifiers();
    if (mods & Qt::ShiftModifier) shift |= vbShiftMask;
    if (mods & Qt::ControlModifier) shift |= vbCtrlMask;
    if (mods & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

// Enter, Esc, Backspace and Tab give fixed codes whatever text Qt attaches; other keys give the
// first UTF-16 unit of their text, and 0 when they produce none (arrows, bare modifiers), so no
// KeyPress is raised.
int KeyAsciiOf(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    QString text = event->text();
    if (text.isEmpty()) return 0;
    QChar ch = text.at(0);
    if (ch.unicode() < 32 && ch.unicode() != 8 && ch.unicode() != 9 && ch.unicode() != 13 && ch.unicode() != 27) {
        // Ctrl+letter gives control characters 1..26 as the platform does.
        return ch.unicode();
    }
    return ch.unicode();
}

Control::Control(QString name) : Name(std::move(name)) {}

// Children are detached, not deleted, so they outlive this control with no container; removing
// this from the container's list and clearing the form's active_ leaves neither holding a pointer
// to it.
Control::~Control() {
    for (Control* child : children_) child->container_ = nullptr;
    children_.clear();
    if (container_) {
        auto& siblings = container_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (Form* form = container_->ParentForm(); form && form->active_ == this) form->active_ = nullptr;
    }
    delete view_.data();
    // The bridge is deleted after the widget it filters.
    delete bridge_;
}

// Moves the control between containers: an existing view is reparented into the new host with
// geometry and visibility reapplied, or deleted when no host is available; without a view,
// EnsureView tries to build one.
void Control::SetContainer(Control* container) {
    // Without this early return the control would be appended to the same children_ list twice.
    if (container_ == container) return;
    if (container_) {
        auto& siblings = container_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    container_ = container;
    // Appending keeps children_ in placement order, which ArrangeAligned and Form::Controls rely
    // on.
    if (container_) container_->children_.push_back(this);
    if (view_) {
        QWidget* host = container_ ? container_->ChildHost() : nullptr;
        if (host) {
            view_->setParent(host);
            ApplyGeometry();
            view_->setVisible(visible_);
        } else {
            delete view_.data();
        }
    } else {
        EnsureView();
    }
}

// Starts at this control, so a Form returns itself; null when no form is among the containers.
Form* Control::ParentForm() const {
    const Control* c = this;
    while (c) {
        if (auto* f = dynamic_cast<const Form*>(c)) return const_cast<Form*>(f);
        c = c->container_;
    }
    return nullptr;
}

// Left and top accept any value; SetWidth, SetHeight and the four-argument Move reject a negative
// size with false and leave the stored values unchanged.
bool Control::SetLeft(int twips) {
    left_ = twips;
    ApplyGeometry();
    return true;
}
bool Control::SetTop(int twips) {
    top_ = twips;
    ApplyGeometry();
    return true;
}
bool Control::SetWidth(int twips) {
    if (twips < 0) return false;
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
    left_ = left;
    top_ = top;
    ApplyGeometry();
    return true;
}
bool Control::Move(int left, int top, int width, int height) {
    if (width < 0 || height < 0) return false;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyGeometry();
    return true;
}

// Hiding keeps the view; showing a control that has no view tries to build it together with its
// visible children.
bool Control::SetVisible(bool visible) {
    visible_ = visible;
    if (view_) {
        view_->setVisible(visible);
    } else if (visible) {
        EnsureView();
    }
    return true;
}

// Uses the stored visible_ flags of this control and every container, not Qt's own visibility.
bool Control::ShownOnScreen() const {
    for (const Control* c = this; c; c = c->container_) {
        if (!c->visible_) return false;
    }
    return true;
}

bool Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (view_) view_->setEnabled(enabled);
    return true;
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

bool Control::SetTabIndex(int index) {
    tabIndex_ = index;
    return true;
}

// False when hidden, disabled or when no view can be built; true only means focus was requested,
// and active_ is updated later when the FocusIn event arrives.
bool Control::SetFocus() {
    if (!visible_ || !enabled_) return false;
    EnsureView();
    if (!view_) return false;
    view_->setFocus(Qt::OtherFocusReason);
    return true;
}

// Compares with the form's active_, which RaiseGotFocus sets; a form asked about itself gets false
// because RaiseGotFocus never records the form.
bool Control::HasFocus() const {
    Form* form = ParentForm();
    return form && form->active_ == this;
}

// With KeyPreview the form's KeyDown runs first; if keyCode reads 0 afterwards, the control's own
// handler is skipped and 0 makes EventBridge swallow the key, and the form != this check stops a
// form from handling its own keys twice.
int Control::RaiseKeyDown(int keyCode, int shift) {
    Form* form = ParentForm();
    if (form && form != this && form->KeyPreview && form->KeyDown) {
        form->KeyDown(keyCode, shift);
        if (keyCode == 0) return 0;
    }
    if (KeyDown) KeyDown(keyCode, shift);
    return keyCode;
}

// Same preview order as RaiseKeyDown, for key release.
int Control::RaiseKeyUp(int keyCode, int shift) {
    Form* form = ParentForm();
    if (form && form != this && form->KeyPreview && form->KeyUp) {
        form->KeyUp(keyCode, shift);
        if (keyCode == 0) return 0;
    }
    if (KeyUp) KeyUp(keyCode, shift);
    return keyCode;
}

// Same preview order as RaiseKeyDown, for the character code.
int Control::RaiseKeyPress(int keyAscii) {
    Form* form = ParentForm();
    if (form && form != this && form->KeyPreview && form->KeyPress) {
        form->KeyPress(keyAscii);
        if (keyAscii == 0) return 0;
    }
    if (KeyPress) KeyPress(keyAscii);
    return keyAscii;
}

void Control::RaiseGotFocus() {
    // Recorded before GotFocus runs, so the handler already sees this control as ActiveControl.
    if (Form* form = ParentForm(); form && form != this) form->active_ = this;
    if (GotFocus) GotFocus();
}

void Control::RaiseLostFocus() {
    if (LostFocus) LostFocus();
}

void Control::RaiseClick() {
    if (Click) Click();
}

void Control::RaiseDblClick() {
    if (DblClick) DblClick();
}

// The order matters: the view is watched, sized and given common state and subclass content before
// it is shown. The loop over children runs even when the view already existed, so showing a parent
// builds children that had no host before.
void Control::EnsureView() {
    if (!view_) {
        if (!visible_ || !container_) return;
        QWidget* host = container_->ChildHost();
        if (!host) return;
        view_ = CreateView(host);
        if (!view_) return;
        WatchWidget(view_.data());
        ApplyGeometry();
        ApplyCommonState();
        SyncView();
        view_->setVisible(visible_);
    }
    // Iterates a copy so the loop stays valid if children_ changes while a child builds its view.
    for (Control* child : std::vector<Control*>(children_)) {
        if (child->visible_) child->EnsureView();
    }
}

void Control::ApplyGeometry() {
    // A form's window is top-level and is placed by EnsureWindow, so its geometry is not set here.
    if (!view_ || dynamic_cast<Form*>(this)) return;
    view_->setGeometry(TwipsToPixelsX(left_), TwipsToPixelsY(top_), TwipsToPixelsX(width_), TwipsToPixelsY(height_));
}

// A colour of -1 means none is set and leaves that part of the palette alone.
void Control::ApplyCommonState() {
    if (!view_) return;
    view_->setEnabled(enabled_);
    view_->setToolTip(toolTip_);
    if (backColor_ != -1 || foreColor_ != -1) {
        QPalette pal = view_->palette();
        if (backColor_ != -1) {
            QColor c = ColorFromNumber(backColor_);
            // The back colour goes to Base, Window and Button so inputs, panels and buttons all
            // take it; auto-fill is needed for a plain widget to paint its Window colour.
            pal.setColor(QPalette::Base, c);
            pal.setColor(QPalette::Window, c);
            pal.setColor(QPalette::Button, c);
            view_->setAutoFillBackground(true);
        }
        if (foreColor_ != -1) {
            QColor c = ColorFromNumber(foreColor_);
            pal.setColor(QPalette::Text, c);
            pal.setColor(QPalette::WindowText, c);
            pal.setColor(QPalette::ButtonText, c);
        }
        view_->setPalette(pal);
    }
}

void Control::WatchWidget(QWidget* widget) {
    // One bridge per control, created on first use and shared by every widget it watches.
    if (!bridge_) bridge_ = new EventBridge(this);
    widget->installEventFilter(bridge_);
}

} // namespace platform
