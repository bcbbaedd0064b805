// The per-user settings store: string values by program name, section and key, as GetSetting and
// SaveSetting keep them.
//
// Each program name has one INI file, UserConfigFolder()/<program name in lower case>.ini (for the
// program "~/.config/zelentar/zelentar.ini"), in UTF-8. Sections and keys are compared without regard to
// case (as the Windows store does), and keep the case they were first written with. Keys and values
// are kept exactly, Cyrillic, blanks at either end and line breaks included. Every write replaces the
// file through a temporary file and a rename. When the store cannot be read the reads give their
// defaults; when it cannot be written the writes give false and change nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace platform {

using SettingPairs = std::vector<std::pair<QString, QString>>;

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
// False when a name is empty or the store cannot be written.
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Saves several keys of a section at once (one write of the store); false as for SaveSetting.
bool SaveSettings(const QString& appName, const QString& section, const SettingPairs& values);
// Deletes one key, or the whole section when key is empty; false when there was nothing to delete
// or the store cannot be written.
bool DeleteSetting(const QString& appName, const QString& section, const QString& key = {});
// The keys and values of a section in the order they were first written; empty when there is none.
SettingPairs GetAllSettings(const QString& appName, const QString& section);

// The file of a program name's store.
QString SettingsFilePath(const QString& appName);

// An INI file of sections of keys and values, as the settings store and the registry keep them.
// Names compare without regard to case. Names and values are written with the escapes "\\", "\r",
// "\n", "\=", "\[", "\]", "\;" where needed, so any text round trips.
class IniFile {
public:
    struct Section {
        QString name;
        SettingPairs entries;
    };

    // Reads the file; a missing file is an empty store (true), an unreadable one false.
    bool Load(const QString& path);
    // Writes the whole store atomically (makes the folder when missing).
    bool Save(const QString& path) const;

    bool HasSection(const QString& section) const;
    // Adds an empty section when missing.
    void AddSection(const QString& section);
    // The value, or nullptr when the section or key is missing.
    const QString* Find(const QString& section, const QString& key) const;
    void Set(const QString& section, const QString& key, const QString& value);
    bool Remove(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);
    // Removes the section and every section whose name begins with it followed by the separator.
    int RemoveSectionTree(const QString& section, QChar separator);
    const std::vector<Section>& Sections() const { return sections_; }
    const Section* FindSection(const QString& section) const;

private:
    Section* MutableSection(const QString& section);
    std::vector<Section> sections_;
};

} // namespace platform
