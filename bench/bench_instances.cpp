// Figures of the section instances of the main window: adding one instance, switching tabs, and
// filling a document up to the limit of 255 tabs (time and resident memory). The window is shown
// offscreen, so the views of the tabs that are visited are made as a user's would be.
#include "bench_main.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Answers every question with No (the offer to add an optional section is the only one expected).
class NoPrompter : public QuietPrompter {
public:
    int MsgBox(const QString&, int, const QString&) override { return platform::vbNo; }
};

// The window, shown offscreen (argument 1: the views of visited tabs are made) or kept as models only
// (argument 0: the editor's own work without drawing).
std::unique_ptr<editor::Form1> NewWindow(const benchmark::State& state) {
    auto form = std::make_unique<editor::Form1>();
    form->SetWidth(12000);
    form->SetHeight(9000);
    if (state.range(0) != 0) form->Show();
    QApplication::processEvents();
    return form;
}

void NewDocument(editor::Form1& form) {
    editor::Flags().Loading = true;
    form.СоздатьФайл();
    editor::Flags().Loading = false;
    QApplication::processEvents(); // unloaded controls go away
}

const QString kParcels = QStringLiteral("Участки");

void BM_AddSectionInstance(benchmark::State& state) {
    auto form = NewWindow(state);
    NewDocument(*form);
    for (auto _ : state) {
        if (form->TS1.Count() >= document::kMaxTabs) {
            state.PauseTiming();
            NewDocument(*form);
            state.ResumeTiming();
        }
        form->ДобавитьРаздел(kParcels, true);
        QApplication::processEvents();
    }
    state.counters["tabs"] = form->TS1.Count();
}
BENCHMARK(BM_AddSectionInstance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_SwitchTab(benchmark::State& state) {
    auto form = NewWindow(state);
    NewDocument(*form);
    for (int i = 0; i < 20; ++i) form->ДобавитьРаздел(kParcels, true);
    const int count = form->TS1.Count();
    int next = 1;
    for (auto _ : state) {
        form->TS1.ClickTab(next);
        QApplication::processEvents();
        next = next % count + 1;
    }
}
BENCHMARK(BM_SwitchTab)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_FillTo255Tabs(benchmark::State& state) {
    auto form = NewWindow(state);
    double resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NewDocument(*form);
        state.ResumeTiming();
        while (form->TS1.Count() < document::kMaxTabs) form->ДобавитьРаздел(kParcels, true);
        QApplication::processEvents();
        state.PauseTiming();
        resident = std::max(resident, ResidentMB() * 1024 * 1024);
        state.ResumeTiming();
    }
    state.counters["tabs"] = form->TS1.Count();
    state.counters["resident_MB"] = resident / (1024 * 1024);
}
BENCHMARK(BM_FillTo255Tabs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.prompter = std::make_unique<NoPrompter>();
    start.buildDefinitions = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
