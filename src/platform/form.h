// A window: a container control with a caption, key preview, and the life cycle
// Load, Activate, Resize, QueryUnload and Unload.
#pragma once

#include "platform/control.h"

class QWidget;
class QEventLoop;

namespace platform {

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
