// Where the keyboard focus of the program is, as a control: what a LostFocus handler asks to learn
// which control the focus went to.
#pragma once

namespace platform {

class Control;

// The control whose view holds the keyboard focus now; while a control's LostFocus runs, the control that
// takes the focus (Qt names it before the control that loses it hears of it). Null when the focus is in no
// view of a control: a dialog's own widgets, or no window active.
Control* FocusedControl();

} // namespace platform
