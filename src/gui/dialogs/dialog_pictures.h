// Small 16 × 16 pictures of the toolbars and trees of the dialog windows, drawn by the program (no
// picture files): pages, folders and the commands' signs.
#pragma once

#include <QPixmap>
#include <QString>

namespace dialogs {

// A picture by name: "page", "folderOpen", "folderClosed", "sortText", "sortCode", "expand",
// "collapse", "new", "open", "save", "print", "copy", "cut", "paste", "undo", "check", "sign", "zip",
// "bigger", "smaller", "find". An unknown name gives a blank picture.
QPixmap DialogPicture(const QString& name);

} // namespace dialogs
