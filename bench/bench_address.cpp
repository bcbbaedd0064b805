// Figures of the address dialog over the full-size synthetic classifier: the import of its dBase set,
// opening the dialog with the region list, each level list, a type-ahead keystroke and a house lookup, and the check
// of a store at opening against a pass over its house table.
//
// The dBase set is taken from $ZELENTAR_KLADR_DBF (default /tmp/zelentar_kladr_full/dbf); when it is
// missing it is made there with the generator named by $ZELENTAR_KLADR_TOOL
// (default ../shared/tools/make_kladr.py beside the source folder). Nothing big is kept in the source.
#include "bench_main.h"
#include "address/abbreviations.h"
#include "address/frm_adres.h"
#include "address/kladr.h"
#include "address/kladr_import.h"
#include "editor/editor_state.h"
#include "platform/database.h"
#include "support/source_paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString DbfFolder() {
    const QString env = qEnvironmentVariable("ZELENTAR_KLADR_DBF");
    return env.isEmpty() ? QStringLiteral("/tmp/zelentar_kladr_full/dbf") : env;
}

bool EnsureDbf() {
    if (QFile::exists(DbfFolder() + QStringLiteral("/DOMA.DBF"))) return true;
    QString tool = qEnvironmentVariable("ZELENTAR_KLADR_TOOL");
    if (tool.isEmpty()) tool = testsupport::SourcePath("../shared/tools/make_kladr.py");
    std::fprintf(stderr, "making the full-size classifier in %s ...\n", qPrintable(DbfFolder()));
    QProcess::execute(QStringLiteral("python3"),
                      {tool, QStringLiteral("--format"), QStringLiteral("dbf"), QStringLiteral("--out"), DbfFolder(),
                       QStringLiteral("--scale"), QStringLiteral("full")});
    return QFile::exists(DbfFolder() + QStringLiteral("/DOMA.DBF"));
}

// The store in the program folder, imported once.
bool EnsureStore() {
    static int ready = -1;
    if (ready < 0) {
        ready = 0;
        if (EnsureDbf()) {
            QElapsedTimer t;
            t.start();
            address::ImportResult r = address::ImportKladr(DbfFolder(), address::DefaultImportTarget());
            std::fprintf(stderr, "import for the dialog figures: %.1f s, %s\n", t.elapsed() / 1000.0,
                         qPrintable(r.message));
            ready = r.ok ? 1 : 0;
        }
    }
    return ready == 1;
}

void BM_ImportFullDbf(benchmark::State& state) {
    if (!EnsureDbf()) return state.SkipWithError("no full-size dBase set");
    QTemporaryDir dir;
    for (auto _ : state) {
        int reports = 0;
        address::ImportResult r = address::ImportKladr(DbfFolder(), dir.path() + QStringLiteral("/k.sqlite"),
                                                       [&](qint64, qint64) { return ++reports > 0; });
        if (!r.ok) state.SkipWithError(qPrintable(r.message));
        state.counters["rows"] = double(r.kladrRows + r.streetRows + r.houseRows);
        state.counters["progress_reports"] = reports;
    }
}
BENCHMARK(BM_ImportFullDbf)->Unit(benchmark::kSecond)->Iterations(1);

std::unique_ptr<address::frmAdres> OpenDialog() {
    editor::AddressValues() = editor::AddressExchange{};
    auto d = std::make_unique<address::frmAdres>();
    d->Form_Load();
    return d;
}

void Pick(address::frmAdres& d, int level, int index) {
    d.Com_GotFocus(level);
    d.Com[level].ChooseItem(index);
    d.Com_Validate(level);
}

void BM_OpenDialogWithRegions(benchmark::State& state) {
    if (!EnsureStore()) return state.SkipWithError("no store");
    for (auto _ : state) {
        auto d = OpenDialog();
        benchmark::DoNotOptimize(d->Com[0].ListCount());
        state.counters["regions"] = d->Com[0].ListCount();
    }
}
BENCHMARK(BM_OpenDialogWithRegions)->Unit(benchmark::kMillisecond);

// Fills one level list anew (entering it after the level above changed).
void BM_LevelList(benchmark::State& state) {
    if (!EnsureStore()) return state.SkipWithError("no store");
    const int level = int(state.range(0));
    auto d = OpenDialog();
    Pick(*d, 0, 10);
    if (level >= 2) Pick(*d, 1, 3);
    if (level == 6) Pick(*d, 2, 0);
    for (auto _ : state) {
        d->Com[level].Tag.clear();
        d->LevelRows[level].clear();
        d->Com_GotFocus(level);
        benchmark::DoNotOptimize(d->Com[level].ListCount());
    }
    state.counters["items"] = d->Com[level].ListCount();
}
BENCHMARK(BM_LevelList)->Arg(1)->Arg(2)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_TypeAheadKeystroke(benchmark::State& state) {
    if (!EnsureStore()) return state.SkipWithError("no store");
    auto d = OpenDialog();
    Pick(*d, 0, 10);
    Pick(*d, 1, 3);
    d->Com_GotFocus(5);
    const QString last = d->Com[5].List(d->Com[5].ListCount() - 1);
    for (auto _ : state) {
        d->Com[5].SetText(last.left(4));
        benchmark::DoNotOptimize(d->Com[5].Text());
    }
    state.counters["items"] = d->Com[5].ListCount();
}
BENCHMARK(BM_TypeAheadKeystroke)->Unit(benchmark::kMicrosecond);

void BM_HouseLookup(benchmark::State& state) {
    if (!EnsureStore()) return state.SkipWithError("no store");
    auto d = OpenDialog();
    Pick(*d, 0, 10);
    Pick(*d, 1, 3);
    Pick(*d, 2, 0);
    Pick(*d, 6, 0);
    int n = 0;
    for (auto _ : state) {
        d->Com[7].SetText(QString::number(1 + (n++ % 60)));
        d->Com_Validate(7);
        benchmark::DoNotOptimize(d->Txt2.Text());
    }
}
BENCHMARK(BM_HouseLookup)->Unit(benchmark::kMillisecond);

// The check a store gets when the dialog opens it: its tables' layout and its region list.
void BM_CheckStoreAtOpening(benchmark::State& state) {
    if (!EnsureStore()) return state.SkipWithError("no store");
    for (auto _ : state) {
        const platform::DbError e = address::CheckStore(address::DefaultImportTarget());
        if (e) state.SkipWithError(qPrintable(e.description));
    }
}
BENCHMARK(BM_CheckStoreAtOpening)->Unit(benchmark::kMillisecond);

// What that check would add if it read the house table whole for a value longer than a classifier's: one pass over
// every value of DOMA, as the store is read when the dialog opens it (read-only, values bounded), with a step budget
// large enough for the pass; the steps it took are reported against the budget of one query of the store.
void BM_ScanHouseValuesForLength(benchmark::State& state) {
    if (!EnsureStore()) return state.SkipWithError("no store");
    platform::Database db;
    if (platform::DbError e = db.OpenUntrusted(address::DefaultImportTarget(), qint64(1) << 40, 4096))
        return state.SkipWithError(qPrintable(e.description));
    qint64 steps = 0;
    db.SetProgressHandler(1000, [&steps] {
        steps += 1000;
        return true;
    });
    for (auto _ : state) {
        steps = 0;
        platform::Query q = db.Prepare(QStringLiteral(
            "SELECT count(*) FROM DOMA WHERE length(CODE) > 255 OR length(NAME) > 255 OR length(SOCR) > 255 OR "
            "length(\"INDEX\") > 255 OR length(OCATD) > 255"));
        if (!q.Next()) return state.SkipWithError(qPrintable(q.Error().description));
        benchmark::DoNotOptimize(q.Text(0));
    }
    state.counters["engine_steps"] = double(steps);
    platform::Query rows = db.Prepare(QStringLiteral("SELECT count(*) FROM DOMA"));
    if (rows.Next()) state.counters["house_rows"] = rows.Text(0).toDouble();
    state.counters["store_MiB"] = double(QFileInfo(address::DefaultImportTarget()).size()) / (1 << 20);
}
BENCHMARK(BM_ScanHouseValuesForLength)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.before = [] { address::FillAddressAbbreviations(); };
    return RunBenchmarks(argc, argv, std::move(start));
}
