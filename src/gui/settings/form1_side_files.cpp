// The main editor's side files of remembered values (list and table-list files) and the writer of its size
// file.
#include "editor/form1.h"

#include "dialogs/classifier_filler.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/lookups.h"
#include "editor/size_file_read.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/runtime.h"
#include "settings/list_files.h"
#include "settings/written_text.h"
#include "startup/quoted_values.h"
#include "startup/program_names.h"

#include <QSet>

namespace editor {

namespace {

// The path of a side file in the program folder: the base name, the lower-cased project code and
// ".txt". For example "list" with code "ABC" gives "listabc.txt".
QString SideFilePath(const char* base) {
    return platform::FileSystem().BuildPath(platform::AppFolder(), QString::fromLatin1(base) +
                                                                       startup::Names().ProjectCode.toLower() +
                                                                       QStringLiteral(".txt"));
}

void ShowStatus(Form1& form, const QString& text) {
    if (platform::Panel* panel = form.SB1.Panels(1)) panel->SetText(text);
}

// Writes the lines and reports a failure in the first status panel; the result tells the caller
// whether the file was written.
bool Written(Form1& form, const QString& path, const QStringList& lines) {
    if (settings::WriteSideFile(path, lines)) return true;
    ShowStatus(form, QStringLiteral("Не удалось записать файл \"") + path + QStringLiteral("\"."));
    return false;
}

// The lines of a list file after a valid header; none (and the status says why) when the header is wrong.
std::optional<QStringList> ListLines(Form1& form, const QString& path) {
    bool ok = true;
    QStringList lines = settings::ReadSideFileLines(path, &ok);
    // A missing, unreadable or empty file returns none without a status message; only a wrong
    // header is reported.
    if (!ok || lines.isEmpty()) return std::nullopt;
    if (!settings::IsListFileHeader(lines.first())) {
        ShowStatus(form, QStringLiteral("Некорректная структура файла списков."));
        return std::nullopt;
    }
    lines.removeFirst();
    return lines;
}

// The record lines a list file holds now, in their order, each as it stands; none when the file is missing or
// not a list file. Another window may have added some since this one read the file: a writer keeps them.
QStringList RecordsOnDisk(const QString& path, int keys) {
    const QStringList lines = settings::ReadSideFileLines(path);
    // A file without a valid header yields no records, so a writer then starts from this window's
    // values alone.
    if (lines.isEmpty() || !settings::IsListFileHeader(lines.first())) return {};
    QStringList records;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (settings::CutListRecord(lines[i], keys, false)) records << lines[i];
    return records;
}

// The grid column of a column-definition row within its table (1 for the table's first column).
int GridColumnOfColumnRow(int columnRow) {
    const Definitions& d = Defs();
    int start = columnRow;
    while (start > 0 && d.sRt[start - 1] == d.sRt[columnRow]) --start;
    return columnRow - start + 1;
}

} // namespace

// Fills the combo boxes of fields from the "list" side file. oneSection adds only to the
// highest-numbered instance of the given section; otherwise every present instance of each
// record's section gets the value.
void Form1::ОткрытьСписки(bool oneSection, int section) {
    const QString path = SideFilePath("list");
    if (!startup::TheFileSystem().FileExists(path)) return;
    const std::optional<QStringList> lines = ListLines(*this, path);
    if (!lines) return;
    const auto& state = document::Instances();
    QString lastSectionKey, lastFieldKey;
    int s = -1, row = -1;
    for (const QString& line : *lines) {
        const std::optional<settings::ListRecord> record = settings::CutListRecord(line, 2, false);
        if (!record) continue;
        // The section and field lookups are repeated only when the key changes from the previous
        // line or the last lookup failed.
        if (record->Keys[0] != lastSectionKey || s < 0) s = НомерРаздела(record->Keys[0]);
        if (record->Keys[1] != lastFieldKey || row < 0) row = НомерЗакладки(record->Keys[1]);
        lastSectionKey = record->Keys[0];
        lastFieldKey = record->Keys[1];
        // The last keys are remembered before this check, so a line with unknown keys still
        // updates them.
        if (s < 0 || row < 0) continue;
        auto add = [&](int instance) {
            if (auto* combo = dynamic_cast<platform::ComboBox*>(Элемент(ElementIdOf(instance, row), 0)))
                combo->AddItem(record->Value);
        };
        if (oneSection) {
            // The instance taken is the section's count, whether or not it is present.
            if (section >= 0 && s == section && state.Count(s) >= 1) add(state.Count(s));
            continue;
        }
        for (int n = 1; n <= state.Count(s); ++n)
            if (state.Present(n, s)) add(n);
    }
}

// Refills the table-column combos from their classifiers, then adds the remembered values of the
// "listt" file that the combo does not yet hold.
void Form1::ОткрытьСпискиТаблиц() {
    const Definitions& d = Defs();
    for (int r = 0; r < d.ColumnCount(); ++r) {
        // Only column rows that carry a classifier and whose table is a known field are refilled.
        if (d.idCST[r].isEmpty() || НомерЗакладки(d.sRt[r]) < 0) continue;
        QString list;
        // The classifier comes from the first column row whose column key matches this one's,
        // ignoring case.
        for (int k = 0; k < d.ColumnCount() && list.isEmpty(); ++k)
            if (!d.idCST[k].isEmpty() && d.sIt[k].compare(d.sIt[r], Qt::CaseInsensitive) == 0) list = d.idCST[k];
        if (list.isEmpty()) continue;
        if (platform::ComboBox* combo = CmT.at(r)) {
            combo->Clear();
            dialogs::FillClassifierCombo(*combo, list, QString());
        } else if (r == 0) {
            CmT.Template().Clear();
            dialogs::FillClassifierCombo(CmT.Template(), list, QString());
        }
    }
    const QString path = SideFilePath("listt");
    if (!startup::TheFileSystem().FileExists(path)) return;
    const std::optional<QStringList> lines = ListLines(*this, path);
    if (!lines) return;
    for (const QString& line : *lines) {
        const std::optional<settings::ListRecord> record = settings::CutListRecord(line, 3, true);
        if (!record) continue;
        const std::optional<int> start = НомерНачальныйТаблицы(record->Keys[1], false);
        const int column = НомерГрафы(record->Keys[1], record->Keys[2]);
        // A record whose table or column cannot be found is skipped.
        if (!start || column <= 0) continue;
        // The combo index is the table's first column row plus the column number less one; index 0
        // means the template.
        platform::ComboBox* combo = *start + column - 1 == 0 ? &CmT.Template() : CmT.at(*start + column - 1);
        if (!combo) continue;
        bool known = false;
        // Exact comparison: values that differ only in case are both kept.
        for (int i = 0; i < combo->ListCount() && !known; ++i) known = combo->List(i) == record->Value;
        if (!known) combo->AddItem(record->Value);
    }
}

// Rewrites the "list" file: the records already on disk first, then the list items and current
// texts of each plain combo field in every present instance. An identical line is written once.
bool Form1::СохранитьСписки() {
    const Definitions& d = Defs();
    const auto& state = document::Instances();
    const QString path = SideFilePath("list");
    QStringList lines{settings::ListFileHeader()};
    settings::WrittenText written; // the records of this run, joined
    auto keep = [&](const QString& line) {
        if (written.Contains(line)) return;
        written.Add(line);
        lines << line;
    };
    // A record's keys are the field's section and the field's key.
    auto write = [&](int row, const QString& value) { keep(settings::ListRecordLine({d.sR[row], d.sI[row]}, value)); };
    // The values the file holds come first; this window's own follow.
    for (const QString& line : RecordsOnDisk(path, 2)) keep(line);
    for (int row = 0; row < d.FieldCount(); ++row) {
        // Only fields of kind "Комбо" without a classifier are remembered.
        if (d.sE[row].compare(QStringLiteral("Комбо"), Qt::CaseInsensitive) != 0 || !d.idCS[row].isEmpty()) continue;
        if (const auto* combo = dynamic_cast<const platform::ComboBox*>(Элемент(row, 0))) {
            for (int i = 0; i < combo->ListCount(); ++i) {
                const QString item = combo->List(i).trimmed();
                // Empty items and a single "-" are not remembered, here and for the instance texts
                // below.
                if (!item.isEmpty() && item != QStringLiteral("-")) write(row, item);
            }
        }
        const int s = НомерРаздела(d.sR[row]);
        for (int n = 1; s >= 0 && n <= state.Count(s); ++n) {
            if (!state.Present(n, s)) continue;
            const platform::Control* c = Элемент(ElementIdOf(n, row), 0);
            const QString text = c ? c->Text().trimmed() : QString();
            if (!text.isEmpty() && text != QStringLiteral("-")) write(row, text);
        }
    }
    return Written(*this, path, lines);
}

// Rewrites the "listt" file with the table-column values: the records on disk, each combo's items,
// and the non-empty grid cells of every present instance that the combo did not yet hold.
bool Form1::СохранитьСпискиТаблиц() {
    const Definitions& d = Defs();
    const auto& state = document::Instances();
    const QString path = SideFilePath("listt");
    QStringList lines{settings::ListFileHeader()};
    // The records the file holds come first, each once; this window's own follow. A record already there is
    // not written again.
    QSet<QString> kept;
    auto keep = [&](const QString& line) {
        if (kept.contains(line)) return;
        kept.insert(line);
        lines << line;
    };
    for (const QString& line : RecordsOnDisk(path, 3)) keep(line);
    for (int r = 0; r < d.ColumnCount(); ++r) {
        // The leading "0" makes an empty ICm read as 0, so only rows whose ICm reads as 10 and
        // that have no classifier take part.
        if (platform::Val(QStringLiteral("0") + d.ICm[r]) != 10 || !d.idCST[r].isEmpty()) continue;
        platform::ComboBox* combo = r == 0 ? &CmT.Template() : CmT.at(r);
        if (!combo) continue;
        // A record's keys are the table's section, the table and the column.
        const QStringList keys{d.sZt[r], d.sRt[r], d.sIt[r]};
        for (int i = 0; i < combo->ListCount(); ++i) keep(settings::ListRecordLine(keys, combo->List(i)));
        const int s = НомерРаздела(d.sZt[r]);
        const int tableRow = НомерЗакладки(d.sRt[r]);
        const int col = GridColumnOfColumnRow(r);
        for (int n = 1; s >= 0 && tableRow >= 0 && n <= state.Count(s); ++n) {
            if (!state.Present(n, s)) continue;
            const auto* grid = dynamic_cast<const platform::FlexGrid*>(Элемент(ElementIdOf(n, tableRow), 0));
            // A grid with too few columns for this column is skipped.
            if (!grid || col >= grid->Cols()) continue;
            for (int gridRow = 1; gridRow < grid->Rows(); ++gridRow) {
                const QString text = grid->TextMatrix(gridRow, col).trimmed();
                if (text.isEmpty()) continue;
                bool known = false;
                for (int i = 0; i < combo->ListCount() && !known; ++i) known = combo->List(i) == text;
                if (known) continue;
                // A new value goes into the combo as well, so the same text in a later row or
                // instance is not written twice.
                combo->AddItem(text);
                keep(settings::ListRecordLine(keys, text));
            }
        }
    }
    return Written(*this, path, lines);
}

// Writes the size file. It holds one "Размер" line for each field whose iH reads differently from
// iHr, and one line for each table column whose width in percent WidthWorthKeeping accepts.
bool Form1::СохранитьНастройки() {
    const Definitions& d = Defs();
    const auto& state = document::Instances();
    QStringList lines;
    for (int row = 0; row < d.FieldCount(); ++row) {
        if (platform::Val(d.iH[row]) != platform::Val(d.iHr[row]))
            lines << startup::JoinQuotedValues({QStringLiteral("Размер"), d.sI[row], d.iH[row]});
    }
    for (int row = 0; row < d.FieldCount(); ++row) {
        if (d.sE[row] != QStringLiteral("Таблица")) continue;
        const int s = НомерРаздела(d.sR[row]);
        int instance = 1;
        // The widths are read from the first present instance; when none is present, instance 1 is
        // used.
        for (int n = 1; s >= 0 && n <= std::max(state.Count(s), 1); ++n) {
            if (state.Present(n, s)) {
                instance = n;
                break;
            }
        }
        const auto* grid = dynamic_cast<const platform::FlexGrid*>(Элемент(ElementIdOf(instance, row), 0));
        const std::optional<int> start = НомерНачальныйТаблицы(d.sI[row], false);
        if (!grid || !start) continue;
        int col = 0;
        // The table's column rows follow one another from its first column row; col counts them
        // from 1 in step with the grid columns.
        for (int r = *start; r < d.ColumnCount() && d.sRt[r] == d.sI[row]; ++r) {
            ++col;
            // A skipped column still advances col, so the later columns stay aligned with their
            // grid columns.
            if (d.iWtStart[r] == QStringLiteral("-1") || col >= grid->Cols()) continue;
            const int percent = settings::WidthPercent(grid->ColWidth(col), grid->Width());
            if (settings::WidthWorthKeeping(percent, static_cast<int>(platform::Val(d.iWtStart[r]))))
                lines << startup::JoinQuotedValues({d.sR[row], d.sI[row], d.sIt[r], QString::number(percent)});
        }
    }
    return Written(*this, SizeFilePath(), lines);
}

} // namespace editor
