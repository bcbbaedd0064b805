// Rows of the main editor's table fields into the electronic document, and the program-wide values of
// the export that the writers read.
#pragma once

#include "controls/grid/flexgrid.h"
#include "editor/definitions.h"
#include "platform/xml.h"

#include <QString>
#include <vector>

namespace xml {

// Filled before the first row is written, one entry per column definition row.
struct ExportValues {
    // The column's XML paths, one per schema variant, separated by blanks; empty: not exported.
    std::vector<QString> ColumnXmlPaths;
    // "1" (required) or another text per path, in the same order.
    std::vector<QString> ColumnRequiredFlags;
    // Attached files are named by their path in the ZIP archive: ZipFolderPrefix and the file name.
    bool ZipRelativePaths = false;
    // The archive's folder of attached files followed by "/" ("Images/").
    QString ZipFolderPrefix;
    // The name segment of another schema being exported; empty for the natural-objects document.
    QString ExportSchemaRoot;
};
ExportValues& Export();

// Fills the column paths and required flags from the column definitions.
void PrepareColumnPaths();

// Writes one grid row of a table field into its prepared row element: the columns from the last to the
// first, each value made ready by FormatXmlValue, coded by its classifier list, dates of "дата" columns
// as yyyy-MM-dd, addresses through AddressToXml; an empty optional cell prunes its element or attribute,
// an empty required one is an error in the export protocol, and so is a value longer than its column allows
// (only its first characters are written). The row element is the container's child at
// itemNumber (1-based) or, for the owner kinds "Sub_…", the child of the container's parent whose first
// attribute is the row's key.
void AddStroka(const QString& pathSelector, const platform::FlexGrid& grid, int gridRow, const QString& ownerKind,
               platform::XmlNode container, int itemNumber, int tableFieldRow);

// Writes one entry of the XML export's protocol (kind and severity as the protocol writer takes them).
void WriteExportProtocol(const QString& text, int kind, int severity);

// What the protocol says of a value longer than its field or column allows: its length, the limit, and
// that only its first characters go into the document.
QString TooLongValueText(qsizetype length, int limit);

// A label of a field, table or column as messages name it: without the "!" that marks a required one.
using editor::PlainLabel;

// The file name of a path (after its last "/" or "\").
QString FileNameOf(const QString& path);

} // namespace xml
