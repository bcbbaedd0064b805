// The desktop's list of recently used files: the file "recently-used.xbel" in the user's data folder, an
// XBEL document of bookmarks (href a file URL; added, modified and visited times; the MIME type and the
// applications that used the file, with their counts), as the freedesktop desktops keep it.
//
// Adding a file reads the list, updates the file's bookmark or adds one, and writes the list back through
// a temporary file and a rename; the other programs' bookmarks stay as they were. A list that cannot be
// parsed is left alone (nothing is written), so a damaged file of another program is never overwritten.
#pragma once

#include <QString>

namespace platform {

// The list's file: UserDataHome()/recently-used.xbel.
QString RecentlyUsedPath();

// Notes the file (an absolute path, used as it is: no case is changed) as used now by this program. False
// when the path is empty or relative, when the list cannot be parsed or cannot be written.
bool AddToRecentlyUsed(const QString& path, const QString& mimeType);

} // namespace platform
