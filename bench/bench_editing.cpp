// Figures of table and field editing in the main window: entering a cell (the editor laid over it and
// shown), pasting a block of 1 000 × 10 cells, inserting and deleting 1 000 rows, rounding and
// renumbering a table of 10 000 rows, and typing one character into a field of a document with many
// filled table rows.
#include "bench_main.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/engine/edit_engine.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Window {
    std::unique_ptr<editor::Form1> form;
    int gridId = 0;
    platform::FlexGrid* grid = nullptr;

    Window() {
        form = std::make_unique<editor::Form1>();
        form->Routines.EndProgram = [] {};
        form->Show();
        QWidget* w = form->View();
        w->resize(1100, 900);
        for (int i = 0; i < 200 && QApplication::activeWindow() != w; ++i) {
            w->activateWindow();
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
            QThread::msleep(5);
        }
        form->TS1.SetSelectedItem(form->TS1.Item(editor::НомерРаздела(QStringLiteral("Участки")) + 1));
        QApplication::processEvents();
        form->RunButtonCommand(QStringLiteral("RAdd")); // the parcels' section is present
        QApplication::processEvents();
        gridId = editor::НомерЗакладки(QStringLiteral("ЗУПриродОб"));
        grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(gridId, 0));
    }
    ~Window() {
        form->Hide();
        editor::Flags().NoSave = false;
    }
    // Gives a control the focus and waits until the window has it (the window becomes active on its own).
    void Focus(platform::Control& c) {
        for (int i = 0; i < 200 && w().ActiveControl() != &c; ++i) {
            c.SetFocus();
            QApplication::processEvents();
            QThread::msleep(5);
        }
    }
    platform::Form& w() { return *form; }
    // Rows of texts in every data column, filled by the program.
    void Fill(int rows, const QString& text) {
        editor::Flags().Busy = true;
        grid->SetRows(rows + 1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c < grid->Cols(); ++c) grid->SetTextMatrix(r, c, text);
        editor::Flags().Busy = false;
    }
};

void BM_EnterCell(benchmark::State& state) {
    Window w;
    w.Fill(3, QStringLiteral("текст"));
    w.Focus(*w.grid);
    int col = 2;
    for (auto _ : state) {
        w.grid->SetCol(col);
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.form->txtEdit.Visible());
        col = col == 2 ? 3 : 2;
    }
    state.counters["editor"] = w.form->txtEdit.Visible() && w.form->txtEdit.HasView() ? 1 : 0;
}
BENCHMARK(BM_EnterCell)->Unit(benchmark::kMillisecond);

// Moving from one cell to the next in a table of n rows: the cell left (its commit, cleaning and rounding)
// and the next one entered.
void BM_MoveToNextCell(benchmark::State& state) {
    Window w;
    w.Fill(static_cast<int>(state.range(0)), QStringLiteral("текст"));
    w.Focus(*w.grid);
    w.grid->SetRow(1);
    int col = 2;
    for (auto _ : state) {
        w.grid->SetCol(col);
        benchmark::DoNotOptimize(w.grid->Col());
        col = col == 2 ? 3 : 2;
    }
}
BENCHMARK(BM_MoveToNextCell)->Arg(3)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PasteBlock1000x10(benchmark::State& state) {
    Window w;
    QString block;
    for (int r = 0; r < 1000; ++r) {
        if (r) block += QStringLiteral("\r\n");
        for (int c = 0; c < 10; ++c) block += (c ? QStringLiteral("\t") : QString()) + QStringLiteral("знач%1").arg(r);
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.Fill(1, QString());
        editor::Flags().Busy = true;
        w.grid->SetCols(11);
        w.grid->SetRow(1);
        w.grid->SetCol(1);
        editor::Flags().Busy = true;
        state.ResumeTiming();
        w.form->PasteClipboard(*w.grid, block);
        editor::Flags().Busy = false;
        w.grid->SetRedraw(true);
        benchmark::DoNotOptimize(w.grid->Rows());
    }
    state.counters["rows"] = w.grid->Rows();
}
BENCHMARK(BM_PasteBlock1000x10)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertAndDelete1000Rows(benchmark::State& state) {
    Window w;
    w.Fill(1001, QStringLiteral("x"));
    w.Focus(*w.grid);
    for (auto _ : state) {
        editor::Flags().Busy = true;
        w.grid->SetRow(1);
        w.grid->SetCol(1);
        w.grid->SetRowSel(1000);
        w.grid->SetColSel(w.grid->Cols() - 1);
        editor::Flags().Busy = false;
        w.form->InsertRows();
        state.counters["afterInsert"] = w.grid->Rows();
        editor::Flags().Busy = true;
        w.grid->SetRowSel(1000);
        w.grid->SetColSel(w.grid->Cols() - 1);
        editor::Flags().Busy = false;
        w.form->DeleteRows(false);
        benchmark::DoNotOptimize(w.grid->Rows());
    }
    state.counters["rows"] = w.grid->Rows();
    state.counters["focused"] = w.form->ActiveControl() == w.grid ? 1 : 0;
}
BENCHMARK(BM_InsertAndDelete1000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RoundAndRenumber10000Rows(benchmark::State& state) {
    Window w;
    auto& d = editor::Defs();
    const int first = d.iIt[w.gridId];
    d.iNm[first + 1] = QStringLiteral("00");
    d.iNm[first + 2] = QStringLiteral("-2");
    for (auto _ : state) {
        state.PauseTiming();
        w.Fill(10000, QStringLiteral("12,345"));
        state.ResumeTiming();
        w.form->округлениеТаблиц(w.gridId);
        w.form->Editing().ПронумероватьСтроки(*w.grid);
    }
    d.iNm[first + 1].clear();
    d.iNm[first + 2].clear();
}
BENCHMARK(BM_RoundAndRenumber10000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

// One character typed into a cell of a table of n rows: no work grows with the table.
void BM_TypeIntoCell(benchmark::State& state) {
    Window w;
    w.Fill(static_cast<int>(state.range(0)), QStringLiteral("y"));
    w.Focus(*w.grid);
    w.grid->SetRow(1);
    w.grid->SetCol(2);
    QApplication::processEvents();
    for (auto _ : state) {
        w.form->txtEdit.SetSelStart(0);
        w.form->txtEdit.SetSelLength(static_cast<int>(w.form->txtEdit.Text().size()));
        w.form->txtEdit.SetSelText(QStringLiteral("a"));
        benchmark::DoNotOptimize(w.grid->TextMatrix(1, 2));
    }
    state.counters["cell"] = w.grid->TextMatrix(1, 2).size();
}
BENCHMARK(BM_TypeIntoCell)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.prompter = std::make_unique<YesPrompter>();
    start.noNewPartQuestion = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
