// The template chooser that both editor windows share: the open dialog over the document templates
// (*.dot, *.xlt, *.ott), its filter index remembered under "iTmpExt" in the settings section "User", the
// remembered template folder sTmpPath, the question before a file of another extension is taken, and the
// bare name of a template inside the program's template folder. It changes no current directory.
#pragma once

#include "settings/choosers.h"

#include <QString>
#include <functional>
#include <optional>

namespace settings {

// True when two folder paths name the same folder.
using FolderMatch = std::function<bool(const QString& folder, const QString& other)>;

// True when two folder paths name the same folder as the file system sees it: letter case counts, links
// are followed, "." and ".." and a trailing "/" do not count; false when either path is empty.
bool SameFolderOnDisk(const QString& folder, const QString& other);

// The template to write into the field, or none when nothing is chosen (cancel, an empty name, a file of
// another extension declined). `sameFolder` tells whether the chosen file lies in the template folder.
std::optional<QString> ChooseTemplateFile(ChooserWindow& window, const QString& current, const FolderMatch& sameFolder);

} // namespace settings
