/*
 * Keeps the program-wide names in one function-local static, which Names() hands out read-only and
 * SetProgramNames() overwrites with a newly built value after setting the application title. The
 * file-system object is a second function-local static, made at its first use.
 */
#include "startup/program_names.h"

#include "platform/app.h"
#include "platform/filesystem.h"

namespace startup {

namespace {
// The one stored ProgramNames, built at the first call, so Names() called before SetProgramNames()
// already sees the default values.
ProgramNames& mutableNames() {
    static ProgramNames names;
    return names;
}
} // namespace

// The symbol table holds nine names (indices 0 to 8) and the point-mark table sixteen (indices 0
// to 15). A name's position is its index, so moving an entry changes what that index means.
ProgramNames::ProgramNames()
    : SymbolNames{QStringLiteral("sqrt"),  QStringLiteral("delta"), QStringLiteral("2"),
                  QStringLiteral("rho"),   QStringLiteral("alpha"), QStringLiteral("beta"),
                  QStringLiteral("sigma"), QStringLiteral("pi"),    QStringLiteral("summa")},
      PointMarkNames{QStringLiteral("окружн. зал. 1 мм"),
                     QStringLiteral("окружн. зал. 3 мм"),
                     QStringLiteral("окружн. зал."),
                     QStringLiteral("окружн."),
                     QStringLiteral("квадрат 2 мм"),
                     QStringLiteral("кв.зал. 2 мм"),
                     QStringLiteral("квадрат 3 мм"),
                     QStringLiteral("кв.зал. 3 мм"),
                     QStringLiteral("точка"),
                     QStringLiteral("станция"),
                     QStringLiteral("квадрат пол."),
                     QStringLiteral("треуг. вверх"),
                     QStringLiteral("треуг. вниз"),
                     QStringLiteral("треуг. 3 мм с точкой"),
                     QStringLiteral("квадр. 2 мм с точкой"),
                     QStringLiteral("окруж. 1 мм с точкой")} {}

const ProgramNames& Names() {
    return mutableNames();
}

platform::FileSystem& TheFileSystem() {
    static platform::FileSystem fileSystem;
    return fileSystem;
}

void SetProgramNames() {
    platform::SetTitle(ApplicationTitle());
    // Replaces every field at once with a newly constructed value instead of changing fields one
    // by one.
    mutableNames() = ProgramNames();
}

} // namespace startup
