// A window that shows how far a long piece of work has come and lets the user cancel it. The work
// runs on the user-interface thread and calls Update now and then; Update keeps the window drawn and
// tells whether the user pressed "Отмена". Without a window system it shows nothing and never cancels.
#pragma once

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace platform {

class ProgressWindow {
public:
    ProgressWindow(const QString& title, const QString& text);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Shows the share done; false once the user has cancelled.
    bool Update(qint64 done, qint64 total);
    bool Cancelled() const;
    // The window on the screen; null without a window system.
    QWidget* Window() const;
    // The share last shown, 0 to 100.
    int Percent() const { return percent_; }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    int percent_ = 0;
};

} // namespace platform
