// A new, empty sub-document: the window emptied and built anew, the table fields given their default
// rows from the table-defaults file, the first tab selected.
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"

namespace subdoc {

namespace {

// The default rows of the table fields: "|" before each table, its field key on the first line, its
// rows on the second, rows cut at "*" and cells written after "//".
void FillTableDefaults(frmMDMulti& w) {
    const platform::FileSystem fs;
    const QString path = fs.BuildPath(platform::AppFolder(), QStringLiteral("tablM.txt"));
    if (!fs.FileExists(path)) return;
    bool ok = true;
    const QString text = fs.ReadAll(path, platform::TextEncoding::Ansi, &ok);
    if (!ok || text.isEmpty() || text == QStringLiteral("\r\n")) return;
    const QStringList parts = text.split(QLatin1Char('|'));
    for (int p = 1; p < parts.size(); ++p) {
        const QStringList lines = parts[p].split(QStringLiteral("\r\n"));
        if (lines.isEmpty()) continue;
        for (int f = 0; f < w.DefsM.FieldCount(); ++f) {
            if (w.sIM[f] != lines[0]) continue;
            auto* grid = dynamic_cast<platform::FlexGrid*>(w.Элемент(w.НомерЗакладки(lines[0]), 0));
            if (!grid || lines.size() < 2) continue;
            const QStringList rows = lines[1].split(QLatin1Char('*'));
            grid->SetRows(grid->Rows() + static_cast<int>(rows.size()) - 1);
            int r = 1;
            for (const QString& row : rows) {
                const QStringList cells = row.split(QStringLiteral("//"));
                for (int k = 1; k < cells.size() && k <= grid->Cols() - 1 && r < grid->Rows(); ++k)
                    grid->SetTextMatrix(r, k, cells[k]);
                ++r;
            }
            int id = 0;
            w.ПронумероватьСтроки(*grid, id);
        }
    }
}

} // namespace

void frmMDMulti::СоздатьФайл() {
    // 1., 2.
    ResetForm();
    BuildControls(false, 0);
    // 3. Every tab laid out hidden.
    nadomneM = true;
    for (int t = 1; t <= TS1.Count(); ++t) {
        const platform::Tab* tab = TS1.Item(t);
        QString key = tab->Tag;
        int instance = static_cast<int>(startup::DigitsValue(tab->Caption()));
        LayoutTab(key, instance);
    }
    nadomneM = false;
    // 4.
    FillTableDefaults(*this);
    // 5.
    if (platform::Tab* first = TS1.Item(1)) first->SetSelected(true);
    // 6. The columns take their starting widths unless the main editor keeps the widths of earlier tabs.
    bool keepWidths = false;
    if (editor::Form1* main = editor::MainForm()) {
        const int row = editor::НомерЗакладки(QStringLiteral("МПШиринаГраф"));
        const platform::Control* box = row >= 0 ? main->Элемент(row, 0) : nullptr;
        keepWidths = box && box->Value() != 0;
    }
    if (!keepWidths) FitColumnWidths(-1, true, false);
}

} // namespace subdoc
