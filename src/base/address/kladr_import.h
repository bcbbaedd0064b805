// The importer of the KLADR classifier into the program's SQLite store: from the public dBase files
// (KLADR.DBF, STREET.DBF, DOMA.DBF in code page 866, in one folder) or from an Access file
// (kladr.mdb). The store gets the tables KLADR, STREET and DOMA with the text columns CODE, NAME,
// SOCR, INDEX and OCATD and the indexes the address dialog's queries use.
//
// An import writes a new file beside the target and renames it into place only when it is complete:
// a failed or cancelled import leaves the old store as it was and no partial file behind. Bad input
// (a damaged dBase header, another code page, an Access file without the tables, a file that cannot
// be read) ends the import with a message that names the file.
#pragma once

#include <QString>
#include <functional>

namespace address {

// Told the rows done and the rows in all; returns false to cancel the import. Once every row is read it is told
// so again and again while the store is finished, until the new file is put in place.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

struct ImportResult {
    bool ok = false;
    bool cancelled = false;
    QString message; // what went wrong, naming the file; or what was imported
    qint64 kladrRows = 0, streetRows = 0, houseRows = 0;
};

// Imports a source (a folder of dBase files, one of its dBase files, or an Access file) into target.
ImportResult ImportKladr(const QString& source, const QString& target, const ImportProgress& progress = {});

// The store an import writes when no target is named: the program's own store in the program folder.
QString DefaultImportTarget();

// What a store was imported from: the source's absolute path (the folder of the dBase files, or the Access file)
// and the names, sizes and modification times of the files read from it. Each import records it in the store it
// writes (the table IMPORT_SOURCE), so that a source named later can be told apart from it.
struct SourceStamp {
    QString path;
    QString files; // "KLADR.DBF 1234 1700000000000;STREET.DBF ...;DOMA.DBF ..." (a missing file has "-")
    bool IsEmpty() const { return path.isEmpty(); }
    // One text for the settings store, and back.
    QString Text() const;
    static SourceStamp FromText(const QString& text);
    bool operator==(const SourceStamp&) const = default;
};

// The stamp of a source as an import of it would record it; empty when the path names no source. A dBase file
// named directly stands for its folder.
SourceStamp StampOfSource(const QString& source);
// The stamp a store records; empty when it records none (a store written by an earlier version), keeps it in another
// table than an import writes, or cannot be read.
SourceStamp RecordedSource(const QString& store);
// Whether the source should be offered for import over the existing store: it is not what the store was imported
// from, and not the source the user last declined (`declined`, a stamp's Text()). A store that records no source
// counts as imported from this one unless a file of the source is newer than the store.
bool IsNewerSourceThanStore(const QString& source, const QString& store, const QString& declined);

// The command line "--import-kladr SOURCE [--out FILE]": true when the arguments ask for it.
bool IsImportCommand(int argc, char** argv);
// Runs it without windows, reporting progress and the result on the standard outputs; the exit code. Ended by
// SIGINT or SIGTERM, it first removes the unfinished file; an import removes the unfinished files that earlier,
// ended imports left in the store's folder.
int RunImportCommand(int argc, char** argv);

} // namespace address
