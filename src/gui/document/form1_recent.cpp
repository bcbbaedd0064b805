// The recent files of the main editor: the list in the settings store, the "Open" button's menu and the
// desktop's list of recently used files.
#include "editor/form1.h"

#include "document/document_folders.h"
#include "document/recent_files.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/recent_documents.h"
#include "startup/program_names.h"

namespace editor {

// The entry comes from the name box under the form's folder settings. An empty entry changes
// nothing. An existing file is also added to the desktop's recently used list with the type
// "application/x-<program name>-<project code>". The stored list is updated and saved before the
// menu is rebuilt.
void Form1::ПоследнийФайл() {
    platform::FileSystem& fs = startup::TheFileSystem();
    const QString entry = document::RecentEntryOfName(TextFile.Text(), document::FolderSettingsOf(*this));
    if (entry.isEmpty()) return;
    const QString path = RecentFilePath(entry);
    if (fs.FileExists(path))
        platform::AddToRecentlyUsed(fs.GetAbsolutePathName(path), QStringLiteral("application/x-") +
                                                                      platform::ProgramName() + QLatin1Char('-') +
                                                                      startup::Names().ProjectCode.toLower());

    const document::RecentList list = document::UpdatedRecentList(document::StoredRecentList(), entry);
    document::StoreRecentList(list);

    platform::ToolbarButton* open = Toolbar1.Buttons().Item(QStringLiteral("Open"));
    if (!open) return;
    platform::ButtonMenus& menu = open->ButtonMenus();
    // Items up to OpenMenuBaseCount stay. A separator is ensured at OpenMenuBaseCount + 1, and
    // everything after it is removed, then the non-empty entries are appended. With a base of 3,
    // item 4 is the separator and items 5 onward are the list.
    if (menu.Count() < OpenMenuBaseCount + 2) menu.Add(OpenMenuBaseCount + 1, QString(), QStringLiteral("-"));
    while (menu.Count() >= OpenMenuBaseCount + 2) menu.Remove(menu.Count());
    for (const QString& text : list)
        if (!text.isEmpty()) menu.Add(-1, QString(), text);
}

} // namespace editor
