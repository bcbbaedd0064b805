// Figures of the main window: from nothing to a usable window with a new document (the splash apart),
// and the switch from one tab to another with the views of both made.
#include "bench_main.h"
#include "editor/definitions.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "platform/settings_store.h"

#include <QApplication>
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

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.noNewPartQuestion = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
