/*
 * Converts line breaks between the program's CR LF and the desktop clipboard's LF, and reshapes
 * pasted text for one-line and multi-line fields. ToCrLf first runs ToLf, so each LF can be
 * expanded without doubling a CR that was already there. The clipboard functions return nothing
 * and do nothing when the application object is not a QGuiApplication.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QString ToLf(const QString& text) {
    QString out = text;
    // CR LF must be replaced first: replacing lone CRs first would turn each CR LF into two LFs.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString ToCrLf(const QString& text) {
    QString out = ToLf(text);
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

bool IsLineBreak(QChar c) {
    switch (c.unicode()) {
    case 0x0A:   // line feed
    case 0x0B:   // vertical tab: a word processor's manual line break
    case 0x0C:   // form feed
    case 0x0D:   // carriage return
    case 0x85:   // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

namespace {
bool IsCrLfAt(const QString& text, qsizetype i) {
    return text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
}
} // namespace

QString OneLine(const QString& text) {
    // Breaks at both ends are trimmed before the loop, so "a\r\n" gives "a", not "a ".
    qsizetype from = 0, to = text.size();
    while (from < to && IsLineBreak(text[from])) ++from;
    while (to > from && IsLineBreak(text[to - 1])) --to;
    QString out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        if (!IsLineBreak(c)) {
            out += c;
            continue;
        }
        // CR LF is one line break.
        if (i + 1 < to && IsCrLfAt(text, i)) ++i;
        // Each break inside the text becomes one blank: "a\r\n\r\nb" gives "a  b", with two
        // blanks, since each CR LF pair counts once.
        out += QLatin1Char(' ');
    }
    return out;
}

QString LinesAsCrLf(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) {
            out += text[i];
            continue;
        }
        // A CR LF pair is copied as one CR LF, so text already in that form comes out unchanged. A
        // lone LF, CR or U+2028 becomes CR LF as well.
        if (IsCrLfAt(text, i)) ++i;
        out += QLatin1String("\r\n");
    }
    return out;
}

QString ClipboardGetText() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? ToCrLf(clipboard->text()) : QString();
}

bool ClipboardHasText() {
    // Reads and converts the whole text to answer, so a clipboard holding only a picture gives
    // false.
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
