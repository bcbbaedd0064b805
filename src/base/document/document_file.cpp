/*
 * Reads and writes the editor's document format: lines of quoted, comma-separated values holding a
 * header, section records, raster records, and field and cell records. ParseDocument chooses
 * between UTF-8 and the ANSI code page, reads lines up to the first empty one, and sorts each line
 * into the lists of a ParsedDocument, recording in a SkipReport what it cannot place.
 * ApplySections, ApplyValues and ApplyRasters carry those lists into a section state, the document
 * fields and a raster table. ApplyValues checks presence in a section state like the one
 * ApplySections fills. WriteDocumentTo writes the same records back, either into a QString or in
 * pieces into a device. KeyIndex maps the keys of the definitions to section and row numbers in
 * both directions.
 */
#include "document/document_file.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "platform/filesystem.h"
#include "startup/quoted_values.h"

#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <map>

namespace document {

namespace {

// The first value of a section record; ParseLine sends lines starting with it or with kRasterWord
// to ParseListedLine, and WriteDocumentTo writes it at the head of each section line.
const QString kSectionWord = QStringLiteral("Раздел");
const QString kRasterWord = QStringLiteral("Растр");

// Other stands for every kind text missing from the table in KindOf; rows of that kind are neither
// applied by ApplyValues nor written by WriteDocumentTo.
enum class Kind { Text, Combo, Date, Time, Check, Table, Other };

// The lookup is exact and case-sensitive, so a kind text that differs only in case maps to Other.
Kind KindOf(const QString& kind) {
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("Текст"), Kind::Text},       {QStringLiteral("ТекстДата"), Kind::Text},
        {QStringLiteral("ТекстН"), Kind::Text},      {QStringLiteral("Обзор"), Kind::Text},
        {QStringLiteral("Шрифт"), Kind::Text},       {QStringLiteral("Цвет"), Kind::Text},
        {QStringLiteral("Исправить"), Kind::Text},   {QStringLiteral("ИсправитьОКАТО"), Kind::Text},
        {QStringLiteral("Комбо"), Kind::Combo},      {QStringLiteral("Дата"), Kind::Date},
        {QStringLiteral("Время"), Kind::Time},       {QStringLiteral("ГалочкаДа"), Kind::Check},
        {QStringLiteral("ГалочкаНет"), Kind::Check}, {QStringLiteral("Таблица"), Kind::Table},
    };
    return kinds.value(kind, Kind::Other);
}

// The keys of the definitions, found without regard to case; the first row of a key wins.
struct KeyIndex {
    // Maps a lowered key to the first field row carrying it; a later row with the same lowered key
    // is never found.
    QHash<QString, int> fields;
    QHash<QString, int> sections;
    // The keys as the definitions write them, which most files repeat: found without lowering.
    QHash<QString, int> exactFields;
    QHash<QString, int> exactSections;
    // For each field row, the section whose lowered key equals the row's lowered sR text, or -1
    // when no section has it.
    std::vector<int> sectionOfRow;
    std::vector<Kind> kindOfRow;
    // A one-entry cache for Field(QStringView): the last key asked for and the row found for it.
    mutable QString lastField_;
    mutable int lastRow_ = -1;
    // Up to 64 column keys handed out by ColumnKey; the list is emptied when it is full.
    mutable std::vector<QString> columnKeys_;

    // The lowered maps are filled first, and the exact maps then take only the rows that won their
    // lowered key, so an exact hit names the same row a lowered lookup would. For example, with
    // "A" at row 0 and "a" at row 1, fields holds "a" -> 0 and exactFields holds only "A" -> 0, so
    // Field("a") falls through to the lowered map and still gives row 0.
    explicit KeyIndex(const editor::Definitions& d) {
        for (int s = 0; s < d.SectionCount(); ++s) {
            const QString key = d.SectionKeys[s].toLower();
            if (!sections.contains(key)) sections.insert(key, s);
        }
        for (int s = 0; s < d.SectionCount(); ++s)
            if (sections.value(d.SectionKeys[s].toLower()) == s) exactSections.insert(d.SectionKeys[s], s);
        sectionOfRow.resize(d.FieldCount(), -1);
        kindOfRow.resize(d.FieldCount(), Kind::Other);
        for (int r = 0; r < d.FieldCount(); ++r) {
            const QString key = d.sI[r].toLower();
            if (!fields.contains(key)) fields.insert(key, r);
            sectionOfRow[r] = sections.value(d.sR[r].toLower(), -1);
            kindOfRow[r] = KindOf(d.sE[r]);
        }
        for (int r = 0; r < d.FieldCount(); ++r)
            if (fields.value(d.sI[r].toLower()) == r) exactFields.insert(d.sI[r], r);
    }
    // Tries the exact map first and the lowered one second; gives -1 for a key that no row has.
    int Field(const QString& key) const {
        const int row = exactFields.value(key, -1);
        return row >= 0 ? row : fields.value(key.toLower(), -1);
    }
    // The same for a key of a line: the lines of one table repeat their key, which is then found without a
    // new text.
    int Field(QStringView key) const {
        // Only a key that differs from the cached one replaces the cache, and the lookup then goes
        // through Field(const QString&).
        if (key != lastField_) {
            lastField_ = key.toString();
            lastRow_ = Field(lastField_);
        }
        return lastRow_;
    }
    // A column key of a line as a shared text: a table's few keys come round on every row.
    QString ColumnKey(QStringView key) const {
        // A linear search over at most 64 entries; on a hit, the stored QString is returned, so
        // later results share its data instead of building a new text.
        for (const QString& known : columnKeys_)
            if (known == key) return known;
        // At 64 keys the list is emptied rather than trimmed, so a table with more distinct column
        // keys keeps building new texts.
        if (columnKeys_.size() >= 64) columnKeys_.clear();
        columnKeys_.push_back(key.toString());
        // The key is returned by value, so clearing the list later leaves texts already handed out
        // intact.
        return columnKeys_.back();
    }
    int Section(const QString& key) const {
        const int s = exactSections.value(key, -1);
        return s >= 0 ? s : sections.value(key.toLower(), -1);
    }
};

// A number of the file: blanks around it ignored, a decimal comma read as a point.
std::optional<double> Number(QStringView text) {
    // Most numbers are a few plain digits: read them without the general conversion.
    if (!text.isEmpty() && text.size() <= 9) {
        // Fast path for at most nine characters that are all ASCII digits: 999999999 fits in an
        // int, so the sum cannot overflow, and "042" gives 42. A blank, a sign or a comma sends
        // the text to the general path.
        int whole = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            whole = whole * 10 + (c.unicode() - u'0');
        }
        if (digits) return whole;
    }
    QString t = text.trimmed().toString();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A whole number within [low, high], halves to the even neighbour; none outside.
std::optional<int> WholeIn(QStringView text, int low, int high) {
    // std::nearbyint rounds in the current rounding mode, which by default sends halves to the
    // even neighbour: "2,5" gives 2 and "3,5" gives 4. The range is checked after rounding, so
    // "0,6" passes for a low of 1.
    const std::optional<double> value = Number(text);
    if (!value) return std::nullopt;
    const double whole = std::nearbyint(*value);
    if (whole < low || whole > high) return std::nullopt;
    return static_cast<int>(whole);
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF);
// stops at the first fault, so a Windows-1251 text is told apart at its first letter.
bool WellFormedUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        // For a lead byte E0 the second byte must start at A0, and for F0 at 90, which refuses
        // overlong forms. For ED it must stay at or below 9F, which refuses surrogates, and for F4
        // at or below 8F, which refuses code points above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        // C0 and C1 (overlong two-byte leads), F5 to FF, and stray continuation bytes 80 to BF all
        // reach the false branch.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is refused: with n = 2 and a lead E0 at i = 0,
        // i + 2 is not below 2.
        if (i + more >= n) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        // The bytes after the second only need to be continuation bytes, 80 to BF.
        for (int k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += more + 1;
    }
    return true;
}

// Whether a file without a byte-order mark is read as UTF-8.
bool DecodedAsUtf8(const QByteArray& bytes) {
    // The decoder runs only for its error flag; the decoded text is dropped.
    if (!WellFormedUtf8(bytes)) return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8(bytes);
    return !utf8.hasError();
}

// The text of a file read as UTF-8: one with a byte-order mark, or one DecodedAsUtf8.
QString DecodeDocument(const QByteArray& bytes) {
    // The mark is stripped before decoding. ParseDocument calls this only for a file that has the
    // mark or that passed DecodedAsUtf8.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return utf8(bytes);
}

// The section and raster records, which keep all their values.
void ParseListedLine(const QStringList& v, const KeyIndex& index, ParsedDocument& doc) {
    // A section line holds the key in v[1] and the count in v[2], then count presence flags, and
    // then print flags when the line has more than count + 3 values. With count 2 and seven values
    // "1","0","1","1" after the key and count, Present is {true, false} and Print is {true, true}.
    if (v[0] == kSectionWord) {
        const int section = v.size() > 1 ? index.Section(v[1]) : -1;
        const std::optional<double> n = v.size() > 2 ? Number(v[2]) : std::nullopt;
        // An unknown key, a missing or unreadable count, or a negative one skips the line under
        // its key, or under the section word when the line has no key.
        if (section < 0 || !n || *n < 0) {
            doc.Skipped.Add(v.value(1, kSectionWord));
            return;
        }
        // The count is rounded as WholeIn rounds; "0,4" gives a count of 0 and a record with no
        // flags.
        const double whole = std::nearbyint(*n);
        if (whole > kMaxInstances) { // skipped whole: a record the user is told of changes nothing
            doc.Skipped.Add(v[1]);
            return;
        }
        SectionRecord record;
        record.Section = section;
        record.Count = static_cast<int>(whole);
        const int count = record.Count;
        // Without print flags, each Print entry stays nullopt, and ApplySections then leaves that
        // instance's printed state untouched.
        const bool withPrint = v.size() > count + 3;
        for (int i = 1; i <= count; ++i) {
            // A missing presence flag reads as absent, since v.value gives an empty text past the
            // end.
            record.Present.push_back(v.value(2 + i) == QLatin1String("1"));
            if (withPrint && count + 2 + i < v.size())
                record.Print.emplace_back(v[count + 2 + i] == QLatin1String("1"));
            else
                record.Print.emplace_back(std::nullopt);
        }
        doc.Sections.push_back(std::move(record));
        return;
    }
    if (v[0] == kRasterWord) {
        // In a raster line, v[2] is the instance, from 0 to kMaxInstances; 0 is stored as 1. The
        // whole value list is kept so that ApplyRasters can read it by position.
        const int section = v.size() > 1 ? index.Section(v[1]) : -1;
        std::optional<int> instance = v.size() > 2 ? WholeIn(v[2], 0, kMaxInstances) : std::nullopt;
        if (section < 0 || !instance) {
            doc.Skipped.Add(v.value(1, kRasterWord));
            return;
        }
        doc.RasterLines.push_back(RasterLine{section, *instance == 0 ? 1 : *instance, v});
        return;
    }
}

// One line of the file; `views` holds the values of the line while it is read.
void ParseLine(QStringView line, const KeyIndex& index, ParsedDocument& doc, startup::QuotedValueViews& views) {
    views.built.clear();
    startup::ParseQuotedValues(line, views);
    const auto& v = views.values;
    // An empty list of values and the header line carry nothing to read.
    if (v.isEmpty() || v[0] == DocumentHeaderWord()) return;
    // Listed records are copied into texts because a raster record keeps its value list after the
    // views move on to the next line.
    if (v[0] == kSectionWord || v[0] == kRasterWord) {
        QStringList listed;
        listed.reserve(v.size());
        for (const QStringView value : v) listed.append(value.toString());
        ParseListedLine(listed, index, doc);
        return;
    }
    // Set for every other line, including the ones skipped below.
    doc.HasFieldRecords = true;
    // A field line needs at least four values. v[0] is not checked: the section of the line
    // follows from the field row its key names. A short line is skipped under v[2] when it has
    // one, else under v[0].
    if (v.size() < 4) {
        doc.Skipped.Add((v.size() > 2 ? v[2] : v[0]).toString());
        return;
    }
    const int row = index.Field(v[2]);
    // Field instances count from 1 here, while raster instances also admit 0.
    const std::optional<int> instance = WholeIn(v[1], 1, kMaxInstances);
    if (row < 0 || !instance) {
        doc.Skipped.Add(v[2].toString());
        return;
    }
    // A table line adds a grid row in v[3], from 1 to kMaxGridRow, a column key in v[4] and the
    // cell text in v[5]; values past the sixth are ignored.
    if (index.kindOfRow[row] == Kind::Table) {
        const std::optional<int> gridRow = WholeIn(v[3], 1, kMaxGridRow);
        if (v.size() < 6 || !gridRow) {
            doc.Skipped.Add(v[2].toString());
            return;
        }
        doc.Cells.push_back(CellLine{*instance, row, *gridRow, index.ColumnKey(v[4]), v[5].toString()});
        return;
    }
    // The value is kept as written, line-break marks included, for ApplyValues to convert; values
    // past v[3] are ignored.
    doc.Fields.push_back(FieldLine{*instance, row, v[3].toString()});
}

// The lines from `pos` to the end that hold something, the ends split as the reading splits them.
template <typename Char> int LinesHoldingSomething(const Char* data, qsizetype n, qsizetype pos) {
    // Steps over CR, LF or CR LF as one break, just as ParseDocument's loops do. For
    // "x\r\n\r\ny\r\nz", reading stops at the empty line after x, and this count from there gives
    // 2.
    int lines = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && data[end] != Char('\r') && data[end] != Char('\n')) ++end;
        if (end > pos) ++lines;
        pos = end;
        if (pos < n && data[pos] == Char('\r')) ++pos;
        if (pos < n && data[pos] == Char('\n')) ++pos;
    }
    return lines;
}

// A text value as the file gives it back: the parser has already made each doubled quote one, so only the
// marks of line breaks are left to turn back.
QString WithLineBreaks(QString value) {
    // Only the "<ENTER>" mark is turned into CR LF; WriteDocumentTo writes line breaks of text
    // values as the same mark.
    value.replace(QLatin1String("<ENTER>"), QLatin1String("\r\n"));
    return value;
}

// The written form of a line break inside a cell, which the file cannot hold.
QString OneLine(QString text) {
    // Cells get no "<ENTER>" mark: each CR LF, CR or LF becomes one blank. CR LF is replaced
    // first, so it gives one blank rather than two.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Line breaks of a text value as CR LF, whatever they came as.
QString WithCrLf(const QString& text) {
    // The order matters: CR LF becomes LF, then each lone CR becomes LF, then every LF becomes CR
    // LF, so "a\rb\nc\r\nd" gives "a\r\nb\r\nc\r\nd".
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

// Where the document's text goes: into a text, or straight into the file's bytes in its code page (the
// save then never holds the whole text as well as its bytes).
class TextOut {
public:
    // Holds a reference, so the text must outlive the TextOut; WriteDocument keeps both in one
    // scope.
    explicit TextOut(QString& text) : text_(text) {}
    void Add(QStringView piece) { text_.append(piece); }
    void Add(char c) { text_.append(QLatin1Char(c)); }
    void Add(QLatin1StringView ascii) { text_.append(ascii); }

private:
    QString& text_;
};

// The bytes go to the device in pieces of about kPiece bytes; a write that fails stops the writing.
class AnsiOut {
public:
    // Twice the piece is reserved because Add(QStringView) flushes only after a piece has taken
    // bytes_ to kPiece or beyond.
    explicit AnsiOut(QIODevice& device) : device_(device) { bytes_.reserve(2 * kPiece); }
    void Add(QStringView piece) {
        platform::AppendEncodedText(bytes_, piece, platform::TextEncoding::Ansi, &lossy_);
        if (bytes_.size() >= kPiece) Flush();
    }
    // The char and ASCII forms never flush; the next text piece or the final Flush sends their
    // bytes.
    void Add(char c) { bytes_.append(c); }
    void Add(QLatin1StringView ascii) { bytes_.append(ascii.data(), ascii.size()); }
    bool Flush() {
        // After one short write, written_ stays false: later bytes are dropped unwritten, and the
        // final Flush returns false.
        if (!bytes_.isEmpty() && written_) written_ = device_.write(bytes_) == bytes_.size();
        bytes_.resize(0);
        return written_;
    }
    bool Lossy() const { return lossy_; }

private:
    static constexpr qsizetype kPiece = 1 << 16;
    QIODevice& device_;
    QByteArray bytes_;
    bool lossy_ = false;
    bool written_ = true;
};

// The value in quotes, each quote inside it doubled.
template <typename Out> void AppendValue(Out& out, QStringView value) {
    out.Add('"');
    qsizetype from = 0;
    // Each piece up to and including a quote is written, followed by a second quote, so the value
    // a"b is written as "a""b" with its outer quotes.
    for (qsizetype quote = value.indexOf(u'"'); quote >= 0; quote = value.indexOf(u'"', from)) {
        out.Add(value.sliced(from, quote + 1 - from));
        out.Add('"');
        from = quote + 1;
    }
    out.Add(value.sliced(from));
    out.Add('"');
}

// Joins the values with commas, quoting each one, and ends the record with CR LF.
template <typename Out> void AppendRecord(Out& out, std::initializer_list<QStringView> values) {
    bool first = true;
    for (const QStringView v : values) {
        if (!first) out.Add(',');
        first = false;
        AppendValue(out, v);
    }
    out.Add(QLatin1StringView("\r\n"));
}

// Seventeen significant digits keep every double distinct when read back. The point becomes a
// comma, which Number turns back, so 0.5 is written as "0,5".
QString RasterNumber(double value) {
    QString text = QString::number(value, 'g', 17);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace

// The first value of the header line; ParseLine passes over any line starting with it, wherever
// that line stands.
QString DocumentHeaderWord() {
    return QStringLiteral("Гранвел:Зелентарь");
}

// Gives null outside sections 0 to 20 and instances 0 to 300. A section's 301 records are created
// on its first access, so untouched sections hold no records.
RasterRecord* RasterTable::At(int section, int instance) {
    if (section < 0 || section > 20 || instance < 0 || instance > 300) return nullptr;
    std::vector<RasterRecord>& records = sections[static_cast<size_t>(section)];
    if (records.empty()) records.resize(301);
    return &records[static_cast<size_t>(instance)];
}

// The const form never allocates: an untouched section gives one shared, default-built record.
const RasterRecord* RasterTable::At(int section, int instance) const {
    if (section < 0 || section > 20 || instance < 0 || instance > 300) return nullptr;
    static const RasterRecord empty;
    const std::vector<RasterRecord>& records = sections[static_cast<size_t>(section)];
    return records.empty() ? &empty : &records[static_cast<size_t>(instance)];
}

// One table for the whole program, built on the first call.
RasterTable& Rasters() {
    static RasterTable table;
    return table;
}

// Every skip is counted, but only the first five distinct keys are kept for the message.
void SkipReport::Add(const QString& key) {
    ++Count;
    if (FirstKeys.size() < 5 && !FirstKeys.contains(key)) FirstKeys.append(key);
}

// Count includes repeats, so two skips of one key keep one key and still end the list with ",
// ...".
QString SkipReport::Message() const {
    if (Count == 0) return {};
    return QStringLiteral("Файл открыт, но не все записи удалось прочитать: пропущено ") + QString::number(Count) +
           QStringLiteral(" (") + FirstKeys.join(QStringLiteral(", ")) +
           (Count > FirstKeys.size() ? QStringLiteral(", ...") : QString()) + QStringLiteral(").");
}

ParsedDocument ParseDocument(const QByteArray& bytes, const editor::Definitions& defs) {
    ParsedDocument doc;
    // Both checks return with only Problem set, before any line is read.
    if (bytes.size() > kMaxFileBytes) {
        doc.Problem = QStringLiteral("Файл слишком велик для документа.");
        return doc;
    }
    if (bytes.contains('\0')) {
        doc.Problem = QStringLiteral("Файл не является документом: в нем есть двоичные данные.");
        return doc;
    }
    const KeyIndex index(defs);
    // Nearly every line of a large document is a cell: room for one per line saves the moves of a
    // growing list.
    doc.Cells.reserve(static_cast<size_t>(std::count(bytes.cbegin(), bytes.cend(), '\n')) + 1);
    // A file counts as ANSI unless it starts with the UTF-8 mark or passes DecodedAsUtf8, so a
    // plain ASCII file takes the UTF-8 path.
    const bool ansi = !bytes.startsWith("\xEF\xBB\xBF") && !DecodedAsUtf8(bytes);
    startup::QuotedValueViews views;
    QString line;
    if (ansi) {
        // One byte is one character and the line breaks are the same bytes: each line is decoded
        // alone, so the text of the whole file is never held at once.
        const char* data = bytes.constData();
        const qsizetype n = bytes.size();
        qsizetype pos = 0;
        // Lines end at CR, LF or CR LF. LF followed by CR counts as two breaks, and the second one
        // then reads as an empty line that ends the reading.
        while (pos < n) {
            qsizetype end = pos;
            while (end < n && data[end] != '\r' && data[end] != '\n') ++end;
            if (end == pos) { // an empty line ends the reading
                doc.LinesNotRead = LinesHoldingSomething(data, n, pos);
                break;
            }
            // LineCount counts only the lines read, not the empty line or any line after it.
            ++doc.LineCount;
            platform::DecodeAnsiInto(line, QByteArrayView(data + pos, end - pos));
            ParseLine(line, index, doc, views);
            pos = end;
            if (pos < n && data[pos] == '\r') ++pos;
            if (pos < n && data[pos] == '\n') ++pos;
        }
        // Readable is set even when every line was skipped.
        doc.Readable = true;
        return doc;
    }
    // The UTF-8 path decodes the whole file once and parses views into that text.
    const QString text = DecodeDocument(bytes);
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && data[end] != u'\r' && data[end] != u'\n') ++end;
        if (end == pos) { // an empty line ends the reading
            doc.LinesNotRead = LinesHoldingSomething(data, n, pos);
            break;
        }
        ++doc.LineCount;
        ParseLine(QStringView(data + pos, end - pos), index, doc, views);
        pos = end;
        if (pos < n && data[pos] == u'\r') ++pos;
        if (pos < n && data[pos] == u'\n') ++pos;
    }
    doc.Readable = true;
    return doc;
}

void ApplySections(const ParsedDocument& doc, const editor::Definitions& defs, SectionInstanceState& state,
                   SkipReport& skipped) {
    // Each record sets its section's count and presence. Instances after the first stay present
    // only in a section marked in SectionMultiple, and print flags apply only where the record
    // carried them.
    for (const SectionRecord& record : doc.Sections) {
        const int s = record.Section;
        // A section beyond the end of SectionMultiple counts as not multiple.
        const bool multiple = s < static_cast<int>(defs.SectionMultiple.size()) && defs.SectionMultiple[s];
        state.SetCount(s, record.Count);
        for (int i = 1; i <= record.Count; ++i) {
            state.SetPresent(i, s, record.Present[i - 1] && (multiple || i == 1));
            if (record.Print[i - 1]) state.SetPrinted(i, s, *record.Print[i - 1] && (multiple || i == 1));
        }
    }
    // Instance 1 of a mandatory section is part of every document, as in a new one, whatever its record
    // says: its values are shown, kept and written back.
    for (int s = 0; s < std::min(defs.SectionCount(), kMaxSections); ++s)
        if (s < static_cast<int>(defs.SectionMandatory.size()) && defs.SectionMandatory[s])
            state.SetPresent(1, s, true);
    // The count covers every present instance, so that what the editor shows is also written back.
    for (int s = 0; s < defs.SectionCount(); ++s)
        for (int i = kMaxInstances; i > state.Count(s); --i)
            if (state.Present(i, s)) {
                // Scanning down from kMaxInstances, the first present instance above the count
                // becomes the new count: a count of 2 with instance 5 present gives 5.
                state.SetCount(s, i);
                break;
            }
    // No more tabs than the strip holds: the highest instances of the last sections go first.
    auto tabsOf = [&](int s) {
        // Each section counts as at least one tab, even when none of its instances is present.
        int present = 0;
        for (int i = 1; i <= std::max(state.Count(s), 1); ++i)
            if (state.Present(i, s)) ++present;
        return std::max(present, 1);
    };
    int tabs = 0;
    for (int s = 0; s < defs.SectionCount(); ++s) tabs += tabsOf(s);
    // Removal starts at the last section and, within a section, at the highest instance, going
    // down to 2. Instance 1 is never removed, so the total can stay above kMaxTabs. Each removal
    // is reported under the section key with the instance number in parentheses.
    for (int s = defs.SectionCount() - 1; s >= 0 && tabs > kMaxTabs; --s) {
        for (int i = state.Count(s); i >= 2 && tabs > kMaxTabs; --i) {
            if (!state.Present(i, s)) continue;
            state.SetPresent(i, s, false);
            --tabs;
            skipped.Add(defs.SectionKeys[s] + QStringLiteral(" (") + QString::number(i) + QLatin1Char(')'));
        }
    }
}

void ApplyValues(const ParsedDocument& doc, const editor::Definitions& defs, const SectionInstanceState& state,
                 DocumentFields& fields, SkipReport& skipped) {
    // Built again from the definitions; its rows match those ParseDocument stored only when both
    // were given the same definitions.
    const KeyIndex index(defs);
    // A row is shown when its section is known and the instance is present within the count.
    // Instance 1 of a section with no present instance is shown as well.
    auto shown = [&](int instance, int row) {
        const int s = index.sectionOfRow[row];
        if (s < 0) return false;
        if (instance == 1 && !state.AnyPresent(s)) return true;
        return instance <= std::max(state.Count(s), 1) && state.Present(instance, s);
    };

    for (const FieldLine& f : doc.Fields) {
        const QString& key = defs.sI[f.Row];
        const Kind kind = index.kindOfRow[f.Row];
        if (kind == Kind::Other) continue; // calculated fields, separators, labels: not read back
        if (!shown(f.Instance, f.Row) || !fields.HasField(f.Instance, f.Row)) {
            skipped.Add(key);
            continue;
        }
        bool ok = true;
        switch (kind) {
        case Kind::Text:
        case Kind::Combo:
            // Text and combo values get their "<ENTER>" marks back as CR LF.
            ok = fields.SetText(f.Instance, f.Row, WithLineBreaks(f.Value));
            break;
        case Kind::Check:
            // Only "да", in any case, checks the box; any other value, the empty one included,
            // clears it.
            ok = fields.SetCheck(f.Instance, f.Row, f.Value.toUpper() == QStringLiteral("ДА") ? 1 : 0);
            break;
        case Kind::Date:
        case Kind::Time: {
            // An empty date or time leaves the field as it is and is not counted as a skip.
            if (f.Value.trimmed().isEmpty()) break;
            QDateTime value = ParseFileDate(f.Value);
            if (!value.isValid()) {
                ok = false;
                break;
            }
            // A date keeps only its day, at midnight. A time keeps the field's current day, or
            // today when the field holds no valid value, so reading a time never moves a stored
            // date.
            if (kind == Kind::Date) {
                value = QDateTime(value.date(), QTime(0, 0));
            } else {
                const QDateTime old = fields.Date(f.Instance, f.Row);
                value = QDateTime(old.isValid() ? old.date() : QDate::currentDate(), value.time());
            }
            ok = fields.SetDate(f.Instance, f.Row, value);
            break;
        }
        default:
            break;
        }
        if (!ok) skipped.Add(key);
    }

    // Cells: the column of each, then every grid grown once to the largest row its cells name.
    struct Placed {
        const CellLine* line;
        int col;
        // The column's ICm text as a whole number, or 0 when it cannot be read.
        int editorKind;
    };
    std::vector<Placed> placed;
    placed.reserve(doc.Cells.size());
    // For each (instance, field row), the largest grid row its cells name; being a map, it grows
    // the grids in a fixed order.
    std::map<std::pair<int, int>, int> largestRow;
    QHash<int, QHash<QString, std::pair<int, int>>> columnsOfTable; // field row -> column key -> (col, kind)
    for (const CellLine& c : doc.Cells) {
        const QString& key = defs.sI[c.Row];
        if (!shown(c.Instance, c.Row) || !fields.HasField(c.Instance, c.Row)) {
            skipped.Add(key);
            continue;
        }
        // A table's columns are built once per field row. They run from iIt[row] for as long as
        // sRt matches the first one, and are numbered from 1; a repeated sIt keeps its first
        // column.
        auto table = columnsOfTable.find(c.Row);
        if (table == columnsOfTable.end()) {
            QHash<QString, std::pair<int, int>> columns;
            const int start = c.Row < static_cast<int>(defs.iIt.size()) ? defs.iIt[c.Row] : -1;
            if (start >= 0) {
                for (int r = start; r < defs.ColumnCount() && defs.sRt[r] == defs.sRt[start]; ++r) {
                    if (!columns.contains(defs.sIt[r]))
                        columns.insert(defs.sIt[r],
                                       {r - start + 1, WholeIn(defs.ICm[r], -1000000, 1000000).value_or(0)});
                }
            }
            table = columnsOfTable.insert(c.Row, columns);
        }
        const auto column = table->constFind(c.ColumnKey);
        // A column key the table lacks, or a column at or past the grid's column count, is skipped
        // as key/column.
        if (column == table->constEnd() || column->first >= fields.GridCols(c.Instance, c.Row)) {
            skipped.Add(key + QLatin1Char('/') + c.ColumnKey);
            continue;
        }
        placed.push_back(Placed{&c, column->first, column->second});
        // operator[] starts an unseen grid at 0, so the first cell sets its value.
        int& largest = largestRow[{c.Instance, c.Row}];
        largest = std::max(largest, c.GridRow);
    }
    for (const auto& [grid, row] : largestRow) {
        // Grid row r needs r + 1 rows, so row 0 stays outside the cell numbering, matching
        // WriteDocumentTo, which writes rows from 1. Grids are only grown here, never shrunk.
        if (fields.GridRows(grid.first, grid.second) < row + 1) fields.SetGridRows(grid.first, grid.second, row + 1);
    }
    // Cells are set only after every grid has grown, so no cell lands on a row the grid does not
    // yet have.
    for (const Placed& p : placed) {
        const CellLine& c = *p.line;
        if (!fields.SetCell(c.Instance, c.Row, c.GridRow, p.col, c.Text, p.editorKind))
            skipped.Add(defs.sI[c.Row] + QLatin1Char('/') + c.ColumnKey);
    }
}

void ApplyRasters(const ParsedDocument& doc, RasterTable& rasters, const QString& appFolder, bool rasterFolderExists) {
    for (const RasterLine& line : doc.RasterLines) {
        // Lines for sections past 20 or instances past 300 get null from At and are dropped
        // without a report.
        RasterRecord* record = rasters.At(line.Section, line.Instance);
        if (!record) continue;
        const QStringList& v = line.Values;
        // A value that is absent or not a number leaves the record's previous value in place.
        auto number = [&](int i, double& target) {
            if (i < v.size()) {
                if (const auto value = Number(v[i])) target = *value;
            }
        };
        // The path is always replaced: a line without a value at 17 gives an empty path.
        record->ImagePath = RasterImagePath(WithLineBreaks(v.value(17)), appFolder, rasterFolderExists);
        for (int k = 0; k < 4; ++k) {
            // Positions 9 to 12 and 13 to 16 hold the two blocks, 5 to 8 hold Extra, and 3 and 4
            // (below) hold the origin.
            number(9 + k, record->Block[0][k]);
            number(13 + k, record->Block[1][k]);
            number(5 + k, record->Extra[k]);
        }
        number(3, record->Origin[0]);
        number(4, record->Origin[1]);
        // Loaded marks the record for WriteDocumentTo to write back.
        record->Loaded = true;
    }
}

namespace {

// Writes the header, then one line per section, then raster lines for loaded records, then field
// and cell lines for each section and present instance, in the order of the definition rows.
template <typename Out>
void WriteDocumentTo(Out& out, const editor::Definitions& defs, const SectionInstanceState& state,
                     const RasterTable& rasters, const DocumentFields& fields) {
    const KeyIndex index(defs);
    // The header's second value is empty and its third is the version.
    AppendRecord(out,
                 {DocumentHeaderWord(), QString(),
                  QString::number(ZELENTAR_VERSION_MAJOR) + QLatin1Char('.') + QString::number(ZELENTAR_VERSION_MINOR) +
                      QLatin1Char('.') + QString::number(ZELENTAR_VERSION_PATCH)});
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    for (int s = 0; s < defs.SectionCount(); ++s) {
        const int count = state.Count(s);
        AppendValue(out, kSectionWord);
        out.Add(',');
        AppendValue(out, defs.SectionKeys[s]);
        out.Add(',');
        // Presence and print flags are always both written, giving 3 + 2 × count values, so
        // ParseListedLine reads print flags back whenever the count is above 0.
        AppendValue(out, QString::number(count));
        for (int i = 1; i <= count; ++i) {
            out.Add(',');
            AppendValue(out, state.Present(i, s) ? one : zero);
        }
        for (int i = 1; i <= count; ++i) {
            out.Add(',');
            AppendValue(out, state.Printed(i, s) ? one : zero);
        }
        out.Add(QLatin1StringView("\r\n"));
    }
    for (int s = 0; s < defs.SectionCount(); ++s) {
        // At returns null for sections past 20 and instances past 300, so those are never written.
        for (int i = 0; i <= kMaxInstances; ++i) {
            const RasterRecord* r = rasters.At(s, i);
            if (!r || !r->Loaded) continue;
            QString path = r->ImagePath;
            // The values follow the positions ApplyRasters reads: origin, Extra, Block[0],
            // Block[1], and the path last.
            QStringList values{kRasterWord, defs.SectionKeys[s], QString::number(i), RasterNumber(r->Origin[0]),
                               RasterNumber(r->Origin[1])};
            for (double e : r->Extra) values << RasterNumber(e);
            for (double b : r->Block[0]) values << RasterNumber(b);
            for (double b : r->Block[1]) values << RasterNumber(b);
            values << startup::EscapeListValue(path);
            for (int k = 0; k < values.size(); ++k) {
                if (k > 0) out.Add(',');
                // The path is escaped already; the others hold no quote.
                out.Add('"');
                out.Add(values[k]);
                out.Add('"');
            }
            out.Add(QLatin1StringView("\r\n"));
        }
    }
    for (int s = 0; s < defs.SectionCount(); ++s) {
        const QString& sectionKey = defs.SectionKeys[s];
        // Only present instances up to the count are written. Rows of other sections are passed
        // over, so each field is visited once per instance of its own section.
        for (int i = 1; i <= state.Count(s); ++i) {
            if (!state.Present(i, s)) continue;
            const QString instance = QString::number(i);
            for (int row = 0; row < defs.FieldCount(); ++row) {
                if (index.sectionOfRow[row] != s) continue;
                const Kind kind = index.kindOfRow[row];
                if (kind == Kind::Other || !fields.HasField(i, row)) continue;
                const QString& key = defs.sI[row];
                switch (kind) {
                case Kind::Text:
                case Kind::Combo: {
                    // Breaks are first brought to CR LF and then each one becomes "<ENTER>", which
                    // WithLineBreaks reverses on reading.
                    QString value = WithCrLf(fields.Text(i, row));
                    if (value.contains(QLatin1Char('\r')))
                        value.replace(QLatin1String("\r\n"), QLatin1String("<ENTER>"));
                    AppendRecord(out, {sectionKey, instance, key, value});
                    break;
                }
                case Kind::Check:
                    AppendRecord(out, {sectionKey, instance, key,
                                       fields.Check(i, row) != 0 ? QStringLiteral("Да") : QStringLiteral("Нет")});
                    break;
                case Kind::Date:
                case Kind::Time: {
                    const QDateTime value = fields.Date(i, row);
                    QString text;
                    // An invalid value writes an empty text, which ApplyValues leaves unapplied.
                    // Dates are written as dd.MM.yyyy and times as HH:mm:ss, both forms that
                    // ParseFileDate tries.
                    if (value.isValid())
                        text = kind == Kind::Date ? value.date().toString(QStringLiteral("dd.MM.yyyy"))
                                                  : value.time().toString(QStringLiteral("HH:mm:ss"));
                    AppendRecord(out, {sectionKey, instance, key, text});
                    break;
                }
                case Kind::Table: {
                    const int rows = fields.GridRows(i, row);
                    const int cols = fields.GridCols(i, row);
                    const int start = row < static_cast<int>(defs.iIt.size()) ? defs.iIt[row] : -1;
                    if (start < 0) break;
                    // Rows and columns start from 1, leaving grid row and column 0 out. Column c
                    // pairs with definition column start + c - 1, and the loop stops at the end of
                    // the table's columns even when the grid is wider.
                    for (int r = 1; r < rows; ++r) {
                        const QString rowText = QString::number(r);
                        for (int c = 1; c < cols; ++c) {
                            const int columnRow = start + c - 1;
                            if (columnRow >= defs.ColumnCount() || defs.sRt[columnRow] != defs.sRt[start]) break;
                            AppendRecord(out, {sectionKey, instance, key, rowText, defs.sIt[columnRow],
                                               OneLine(fields.Cell(i, row, r, c))});
                        }
                    }
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
}

} // namespace

QString WriteDocument(const editor::Definitions& defs, const SectionInstanceState& state, const RasterTable& rasters,
                      const DocumentFields& fields) {
    QString text;
    // The whole document is built in memory, starting with room for 65536 characters.
    text.reserve(1 << 16);
    TextOut out(text);
    WriteDocumentTo(out, defs, state, rasters, fields);
    return text;
}

bool WriteDocumentAnsi(const editor::Definitions& defs, const SectionInstanceState& state, const RasterTable& rasters,
                       const DocumentFields& fields, QIODevice& device, bool* lossy) {
    // Returns false when any write failed; lossy may be null.
    AnsiOut out(device);
    WriteDocumentTo(out, defs, state, rasters, fields);
    if (lossy) *lossy = out.Lossy();
    return out.Flush();
}

QString RasterImagePath(const QString& value, const QString& appFolder, bool rasterFolderExists) {
    QString path = value.trimmed();
    // A value that is empty after trimming gives an empty path.
    if (path.isEmpty()) return {};
    // A path written on another system (drive letters, backslashes) or holding characters no file name
    // may hold keeps its file name only.
    static const QString kForbidden = QStringLiteral(":<>|?*\\\"");
    bool foreign = false;
    for (const QChar c : path)
        if (kForbidden.contains(c) || c.unicode() < 0x20) foreign = true;
    // "C:\Maps\plan.bmp" holds ':' and '\', so it keeps "plan.bmp", which then goes below the
    // application folder.
    if (foreign) {
        const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
        path = path.mid(cut + 1);
        QString clean;
        for (const QChar c : path)
            if (!kForbidden.contains(c) && c.unicode() >= 0x20) clean.append(c);
        path = clean;
        if (path.isEmpty()) return {};
    }
    // A path with a slash and no forbidden characters is returned as it stands, relative or
    // absolute, unless one of its parts is "..". A bare name goes into the raster subfolder when
    // that exists, else into the application folder.
    if (path.contains(QLatin1Char('/'))) {
        // No climbing out of the folders by "..".
        if (path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) return {};
        return path;
    }
    return appFolder + (rasterFolderExists ? QStringLiteral("/Растры/") : QStringLiteral("/")) + path;
}

QDateTime ParseFileDate(const QString& text) {
    const QString t = text.trimmed();
    // Date forms are tried first and time-only forms second. A time alone is put on the fixed day
    // the code gives, and ApplyValues keeps only its time; text matching no form gives an invalid
    // value.
    for (const char* pattern : {"dd.MM.yyyy HH:mm:ss", "d.M.yyyy H:m:s", "d.M.yyyy H:m", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDateTime value = QDateTime::fromString(t, QString::fromLatin1(pattern));
        if (value.isValid()) return value;
    }
    for (const char* pattern : {"HH:mm:ss", "H:m:s", "H:m"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(pattern));
        if (time.isValid()) return QDateTime(QDate(1899, 12, 30), time);
    }
    return {};
}

} // namespace document
