/*
 * Registry calls that store nothing: every create, set and delete reports false, RegKeyExists is
 * false, reads give an empty string or 0, and RegGetString also clears *found when a pointer is
 * passed.
 */
#include "platform/registry.h"

namespace platform {

QString RegistryFilePath() {
    return {};
}
bool RegCreateKey(RegistryRoot, const QString&) {
    return false;
}
bool RegKeyExists(RegistryRoot, const QString&) {
    return false;
}
bool RegDeleteKey(RegistryRoot, const QString&) {
    return false;
}
bool RegSetString(RegistryRoot, const QString&, const QString&, const QString&) {
    return false;
}
QString RegGetString(RegistryRoot, const QString&, const QString&, bool* found) {
    if (found) *found = false;
    return {};
}
bool RegSetDword(RegistryRoot, const QString&, const QString&, std::uint32_t) {
    return false;
}
std::int32_t RegReadDword(RegistryRoot, const QString&, const QString&) {
    return 0;
}
bool RegDeleteValue(RegistryRoot, const QString&, const QString&) {
    return false;
}
// An empty registration whatever the arguments, with no desktop entry written.
DesktopRegistration RegisterDesktopFileType(const QString&, const QString&, const QString&, const QString&, bool) {
    return {};
}
QString DesktopExecLine(const QString&) {
    return {};
}

} // namespace platform
