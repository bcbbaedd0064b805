/*
 * Settings storage that keeps nothing: GetSetting hands back the caller's default, saves, deletes,
 * loads and section removals report false or 0, lookups give null, GetAllSettings and
 * SettingsFilePath are empty, and the IniFile setters change nothing.
 */
#include "platform/settings_store.h"

namespace platform {

// Passing the default through means readers such as RestorePlacement always end up with their own
// default values.
QString GetSetting(const QString&, const QString&, const QString&, const QString& defaultValue) {
    return defaultValue;
}
bool SaveSetting(const QString&, const QString&, const QString&, const QString&) {
    return false;
}
bool DeleteSetting(const QString&, const QString&, const QString&) {
    return false;
}
SettingPairs GetAllSettings(const QString&, const QString&) {
    return {};
}
QString SettingsFilePath(const QString&) {
    return {};
}

bool IniFile::Load(const QString&) {
    return false;
}
bool IniFile::Save(const QString&) const {
    return false;
}
bool IniFile::HasSection(const QString&) const {
    return false;
}
void IniFile::AddSection(const QString&) {}
const QString* IniFile::Find(const QString&, const QString&) const {
    return nullptr;
}
void IniFile::Set(const QString&, const QString&, const QString&) {}
bool IniFile::Remove(const QString&, const QString&) {
    return false;
}
bool IniFile::RemoveSection(const QString&) {
    return false;
}
int IniFile::RemoveSectionTree(const QString&, QChar) {
    return 0;
}
const IniFile::Section* IniFile::FindSection(const QString&) const {
    return nullptr;
}
IniFile::Section* IniFile::FindSection(const QString&) {
    return nullptr;
}

} // namespace platform
