// The module "pdf_join": PDF files read and joined by the PDF library.
#pragma once

#include <QString>
#include <QStringList>

extern "C" {

// Writes the pages of the files, in their order, into the new file `target`. -1 when it is written;
// otherwise what failed: the index of the file that cannot be read as a PDF document, or the number of
// files when the target cannot be written (it may then be left half-written), with the library's own
// text in `reason`.
int ZelentarPdfJoin(const QStringList& files, const QString& target, QString* reason);

// The number of pages of a PDF file; -1 when it cannot be read as one.
int ZelentarPdfPageCount(const QString& file);
}
