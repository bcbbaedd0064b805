// A window: a container control with a caption, key preview, and the life cycle
// Load, Activate, Resize, QueryUnload and Unload.
#pragma once

#include <QPoint>
#include <optional>

#include "controls/control.h"
#include "controls/control_host.h"

#include "controls/grid/gap_list.h"

class QWidget;
class QEventLoop;

namespace platform {

class Menu;

// Border styles of a window.
enum FormBorderStyle : int {
    vbBSNone = 0,            // no border nor title bar
    vbFixedSingle = 1,       // title bar, not sizable
    vbSizable = 2,           // title bar, sizable (the default)
    vbFixedDialog = 3,       // a dialog, not sizable
    vbFixedToolWindow = 4,   // a tool window with a small title bar, not sizable
    vbSizableToolWindow = 5, // a tool window, sizable
};

// Where a window first stands when it is made.
enum FormStartUpPosition : int {
    vbStartUpManual = 0,        // at its Left and Top (the default)
    vbStartUpOwner = 1,         // centred over the active window (the screen when there is none)
    vbStartUpScreen = 2,        // centred on the primary screen
    vbStartUpWindowsDefault = 3 // where the window system puts it; here as vbStartUpManual
};

// A rectangle in twips.
struct FormRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const FormRect&) const = default;
};

class Form : public Control, private ControlHost {
public:
    explicit Form(QString name = {});
    ~Form() override;
    QString TypeName() const override { return QStringLiteral("Form"); }

    bool KeyPreview = false;

    QString Caption() const override { return caption_; }
    bool SetCaption(const QString& caption) override;

    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;
    bool SetWindowState(int state);

    // Geometry in twips: the position of the window's frame and the size of its inside. Once the
    // window is made they are read back from it, so they follow where the user moved or sized it.
    // While the window is minimised or maximised, writing them changes its normal rectangle.
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    bool SetLeft(int twips) override;
    bool SetTop(int twips) override;
    bool SetWidth(int twips) override;
    bool SetHeight(int twips) override;
    // The rectangle the window has when it is neither minimised nor maximised (what a window saves
    // as its placement).
    FormRect NormalRect() const;

    // Kind of window; applied to the window when it is made, and again when changed later.
    int BorderStyle() const { return borderStyle_; }
    bool SetBorderStyle(int style); // 0..5; false otherwise
    bool ControlBox() const { return controlBox_; }
    bool SetControlBox(bool on);
    bool MinButton() const { return minButton_; }
    bool SetMinButton(bool on);
    bool MaxButton() const { return maxButton_; }
    bool SetMaxButton(bool on);
    // False keeps the window out of the task bar.
    bool ShowInTaskbar() const { return showInTaskbar_; }
    bool SetShowInTaskbar(bool on);
    int StartUpPosition() const { return startUpPosition_; }
    bool SetStartUpPosition(int position); // 0..3; false otherwise
    // The smallest inner size in twips the user can give a sizable window: below it its texts would be
    // cut. 0 for no limit (the default).
    bool SetMinimumSize(int widthTwips, int heightTwips);
    int MinimumWidth() const { return minWidth_; }
    int MinimumHeight() const { return minHeight_; }

    // Inner size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Shows the window: modal runs a nested event loop until the window hides or unloads.
    void Show(bool modal = false);
    void Hide();
    // Unloads the window: QueryUnload and Unload may cancel; returns true when it unloaded.
    bool Unload(int unloadMode = 1);
    bool IsLoaded() const { return loaded_; }
    bool IsModalShowing() const { return modalLoop_ != nullptr; }

    // The control that has the focus, or null.
    Control* ActiveControl() const override { return active_; }
    // A control that was asked to take the focus before it was shown on the screen: it takes the
    // focus when the window shows it (the latest request wins; null when none waits).
    Control* PendingFocus() const override { return pendingFocus_; }
    // The control the user is in (it got the focus and has not been left for another control of the
    // window); it stays so while another window has the keys. Null when none.
    Control* EnteredControl() const override { return entered_; }

    // Every control of the window, containers before their children, in the order they were placed.
    std::vector<Control*> Controls() const;

    // Width and height in twips of a text drawn in the window's font (lines split at CR LF or LF).
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // Lines a text takes in the window's font when broken at word boundaries to fit a width in twips,
    // as a label of that width shows it (each line break of the text starts a new line; at least 1).
    int WrappedLines(const QString& text, int width) const;

    // Shows a menu's entries as a popup at the mouse pointer and returns when it closes; the chosen
    // entry raises its Click.
    void PopupMenu(Menu& menu);
    // Shows it at a point of the window's inner area, in twips from its top left corner.
    void PopupMenu(Menu& menu, int x, int y);
    // Where the last popup of the window was asked for (twips); none when it was at the mouse pointer.
    std::optional<QPoint> LastPopupPosition() const { return lastPopup_; }

    // Gives the focus to the next control (or the previous one) in the order of TabIndex that is
    // shown, enabled and a tab stop; false when there is none.
    bool FocusNextControl(Control* from, bool backward) override;

    // Places the controls aligned to the top or the bottom across the window's inner width.
    void ArrangeAligned() override;
    // Enter (cancel false) or Esc (cancel true) pressed outside a control that takes it: clicks the
    // window's default or cancel button; false when there is none.
    bool PressDefaultButton(bool cancel) override;

    // Window events.
    Handler Load, Activate, Deactivate, Resize;
    std::function<void(int& Cancel, int UnloadMode)> QueryUnload;
    std::function<void(int& Cancel)> UnloadEvent;
    // A text box or a combo of the window refused a text put into it by the user (pasted, dropped) that does
    // not fit its MaxLength: the text's length and the room the control had for it. Without a handler the
    // control tells it in a message of its own. A refusal in a view's event is told once the view has done
    // with it.
    std::function<void(Control& field, int length, int room)> TextTooLong;
    // A text the user put at once into a text box or a combo of the window by one of the view's own ways
    // (its edit menu, the middle button's paste of the selection, a drop, and its paste keys where the window
    // has no paste command of its own to take them first) went in. Told once the view has done with the event.
    std::function<void(Control& field)> TextPasted;
    // A text offered by one of the view's own ways held nothing the control takes (nothing but line breaks, into a
    // one-line control): nothing was pasted. Told once the view has done with the event.
    std::function<void(Control& field)> NothingPasted;

    // Makes the window's Qt widget without showing it (tests lay views out offscreen).
    QWidget* EnsureWindow();

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;
    ControlHost* AsHost() const override { return const_cast<Form*>(this); }
    // Told when a control of the window other than the active one has taken the focus; `previous` is the
    // control that was active (null when none was, or it has gone from the window).
    virtual void ActiveControlChanged(Control* previous) { (void)previous; }
    // Told when a control goes from the window (unloaded, or its container gone), before it is destroyed.
    virtual void ControlGone(const Control* control) { (void)control; }

private:
    std::optional<QPoint> lastPopup_;
    friend class FormWindow;
    // What the window's controls ask of it.
    Form* HostForm() override { return this; }
    Control* HostControl() override { return this; }
    bool PreviewsKeys() const override { return KeyPreview; }
    void SetActiveControl(Control* control) override {
        Control* previous = active_;
        active_ = control;
        if (previous != control) ActiveControlChanged(previous);
    }
    void SetPendingFocus(Control* control) override { pendingFocus_ = control; }
    void SetEnteredControl(Control* control) override { entered_ = control; }
    void Forget(const Control* control) override;
    void EnsureLoaded();
    // The window's one tab order: a control joins at the end (or at the place it was given), moves to
    // a place, or leaves; the places of the others follow.
    void JoinTabOrder(Control* control) override;
    void MoveInTabOrder(Control* control, int index) override;
    void LeaveTabOrder(Control* control) override;
    void RenumberTabOrder(size_t from);
    void NumberTabOrder() const override;
    // The place of the control in the order; npos when it holds no place.
    size_t FindInTabOrder(Control* control);
    static constexpr size_t npos = SIZE_MAX;
    // A list with a gap: a section's controls go in at one place while single controls join at the
    // end, and a reset removes thousands one by one, each without moving the other places.
    GapList<Control*> tabOrder_;
    mutable size_t staleTabNumbersFrom_ = SIZE_MAX; // the places from here on are not yet numbered
    // Pushes the border style and buttons to the window.
    void ApplyWindowKind();
    // Pushes the model's rectangle to the window (only while it is in its normal state).
    void ApplyWindowGeometry();
    // Takes the window's rectangle into the model after the window moved or was sized.
    void TakeWindowGeometry();
    bool Fixed() const;
    QString caption_;
    int borderStyle_ = vbSizable;
    bool controlBox_ = true, minButton_ = true, maxButton_ = true, showInTaskbar_ = true;
    int startUpPosition_ = vbStartUpManual;
    int minWidth_ = 0, minHeight_ = 0;
    // The model's rectangle was written while the window was minimised or maximised: it applies when
    // the window is normal again.
    bool normalPending_ = false;
    bool applyingGeometry_ = false;
    // How far the inside of the window stood off its frame when it was last seen normal: a window
    // manager frames a maximised window differently.
    QPoint normalFrame_;
    int state_ = 0;
    bool loaded_ = false;
    Control* active_ = nullptr;
    Control* pendingFocus_ = nullptr;
    Control* entered_ = nullptr;
    // Gives the waiting control the focus once it and its window are shown.
    void GivePendingFocus() override;
    QEventLoop* modalLoop_ = nullptr;
};

// True while the user is being asked something: a message box, an input box, a dialog or a window shown
// modally, or a popup menu or list is up.
bool UserIsAsked();

} // namespace platform
