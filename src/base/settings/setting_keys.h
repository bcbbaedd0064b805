// Every settings-store key the program reads or writes, declared once with its section, name and
// default, and read and written through that declaration. Keys that stand for a family ("LastFiles0"
// … "LastFiles9", "MainLeft" … "MainState", one key per stored field) are declared by their section
// and the start of their name; the rest of the name is given where they are used.
//
//   QString folder = settings::keys::OpenPath().Read();
//   settings::keys::LastFiles().Suffixed(QString::number(i)).Read();
#pragma once

#include <QString>

namespace settings {

class SettingKey {
public:
    using DefaultOf = QString (*)();

    SettingKey(QString section, QString name, DefaultOf defaultValue = nullptr);

    const QString& Section() const { return section_; }
    const QString& Name() const { return name_; }
    // The default: what Read gives while the store holds no value.
    QString Default() const;

    // The stored value under the program's name, or the default.
    QString Read() const;
    // The stored value, or the given default (a family whose default depends on where it is used).
    QString Read(const QString& defaultValue) const;
    // False when the store cannot be written (or, for Delete, holds no such key). A family's own
    // declaration (no name) writes and deletes nothing.
    bool Write(const QString& value) const;
    bool Delete() const;

    // The key of the family whose name goes on with suffix; it keeps the default.
    SettingKey Suffixed(const QString& suffix) const;

private:
    QString section_;
    QString name_;
    DefaultOf default_;
};

namespace keys {

// "User": the folders the choosers start in and the line width offered, read at load and written
// at unload; the recent files; whether a tab of an absent section offers to add it.
const SettingKey& OpenPath();
const SettingKey& OpenRisPath();
const SettingKey& ImpPath();
const SettingKey& ExpPath();
const SettingKey& TmpPath();
const SettingKey& OpenXMLPath();
const SettingKey& TxtLineW();
const SettingKey& LastFiles(); // family: "LastFiles" + the digit 0..9
const SettingKey& QNewPart();  // "1": offer to add an absent section

// "Settings": a window's placement, family: the window's prefix ("Main") and then "Left", "Top",
// "Width", "Height" or "State".
const SettingKey& Placement();

// The remembered values of fields, family: the field key.
const SettingKey& FieldValue();

} // namespace keys

} // namespace settings
