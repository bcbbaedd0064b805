#include "document/file_folders.h"

#include "platform/filesystem.h"
#include "startup/program_names.h"

#include <QDir>

namespace document {

namespace {

// A folder of a setting or a name, absolute and clean: a relative one lies in the program folder.
QString InProgramFolder(const QString& folder, const QString& appFolder) {
    if (QDir::isRelativePath(folder)) return QDir::cleanPath(appFolder + QLatin1Char('/') + folder);
    return QDir::cleanPath(folder);
}

// A name without a folder part.
bool IsBareName(const QString& name) {
    return !name.contains(QLatin1Char('/'));
}

} // namespace

QString FolderOfFiles(FileKind kind, const FileFolderSettings& settings, const QString& appFolder) {
    const startup::ProgramNames& names = startup::Names();
    QString folder;
    if (settings.OneFolder) {
        folder = settings.OneFolderPath.trimmed();
        if (folder.isEmpty()) folder = names.RegistersFolder;
        return InProgramFolder(folder, appFolder);
    }
    switch (kind) {
    case FileKind::Document:
        folder = names.RegistersFolder;
        break;
    case FileKind::PrintedFile:
        folder = settings.DocumentsPath.trimmed();
        if (folder.isEmpty()) folder = names.DocumentsFolder;
        break;
    case FileKind::ExportedXml:
        folder = settings.XmlPath.trimmed();
        if (folder.isEmpty()) folder = QStringLiteral("Экспорт");
        break;
    }
    return InProgramFolder(folder, appFolder);
}

QString DocumentFileOfName(const QString& name, const FileFolderSettings& settings, const QString& appFolder) {
    QString path = name.trimmed();
    if (path.isEmpty()) return {};
    const QString code = startup::Names().ProjectCode;
    // The extension may stand anywhere in the text: such a text is taken as it is.
    if (!path.contains(QLatin1Char('.') + code, Qt::CaseInsensitive)) path += QLatin1Char('.') + code.toLower();
    if (IsBareName(path)) return FolderOfFiles(FileKind::Document, settings, appFolder) + QLatin1Char('/') + path;
    return InProgramFolder(path, appFolder);
}

QString DocumentNameOfFile(const QString& path, const FileFolderSettings& settings, const QString& appFolder) {
    platform::FileSystem fs;
    const QString folder = fs.GetParentFolderName(path);
    const QString base = fs.GetBaseName(path);
    if (InProgramFolder(folder, appFolder) == FolderOfFiles(FileKind::Document, settings, appFolder)) return base;
    return fs.BuildPath(folder, base);
}

QString RecentEntryOfName(const QString& name, const FileFolderSettings& settings) {
    const QString entry = name.trimmed();
    const QString folder = settings.OneFolderPath.trimmed();
    if (!settings.OneFolder || folder.isEmpty() || entry.isEmpty() || !IsBareName(entry)) return entry;
    return platform::FileSystem().BuildPath(folder, entry);
}

} // namespace document
