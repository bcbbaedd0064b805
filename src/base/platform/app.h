// The program's identity and its per-user folders.
#pragma once

#include <QString>

namespace platform {

// The application title: the caption of every message box and input box that names none of its own.
// "Гранвел: Зелентарь" until the start routine sets it.
QString AppTitle();
void SetTitle(const QString& title);

// The program file's name without extension: "zelentar". Settings are stored under it.
QString ProgramName();

// The program's version numbers.
int VersionMajor();
int VersionMinor();
int VersionRevision();

// The full path of the running program file (with "/"); when there is no application object yet,
// the path the process was started from, else the program name in the current folder.
QString ProgramPath();
// The folder of the running program file, without a trailing "/".
QString ProgramFileFolder();

// The program folder, where the program keeps its side files and working folders: $ZELENTAR_HOME
// when set, else $XDG_DATA_HOME/zelentar (~/.local/share/zelentar). Made when missing (a failure to
// make it is tolerated: the path is returned all the same). No trailing "/".
QString AppFolder();

// The user's data home: $XDG_DATA_HOME, else ~/.local/share. Not created.
QString UserDataHome();
// The program's folder in the user's configuration: $XDG_CONFIG_HOME/zelentar (~/.config/zelentar).
// Not created (the stores make it when they write).
QString UserConfigFolder();

} // namespace platform
