/*
 * Wraps a QProgressDialog from 0 to 100, made only under a QApplication. Update turns done over
 * total into a percent and processes events so that the window repaints and the cancel button is
 * noticed. Auto-close and auto-reset are off, so the dialog stays up at 100 and wasCanceled keeps
 * its answer.
 */
#include "platform/progress_window.h"

#include "platform/app.h"
#include "platform/prompter_qt.h"

#include <QApplication>
#include <QProgressDialog>

namespace platform {

ProgressWindow::ProgressWindow(const QString& title, const QString& text) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    dialog_ = std::make_unique<QProgressDialog>(text, QStringLiteral("Отмена"), 0, 100);
    dialog_->setWindowTitle(title.isEmpty() ? AppTitle() : title);
    FitTitle(*dialog_);
    dialog_->setMinimumSize(dialog_->sizeHint().expandedTo(dialog_->minimumSize()));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
    dialog_->show();
    QCoreApplication::processEvents();
}

ProgressWindow::~ProgressWindow() = default;

QWidget* ProgressWindow::Window() const {
    return dialog_.get();
}

bool ProgressWindow::Update(qint64 done, qint64 total) {
    // A total of 0 or less counts as done, and the share is capped: 150 of 100 gives 100. percent_
    // is set even without a window, so Percent works without one.
    percent_ = total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : 100;
    if (!dialog_) return true;
    if (dialog_->value() != percent_) dialog_->setValue(percent_);
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

bool ProgressWindow::Cancelled() const {
    return dialog_ && dialog_->wasCanceled();
}

} // namespace platform
