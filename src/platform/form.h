// A window: a container control with a caption, key preview, and the life cycle
// Load, Activate, Resize, QueryUnload and Unload.
#pragma once

#include "platform/control.h"

class QWidget;
class QEventLoop;

namespace platform {

class Menu;

class Form : public Control {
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
    Control* ActiveControl() const { return active_; }

    // Every control of the window, containers before their children, in the order they were placed.
    std::vector<Control*> Controls() const;

    // Width and height in twips of a text drawn in the window's font (lines split at CR LF or LF).
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Shows a menu's entries as a popup at the mouse pointer and returns when it closes; the chosen
    // entry raises its Click.
    void PopupMenu(Menu& menu);

    // Gives the focus to the next control (or the previous one) in the order of TabIndex that is
    // shown, enabled and a tab stop; false when there is none.
    bool FocusNextControl(Control* from, bool backward);

    // Places the controls aligned to the top or the bottom across the window's inner width.
    void ArrangeAligned();
    // Enter (cancel false) or Esc (cancel true) pressed outside a control that takes it: clicks the
    // window's default or cancel button; false when there is none.
    bool PressDefaultButton(bool cancel);

    // Window events.
    Handler Load, Activate, Deactivate, Resize;
    std::function<void(int& Cancel, int UnloadMode)> QueryUnload;
    std::function<void(int& Cancel)> UnloadEvent;

    // Makes the window's Qt widget without showing it (tests lay views out offscreen).
    QWidget* EnsureWindow();

protected:
    QWidget* CreateView(QWidget* parent) override;
    void SyncView() override;

private:
    friend class Control;
    friend class FormWindow;
    void EnsureLoaded();
    QString caption_;
    int state_ = 0;
    bool loaded_ = false;
    Control* active_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
};

} // namespace platform
