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

} // namespace document
