/*
 * Hands files to the desktop through QDesktopServices and finds the documents folder through
 * QStandardPaths; recording recent documents does nothing.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

bool ShellOpenFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    // The path is made absolute first, since a file URL needs one.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void AddToRecentDocuments(const QString&) {}

QString UserDocumentsFolder() {
    return QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace platform
