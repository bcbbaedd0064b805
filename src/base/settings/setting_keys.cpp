/*
 * Implements SettingKey, a section, a name and an optional default function, and the accessors
 * that declare each of the program's keys once. Read, Write and Delete all go to the platform
 * settings store under the program's name. A key with an empty name is the head of a family: it
 * refuses to write or delete, and Suffixed makes a real member from it that keeps the section and
 * the default. Each accessor builds its key on the first call, but a default function runs again
 * on every Default call, not when the key is built.
 */
#include "settings/setting_keys.h"

#include "platform/app.h"
#include "platform/settings_store.h"
#include "startup/program_names.h"

namespace settings {

SettingKey::SettingKey(QString section, QString name, DefaultOf defaultValue)
    : section_(std::move(section)), name_(std::move(name)), default_(defaultValue) {}

// A null default function gives an empty string. Because the function runs at each call, folder
// defaults follow AppFolder and the startup names as they are at that moment.
QString SettingKey::Default() const {
    return default_ ? default_() : QString();
}

QString SettingKey::Read() const {
    return Read(Default());
}

// The given default goes into the store call itself. Read() without arguments passes Default()
// here, so both overloads end in this one lookup.
QString SettingKey::Read(const QString& defaultValue) const {
    return platform::GetSetting(platform::ProgramName(), section_, name_, defaultValue);
}

bool SettingKey::Write(const QString& value) const {
    // An empty name marks a family head (Placement, FieldValue), so a bare section is never
    // written or deleted. The call returns false without touching the store.
    if (name_.isEmpty()) return false;
    return platform::SaveSetting(platform::ProgramName(), section_, name_, value);
}

bool SettingKey::Delete() const {
    if (name_.isEmpty()) return false;
    return platform::DeleteSetting(platform::ProgramName(), section_, name_);
}

// For example, LastFiles().Suffixed("3") gives section "User", name "LastFiles3" and no default.
// Placement().Suffixed("MainLeft") gives "Settings" and "MainLeft".
SettingKey SettingKey::Suffixed(const QString& suffix) const {
    return SettingKey(section_, name_ + suffix, default_);
}

namespace keys {

namespace {

const QString kUser = QStringLiteral("User");
const QString kSettings = QStringLiteral("Settings");

// Joins with a forward slash whatever the platform, so the result is a Qt-style path.
QString InAppFolder(const QString& folder) {
    return platform::AppFolder() + QStringLiteral("/") + folder;
}

} // namespace

// The function-local static is built once, on the first call, and C++ makes that initialization
// thread-safe. The captureless lambda converts to the plain function pointer DefaultOf.
const SettingKey& OpenPath() {
    static const SettingKey key(kUser, QStringLiteral("sOpenPath"),
                                [] { return InAppFolder(startup::Names().RegistersFolder); });
    return key;
}
const SettingKey& OpenRisPath() {
    static const SettingKey key(kUser, QStringLiteral("sOpenRisPath"),
                                [] { return InAppFolder(QStringLiteral("Растры")); });
    return key;
}
const SettingKey& ImpPath() {
    static const SettingKey key(kUser, QStringLiteral("sImpPath"),
                                [] { return InAppFolder(QStringLiteral("Импорт")); });
    return key;
}
const SettingKey& ExpPath() {
    static const SettingKey key(kUser, QStringLiteral("sExpPath"),
                                [] { return InAppFolder(QStringLiteral("Экспорт")); });
    return key;
}
const SettingKey& TmpPath() {
    static const SettingKey key(kUser, QStringLiteral("sTmpPath"),
                                [] { return InAppFolder(startup::Names().TemplatesFolder); });
    return key;
}
const SettingKey& OpenXMLPath() {
    static const SettingKey key(kUser, QStringLiteral("sOpenXMLPath"),
                                [] { return InAppFolder(QStringLiteral("Экспорт")); });
    return key;
}
const SettingKey& TxtLineW() {
    // The default is a decimal written with a comma and kept as text; nothing here parses it.
    static const SettingKey key(kUser, QStringLiteral("sTxtLineW"), [] { return QStringLiteral("0,5"); });
    return key;
}
const SettingKey& LastFiles() {
    // No default is given, so Read() on a family member gives an empty string while the store
    // holds nothing.
    static const SettingKey key(kUser, QStringLiteral("LastFiles"));
    return key;
}
const SettingKey& QNewPart() {
    static const SettingKey key(kUser, QStringLiteral("QNewPart"), [] { return QStringLiteral("1"); });
    return key;
}
const SettingKey& Placement() {
    // Placement and FieldValue are identical keys, "Settings" with an empty name. They differ only
    // by the suffixes their callers add.
    static const SettingKey key(kSettings, QString());
    return key;
}
const SettingKey& FieldValue() {
    static const SettingKey key(kSettings, QString());
    return key;
}

} // namespace keys

} // namespace settings
