// Figures of table editing in the second editor, on the same engine and targets as the main window's:
// pasting a block of 1 000 × 4 cells, rounding and renumbering a table of 10 000 rows, and typing one
// character into a cell. The window edits a request with one table of a list and three text columns.
#include "bench_main.h"
#include "editor/definitions.h"
#include "platform/app.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "subdoc/frm_md_multi.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Window fills the shared subdoc catalogue with one section and one table field, then creates and
// shows the form. grid stays null when the field's tab is not found or its element is not a
// FlexGrid, and each benchmark skips with an error then.
struct Window {
    std::unique_ptr<subdoc::frmMDMulti> form;
    platform::FlexGrid* grid = nullptr;

    Window() {
        subdoc::SubdocCatalogue& c = subdoc::Catalogue();
        // Each of the seven Section* lists gets exactly one entry, all for the single section.
        c.SectionKeys = {QStringLiteral("Requests_GZK_Realty")};
        c.SectionTitles = {QStringLiteral("Запрос")};
        c.SectionCaptions = {QStringLiteral("Запрос")};
        c.SectionExtraFlag1 = {QString()};
        c.SectionExtraFlag2 = {QString()};
        c.SectionMandatory = {true};
        c.SectionMultiple = {false};
        // The field row names the key Requests_GZK_Realty/Current_Changes, which the constructor
        // looks up below to find the grid.
        c.FieldText = QStringLiteral("Requests_GZK_Realty'Requests_GZK_Realty/Current_Changes'Изменения''Таблица'3'''"
                                     "'''''''''''");
        form = std::make_unique<subdoc::frmMDMulti>();
        form->sRVers = QStringLiteral("Requests_GZK_Realty");
        form->formname = QStringLiteral("Запрос");
        form->SetWidth(10500);
        form->SetHeight(7500);
        form->Show(false);
        // A negative number is taken as not found; otherwise the element at (row, 0) is cast to
        // FlexGrid.
        const int row = form->НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Current_Changes"));
        grid = row < 0 ? nullptr : dynamic_cast<platform::FlexGrid*>(form->Элемент(row, 0));
    }
    ~Window() {
        form->NoSaveM = false;
        form->Unload();
    }
    // Fill writes only rows 1..rows and columns 1..Cols()-1, leaving row 0 and column 0 as they
    // are; SetRows(rows + 1) leaves room for row 0, so Fill(1, "") leaves one empty data row.
    void Fill(int rows, const QString& text) {
        form->BusyM = true;
        grid->SetRows(rows + 1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c < grid->Cols(); ++c) grid->SetTextMatrix(r, c, text);
        form->BusyM = false;
    }
};

void BM_SubdocPasteBlock1000x4(benchmark::State& state) {
    Window w;
    if (!w.grid) {
        state.SkipWithError("no grid");
        return;
    }
    // The block has 1000 lines joined by CRLF with no trailing one, each of four tab-separated
    // cells; row 7 gives "знач7\tзнач7\tзнач7\tзнач7".
    QString block;
    for (int r = 0; r < 1000; ++r) {
        if (r) block += QStringLiteral("\r\n");
        for (int c = 0; c < 4; ++c) block += (c ? QStringLiteral("\t") : QString()) + QStringLiteral("знач%1").arg(r);
    }
    for (auto _ : state) {
        // Untimed: the grid is reset to one empty row and the cursor put at (1, 1), so each pass
        // pastes into the same state.
        state.PauseTiming();
        w.Fill(1, QString());
        w.form->BusyM = true;
        w.grid->SetRow(1);
        w.grid->SetCol(1);
        state.ResumeTiming();
        w.form->PasteClipboard(*w.grid, block, w.grid, true);
        // BusyM is cleared while timing runs, so its cost is counted with the paste.
        w.form->BusyM = false;
    }
    // Rows() - 1 leaves out row 0, giving the data rows the last paste left.
    state.counters["rows"] = w.grid->Rows() - 1;
}
BENCHMARK(BM_SubdocPasteBlock1000x4)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SubdocRoundAndRenumber10000Rows(benchmark::State& state) {
    Window w;
    if (!w.grid) {
        state.SkipWithError("no grid");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled untimed before every pass, so each rounding and renumbering starts from the
        // same 10 000 cells.
        w.Fill(10000, QStringLiteral("3,146"));
        state.ResumeTiming();
        w.form->округлениеТаблиц(w.form->ЭлементНомер(w.grid));
        int id = -1;
        w.form->ПронумероватьСтроки(*w.grid, id);
    }
}
BENCHMARK(BM_SubdocRoundAndRenumber10000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SubdocTypeIntoCell(benchmark::State& state) {
    Window w;
    if (!w.grid) {
        state.SkipWithError("no grid");
        return;
    }
    // range(0) is the data row count, 10 or 10000, to compare one keystroke against table size.
    w.Fill(static_cast<int>(state.range(0)), QStringLiteral("текст"));
    w.grid->SetRow(1);
    w.grid->SetCol(2);
    // Entered once before the loop, on the current cell (1, 2).
    w.form->FG_EnterCell(w.form->ЭлементНомер(w.grid));
    for (auto _ : state) {
        // Each pass selects all of txtEdit's text and replaces it with "a", then reads cell (1,
        // 2), so the loop keeps a use of the result.
        w.form->txtEdit.SetSelStart(0);
        w.form->txtEdit.SetSelLength(static_cast<int>(w.form->txtEdit.Text().size()));
        w.form->txtEdit.SetSelText(QStringLiteral("a"));
        benchmark::DoNotOptimize(w.grid->TextMatrix(1, 2));
    }
}
BENCHMARK(BM_SubdocTypeIntoCell)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.prompter = std::make_unique<YesPrompter>();
    start.buildDefinitions = true;
    start.noNewPartQuestion = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
