// Figures of the controls: loading the elements of a control array across the whole range of
// indices of one set (hidden, as the builder makes them), unloading them, and making the views of
// the elements a tab shows.
#include "bench_main.h"
#include "controls/control_array.h"
#include "controls/form.h"
#include "controls/fields/frame.h"
#include "controls/fields/textbox.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Loads one element per field row of 30 instances (30 000 indices), then unloads them all.
void BM_LoadAndUnloadThirtyThousand(benchmark::State& state) {
    platform::Form form("frmBench");
    platform::Frame frame("Frame1");
    frame.SetContainer(&form);
    for (auto _ : state) {
        platform::ControlArray<platform::TextBox> text("Text1");
        text.Template().SetContainer(&frame);
        for (int i = 1; i < 30000; ++i) text.Load(i);
        benchmark::DoNotOptimize(text.Count());
        text.UnloadAll();
        QCoreApplication::processEvents();
    }
    state.counters["elements"] = 29999;
}
BENCHMARK(BM_LoadAndUnloadThirtyThousand)->Unit(benchmark::kMillisecond);

// Makes the views of 60 elements that a tab shows, on a window that is shown.
void BM_ShowSixtyElements(benchmark::State& state) {
    platform::Form form("frmBench");
    platform::Frame frame("Frame1");
    frame.SetContainer(&form);
    form.Show();
    for (auto _ : state) {
        platform::ControlArray<platform::TextBox> text("Text1");
        text.Template().SetContainer(&frame);
        for (int i = 1; i <= 60; ++i) {
            platform::TextBox* e = text.Load(i);
            e->Move(100, i * 400, 3000, 315);
            e->SetText(QStringLiteral("value %1").arg(i));
            e->SetVisible(true);
        }
        text.UnloadAll();
        QCoreApplication::processEvents();
    }
    form.Unload();
}
BENCHMARK(BM_ShowSixtyElements)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
