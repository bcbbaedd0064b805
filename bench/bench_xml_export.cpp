// Figures of the electronic document: building and serialising the XML of a document of 255 tabs with
// filled fields and 100-row tables, and packing an archive of 100 attached files of 1 MB.
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/settings_store.h"
#include "xml/export.h"
#include "xml/zip_archive.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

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

void BM_Export255Tabs(benchmark::State& state) {
    auto form = BigDocument();
    for (auto _ : state) {
        platform::XmlDocument doc;
        xml::BuildExportDocument(*form, doc, true);
        benchmark::DoNotOptimize(doc.Serialize().size());
    }
    state.counters["tabs"] = form->TS1.Count();
}
BENCHMARK(BM_Export255Tabs)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home, config, data;
    qputenv("ZELENTAR_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("QNewPart"),
                          QStringLiteral("0"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
