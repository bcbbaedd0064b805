#include "platform/runtime.h"

namespace platform {

double Val(const QString&, bool* ok) {
    if (ok) *ok = true;
    return 0;
}
std::int64_t CIntRound(double) {
    return 0;
}
QString UCase(const QString& text) {
    return text.toUpper();
}
QString LCase(const QString& text) {
    return text.toLower();
}
int CompareText(const QString& a, const QString& b) {
    const int c = UCase(a).compare(UCase(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
bool IsNumeric(const QString&) {
    return false;
}

} // namespace platform
