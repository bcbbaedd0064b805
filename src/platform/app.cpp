/*
 * The program's fixed title and name, and its version numbers from the build's ZELENTAR_VERSION
 * macros. SetTitle does nothing, and every folder function returns an empty string.
 */
#include "platform/app.h"

namespace platform {

QString AppTitle() {
    return QStringLiteral("Гранвел: Зелентарь");
}
void SetTitle(const QString&) {}
QString ProgramName() {
    return QStringLiteral("zelentar");
}
int VersionMajor() {
    return ZELENTAR_VERSION_MAJOR;
}
int VersionMinor() {
    return ZELENTAR_VERSION_MINOR;
}
int VersionRevision() {
    return ZELENTAR_VERSION_PATCH;
}
QString ProgramPath() {
    return {};
}
QString ProgramFileFolder() {
    return {};
}
QString AppFolder() {
    return {};
}
QString UserDataHome() {
    return {};
}
QString UserConfigFolder() {
    return {};
}

} // namespace platform
