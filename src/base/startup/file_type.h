// Registration of the document file type: the class-registry entries of ".qdx" in the registry
// stand-in, and the desktop's association of the extension with the program.
#pragma once

#include "platform/registry.h"

#include <QString>

namespace startup {

// Writes one string value under the root key (the key is made when missing); an empty value name is
// the key's default value. False when it cannot be written.
bool SetRegistryString(platform::RegistryRoot root, const QString& subKey, const QString& valueName,
                       const QString& text);

// Writes the entries of a document file type under HKEY_CLASSES_ROOT, each as its key's default value:
// progId := description; when command is not empty progId\shell\open\command := command, a blank and
// "%1" in quotes; progId\DefaultIcon := the program file's path, "," and the icon index;
// extension := progId. Stops quietly at the first value that cannot be written.
void RegisterFileType(const QString& extension, const QString& progId, const QString& description, short iconIndex,
                      const QString& command);

// The program file's path as the registration names it: the folder of the running program, "/" and
// the program's name in lower case.
QString RegisteredProgramPath();

// Where the program's icon lies for the desktop: the user's icon theme folder,
// icons/hicolor/128x128/apps/<program name>.png under the user's data folder.
QString ProgramIconPath();
// Writes the program's logo there when it is missing or differs; false when it cannot be written.
bool WriteProgramIcon();

// The start's registration of the document type: the four registry entries of ".qdx" and the
// desktop association. Failures are ignored. runDesktopTools: whether the desktop's update tools
// may run after the association changed.
void RegisterDocumentType(bool runDesktopTools = true);

} // namespace startup
