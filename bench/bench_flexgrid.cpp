// Figures of the flexible grid: filling a table of 10 000 rows and 10 columns through TextMatrix, the
// memory a cell costs empty and filled, and painting while scrolling such a table.
#include "bench_main.h"
#include "controls/grid/flexgrid.h"
#include "controls/grid/flexgrid_view.h"
#include "controls/form.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kDataRows = 10000;
constexpr int kDataCols = 10;
constexpr double kCells = static_cast<double>(kDataRows) * kDataCols;

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// An empty grid of the table's size: one caption row and one number column around the data.
std::unique_ptr<platform::FlexGrid> NewTable() {
    auto grid = std::make_unique<platform::FlexGrid>();
    grid->SetCols(kDataCols + 1);
    grid->SetRows(kDataRows + 1);
    return grid;
}

// Times fill(grid) on a new empty table each iteration; making and destroying the grid are not timed.
template <class FillFn> void TimeFill(benchmark::State& state, FillFn fill) {
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = NewTable();
        state.ResumeTiming();
        fill(*grid);
        benchmark::DoNotOptimize(grid->TextMatrix(kDataRows, kDataCols));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(kCells) * state.iterations());
}

void Fill(platform::FlexGrid& grid) {
    for (int r = 1; r <= kDataRows; ++r) {
        for (int c = 1; c <= kDataCols; ++c) grid.SetTextMatrix(r, c, QString::number(r * 100 + c));
    }
}

// The time to fill the grid through TextMatrix (texts made on the way, as a reader makes them).
void BM_FillTextMatrix(benchmark::State& state) {
    TimeFill(state, Fill);
}
BENCHMARK(BM_FillTextMatrix)->Unit(benchmark::kMillisecond);

// Making the texts alone, without a grid: the share of BM_FillTextMatrix that is not the grid's.
void BM_MakeTextsOnly(benchmark::State& state) {
    for (auto _ : state) {
        for (int r = 1; r <= kDataRows; ++r) {
            for (int c = 1; c <= kDataCols; ++c) {
                QString text = QString::number(r * 100 + c);
                benchmark::DoNotOptimize(text.data());
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(kCells) * state.iterations());
}
BENCHMARK(BM_MakeTextsOnly)->Unit(benchmark::kMillisecond);

// The same with the texts made beforehand: the grid's own share of the fill.
void BM_FillPreparedTexts(benchmark::State& state) {
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(kCells));
    for (int i = 0; i < static_cast<int>(kCells); ++i) texts.push_back(QString::number(i + 101));
    TimeFill(state, [&texts](platform::FlexGrid& grid) {
        size_t i = 0;
        for (int r = 1; r <= kDataRows; ++r) {
            for (int c = 1; c <= kDataCols; ++c) grid.SetTextMatrix(r, c, texts[i++]);
        }
    });
}
BENCHMARK(BM_FillPreparedTexts)->Unit(benchmark::kMillisecond);

// Rows appended one at a time, as the paste and the row commands append them.
void BM_AppendRowsOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        platform::FlexGrid grid;
        grid.SetCols(kDataCols + 1);
        for (int r = 2; r <= kDataRows + 1; ++r) grid.SetRows(r);
        benchmark::DoNotOptimize(grid.Rows());
    }
    state.SetItemsProcessed(static_cast<int64_t>(kDataRows) * state.iterations());
}
BENCHMARK(BM_AppendRowsOneByOne)->Unit(benchmark::kMillisecond);

// The heap a cell costs: of an empty grid of that size, and of the grid filled with short texts
// (numbers of 3 to 7 digits, as the tables mostly hold).
void BM_MemoryPerCell(benchmark::State& state) {
    double emptyPerCell = 0, filledPerCell = 0;
    for (auto _ : state) {
        size_t before = HeapInUse();
        auto grid = NewTable();
        size_t empty = HeapInUse();
        Fill(*grid);
        size_t filled = HeapInUse();
        // Every cell of the grid counts, the caption row and the number column included.
        double all = static_cast<double>(kDataRows + 1) * (kDataCols + 1);
        emptyPerCell = static_cast<double>(empty - before) / all;
        filledPerCell = static_cast<double>(filled - before) / kCells;
        benchmark::DoNotOptimize(grid->Rows());
    }
    state.counters["bytes_per_empty_cell"] = emptyPerCell;
    state.counters["bytes_per_filled_cell"] = filledPerCell;
}
BENCHMARK(BM_MemoryPerCell)->Unit(benchmark::kMillisecond)->Iterations(3);

// One screenful painted per step while the filled grid scrolls down a page at a time.
void BM_ScrollAndPaint(benchmark::State& state) {
    platform::Form form("frmBench");
    form.Move(0, 0, 12000, 8000);
    platform::FlexGrid grid("FG1");
    grid.SetContainer(&form);
    grid.Move(100, 100, 11000, 7000);
    grid.SetCols(kDataCols + 1);
    grid.SetRows(kDataRows + 1);
    Fill(grid);
    form.EnsureWindow();
    form.Show();
    auto* view = dynamic_cast<platform::FlexGridView*>(grid.View());
    if (!view) {
        state.SkipWithError("no view");
        return;
    }
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int top = 1;
    for (auto _ : state) {
        top = top + 20 > kDataRows ? 1 : top + 20;
        grid.SetTopRow(top);
        QPainter painter(&image);
        view->viewport()->render(&painter);
    }
    form.Unload();
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
