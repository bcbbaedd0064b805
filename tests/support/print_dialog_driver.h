// The real print dialog, driven as a user drives it: a driver that acts on the dialog once it is shown, and the
// dialog's controls a user reaches (its choice of a PDF file, its file box, its buttons).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// Runs `act` on the print dialog once it is shown; a dialog still open after some seconds is closed, so that a
// test fails instead of hanging (every modal window then shown is closed too: a warning of the dialog).
class PrintDialogDriver {
public:
    explicit PrintDialogDriver(std::function<void(QPrintDialog&)> act) : act_(std::move(act)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start(20);
    }
    bool acted = false;
    bool closedByForce = false;

private:
    void Poll() {
        ++ticks_;
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!acted && dialog && dialog->isVisible()) {
            acted = true;
            // Acted on outside the poll, so that the poll goes on while a window the act opens waits.
            QTimer::singleShot(0, dialog, [this, dialog] { act_(*dialog); });
            return;
        }
        if (ticks_ > 500 && modal) {
            closedByForce = true;
            if (auto* shown = qobject_cast<QDialog*>(modal))
                shown->reject();
            else
                modal->close();
        }
    }
    std::function<void(QPrintDialog&)> act_;
    QTimer poll_;
    int ticks_ = 0;
};

// The dialog's choice of a PDF file: the last entry of its list of printers.
inline void ChoosePdf(QPrintDialog& dialog) {
    for (QComboBox* printers : dialog.findChildren<QComboBox*>()) {
        const int last = printers->count() - 1;
        if (last >= 0 && printers->itemText(last).contains(QStringLiteral("PDF"))) {
            printers->setCurrentIndex(last);
            return;
        }
    }
    ADD_FAILURE() << "the print dialog offers no PDF file";
}

// The dialog's box of the file name: the one that shows the file proposed.
inline QLineEdit* FileBox(QPrintDialog& dialog, const QString& proposed) {
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
        if (box->text() == proposed) return box;
    return nullptr;
}

inline QAbstractButton* Button(QPrintDialog& dialog, QDialogButtonBox::StandardButton which) {
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* button = buttons->button(which)) return button;
    return nullptr;
}

} // namespace testsupport
