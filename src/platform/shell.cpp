/*
 * Shell services that do nothing: opening a file reports false and the documents folder is empty.
 */
#include "platform/shell.h"

namespace platform {

bool ShellOpenFile(const QString&) {
    return false;
}
void AddToRecentDocuments(const QString&) {}
QString UserDocumentsFolder() {
    return {};
}

} // namespace platform
