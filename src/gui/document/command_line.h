// The document named on the command line: the desktop's open command passes the path of a double-clicked
// document ("zelentar FILE.qdx", or a file URL).
#pragma once

#include <QString>
#include <QStringList>

namespace document {

// The document argument of a command line (the program's own name first): the first argument that is not an
// option nor the value of "-platform" and the like; a file URL becomes its local path, a relative path an
// absolute one. Empty when there is none.
QString DocumentArgument(const QStringList& arguments);

// After the start: opens the document named on the command line in the main window through its open routine,
// with its messages, in place of the first register file.
void OpenCommandLineDocument(const QStringList& arguments);

} // namespace document
