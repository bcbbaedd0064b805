#include "editor/size_file_read.h"

#include "editor/definitions.h"
#include "editor/lookups.h"

namespace editor {

QString SizeFilePath() {
    return QString();
}

QStringList ReadSizeFileLines() {
    return {};
}

void ApplyFieldSizes(const QStringList& lines) {
    Q_UNUSED(lines);
}

void ApplyColumnWidths(const QStringList& lines) {
    Q_UNUSED(lines);
}

void ЗагрузитьНастройкиТаблиц() {
    ApplyColumnWidths(ReadSizeFileLines());
}

} // namespace editor
