// The desktop shell: opening a file with the program associated with it, the recent documents and
// the user's documents folder.
#pragma once

#include <QString>

namespace platform {

// Opens the file with the program the desktop associates with it; false when it cannot.
bool ShellOpenFile(const QString& path);
// Notes the file as used recently. The Linux desktops keep their recent-documents lists in files of
// their own that other programs rewrite at will; the program does not touch them, so this does nothing.
void AddToRecentDocuments(const QString& path);
// The user's documents folder ("" when the desktop has none).
QString UserDocumentsFolder();

} // namespace platform
