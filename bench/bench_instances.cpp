// Figures of the section instances of the main window: adding one instance, switching tabs, and
// filling a document up to the limit of 255 tabs (time and resident memory). The window is shown
// offscreen, so the views of the tabs that are visited are made as a user's would be.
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
class NoPrompter : public platform::Prompter {
public:
    int MsgBox(const QString&, int, const QString&) override { return platform::vbNo; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
    platform::FileDialogResult OpenFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult SaveFile(const platform::FileDialogRequest&) override { return {}; }
    std::optional<QString> ChooseFolder(const QString&, const QString&) override { return {}; }
    std::optional<long> ChooseColor(long, const QString&) override { return {}; }
    std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice&, const QString&) override { return {}; }
};

// Resident memory of the process in bytes.
double ResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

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
        resident = std::max(resident, ResidentBytes());
        state.ResumeTiming();
    }
    state.counters["tabs"] = form->TS1.Count();
    state.counters["resident_MB"] = resident / (1024 * 1024);
}
BENCHMARK(BM_FillTo255Tabs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("ZELENTAR_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QApplication app(argc, argv);
    platform::InstallPrompter(std::make_unique<NoPrompter>());
    editor::BuildDefinitions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
