// The folders of the files of the main editor's document, by the "Настройки" fields of their first instance:
// the one place where the save, the open, the recent files, printing and the export learn which folder holds
// which kind of file (the rule is document::FolderOfFiles).
#pragma once

#include "document/file_folders.h"

namespace editor {
class Form1;
}

namespace document {

// The fields of the open document that place its files; a missing field counts as empty or not ticked.
FileFolderSettings FolderSettingsOf(editor::Form1& form);
// The folder of a kind of file of the open document, absolute.
QString FolderOf(editor::Form1& form, FileKind kind);
// A file or folder the document names (an attached file, a picture), the one answer for every reader of such
// names (the calculated archive table, the ZIP archive, the viewer's archive, the signing of attached files).
// A relative name with a folder lies in the folder of the document's file, the file the name box leads to (a bare
// name there lies in the folder of documents), whatever folder the program runs in; with nothing in the name box,
// in the folder of documents. A bare name (no folder at all) lies in the picture folder "Растры" under the
// program folder, or beside the document's file when only there a file or folder of that name is found; when
// neither holds one, the answer is the path in "Растры". An absolute name is taken as it is. A backslash counts
// as "/". Empty for an empty name.
QString AttachedFilePath(editor::Form1& form, const QString& name);

} // namespace document
