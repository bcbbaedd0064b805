// The module "zip_files": ZIP archives written and read by libzip.
#pragma once

#include <QString>
#include <QStringList>

extern "C" {

// Writes a new archive at `path` (replacing a file there) of the files `sources`, each under the name
// of the same place in `names`; XML files deflated, the others stored as they are. -1 when written;
// otherwise the index of the source that cannot be read, or the number of sources when the archive
// cannot be created or written, with libzip's text (when it gives one) in `reason`. The file at `path`
// may then be left half-written.
int ZelentarZipWrite(const QString& path, const QStringList& sources, const QStringList& names, QString* reason);

// The names of an archive's entries, in their order; false when it cannot be read.
bool ZelentarZipNames(const QString& path, QStringList* names);
}
