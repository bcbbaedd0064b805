// Program-wide names and small name tables: set once by the start routine, read everywhere.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class FileSystem;
}

namespace startup {

struct ProgramNames {
    // The document extension (compared without regard to case); in lower case a part of the side-file
    // names; after "xml" the name of the XML folder under the program folder.
    QString ProjectCode = QStringLiteral("QDX");
    // Working folders under the program folder.
    QString DocumentsFolder = QStringLiteral("Документы ЗЛТ");
    QString TemplatesFolder = QStringLiteral("Шаблоны ЗЛТ");
    QString RegistersFolder = QStringLiteral("Реестры ЗЛТ");
    // Base name of new document files: the base name, a blank, a number, a point and the project code.
    QString RegisterBaseName = QStringLiteral("Реестр");
    // Names of the special-symbol tokens, indices 0 to 8.
    QStringList SymbolNames;
    // Names of the point-mark styles, indices 0 to 15; a name that begins another stands after it.
    QStringList PointMarkNames;

    ProgramNames();
};

// The program-wide names. They hold their values from the first call on; the start routine sets them
// again (SetProgramNames) and nothing changes them later.
const ProgramNames& Names();

// Sets the application title and the names and tables to their values.
void SetProgramNames();

// The one file-system object of the program, made by the start routine (or at the first call).
platform::FileSystem& TheFileSystem();

// The application title as the start routine sets it.
inline QString ApplicationTitle() {
    return QStringLiteral("Гранвел: Зелентарь");
}

} // namespace startup
