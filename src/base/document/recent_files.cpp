/*
 * Builds the ten-entry recent list and moves it to and from the settings store. UpdatedRecentList
 * only computes; the other two read and write keys made by KeyOf under the program's "User" group.
 */
#include "document/recent_files.h"

#include "platform/app.h"
#include "platform/settings_store.h"

namespace document {

namespace {
QString KeyOf(int i) {
    return QStringLiteral("LastFiles") + QString::number(i);
}
} // namespace

RecentList UpdatedRecentList(const RecentList& old, const QString& entry) {
    if (entry.isEmpty()) return old;
    RecentList result;
    result[0] = entry;
    // The last earlier occurrence leaves its place; the ones after it move up.
    int drop = -1;
    // Example: old [A, B, A, C, …] with entry A gives drop = 2 and the result [A, A, B, C, …].
    // With no earlier match, old[9] falls off because place stops at 10.
    for (int i = 0; i < 10; ++i)
        if (old[i] == entry) drop = i;
    int place = 1;
    for (int i = 0; i < 10 && place < 10; ++i) {
        if (i == drop) continue;
        result[place++] = old[i];
    }
    return result;
}

RecentList StoredRecentList() {
    RecentList list;
    for (int i = 0; i < 10; ++i)
        list[i] = platform::GetSetting(platform::ProgramName(), QStringLiteral("User"), KeyOf(i));
    return list;
}

bool StoreRecentList(const RecentList& list) {
    platform::SettingPairs pairs;
    for (int i = 0; i < 10; ++i) pairs.emplace_back(KeyOf(i), list[i]);
    return platform::SaveSettings(platform::ProgramName(), QStringLiteral("User"), pairs);
}

} // namespace document
