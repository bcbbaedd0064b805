// A per-user stand-in for the Windows registry, for the values the program writes and reads there,
// and the desktop's file-type association.
//
// Keys are registry key paths below a root, with "\" between sub keys, as the program writes them
// ("qdx\shell\open\command"); leading and trailing "\" are ignored, and keys and value names compare
// without regard to case. An empty value name is the key's default value. Values are strings or
// four-byte numbers. The store is the INI file UserConfigFolder()/registry.ini; every write goes
// through a temporary file and a rename. When it cannot be written the writers give false and change
// nothing; when it cannot be read the readers give "" or 0.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {

enum RegistryRoot : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

QString RegistryFilePath();

// Makes the key (and the keys above it) when missing; true when it exists afterwards.
bool RegCreateKey(RegistryRoot root, const QString& subKey);
bool RegKeyExists(RegistryRoot root, const QString& subKey);
// Deletes the key with its values and sub keys.
bool RegDeleteKey(RegistryRoot root, const QString& subKey);

// Makes the key when missing and sets a string value (empty value name: the default value).
bool RegSetString(RegistryRoot root, const QString& subKey, const QString& valueName, const QString& text);
// The string value; "" when the key or value is missing or is no string (`found` tells which).
QString RegGetString(RegistryRoot root, const QString& subKey, const QString& valueName, bool* found = nullptr);
// Makes the key when missing and sets a four-byte value.
bool RegSetDword(RegistryRoot root, const QString& subKey, const QString& valueName, std::uint32_t value);
// The four-byte value as a signed 32-bit number; 0 when the key or the value is missing or the
// value is no four-byte number.
std::int32_t RegReadDword(RegistryRoot root, const QString& subKey, const QString& valueName);
bool RegDeleteValue(RegistryRoot root, const QString& subKey, const QString& valueName);

// What RegisterDesktopFileType did (for tests; the program ignores it).
struct DesktopRegistration {
    QString mimeType;        // "application/x-zelentar-qdx"
    QString mimePackageFile; // $XDG_DATA_HOME/mime/packages/zelentar-qdx.xml, "" when not written
    QString desktopFile;     // $XDG_DATA_HOME/applications/zelentar.desktop, "" when not written
    bool changed = false;    // a file was written anew (the update tools run only then)
    int toolsRun = 0;        // how many of the desktop's update tools ran
};

// Associates the document extension (".qdx") with the program on the desktop: a shared-MIME-info
// package (type application/x-<program name>-<extension>, glob "*.<extension>", the description as
// comment) under $XDG_DATA_HOME/mime/packages/ and a desktop entry under
// $XDG_DATA_HOME/applications/ that opens a file with the program (its Exec line DesktopExecLine). The
// files are rewritten only when their content changes; then update-mime-database and
// update-desktop-database run (with argument vectors, when they are installed). Every failure is
// ignored. The icon path may be empty. Without waitForTools the tools are started on their own and the
// call returns at once (toolsRun then counts the tools started), so that a start is not held up.
DesktopRegistration RegisterDesktopFileType(const QString& extension, const QString& description,
                                            const QString& programPath, const QString& iconPath = {},
                                            bool runTools = true, bool waitForTools = true);

// The Exec line of a desktop entry for a program path: "env" with the allocator setting that puts the
// program's heap in transparent huge pages, the path quoted and escaped as desktop entries require, then
// " %f". Where the system gives huge pages only to programs that ask, opening a large document makes tens
// of megabytes of controls and texts in memory never touched before, and every 4 KB page of it would
// cost a page fault of its own; the C library reads the setting only when a program starts, so it comes
// with the start and costs the start nothing. Started otherwise, the heap is as the environment says.
QString DesktopExecLine(const QString& programPath);

} // namespace platform
