// Figures of the main window: from nothing to a usable window with a new document (the splash apart),
// the switch from one tab to another with the views of both made, and the page of a tab scrolled.
#include "bench_main.h"
#include "editor/definitions.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Makes the window, loads it (definitions, folders, toolbar, a new document, the first tab) and shows it
// with the views of its first tab.
std::unique_ptr<editor::Form1> StartMainWindow() {
    auto form = std::make_unique<editor::Form1>();
    form->Routines.EndProgram = [] {};
    form->Show();
    QApplication::processEvents();
    return form;
}

void BM_StartToNewDocument(benchmark::State& state) {
    for (auto _ : state) {
        auto form = StartMainWindow();
        benchmark::DoNotOptimize(form->TS1.Count());
        state.PauseTiming();
        form->Hide();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToNewDocument)->Unit(benchmark::kMillisecond)->Iterations(10);

// Alternates between two tabs; the first switch to each makes its views, later switches reuse them.
void BM_SwitchTabs(benchmark::State& state) {
    auto form = StartMainWindow();
    const int tabs[] = {static_cast<int>(state.range(0)), 1};
    int next = 0;
    for (auto _ : state) {
        form->TS1.SetSelectedItem(form->TS1.Item(tabs[next]));
        QApplication::processEvents();
        next = 1 - next;
    }
    form->Hide();
}
BENCHMARK(BM_SwitchTabs)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// The first visit of a tab: its views are made then.
void BM_FirstVisitOfPersonTab(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto form = StartMainWindow();
        state.ResumeTiming();
        form->TS1.SetSelectedItem(form->TS1.Item(3));
        QApplication::processEvents();
        state.PauseTiming();
        form->Hide();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstVisitOfPersonTab)->Unit(benchmark::kMillisecond)->Iterations(10);

// The page of the title tab scrolled a row at a time to its end and back, as the wheel moves it, with no
// field focused (0) or with the user in its first text field (1), which the page leaves and which keeps the
// focus; the time of one row's move.
void BM_ScrollTitlePage(benchmark::State& state) {
    auto form = StartMainWindow();
    form->TS1.SetSelectedItem(form->TS1.Item(editor::НомерРаздела(QStringLiteral("Титульный")) + 1));
    QApplication::processEvents();
    if (state.range(0) == 1) {
        const auto& d = editor::Defs();
        const int s = editor::НомерРаздела(QStringLiteral("Титульный"));
        for (int row = d.FirstFieldRow[s]; row < d.FirstFieldRow[s + 1]; ++row) {
            auto* box = dynamic_cast<platform::TextBox*>(form->Элемент(row, 0));
            if (box && box->Visible() && box->Enabled() && box->SetFocus()) break;
        }
        QApplication::processEvents();
    }
    const int rows = form->VS1.Max();
    int steps = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (int direction : {1, -1}) {
            for (int i = 0; i < rows; ++i) {
                form->VS1.UserSmallStep(direction);
                QApplication::processEvents();
                ++steps;
            }
        }
    }
    state.counters["rows"] = rows;
    state.counters["row_ms"] = steps > 0 ? static_cast<double>(clock.nsecsElapsed()) / 1e6 / steps : 0;
    form->Hide();
}
BENCHMARK(BM_ScrollTitlePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.noNewPartQuestion = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
