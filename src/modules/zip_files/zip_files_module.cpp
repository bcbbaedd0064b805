/*
 * Writes an archive from parallel lists of source files and entry names with libzip, and lists an
 * archive's entry names. On a failure while adding, the archive is discarded unwritten, and the
 * failing index is returned.
 */
#include "zip_files/zip_files_module.h"

#include <QFile>
#include <zip.h>

extern "C" {

int ZelentarZipWrite(const QString& path, const QStringList& sources, const QStringList& names, QString* reason) {
    // The count of sources is the code for an archive that cannot be opened or written.
    const int failed = static_cast<int>(sources.size());
    int code = 0;
    // ZIP_TRUNCATE empties an archive already at the path instead of adding to it.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) return failed;
    for (int i = 0; i < sources.size(); ++i) {
        zip_source_t* source = zip_source_file(zip, QFile::encodeName(sources[i]).constData(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(zip, names[i].toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller, so it is freed here.
            if (source) zip_source_free(source);
            zip_discard(zip);
            return i;
        }
        // Scans and pictures are compressed already: stored as they are, only the XML is deflated.
        if (!names[i].endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
    }
    // The files are written by zip_close; on failure the handle stays open, so it is discarded
    // after libzip's text is read.
    if (zip_close(zip) != 0) {
        if (reason) *reason = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return failed;
    }
    return -1;
}

bool ZelentarZipNames(const QString& path, QStringList* names) {
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip) return false;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    // Names are appended to the list as it is, and ZIP_FL_ENC_GUESS decodes names without a UTF-8
    // flag.
    for (zip_int64_t i = 0; i < n; ++i) *names << QString::fromUtf8(zip_get_name(zip, i, ZIP_FL_ENC_GUESS));
    zip_close(zip);
    return true;
}
}
