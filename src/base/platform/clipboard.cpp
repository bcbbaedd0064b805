#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QString ToLf(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString ToCrLf(const QString& text) {
    QString out = ToLf(text);
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

QString OneLine(const QString& text) {
    QString out = ToLf(text);
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString ClipboardGetText() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? ToCrLf(clipboard->text()) : QString();
}

bool ClipboardHasText() {
    return !ClipboardGetText().isEmpty();
}

void ClipboardSetText(const QString& text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToLf(text));
}

void ClipboardClear() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

} // namespace platform
