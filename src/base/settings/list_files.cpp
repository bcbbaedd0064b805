/*
 * Reads and writes list side files of quoted, comma-separated records with a version header line.
 * CutListRecord splits a line into keys and an unescaped value, and ListRecordLine builds one
 * back. ReadSideFileLines reads lines up to the first blank one. WriteSideFile backs up the old
 * file first. Column widths are turned into grid percentages and are kept only when they differ
 * enough from a default.
 */
#include "settings/list_files.h"

#include "platform/filesystem.h"
#include "startup/quoted_values.h"

#include <cmath>

namespace settings {

QString ListFileHeader() {
    return QStringLiteral("\"Гранвел:Зелентарь\",\"\",\"%1.%2.%3\"")
        .arg(ZELENTAR_VERSION_MAJOR)
        .arg(ZELENTAR_VERSION_MINOR)
        .arg(ZELENTAR_VERSION_PATCH);
}

bool IsListFileHeader(const QString& line) {
    return line.startsWith(QStringLiteral("\"Гранвел:Зелентарь\""));
}

std::optional<ListRecord> CutListRecord(const QString& line, int keys, bool trimValue) {
    ListRecord record;
    QString rest = line;
    for (int k = 0; k < keys; ++k) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        // A missing comma or an empty field at the start gives no record.
        if (comma <= 0) return std::nullopt;
        // Drops the first and last characters, so "\"a\"" becomes a.
        record.Keys << rest.left(comma).mid(1).chopped(comma >= 2 ? 1 : 0);
        rest = rest.mid(comma + 1);
    }
    // A value of fewer than three characters, including an empty "", gives no record.
    if (rest.size() < 3) return std::nullopt;
    QString value = rest.mid(1, rest.size() - 2);
    record.Value = startup::UnescapeListValue(value);
    if (trimValue) record.Value = record.Value.trimmed();
    return record;
}

QString ListRecordLine(const QStringList& keys, const QString& value) {
    QString line;
    for (const QString& key : keys) line += QLatin1Char('"') + key + QStringLiteral("\",");
    QString v = value;
    return line + QLatin1Char('"') + startup::EscapeListValue(v) + QLatin1Char('"');
}

QStringList ReadSideFileLines(const QString& path, bool* ok) {
    bool read = true;
    const QStringList all = platform::FileSystem().ReadLines(path, platform::TextEncoding::Ansi, &read);
    if (ok) *ok = read;
    QStringList lines;
    for (const QString& line : all) {
        // Lines after the first blank line are ignored.
        if (line.isEmpty()) break;
        lines.append(line);
    }
    return lines;
}

bool WriteSideFile(const QString& path, const QStringList& lines) {
    const platform::FileSystem fs;
    if (fs.FileExists(path)) {
        // Copies the old file to <base>_bak.txt in the same folder, overwriting any earlier
        // backup.
        const QString backup = fs.BuildPath(fs.GetParentFolderName(path), fs.GetBaseName(path) + "_bak.txt");
        fs.CopyFile(path, backup, true);
    }
    return fs.WriteLines(path, lines, platform::TextEncoding::Ansi);
}

int WidthPercent(int columnWidthTwips, int gridWidthTwips) {
    if (gridWidthTwips <= 0) return -1;
    // For example, a 1500-twip column in a 6000-twip grid gives 25.
    return static_cast<int>(std::nearbyint(columnWidthTwips * 100.0 / gridWidthTwips));
}

bool WidthWorthKeeping(int percent, int defaultPercent) {
    // A width of 28 against a default of 25 differs by only 3, so it is not kept.
    return percent >= 0 && percent < 100 && std::abs(percent - defaultPercent) > 3;
}

} // namespace settings
