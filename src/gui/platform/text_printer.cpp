/*
 * Prints plain text through a replacement installed with SetTextPrinter or, when none is
 * installed, through Qt's print dialog and a QTextDocument. The replacement sits in a
 * function-local static that PrintText checks first. Real printing needs a QApplication and an
 * accepted dialog.
 */
#include "platform/text_printer.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace platform {

namespace {
TextPrinter& Installed() {
    static TextPrinter printer;
    return printer;
}
} // namespace

void SetTextPrinter(TextPrinter printer) {
    Installed() = std::move(printer);
}

bool PrintText(const QString& text, const QFont& font, const QString& title) {
    if (Installed()) return Installed()(text, font, title);
    // A core application without widgets cannot show the dialog, so nothing is printed.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() != QDialog::Accepted) return false;
    QTextDocument document;
    document.setDefaultFont(font);
    QString plain = text;
    // CR LF pairs are turned into single LF before the text becomes the document.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    document.setPlainText(plain);
    document.print(&printer);
    return true;
}

} // namespace platform
