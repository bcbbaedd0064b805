// Tests of files and folders without rights: as root, the system lets every file be written
// whatever its permissions, so such a test would prove nothing. While a PermissionsApply lives, the
// calling thread's file access obeys the permission bits as a user's does, even as root; the rights
// come back when it goes. The tests thus run alike as root (as CI runs them) and as a user.
#pragma once

#include <QString>

namespace testsupport {

class PermissionsApply {
public:
    PermissionsApply();
    ~PermissionsApply();
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

private:
    bool dropped_ = false;
    unsigned saved_ = 0;
};

// True when no new file can be made in the folder: a test of a folder without rights makes sure of
// it before it goes on.
bool FolderRefusesNewFiles(const QString& folder);

} // namespace testsupport
