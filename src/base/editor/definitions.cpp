/*
 * Fills the single static Definitions from built-in texts split at apostrophes. BuildDefinitions
 * clears the tables, then builds sections, fields, first field rows, columns and classifiers in
 * that order. FirstFieldRow needs both sections and fields to be in place. The size lines are
 * applied before ParseTypes, so the parsed kinds, line counts and modes read the tables as they
 * stand then. iIt is filled last from Kind, which only ParseTypes sets.
 */
#include "editor/definitions.h"

#include "editor/lookups.h"
#include "editor/size_file_read.h"
#include "platform/runtime.h"

namespace editor {

namespace {

// One row of kSections. The key also serves as the tab caption, as BuildSections copies it into
// both lists.
struct SectionEntry {
    const char* key;
    const char* title;
    bool mandatory;
    bool multiple;
};

// The sections of the document in their order; the tab caption equals the key.
const SectionEntry kSections[] = {
    {"Титульный", "Титульный лист", true, false},
    {"Настройки", "Настройки", true, false},
    {"Физлицо", "Заявитель - физическое лицо", false, true},
    {"Юрлицо", "Заявитель - юридическое лицо", false, true},
    {"ОрганВласти", "Заявитель - орган власти", false, true},
    {"Участки", "Земельные участки", false, true},
    {"Документы", "Представленные документы", false, true},
};

// Values per row of each literal. The row count is the value count divided by this, so 46 field
// values make 3 rows and the extra value is dropped.
constexpr int kFieldValues = 15;
constexpr int kColumnValues = 11;
constexpr int kClassifierValues = 4;

void BuildSections(Definitions& d) {
    for (const auto& s : kSections) {
        d.SectionKeys.push_back(QString::fromUtf8(s.key));
        d.SectionTitles.push_back(QString::fromUtf8(s.title));
        d.SectionCaptions.push_back(QString::fromUtf8(s.key));
        d.SectionMandatory.push_back(s.mandatory);
        d.SectionMultiple.push_back(s.multiple);
    }
}

void BuildFields(Definitions& d) {
    const std::vector<QString> v = SplitDefinitionLiteral(FieldDefinitionLiteral());
    const size_t rows = v.size() / kFieldValues;
    for (size_t r = 0; r < rows; ++r) {
        // Values 0 to 12 of each row are copied. Value 5 seeds iH, iHr and iHt alike, and iIt
        // starts at -1.
        const QString* row = v.data() + r * kFieldValues;
        d.sR.push_back(row[0]);
        d.sI.push_back(row[1]);
        d.sC.push_back(row[2]);
        d.sh.push_back(row[3]);
        d.sE.push_back(row[4]);
        d.iH.push_back(row[5]);
        d.iHr.push_back(row[5]);
        d.iHt.push_back(row[5]);
        d.iIt.push_back(-1);
        d.iCc.push_back(row[6]);
        d.red.push_back(row[7]);
        d.sXML.push_back(row[8]);
        d.sXMLO.push_back(row[9]);
        d.kolSimv.push_back(row[10]);
        d.idCS.push_back(row[11]);
        d.sOkr.push_back(row[12]);
    }
}

// First field row of every section, and the number of rows after the last section; a section without rows
// gets the first row of the next one.
void BuildFirstFieldRows(Definitions& d) {
    const int sections = d.SectionCount();
    d.FirstFieldRow.assign(sections + 1, -1);
    for (int r = 0; r < d.FieldCount(); ++r) {
        // Only the first row of each run of equal section keys is matched. A key matching no
        // section leaves nothing behind.
        if (r > 0 && d.sR[r] == d.sR[r - 1]) continue;
        for (int s = 0; s < sections; ++s) {
            if (d.SectionKeys[s] == d.sR[r]) {
                d.FirstFieldRow[s] = r;
                break;
            }
        }
    }
    d.FirstFieldRow[sections] = d.FieldCount();
    // Example: sections A, B, C with rows A, A, C give A 0, C 2 and the end entry 3. B takes 2
    // from C, so its range 2..2 is empty.
    for (int s = sections - 1; s >= 0; --s) {
        if (d.FirstFieldRow[s] == -1) d.FirstFieldRow[s] = d.FirstFieldRow[s + 1];
    }
}

void BuildColumns(Definitions& d) {
    const std::vector<QString> v = SplitDefinitionLiteral(ColumnDefinitionLiteral());
    const size_t rows = v.size() / kColumnValues;
    for (size_t r = 0; r < rows; ++r) {
        const QString* row = v.data() + r * kColumnValues;
        d.sZt.push_back(row[0]);
        d.sRt.push_back(row[1]);
        d.sIt.push_back(row[2]);
        d.sCt.push_back(row[3]);
        // Value 4 seeds both the current width iWt and the default width iWtStart.
        d.iWt.push_back(row[4]);
        d.iWtStart.push_back(row[4]);
        d.ICm.push_back(row[5]);
        d.iNm.push_back(row[6]);
        d.kolSimvT.push_back(row[7]);
        d.idCST.push_back(row[8]);
        d.sXMLT.push_back(row[9]);
        d.sXMLOT.push_back(row[10]);
    }
}

void BuildClassifiers(Definitions& d) {
    const std::vector<QString> v = SplitDefinitionLiteral(ClassifierDefinitionLiteral());
    const size_t rows = v.size() / kClassifierValues;
    for (size_t r = 0; r < rows; ++r) {
        const QString* row = v.data() + r * kClassifierValues;
        d.sIdSpr.push_back(row[0]);
        d.sKodXML.push_back(row[1]);
        d.sTSpr.push_back(row[2]);
        d.sKT.push_back(row[3]);
    }
}

} // namespace

void Definitions::Clear() {
    *this = Definitions{};
}

namespace {
// A mode or an editor kind: a small whole number; anything beyond ±1000 reads as 0.
int SmallNumber(const QString& text) {
    const double value = platform::Val(text);
    // Example: 1500 gives 0 and 3 gives 3. A fractional value such as 2.7 becomes 2, because the
    // cast truncates toward zero.
    return value >= -1000 && value <= 1000 ? static_cast<int>(value) : 0;
}
} // namespace

void Definitions::ParseTypes() {
    // All three per-field lists take the length of sE. Rows past the end of iH or red keep 0.
    const size_t rows = sE.size();
    Kind.assign(rows, FieldKind::Unknown);
    Lines.assign(rows, 0);
    Mode.assign(rows, 0);
    for (size_t r = 0; r < rows; ++r) {
        Kind[r] = FieldKindOf(sE[r]);
        if (r < iH.size()) Lines[r] = FieldLines(iH[r]);
        if (r < red.size()) Mode[r] = SmallNumber(red[r]);
    }
    ColumnEditor.assign(ICm.size(), 0);
    for (size_t c = 0; c < ICm.size(); ++c) ColumnEditor[c] = SmallNumber(ICm[c]);
}

Definitions& Defs() {
    static Definitions definitions;
    return definitions;
}

std::vector<QString> SplitDefinitionLiteral(const QString& literal) {
    std::vector<QString> values;
    qsizetype start = 0;
    for (;;) {
        // Example: "a'b''" gives "a", "b" and "". Text after the last apostrophe is dropped, and a
        // text without an apostrophe gives no values.
        const qsizetype at = literal.indexOf(QLatin1Char('\''), start);
        if (at < 0) break;
        values.push_back(literal.mid(start, at - start));
        start = at + 1;
    }
    return values;
}

void BuildDefinitions() {
    Definitions& d = Defs();
    d.Clear();
    BuildSections(d);
    BuildFields(d);
    BuildFirstFieldRows(d);
    BuildColumns(d);
    BuildClassifiers(d);

    const QStringList sizeLines = ReadSizeFileLines();
    ApplyFieldSizes(sizeLines);
    d.ParseTypes();

    d.AutoFileFieldRow = НомерЗакладки(QStringLiteral("МПАвтоФайл"));

    for (int r = 0; r < d.FieldCount(); ++r) {
        d.iIt[r] = -1;
        // Only "Таблица" fields get a first column row; an empty optional from the lookup gives 0.
        // It depends on Kind, so it must follow ParseTypes.
        if (d.Kind[r] == FieldKind::Таблица) d.iIt[r] = НомерНачальныйТаблицы(d.sI[r], false).value_or(0);
    }

    // Runs last, once the column tables it refers to are built.
    ЗагрузитьНастройкиТаблиц();
}

QString PlainLabel(const QString& label) {
    QString text = label.trimmed();
    // Example: "  ! Вид объекта " becomes "Вид объекта".
    if (text.startsWith(QLatin1Char('!'))) text = text.mid(1).trimmed();
    return text;
}

} // namespace editor
