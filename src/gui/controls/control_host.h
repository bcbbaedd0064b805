// What a control asks of the window it lies in: the focus moving on and the default and cancel buttons,
// the key preview, the control that has the focus and the one waiting to take it, the window's one tab
// order and the bars along its edges. The window (Form) answers it; a control knows its window only
// through it, so that the controls need nothing of the window's own file.
#pragma once

namespace platform {

class Control;
class Form;

class ControlHost {
public:
    // The window itself, as a window and as the control it also is.
    virtual Form* HostForm() = 0;
    virtual Control* HostControl() = 0;
    // True when the window sees every key first (its KeyDown, KeyUp and KeyPress).
    virtual bool PreviewsKeys() const = 0;

    // The control that has the focus, and the one asked to take it before it was shown.
    virtual Control* ActiveControl() const = 0;
    virtual void SetActiveControl(Control* control) = 0;
    virtual Control* PendingFocus() const = 0;
    virtual void SetPendingFocus(Control* control) = 0;
    // The control the user is in: it has heard its GotFocus and not yet its LostFocus. It stays the one while
    // another window or a popup has the keys; null when the user is in none.
    virtual Control* EnteredControl() const = 0;
    virtual void SetEnteredControl(Control* control) = 0;
    // Gives the waiting control the focus once it and its window are shown.
    virtual void GivePendingFocus() = 0;
    // The control leaves: it is neither the active control nor the one waiting for the focus any more.
    virtual void Forget(const Control* control) = 0;

    // Tab, Enter and Esc: the next (previous) control in the tab order takes the focus; the default or
    // cancel button is pressed. False when there is none.
    virtual bool FocusNextControl(Control* from, bool backward) = 0;
    virtual bool PressDefaultButton(bool cancel) = 0;
    // Places the controls aligned to the top or the bottom across the window's inner width.
    virtual void ArrangeAligned() = 0;

    // The window's one tab order: a control joins at the end (or at the place it was given), moves to a
    // place, or leaves; the places of the others follow.
    virtual void JoinTabOrder(Control* control) = 0;
    virtual void MoveInTabOrder(Control* control, int index) = 0;
    virtual void LeaveTabOrder(Control* control) = 0;
    virtual void NumberTabOrder() const = 0;

protected:
    ~ControlHost() = default;
};

} // namespace platform
