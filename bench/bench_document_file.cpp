// Figures of the document file: reading a large document (the reader alone, in bytes per second), opening
// it in the main window until the window is usable, saving it, and the look at the file on disk that comes
// before a save. The document has 255 tabs (the most a document holds), every field filled and every table
// 100 rows long; it is generated here.
#include "bench_main.h"
#include "large_document.h"
#include "document/document_file.h"
#include "document/file_stamp.h"
#include "document/form1_fields.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "platform/app.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <memory>

namespace {

// The pages the process has touched for the first time so far.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The text of the large document: one instance of every section and 249 of "Физлицо" (255 tabs).
QByteArray LargeDocument() {
    static const QByteArray bytes = LargeDocumentText();
    return bytes;
}

void BM_ReadLargeDocument(benchmark::State& state) {
    const QByteArray bytes = LargeDocument();
    for (auto _ : state) {
        const document::ParsedDocument doc = document::ParseDocument(bytes, editor::Defs());
        benchmark::DoNotOptimize(doc.Cells.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
    state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_ReadLargeDocument)->Unit(benchmark::kMillisecond);

QString WriteLargeDocument() {
    const QString path = platform::AppFolder() + QStringLiteral("/Большой.qdx");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(LargeDocument());
    return path;
}

// The large document opened in a main window that is not shown; its file's path.
QString OpenLargeDocument(editor::Form1& form) {
    QString path = WriteLargeDocument();
    form.Routines.EndProgram = [] {};
    form.Открыть(path, false);
    return path;
}

// Opening in a shown main window, until its first tab is laid out.
void BM_OpenLargeDocument(benchmark::State& state) {
    const QString path = WriteLargeDocument();
    editor::Form1 form;
    form.Routines.EndProgram = [] {};
    form.Show();
    QApplication::processEvents();
    for (auto _ : state) {
        QString p = path;
        form.Открыть(p, false);
        QApplication::processEvents();
    }
    state.counters["tabs"] = form.TS1.Count();
    form.Hide();
}
BENCHMARK(BM_OpenLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening in a new shown main window, as the program opens a document named at its start: the window
// that holds nothing yet is made outside the timing.
void BM_OpenLargeDocumentInNewWindow(benchmark::State& state) {
    const QString path = WriteLargeDocument();
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<editor::Form1>();
        form->Routines.EndProgram = [] {};
        form->Show();
        QApplication::processEvents();
        state.ResumeTiming();
        QString p = path;
        form->Открыть(p, false);
        QApplication::processEvents();
        state.PauseTiming();
        form->Hide();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLargeDocumentInNewWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first open in the process, as the user meets it after the program has started with a new
// document: nothing the open makes has been made and freed before (run it alone with a filter).
void BM_FirstOpenOfLargeDocument(benchmark::State& state) {
    const QString path = WriteLargeDocument();
    auto form = std::make_unique<editor::Form1>();
    form->Routines.EndProgram = [] {};
    form->Show();
    QApplication::processEvents();
    const size_t before = mallinfo2().uordblks;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        QString p = path;
        form->Открыть(p, false);
        QApplication::processEvents();
    }
    state.counters["heap MB"] = (static_cast<double>(mallinfo2().uordblks) - before) / 1e6;
    state.counters["page faults"] = static_cast<double>(MinorFaults() - faultsBefore);
    form->Hide();
}
BENCHMARK(BM_FirstOpenOfLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

// The document's bytes made from the opened window's fields: the save without its files.
void BM_WriteLargeDocumentText(benchmark::State& state) {
    editor::Form1 form;
    OpenLargeDocument(form);
    const editor::WindowCore::ReadForOutput scope(form);
    document::Form1Fields fields(form, scope.Reading());
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        document::WriteDocumentAnsi(editor::Defs(), document::Instances(), document::Rasters(), fields, buffer);
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_WriteLargeDocumentText)->Unit(benchmark::kMillisecond)->Iterations(5);

// Saving the opened document, side files included.
void BM_SaveLargeDocument(benchmark::State& state) {
    editor::Form1 form;
    const QString path = OpenLargeDocument(form);
    for (auto _ : state) benchmark::DoNotOptimize(form.СохранитьДокумент(form.TextFile.Text(), false, true));
    QFile file(path);
    state.counters["MB"] = file.size() / 1e6;
}
BENCHMARK(BM_SaveLargeDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same save with nothing remembered of the file: the save does not look at the file on disk before it
// replaces it. Beside the save above, the difference is what the look costs.
void BM_SaveLargeDocumentWithoutLook(benchmark::State& state) {
    editor::Form1 form;
    OpenLargeDocument(form);
    for (auto _ : state) {
        form.DocumentStamp = {};
        benchmark::DoNotOptimize(form.СохранитьДокумент(form.TextFile.Text(), false, true));
    }
}
BENCHMARK(BM_SaveLargeDocumentWithoutLook)->Unit(benchmark::kMillisecond)->Iterations(5);

// The look alone at the large document's file before a save: whether it still holds the bytes last read.
void BM_LookAtDocumentFile(benchmark::State& state) {
    const QString path = WriteLargeDocument();
    const document::FileStamp stamp = document::StampOfBytes(LargeDocument());
    for (auto _ : state) benchmark::DoNotOptimize(document::StillTheSameFile(path, stamp));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * LargeDocument().size());
    state.counters["MB"] = LargeDocument().size() / 1e6;
}
BENCHMARK(BM_LookAtDocumentFile)->Unit(benchmark::kMillisecond);

// The same look with a SHA-256 digest of the file (Qt's), as the program once took it: the figure the fast
// hash is held against.
void BM_LookAtDocumentFileBySha256(benchmark::State& state) {
    const QString path = WriteLargeDocument();
    const QByteArray remembered = QCryptographicHash::hash(LargeDocument(), QCryptographicHash::Sha256);
    for (auto _ : state) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const bool same = file.open(QIODevice::ReadOnly) && file.size() == LargeDocument().size() &&
                          hash.addData(&file) && hash.result() == remembered;
        benchmark::DoNotOptimize(same);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * LargeDocument().size());
}
BENCHMARK(BM_LookAtDocumentFileBySha256)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.prompter = std::make_unique<QuietPrompter>();
    start.buildDefinitions = true;
    return RunBenchmarks(argc, argv, std::move(start));
}
