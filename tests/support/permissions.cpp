#include "support/permissions.h"

#include <QFile>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The rights that let root write, read and search whatever the permission bits say.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Capabilities belong to each thread: pid 0 names the calling one.
bool Capabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}
bool SetCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionsApply::PermissionsApply() {
    __user_cap_data_struct data[2]{};
    if (!Capabilities(data) || (data[0].effective & kOverrides) == 0) return;
    saved_ = data[0].effective & kOverrides;
    data[0].effective &= ~kOverrides;
    dropped_ = SetCapabilities(data);
}

PermissionsApply::~PermissionsApply() {
    if (!dropped_) return;
    __user_cap_data_struct data[2]{};
    if (!Capabilities(data)) return;
    data[0].effective |= saved_;
    SetCapabilities(data);
}

bool FolderRefusesNewFiles(const QString& folder) {
    QFile probe(folder + QStringLiteral("/.permissions-probe"));
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.remove();
    return false;
}

} // namespace testsupport
