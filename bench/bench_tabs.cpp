// Figures of the main window's section tabs on the path a user takes: the window shown (offscreen),
// the "+" and "−" buttons' commands, one turn of the event loop after every step. For the sections
// "Физлицо" (the heaviest) and "Участки": the time of one add at the 1st, 50th and 250th tab (p50 and
// p90 over the ten adds around it), the time of the whole fill to 255 tabs, resident memory at 255
// tabs and after deleting back to the tabs of a new document, and the times of a delete and of a tab
// change (p50, p90, worst); resident memory is taken again after a pause, when the memory of deleted
// tabs is given back. QT_QPA_PLATFORM=xcb under xvfb-run runs it on an X server.
#include "bench_main.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "controls/memory_trim.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// Yes to the question of the delete command, No to every other (the offer to add an optional section).
class AnswerPrompter : public QuietPrompter {
public:
    int MsgBox(const QString& prompt, int, const QString&) override {
        return prompt == QStringLiteral("Удалить текущий раздел?") ? platform::vbYes : platform::vbNo;
    }
};

// Milliseconds of processor time of the whole program so far (every thread): the figure to compare
// while other programs load the machine.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One turn of the event loop, deferred deletions included.
void Turn() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Milliseconds of one step followed by a turn of the event loop.
template <class F> double Timed(F&& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    Turn();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Megabytes of one line of /proc/self/status ("RssAnon", "RssFile").
double StatusMB(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Megabytes the allocator has handed out and not had back.
double HeapInUseMB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

bool SelectSection(editor::Form1& form, const QString& key) {
    for (int i = 1; i <= form.TS1.Count(); ++i) {
        if (form.TS1.Item(i)->Tag == key) return form.TS1.ClickTab(i);
    }
    return false;
}

// The position of the section's last tab (0 when it has none): the tabs of the sections after it follow.
int LastTabOf(const editor::Form1& form, const QString& key) {
    for (int i = form.TS1.Count(); i >= 1; --i) {
        if (form.TS1.Item(i)->Tag == key) return i;
    }
    return 0;
}

void BM_TabsOnScreen(benchmark::State& state, const QString& section) {
    for (auto _ : state) {
        auto form = std::make_unique<editor::Form1>();
        form->SetWidth(15000);
        form->SetHeight(11000);
        form->Show();
        Turn();
        editor::Flags().Loading = true;
        form->СоздатьФайл();
        editor::Flags().Loading = false;
        Turn();
        const int startTabs = form->TS1.Count();
        SelectSection(*form, section);
        Turn();
        const double before = ResidentMB();
        const double heapBefore = HeapInUseMB();
        const double anonBefore = StatusMB("RssAnon");

        // Adds to 255 tabs, each timed; the tab count before the add indexes the figure.
        std::vector<double> adds(document::kMaxTabs + 1, 0);
        QElapsedTimer total;
        total.start();
        const double fillCpuStart = CpuMs();
        // The first add may revive the section's instance on its own tab, which adds no tab.
        int idle = 0;
        while (form->TS1.Count() < document::kMaxTabs && idle < 2) {
            const int tabs = form->TS1.Count();
            adds[tabs] = std::max(adds[tabs], Timed([&] { form->RunButtonCommand(QStringLiteral("RAdd")); }));
            idle = form->TS1.Count() == tabs ? idle + 1 : 0;
        }
        const double fillMs = static_cast<double>(total.nsecsElapsed()) / 1e6;
        const double fillCpuMs = CpuMs() - fillCpuStart;
        const double peak = ResidentMB();
        const double heapPeak = HeapInUseMB();

        // Tab changes to tabs chosen at random.
        std::mt19937 random(19);
        std::vector<double> changes;
        for (int i = 0; i < 100; ++i) {
            const int tab = std::uniform_int_distribution<int>(1, form->TS1.Count())(random);
            changes.push_back(Timed([&] { form->TS1.ClickTab(tab); }));
        }

        // Deletes of the section's last tab back to the tabs of a new document.
        std::vector<double> deletes;
        const double deleteCpuStart = CpuMs();
        while (form->TS1.Count() > startTabs) {
            const int tabs = form->TS1.Count();
            const int last = LastTabOf(*form, section);
            if (last == 0) break;
            form->TS1.ClickTab(last);
            Turn();
            deletes.push_back(Timed([&] { form->RunButtonCommand(QStringLiteral("RDel")); }));
            if (form->TS1.Count() == tabs) break;
        }
        const double deleteCpuMs = CpuMs() - deleteCpuStart;
        const double after = ResidentMB();
        // The user pauses: memory of the deleted tabs is given back then.
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < platform::kIdleMsBeforeTrim + 500) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        const double paused = ResidentMB();
        const double heapPaused = HeapInUseMB();
        const double anonPaused = StatusMB("RssAnon");
        // What of it is free memory the allocator keeps, and what is still in use.
        malloc_trim(0);
        const double trimmed = ResidentMB();

        auto around = [&](int tab) {
            std::vector<double> near;
            for (int t = std::max(1, tab - 5); t <= std::min(document::kMaxTabs - 1, tab + 5); ++t)
                if (adds[t] > 0) near.push_back(adds[t]);
            return near;
        };
        for (int tab : {startTabs, 50, 250}) {
            const QByteArray name = tab == startTabs ? QByteArray("first") : QByteArray::number(tab);
            state.counters["add_" + name.toStdString() + "_p50_ms"] = Quantile(around(tab), 0.5);
            state.counters["add_" + name.toStdString() + "_p90_ms"] = Quantile(around(tab), 0.9);
        }
        std::vector<double> allAdds;
        for (double a : adds)
            if (a > 0) allAdds.push_back(a);
        state.counters["add_p90_ms"] = Quantile(allAdds, 0.9);
        state.counters["add_max_ms"] = Quantile(allAdds, 1.0);
        state.counters["fill_to_255_ms"] = fillMs;
        state.counters["fill_to_255_cpu_ms"] = fillCpuMs;
        state.counters["delete_all_cpu_ms"] = deleteCpuMs;
        state.counters["tab_change_p50_ms"] = Quantile(changes, 0.5);
        state.counters["tab_change_p90_ms"] = Quantile(changes, 0.9);
        state.counters["tab_change_max_ms"] = Quantile(changes, 1.0);
        state.counters["delete_p50_ms"] = Quantile(deletes, 0.5);
        state.counters["delete_p90_ms"] = Quantile(deletes, 0.9);
        state.counters["delete_max_ms"] = Quantile(deletes, 1.0);
        state.counters["rss_start_MB"] = before;
        state.counters["rss_255_MB"] = peak;
        state.counters["rss_after_delete_MB"] = after;
        state.counters["rss_after_delete_paused_MB"] = paused;
        state.counters["rss_after_delete_trimmed_MB"] = trimmed;
        // The resident memory's parts: anonymous (the heap among them) at the start and after the pause.
        state.counters["rss_anon_start_MB"] = anonBefore;
        state.counters["rss_anon_after_delete_paused_MB"] = anonPaused;
        state.counters["heap_start_MB"] = heapBefore;
        state.counters["heap_255_MB"] = heapPeak;
        state.counters["heap_after_delete_paused_MB"] = heapPaused;
        form.reset();
        Turn();
    }
}
BENCHMARK_CAPTURE(BM_TabsOnScreen, Физлицо, QStringLiteral("Физлицо"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_TabsOnScreen, Участки, QStringLiteral("Участки"))->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.prompter = std::make_unique<AnswerPrompter>();
    start.buildDefinitions = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
