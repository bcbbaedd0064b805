// The document file (*.qdx) of the main editor: its reader and its writer.
//
// The file is text in Windows-1251 with CR LF line ends, one quoted-values record a line, read up to the
// end or the first empty line:
//     "Гранвел:Зелентарь","","1.0.0"                 header, skipped wherever it stands
//     "Раздел","Физлицо","3","1","0","1","0","0","0"  section: count, presence flags, optional print flags
//     "Растр","Участки","1", 14 numbers, image path   raster record of a section instance
//     "Физлицо","1","ИДФамилия","Иванов"             field: value 0 unused, instance, field key, value
//     "Участки","1","ЗУПриродОб","2","ЗУЦел","Сад"    cell: instance, table key, row (from 1), column key, text
// Keys of sections and fields are found without regard to case, column keys exactly. Every value has its
// quotes doubled once, which the parser halves once; text and combo values and the raster path carry a
// line break as "<ENTER>" (so a typed "<ENTER>" reads back as a line break); cell texts hold no line break.
//
// Reading is split in two so that a file that cannot be read leaves the open document alone: ParseDocument
// turns the bytes into a ParsedDocument without touching anything; ApplySections and ApplyValues then put
// it into the section-instance state and the fields. The fields are reached through DocumentFields, which
// the main window and the tests' fake implement. Every record that cannot be used is counted with its key
// in a SkipReport, so the caller can say what was left out.
//
// Bounds: instance numbers 1..300, a section's count 0..300, at most 255 tabs, grid rows 1..kMaxGridRow;
// a record outside them is skipped. A file over kMaxFileBytes, or holding NUL bytes, is not read at all.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QIODevice;

namespace editor {
struct Definitions;
}

namespace document {

struct SectionInstanceState;

constexpr int kMaxGridRow = 32767;
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

// The header text that value 0 of the first line carries.
QString DocumentHeaderWord();

// One raster record of a section instance.
struct RasterRecord {
    QString ImagePath;
    std::array<std::array<double, 4>, 2> Block{}; // [0][k] values 9..12, [1][k] values 13..16
    std::array<double, 2> Origin{};               // values 3 and 4
    bool Loaded = false;
    std::array<double, 4> Extra{}; // values 5..8
};

// The raster records of a document, by section 0..20 and instance 0..300; cleared by the editor reset.
// A section's room (301 records, 44 KB) is made when one of its records is first written to: most
// documents have no raster at all.
struct RasterTable {
    std::array<std::vector<RasterRecord>, 21> sections;
    // The record to fill in; null outside the table.
    RasterRecord* At(int section, int instance);
    // The record as it stands (empty when never written); null outside the table.
    const RasterRecord* At(int section, int instance) const;
    void Clear() { sections = {}; }
};
RasterTable& Rasters();

// What a reading left out: the number of records skipped and the keys of the first few.
struct SkipReport {
    int Count = 0;
    QStringList FirstKeys; // at most five, in file order, no repeats
    void Add(const QString& key);
    bool Empty() const { return Count == 0; }
    // "" when nothing was skipped; else one sentence for the user.
    QString Message() const;
};

struct SectionRecord {
    int Section = 0;
    int Count = 0;
    std::vector<bool> Present;              // instances 1..Count
    std::vector<std::optional<bool>> Print; // instances 1..Count; nullopt: keeps its state
};

struct RasterLine {
    int Section = 0;
    int Instance = 1;
    QStringList Values; // all values of the record
};

struct FieldLine {
    int Instance = 1;
    int Row = 0; // field row of the key
    QString Value;
};

struct CellLine {
    int Instance = 1;
    int Row = 0;     // field row of the table
    int GridRow = 1; // 1..kMaxGridRow
    QString ColumnKey;
    QString Text;
};

struct ParsedDocument {
    bool Readable = false;
    QString Problem; // why the file cannot be read, when it cannot
    int LineCount = 0;
    std::vector<SectionRecord> Sections;
    std::vector<RasterLine> RasterLines;
    std::vector<FieldLine> Fields;
    std::vector<CellLine> Cells;
    bool HasFieldRecords = false;
    SkipReport Skipped;
    // Lines that hold something after the empty line that ended the reading: not read, and lost when the
    // document is saved over its file.
    int LinesNotRead = 0;
};

// Reads the bytes of a document file. A file in UTF-8 (with a byte-order mark, or valid UTF-8 holding
// non-ASCII text) is taken as UTF-8; any other as Windows-1251.
ParsedDocument ParseDocument(const QByteArray& bytes, const editor::Definitions& defs);

// The fields of the document's section instances, as the reader and the writer see them. Instances and
// rows are those of the definitions; a field that has no control gives false / empty.
class DocumentFields {
public:
    virtual ~DocumentFields() = default;
    virtual bool HasField(int instance, int row) const = 0;
    // Text boxes and combos.
    virtual QString Text(int instance, int row) const = 0;
    virtual bool SetText(int instance, int row, const QString& text) = 0;
    // Check boxes: 0 clear, 1 ticked, 2 grey.
    virtual int Check(int instance, int row) const = 0;
    virtual bool SetCheck(int instance, int row, int value) = 0;
    // Date and time pickers.
    virtual QDateTime Date(int instance, int row) const = 0;
    virtual bool SetDate(int instance, int row, const QDateTime& value) = 0;
    // Grids: Rows and Cols count the caption row and the row-number column.
    virtual int GridRows(int instance, int row) const = 0;
    virtual int GridCols(int instance, int row) const = 0;
    virtual bool SetGridRows(int instance, int row, int rows) = 0;
    virtual QString Cell(int instance, int row, int gridRow, int gridCol) const = 0;
    // editorKind: the column's editor kind (1 point mark, 2 line type, 3 colour get their picture).
    virtual bool SetCell(int instance, int row, int gridRow, int gridCol, const QString& text, int editorKind) = 0;
};

// Applies the section records to the state (already reset): counts, presence and print flags; instance 1
// of a mandatory section stays present whatever its record says. Instances beyond the 255-tab limit are
// dropped and reported.
void ApplySections(const ParsedDocument& doc, const editor::Definitions& defs, SectionInstanceState& state,
                   SkipReport& skipped);

// Puts the field and cell values into the fields. Values for instances that have no controls, values a
// control refuses and cells of unknown columns are reported. A grid grows once to the largest row its
// cells name.
void ApplyValues(const ParsedDocument& doc, const editor::Definitions& defs, const SectionInstanceState& state,
                 DocumentFields& fields, SkipReport& skipped);

// Fills the raster records of the file into the table (image paths as RasterImagePath gives them).
void ApplyRasters(const ParsedDocument& doc, RasterTable& rasters, const QString& appFolder, bool rasterFolderExists);

// The text of the document file: header, section records, raster records, then for every present instance
// its fields and the cells of its tables. Lines end in CR LF.
QString WriteDocument(const editor::Definitions& defs, const SectionInstanceState& state, const RasterTable& rasters,
                      const DocumentFields& fields);
// Writes the same text to the device in Windows-1251, piece by piece as it is made, never holding the whole
// text; `lossy` (when given) says whether a character the code page lacks was written as "?". False when a write
// to the device failed.
bool WriteDocumentAnsi(const editor::Definitions& defs, const SectionInstanceState& state, const RasterTable& rasters,
                       const DocumentFields& fields, QIODevice& device, bool* lossy = nullptr);

// The image path of a raster record as it may be used: a path with characters no file name may hold is cut
// to its last component; a bare name lies in the folder "Растры" under the program folder when that
// exists, else in the program folder.
QString RasterImagePath(const QString& value, const QString& appFolder, bool rasterFolderExists);

// Reads a date of the file (day.month.year, optionally with a time) or a time (hours:minutes[:seconds]),
// whatever the machine's locale; invalid when the text is neither.
QDateTime ParseFileDate(const QString& text);

} // namespace document
