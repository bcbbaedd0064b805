// The recent documents of the main editor: ten entries, the newest first, kept in the settings store
// ("User", "LastFiles0" to "LastFiles9"). An entry is the text of the name box (the document's name
// without extension, with its folder unless it lies in the registers folder); entries compare exactly.
#pragma once

#include <QString>
#include <array>

namespace document {

using RecentList = std::array<QString, 10>;

// The list after a document was opened: the entry first, its last earlier occurrence gone, the others in
// their order, at most ten. An empty entry changes nothing.
RecentList UpdatedRecentList(const RecentList& old, const QString& entry);

// The stored list (missing values read as empty) and its storage (the whole list, empty entries too);
// false when the store cannot be written.
RecentList StoredRecentList();
bool StoreRecentList(const RecentList& list);

} // namespace document
