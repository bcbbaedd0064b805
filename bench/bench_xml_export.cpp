// Figures of the electronic document: building and serialising the XML of a document of 255 tabs with
// filled fields and 100-row tables, the whole export command (file and protocol written) of the document
// whose every field is filled, and packing an archive of 100 attached files of 1 MB.
//
// With $ZELENTAR_BENCH_OUT naming a folder, the export command leaves its XML file and protocol there
// ("export_<persons>.xml", "protocol_<persons>.txt"), to compare them or to time other tools on them.
//
// The export is repeated until the figure is steady; the first export of the process is measured apart
// ("first_cpu_ms", "first_page_faults"): it takes its memory fresh from the system, which costs much
// more on a machine where a page fault is slow (a virtual machine); the repetitions reuse what the one
// before freed ("page_faults" per repetition).
#include "bench_main.h"
#include "large_document.h"
#include "quiet_prompter.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "editor/window_core.h"
#include "startup/protocol.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "xml/export.h"
#include "xml/zip_archive.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A new document with Parcel tabs up to 255 tabs, each with its number and a 100-row table.
std::unique_ptr<editor::Form1> BigDocument() {
    auto form = std::make_unique<editor::Form1>();
    form->Routines.EndProgram = [] {};
    editor::BuildDefinitions();
    document::Instances().Reset(editor::Defs());
    editor::Flags().Loading = true;
    form->СоздатьФайл();
    editor::Flags().Loading = false;
    const int number = editor::НомерЗакладки(QStringLiteral("ЗУНомер"));
    const int table = editor::НомерЗакладки(QStringLiteral("ЗУПриродОб"));
    for (int i = 1; form->TS1.Count() < document::kMaxTabs; ++i) {
        form->ДобавитьРаздел(QStringLiteral("Участки"), true);
        if (auto* c = form->Элемент(editor::ElementIdOf(i, number), 0)) c->SetText(QStringLiteral("77:01:%1").arg(i));
        if (auto* g = dynamic_cast<platform::FlexGrid*>(form->Элемент(editor::ElementIdOf(i, table), 0))) {
            g->SetRows(101);
            for (int r = 1; r <= 100; ++r) {
                g->SetTextMatrix(r, 1, QStringLiteral("Лес"));
                g->SetTextMatrix(r, 2, QStringLiteral("защитные %1").arg(r));
                g->SetTextMatrix(r, 3, QStringLiteral("Река"));
            }
        }
    }
    return form;
}

qsizetype ExportOnce(editor::Form1& form) {
    platform::XmlDocument doc;
    const editor::WindowCore::ReadForOutput scope(form);
    xml::BuildExportDocument(form, doc, true, scope.Reading());
    const QByteArray bytes = doc.Serialize();
    return bytes.size();
}

// The document, made once for every run of the benchmark (the library runs it more than once).
std::unique_ptr<editor::Form1>& Document() {
    static std::unique_ptr<editor::Form1> form = BigDocument();
    return form;
}

void BM_Export255Tabs(benchmark::State& state) {
    editor::Form1& form = *Document();
    // The first export of the process, apart: it takes its memory fresh from the system.
    static const std::pair<double, long> first = [&form] {
        const double cpu = CpuMilliseconds();
        const long faults = PageFaults();
        benchmark::DoNotOptimize(ExportOnce(form));
        return std::pair{CpuMilliseconds() - cpu, PageFaults() - faults};
    }();
    const long faults = PageFaults();
    qsizetype bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = ExportOnce(form));
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(PageFaults() - faults), benchmark::Counter::kAvgIterations);
    state.counters["first_cpu_ms"] = first.first;
    state.counters["first_page_faults"] = static_cast<double>(first.second);
    state.counters["tabs"] = form.TS1.Count();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Export255Tabs)->Unit(benchmark::kMillisecond);

// The export command on the document whose every field is filled (the document figures' generator) with
// that many "Физлицо" instances: the file and the protocol written, as the user runs it.
void BM_ExportFilledDocument(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    editor::BuildDefinitions();
    const QString path = platform::AppFolder() + QStringLiteral("/Заполненный.qdx");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(LargeDocumentText(persons)) < 0)
            return state.SkipWithError("the document cannot be written");
    }
    editor::Form1 form;
    form.Routines.EndProgram = [] {};
    QString p = path;
    form.Открыть(p, false);
    xml::ExportResult result;
    for (auto _ : state) result = xml::ExportDocument(form, true);
    QFile xmlFile(result.FilePath);
    const QString protocolPath = startup::ProtocolFilePath(startup::ProtocolJob::XmlExport);
    QFile protocol(protocolPath);
    state.counters["tabs"] = form.TS1.Count();
    state.counters["xml_MB"] = static_cast<double>(xmlFile.size()) / 1e6;
    state.counters["protocol_MB"] = static_cast<double>(protocol.size()) / 1e6;
    state.counters["errors"] = result.Errors;
    state.counters["warnings"] = result.Warnings;
    const QString out = qEnvironmentVariable("ZELENTAR_BENCH_OUT");
    if (!out.isEmpty()) {
        const QString xmlCopy = out + QStringLiteral("/export_%1.xml").arg(persons);
        const QString protocolCopy = out + QStringLiteral("/protocol_%1.txt").arg(persons);
        QFile::remove(xmlCopy);
        QFile::remove(protocolCopy);
        QFile::copy(result.FilePath, xmlCopy);
        QFile::copy(protocolPath, protocolCopy);
    }
}
BENCHMARK(BM_ExportFilledDocument)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Arg(document::kMaxTabs - 6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_Archive100Files(benchmark::State& state) {
    QTemporaryDir dir;
    std::vector<xml::ZipEntry> entries;
    const QByteArray megabyte(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1.pdf").arg(i));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray bytes = megabyte;
        for (int k = 0; k < bytes.size(); k += 97) bytes[k] = char(k * 31 + i); // not all of one byte
        f.write(bytes);
        entries.push_back({path, QStringLiteral("Images/f%1.pdf").arg(i)});
    }
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(xml::WriteZip(dir.filePath(QStringLiteral("a.zip")), entries, &error));
    }
}
BENCHMARK(BM_Archive100Files)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.prompter = std::make_unique<QuietPrompter>();
    start.noNewPartQuestion = true;
    start.after = [] { Document().reset(); };
    return RunBenchmarks(argc, argv, std::move(start));
}
