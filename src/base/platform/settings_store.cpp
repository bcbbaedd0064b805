/*
 * An INI file held wholly in memory as an ordered list of sections, each an ordered list of key
 * and value pairs, and the per-program settings functions built on it. Each settings call loads
 * the whole file named by SettingsFilePath, reads or changes it, and writes it back only when
 * something changed, through Save and WriteFileAtomically. Sections and keys are found by linear,
 * case-insensitive search, and the spelling first written is kept. Escape and Unescape are
 * inverses, and FindUnescaped finds the "=" and "]" that delimit rather than ones inside names, so
 * any text survives a Save followed by a Load.
 */
#include "platform/settings_store.h"

#include "platform/app.h"
#include "platform/filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The characters that would break a line of the file, and a backslash, as escapes.
QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        // Escaping ";" and "#" stops a key that starts with them from reading back as a comment
        // line, "[" stops one reading back as a section header, and "=" stops a key being cut
        // short.
        case '=':
        case '[':
        case ']':
        case ';':
        case '#':
            out += QLatin1Char('\\');
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString Unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        // Any escaped character other than "r" and "n" stands for itself: "\=" gives "=".
        if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else
            out += next;
    }
    return out;
}

// The index of the first character c that no backslash escapes; -1 when none.
qsizetype FindUnescaped(QStringView text, QChar c, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i) {
        // A backslash skips the character after it: in "a\=b=c" the match for "=" is at index 4.
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == c)
            return i;
    }
    return -1;
}

QString StoreName(const QString& appName) {
    QString name = appName.trimmed().toLower();
    // Replacing "/" keeps the program name from adding a folder level to the store's path.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = ProgramName();
    return name;
}

} // namespace

// --- IniFile ---

bool IniFile::Load(const QString& path) {
    // Clearing first means a failed load leaves an empty store rather than the sections of an
    // earlier one.
    sections_.clear();
    // A missing file loads as empty with success, so the first save creates it.
    if (!QFileInfo::exists(path)) return true;
    QFile file(path);
    // A path that exists but is a folder or cannot be opened fails; the settings writers then stop
    // without saving, so such a file is not replaced.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError) return false;
    Section* current = nullptr;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Lines of files with CRLF endings lose their carriage return.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Without an unescaped "]" the rest of the line is the name, and anything after the
            // "]" is ignored; a repeated header, in any case, continues the section already there,
            // since AddSection never adds one twice.
            const qsizetype close = FindUnescaped(line, QLatin1Char(']'), 1);
            const QString name = Unescape(line.mid(1, close < 0 ? -1 : close - 1));
            AddSection(name);
            current = MutableSection(name);
            continue;
        }
        // Pairs before any header go into a section with the empty name.
        if (!current) {
            AddSection(QString());
            current = MutableSection(QString());
        }
        const qsizetype eq = FindUnescaped(line, QLatin1Char('='));
        // A line without an unescaped "=" is skipped, so it is dropped on the next Save.
        if (eq < 0) continue;
        const QString key = Unescape(line.left(eq));
        const QString value = Unescape(line.mid(eq + 1));
        bool replaced = false;
        // A key repeated in a section keeps its first place and spelling but takes the later
        // value.
        for (auto& entry : current->entries) {
            if (SameName(entry.first, key)) {
                entry.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) current->entries.emplace_back(key, value);
    }
    return true;
}

bool IniFile::Save(const QString& path) const {
    QString text;
    for (const Section& section : sections_) {
        text += QLatin1Char('[') + Escape(section.name) + QLatin1String("]\n");
        for (const auto& [key, value] : section.entries)
            text += Escape(key) + QLatin1Char('=') + Escape(value) + QLatin1Char('\n');
        // Every section is written, even an empty one, followed by a blank line.
        text += QLatin1Char('\n');
    }
    const QString folder = QFileInfo(path).absolutePath();
    // A folder that cannot be made fails the save before the file is touched.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return false;
    return WriteFileAtomically(path, text.toUtf8());
}

const IniFile::Section* IniFile::FindSection(const QString& section) const {
    for (const Section& s : sections_)
        if (SameName(s.name, section)) return &s;
    return nullptr;
}

IniFile::Section* IniFile::MutableSection(const QString& section) {
    // this is not const here, so casting the const search result back is allowed.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(section));
}

bool IniFile::HasSection(const QString& section) const {
    return FindSection(section) != nullptr;
}

void IniFile::AddSection(const QString& section) {
    if (!HasSection(section)) sections_.push_back(Section{section, {}});
}

const QString* IniFile::Find(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    for (const auto& entry : s->entries)
        if (SameName(entry.first, key)) return &entry.second;
    return nullptr;
}

void IniFile::Set(const QString& section, const QString& key, const QString& value) {
    AddSection(section);
    Section* s = MutableSection(section);
    for (auto& entry : s->entries) {
        if (SameName(entry.first, key)) {
            entry.second = value;
            return;
        }
    }
    // A new key is appended, which keeps the entries in the order they were first written.
    s->entries.emplace_back(key, value);
}

bool IniFile::Remove(const QString& section, const QString& key) {
    Section* s = MutableSection(section);
    if (!s) return false;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
        if (SameName(it->first, key)) {
            s->entries.erase(it);
            return true;
        }
    }
    return false;
}

bool IniFile::RemoveSection(const QString& section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (SameName(it->name, section)) {
            sections_.erase(it);
            return true;
        }
    }
    return false;
}

int IniFile::RemoveSectionTree(const QString& section, QChar separator) {
    const QString prefix = section + separator;
    int removed = 0;
    for (auto it = sections_.begin(); it != sections_.end();) {
        // With section "qdx" and separator "\" this removes "qdx" and "QDX\shell" but not
        // "qdxfoo".
        if (SameName(it->name, section) || it->name.startsWith(prefix, Qt::CaseInsensitive)) {
            it = sections_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// --- the settings store ---

QString SettingsFilePath(const QString& appName) {
    return UserConfigFolder() + QLatin1Char('/') + StoreName(appName) + QStringLiteral(".ini");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    IniFile ini;
    if (!ini.Load(SettingsFilePath(appName))) return defaultValue;
    const QString* value = ini.Find(section, key);
    return value ? *value : defaultValue;
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    if (section.isEmpty() || key.isEmpty()) return false;
    const QString path = SettingsFilePath(appName);
    IniFile ini;
    if (!ini.Load(path)) return false;
    const QString* old = ini.Find(section, key);
    // An unchanged value succeeds without rewriting the file.
    if (old && *old == value) return true;
    ini.Set(section, key, value);
    return ini.Save(path);
}

bool SaveSettings(const QString& appName, const QString& section, const SettingPairs& values) {
    if (section.isEmpty()) return false;
    for (const auto& entry : values)
        if (entry.first.isEmpty()) return false;
    const QString path = SettingsFilePath(appName);
    IniFile ini;
    if (!ini.Load(path)) return false;
    bool changed = false;
    for (const auto& [key, value] : values) {
        const QString* old = ini.Find(section, key);
        if (old && *old == value) continue;
        ini.Set(section, key, value);
        changed = true;
    }
    return !changed || ini.Save(path);
}

bool DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    if (section.isEmpty()) return false;
    const QString path = SettingsFilePath(appName);
    IniFile ini;
    if (!ini.Load(path)) return false;
    const bool removed = key.isEmpty() ? ini.RemoveSection(section) : ini.Remove(section, key);
    return removed && ini.Save(path);
}

SettingPairs GetAllSettings(const QString& appName, const QString& section) {
    IniFile ini;
    if (!ini.Load(SettingsFilePath(appName))) return {};
    const IniFile::Section* s = ini.FindSection(section);
    return s ? s->entries : SettingPairs{};
}

} // namespace platform
