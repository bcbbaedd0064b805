// Fuzz target: the readers of the remembered-value files and of the size file, line by line.
#include "editor/definitions.h"
#include "editor/size_file_read.h"
#include "platform/filesystem.h"
#include "settings/list_files.h"

#include <cstddef>
#include <cstdint>

// Definitions are built once; the bytes are decoded as Ansi text and split into lines, and the
// same lines go through the list-file header check, record cutting with two and three keys, and
// both size-file appliers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        editor::BuildDefinitions();
        return true;
    }();
    (void)ready;
    const QString text = platform::DecodeText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), platform::TextEncoding::Ansi);
    QStringList lines;
    for (const QString& line : platform::SplitLines(text)) {
        // Lines after the first empty one are not tried.
        if (line.isEmpty()) break;
        lines << line;
    }
    if (!lines.isEmpty()) (void)settings::IsListFileHeader(lines.first());
    for (const QString& line : lines) {
        for (int keys : {2, 3}) {
            // Only records that cut are formatted back, through ListRecordLine.
            if (auto record = settings::CutListRecord(line, keys, keys == 3))
                (void)settings::ListRecordLine(record->Keys, record->Value);
        }
    }
    editor::ApplyFieldSizes(lines);
    editor::ApplyColumnWidths(lines);
    return 0;
}
