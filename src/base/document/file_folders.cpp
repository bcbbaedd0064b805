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
    // Only the file name's own extension counts, in any case; a folder may hold ".qdx" in its name.
    if (!platform::FileSystem().HasExtension(path, code)) path += QLatin1Char('.') + code.toLower();
    if (IsBareName(path)) return FolderOfFiles(FileKind::Document, settings, appFolder) + QLatin1Char('/') + path;
    return InProgramFolder(path, appFolder);
}

QString DocumentNameOfFile(const QString& path, const FileFolderSettings& settings, const QString& appFolder) {
    platform::FileSystem fs;
    const QString file = InProgramFolder(path, appFolder);
    const QString base = fs.GetBaseName(file);
    // The shortest name that leads back to the file: its base name, its folder and base name, or the whole
    // path with the extension as it is written.
    for (const QString& name : {base, fs.BuildPath(fs.GetParentFolderName(file), base)})
        if (!name.isEmpty() && DocumentFileOfName(name, settings, appFolder) == file) return name;
    return file;
}

QString RecentEntryOfName(const QString& name, const FileFolderSettings& settings) {
    const QString entry = name.trimmed();
    const QString folder = settings.OneFolderPath.trimmed();
    if (!settings.OneFolder || folder.isEmpty() || entry.isEmpty() || !IsBareName(entry)) return entry;
    return platform::FileSystem().BuildPath(folder, entry);
}

} // namespace document
