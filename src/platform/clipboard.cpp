/*
 * Clipboard calls that do nothing: reading gives an empty text, and both line-end conversions
 * return the text unchanged.
 */
#include "platform/clipboard.h"

namespace platform {

QString ClipboardGetText() {
    return {};
}
void ClipboardSetText(const QString&) {}
void ClipboardClear() {}
QString ToCrLf(const QString& text) {
    return text;
}
QString ToLf(const QString& text) {
    return text;
}

} // namespace platform
