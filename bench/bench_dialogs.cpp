// Figures of the classifier search window and the viewer: a search (the work after the typing pause)
// over every built-in classifier list, the largest list built whole, and the viewer opening a 10 MB
// XML file on a shown window, and an 8 MB one of one line or of many.
#include "bench_main.h"
#include "dialogs/frm_clsf.h"
#include "dialogs/frm_editor.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <set>

namespace {

std::vector<QString> ListNames() {
    std::set<QString> names(editor::Defs().sIdSpr.begin(), editor::Defs().sIdSpr.end());
    return {names.begin(), names.end()};
}

// A window on a list, shown, as the user sees it.
std::unique_ptr<dialogs::frmClsf> OpenList(const QString& list) {
    editor::Dialogs().ChosenValue = list;
    editor::Dialogs().ClassifierPrefix.clear();
    auto form = std::make_unique<dialogs::frmClsf>();
    form->Show();
    return form;
}

// One search per list: the text typed, then the work the timer does (build, reselect, draw).
void BM_SearchEveryList(benchmark::State& state) {
    const std::vector<QString> lists = ListNames();
    std::vector<std::unique_ptr<dialogs::frmClsf>> windows;
    for (const QString& list : lists) windows.push_back(OpenList(list));
    // A first round shows every window's tree once (view creation, fonts): not counted.
    for (auto& w : windows) {
        w->cmFind.SetText(QStringLiteral("x"));
        w->RunPendingSearch();
        QCoreApplication::processEvents();
    }
    double slowestSearch = 0, slowestDrawn = 0;
    int flip = 0;
    for (auto _ : state) {
        const QString text = (flip++ % 2) ? QStringLiteral("о 0") : QStringLiteral("а");
        for (auto& w : windows) {
            QElapsedTimer t;
            t.start();
            w->cmFind.SetText(text);
            w->RunPendingSearch();
            slowestSearch = std::max(slowestSearch, t.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
            slowestDrawn = std::max(slowestDrawn, t.nsecsElapsed() / 1e6);
        }
    }
    for (auto& w : windows) w->Unload();
    state.counters["lists"] = static_cast<double>(lists.size());
    // The search and the tree it fills, and the same with the window drawn.
    state.counters["slowest_search_ms"] = slowestSearch;
    state.counters["slowest_drawn_ms"] = slowestDrawn;
}
BENCHMARK(BM_SearchEveryList)->Unit(benchmark::kMillisecond);

// The largest list, every row found (the empty search after a search): the worst case of the tree.
void BM_LargestListWhole(benchmark::State& state) {
    QString largest;
    size_t rows = 0;
    for (const QString& list : ListNames()) {
        const size_t n = dialogs::ClassifierListRows(editor::Defs(), list, {}).size();
        if (n > rows) {
            rows = n;
            largest = list;
        }
    }
    auto w = OpenList(largest);
    int flip = 0;
    for (auto _ : state) {
        w->cmFind.SetText((flip++ % 2) ? QStringLiteral(" ") : QStringLiteral("0"));
        w->RunPendingSearch();
        QCoreApplication::processEvents();
    }
    w->Unload();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LargestListWhole)->Unit(benchmark::kMillisecond);

// The viewer opens a 10 MB XML file (UTF-8, Cyrillic text) on a shown window.
void BM_ViewerOpensTenMegabytes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/big.xml");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<NaturalObjectsToGKN>\r\n");
        const QByteArray line =
            QStringLiteral("  <Parcel Number=\"66:41:0204016:1234\">Земельный участок лесного фонда</Parcel>\r\n")
                .toUtf8();
        while (f.size() < 10 * 1024 * 1024) f.write(line);
        f.write("</NaturalObjectsToGKN>\r\n");
    }
    dialogs::frmEditor viewer;
    viewer.sLog = true;
    viewer.Show();
    for (auto _ : state) {
        viewer.ОткрытьФайл(path);
        QCoreApplication::processEvents();
    }
    state.counters["MB"] = QFile(path).size() / 1048576.0;
    viewer.Unload();
}
BENCHMARK(BM_ViewerOpensTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The viewer opens an 8 MB XML file on a shown window, written as one line (range 1: exports and files of
// other programs often have no line breaks) or as many lines of the same bytes (range 0); then one
// character is typed into its text (typed_ms).
void BM_ViewerOpensEightMegabytes(benchmark::State& state) {
    const bool oneLine = state.range(0) == 1;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/eight.xml");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
        f.write(oneLine ? "<NaturalObjectsToGKN>" : "\r\n<NaturalObjectsToGKN>\r\n");
        QByteArray line =
            QStringLiteral("<Parcel Number=\"66:41:0204016:1234\">Земельный участок лесного фонда</Parcel>").toUtf8();
        if (!oneLine) line += "\r\n";
        while (f.size() < 8 * 1024 * 1024) f.write(line);
        f.write("</NaturalObjectsToGKN>");
    }
    dialogs::frmEditor viewer;
    viewer.sLog = true;
    viewer.Show();
    double typed = 0;
    for (auto _ : state) {
        viewer.ОткрытьФайл(path);
        QCoreApplication::processEvents();
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        viewer.Text1.SetSelStart(1000);
        if (QWidget* view = viewer.Text1.View()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(view, &press);
        }
        QCoreApplication::processEvents();
        typed = std::max(typed, t.nsecsElapsed() / 1e6);
        viewer.Заголовок(); // the next open replaces the typed text without a question
        state.ResumeTiming();
    }
    state.counters["MB"] = QFile(path).size() / 1048576.0;
    state.counters["typed_ms"] = typed;
    viewer.Unload();
}
BENCHMARK(BM_ViewerOpensEightMegabytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.buildDefinitions = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
