// Controls of a window: plain models that hold their properties; a Qt widget (the view) is made
// only when the control is first shown on a visible window and follows the model from then on.
#pragma once

#include "controls/event.h"
#include "platform/field_values.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace platform {

class ControlHost;
class Form;

// Key codes and shift mask as the program's key handlers expect them.
enum KeyCodes : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a Qt key event (letters as capitals, digits as their characters, F1..F12 112..123);
// 0 when the key has no code.
int KeyCodeOf(const QKeyEvent* event);
int ShiftOf(const QKeyEvent* event);
// The character code a key press produces (0 when it produces none).
int KeyAsciiOf(const QKeyEvent* event);
// The shift mask of a set of keyboard modifiers (1 Shift, 2 Ctrl, 4 Alt).
int ShiftOfModifiers(Qt::KeyboardModifiers mods);
// The button number of a mouse button (1 left, 2 right, 4 middle; 0 any other).
int ButtonOf(Qt::MouseButton button);

using KeyHandler = std::function<void(int& KeyCode, int& Shift)>;
using KeyPressHandler = std::function<void(int& KeyAscii)>;
using Handler = std::function<void()>;
// How many popup menus have been asked for so far: a control tells by it whether its mouse handlers showed
// one. Every popup notes itself.
int PopupMenusAsked();
void NotePopupMenuAsked();

// Mouse events: Button 1 left, 2 right, 4 middle; Shift as for keys; X and Y in twips within the control.
using MouseHandler = std::function<void(int Button, int Shift, double X, double Y)>;

// How a control sticks to an edge of its window: none, top or bottom (the width follows the window).
enum AlignMode : int { vbAlignNone = 0, vbAlignTop = 1, vbAlignBottom = 2 };

class Control : public FieldValue {
public:
    explicit Control(QString name = {});
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The kind of control ("TextBox", "FlexGrid", ...).
    virtual QString TypeName() const = 0;

    QString Name;
    int Index = 0; // index within its control array; 0 when it is no array element

    // Where the control lies: a form, a frame or another container control.
    Control* Container() const { return container_; }
    void SetContainer(Control* container);
    const std::vector<Control*>& Children() const;
    Form* ParentForm() const;

    // Geometry in twips.
    virtual int Left() const { return left_; }
    virtual int Top() const { return top_; }
    virtual int Width() const { return width_; }
    virtual int Height() const { return height_; }
    virtual bool SetLeft(int twips);
    virtual bool SetTop(int twips);
    virtual bool SetWidth(int twips);
    virtual bool SetHeight(int twips);
    bool Move(int left, int top);
    bool Move(int left, int top, int width, int height);

    virtual bool Visible() const { return visible_; }
    virtual bool SetVisible(bool visible);
    // True when the control and every container up to its form are visible.
    bool ShownOnScreen() const;
    virtual bool Enabled() const { return enabled_; }
    virtual bool SetEnabled(bool enabled);

    QString Tag;
    virtual QString ToolTipText() const { return toolTip_; }
    virtual bool SetToolTipText(const QString& text);
    virtual long BackColor() const { return backColor_; }
    virtual bool SetBackColor(long color);
    virtual long ForeColor() const { return foreColor_; }
    virtual bool SetForeColor(long color);
    // The control's place in its window's one tab order (0 first). Giving it a place moves it there
    // and moves the controls from that place on one place back; a place beyond the end is the last
    // one. A control that joins a window takes the last place (or the place it was given before);
    // one that leaves gives its place up.
    virtual int TabIndex() const;
    virtual bool SetTabIndex(int index);
    virtual bool TabStop() const { return tabStop_; }
    virtual bool SetTabStop(bool stop);

    // Font: an empty name and a size of 0 mean the window's default.
    QString FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    bool FontBold() const { return fontBold_; }
    bool FontItalic() const { return fontItalic_; }
    bool FontUnderline() const { return fontUnderline_; }
    bool SetFontName(const QString& name);
    bool SetFontSize(double points);
    bool SetFontBold(bool bold);
    bool SetFontItalic(bool italic);
    bool SetFontUnderline(bool underline);
    // The font the control is drawn and measured with.
    QFont Font() const;

    // Edge of the window the control sticks to (toolbars, status bars). An aligned control is
    // placed by its window only: writing its Left, Top or Width fails quietly.
    int Align() const { return align_; }
    bool SetAlign(int align);
    // Used by the window to place an aligned control.
    void PlaceAligned(int left, int top, int width);

    // Brings the control to the front (0) or sends it to the back (1) among its siblings.
    bool ZOrder(int position = 0);

    // Copies the properties a new element of a control array takes from its template: geometry,
    // Tag, tooltip, colours, font, tab stop and each control's own settings (not its visibility,
    // which starts false, nor its container, events or view).
    virtual void CopyFrom(const Control& source);
    // Takes the control out of its window before it is deleted: hides its view, leaves its
    // container and stops being the active control.
    void Detach();

    // Properties that only some controls have: the others fail quietly.
    QString Text() const override { return {}; }
    bool SetText(const QString&) override { return false; }
    bool Locked() const override { return false; }
    virtual bool SetLocked(bool) { return false; }
    int Value() const override { return 0; }
    bool SetValue(int) override { return false; }
    virtual int ListIndex() const { return -1; }
    virtual bool SetListIndex(int) { return false; }
    virtual QString Caption() const { return {}; }
    virtual bool SetCaption(const QString&) { return false; }

    // Gives the control the focus; false when it cannot take it (hidden, disabled, or taking it from the
    // user only).
    virtual bool SetFocus();
    bool HasFocus() const;
    // True when the control's view is its window's focused widget (or holds it), whether or not the window
    // is the active one.
    bool HoldsWindowFocus() const;
    // Gives the control the focus as the user's Tab or Shift+Tab does, a control that takes it from the user
    // only included; only the handling of those keys calls it.
    bool SetFocusByTab();
    // A control that takes the keyboard focus from the user only: a click on it, or Tab and Shift+Tab
    // from its neighbours in the tab order. The program's own SetFocus, Qt's focus chain and a window
    // coming back put it nowhere near it (the focus goes to the window instead), unless the user had
    // given it the focus before the window or a popup took the keys. Off by default.
    bool FocusFromUserOnly() const { return focusFromUserOnly_; }
    // The focus left a widget of a control the user is in without Qt telling the control, as its window is
    // inactive (the view was hidden, disabled or destroyed meanwhile): the control is left all the same.
    static void LeaveUnseen(const QWidget* focus);
    void SetFocusFromUserOnly(bool on);

    // Events common to most controls.
    Event<> Click, DblClick, GotFocus, LostFocus;
    Event<int&, int&> KeyDown, KeyUp;                   // KeyCode, Shift
    Event<int&> KeyPress;                               // KeyAscii
    Event<int, int, double, double> MouseDown, MouseUp; // Button, Shift, X, Y

    // Raise the key events as the window does: the form sees the key first when its key preview is
    // on; a code set to 0 stops it. Return the code left after the handlers.
    int RaiseKeyDown(int keyCode, int shift);
    int RaiseKeyUp(int keyCode, int shift);
    int RaiseKeyPress(int keyAscii);
    void RaiseGotFocus();
    void RaiseLostFocus();
    void RaiseClick();
    void RaiseDblClick();
    void RaiseMouseDown(int button, int shift, double x, double y);
    void RaiseMouseUp(int button, int shift, double x, double y);

    // Called after MouseUp; popupShown tells whether the handlers showed a popup menu. A text box
    // shows its own edit menu after a right click that showed none.
    virtual void AfterMouseUp(int button, bool popupShown) {
        (void)button;
        (void)popupShown;
    }

    // True when the control takes Enter itself (a multi-line text box, a command button), so that
    // Enter does not press the window's default button.
    virtual bool WantsReturn() const { return false; }
    // Command buttons that Enter (default) or Esc (cancel) press anywhere on their window.
    virtual bool IsDefaultButton() const { return false; }
    virtual bool IsCancelButton() const { return false; }

    // The view: null until the control is first shown on a visible window.
    QWidget* View() const;
    bool HasView() const;
    // Makes the view when the control is visible and its container has one; then the views of
    // its visible children.
    void EnsureView();

    // A control whose view exists only while it is shown: hiding it gives its view back to the pool
    // of its kind (or destroys it, for kinds that have no pool), and showing it again takes a view
    // from the pool. The model keeps every value, style, selection and scroll position, so the user
    // sees nothing of the exchange. Off by default.
    bool ReleasesHiddenView() const { return releasesHiddenView_; }
    void SetReleasesHiddenView(bool on);
    // Gives the view up now (to the pool of its kind, or destroyed).
    void ReleaseView();
    // The control that a view made by this layer belongs to now; null for a view in the pool.
    static Control* OwnerOfView(const QObject* view);
    // A text dropped with the mouse onto a control's view makes that control the one the user is in, as a
    // click into it would: leaving it later treats what was dropped as typed. A view that drags its text
    // out holds one of these around the drag: a move takes the text out of its source only once the drop
    // is done, so the control that took it is entered once the drag has ended and the source view's handling
    // of it has returned, and the source is left with its text moved.
    class DragFromView {
    public:
        DragFromView();
        ~DragFromView();
        DragFromView(const DragFromView&) = delete;
        DragFromView& operator=(const DragFromView&) = delete;
    };
    // Runs a step once the view event at hand is done, when the event loop turns next; a step asked for while a
    // view's drag runs waits until the drag has ended and the source view's handling of it has returned (a
    // message must not come up inside a view's own handling of an edit, a drop or a mouse event).
    static void AfterViewEvent(std::function<void()> step);
    template <class T> static T* ViewOwner(const QObject* view) { return dynamic_cast<T*>(OwnerOfView(view)); }

protected:
    // The window this control is, as its controls see it; null for any other control.
    virtual ControlHost* AsHost() const { return nullptr; }
    // Makes the Qt widget of this control as a child of parent; the base applies geometry,
    // visibility, enablement, tooltip and colours afterwards and calls SyncView.
    virtual QWidget* CreateView(QWidget* parent) = 0;
    // Pushes the model's own state (text, items, ...) into the view.
    virtual void SyncView() {}
    // The pool that views of this control are given back to and taken from; empty for a kind whose
    // views are destroyed when given up. Views of one pool must be interchangeable: they reach their
    // control only through ViewOwner, never through a pointer of their own.
    virtual QString ViewKind() const { return {}; }
    // The view leaves the control: the control takes into its model what only the view holds (a
    // memo's scroll position); when the view goes to the pool (pooled) the control also empties it,
    // so that nothing of this control shows in the view's next use. Colours, font, tooltip, enabled
    // state and focus policy are reset by the base.
    virtual void LetGoOfView(QWidget* view, bool pooled) {
        (void)view;
        (void)pooled;
    }
    // The widget that holds the views of this control's children (the view itself by default).
    virtual QWidget* ChildHost() const;
    void ApplyGeometry();
    void ApplyCommonState();
    // Installs the standard event filter (keys with preview, focus, click) on a widget of this control.
    void WatchWidget(QWidget* widget);
    // Pushes the font to the view (called by the base after font changes and at creation).
    virtual void ApplyFont();

    // Set by controls that raise Click when the mouse is released over them (labels, frames).
    bool clickOnMouseUp_ = false;

    int left_ = 0, top_ = 0, width_ = 1215, height_ = 375;
    bool visible_ = true, enabled_ = true;
    QString toolTip_;
    long backColor_ = -1; // -1: the palette's default
    long foreColor_ = -1;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    QString fontName_;
    double fontSize_ = 0;
    bool fontBold_ = false, fontItalic_ = false, fontUnderline_ = false;
    int align_ = 0;
    int zorder_ = -1; // -1 none asked, 0 front, 1 back

private:
    friend class Form;
    friend class EventBridge;
    QPointer<QWidget> view_;
    Control* container_ = nullptr;
    bool detached_ = false;          // unloaded: its view raises no more events
    quint64 sequence_;               // order of making, which breaks ties of TabIndex
    ControlHost* tabForm_ = nullptr; // the window whose tab order holds the control
    bool tabIndexGiven_ = false;     // a place given before the control joined a window
    // Puts the control and its children into the tab order of the window they now lie in.
    void UpdateTabOrder();
    // The window the control lies in (itself for a window); null when it lies in none.
    ControlHost* HostOf() const;
    // The window that sees this control's keys first; null when there is none or it is the control itself.
    Control* PreviewingWindow() const;
    // A child that leaves leaves a null in its place until the children are next read, so that a reset
    // removing thousands moves none of the others; each child knows its place.
    mutable std::vector<Control*> children_;
    mutable size_t childHoles_ = 0;
    // Children sent to the back since the children were last put in order, the last one sent the first
    // of all: sending many to the back moves the others once, not once each.
    mutable std::vector<Control*> sentBack_;
    size_t siblingPlace_ = 0;
    bool waitsAtBack_ = false; // in its container's sentBack_, not in its children_
    void JoinContainer();
    void LeaveContainer();
    void CompactChildren() const;
    class EventBridge* bridge_ = nullptr;
    std::vector<QPointer<QWidget>> watched_; // widgets the bridge listens to
    bool releasesHiddenView_ = false;
    bool focusFromUserOnly_ = false;
    bool heldForUser_ = false; // the user gave it the focus, which it keeps while another window is active
    void ApplyFocusPolicy();
    // The focus came into the control's view: the control of the window the user was in and left meanwhile
    // (the focus moved while another window had the keys) hears its LostFocus first, then this one its
    // GotFocus. A control the user never left (another window or a popup had the keys) is not entered anew.
    void EnterByFocus();
    // The focus went from the control's view to another control of its window (or the window went): it is
    // left, and hears its LostFocus.
    void LeaveByFocus();
};

// Deletes a control on the next turn of the event loop (an element unloaded inside its own event).
void DeleteLater(std::unique_ptr<Control> control);

} // namespace platform
