// Reading quoted-values lines, as the document reader and the remembered-value files do. Reports
// the throughput in bytes of Windows-1251 text (one byte a character) per second.
#include "startup/quoted_values.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Lines like those of a document file: field records, grid cells, long texts with line breaks and
// quotes, section records.
QStringList DocumentLines(int count) {
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
        case 0:
            lines << QStringLiteral("\"1\",\"ФИОФамилия\",\"Иванов%1\"").arg(i);
            break;
        case 1:
            lines << QStringLiteral("\"2\",\"ТаблицаУчастков\",\"%1\",\"Графа3\",\"50:20:0010101:%1\"").arg(i);
            break;
        case 2:
            lines << QStringLiteral("\"1\",\"Описание\",\"Участок расположен в границах сельского поселения "
                                    "\"\"Лесное\"\"<ENTER>примерно в 2 км по направлению на северо-запад от "
                                    "ориентира %1\"")
                         .arg(i);
            break;
        case 3:
            lines << QStringLiteral("\"Раздел\",\"Земельные участки\",\"3\",\"-1\",\"-1\",\"0\"");
            break;
        default:
            lines << QStringLiteral("\"1\",\"АдресУчастка\",\"5000000000000'46000000000'141000'Московская "
                                    "обл.'Раменский р-н''Лесное п.'Садовая ул.'%1''''''''\"")
                         .arg(i);
            break;
        }
    }
    return lines;
}

void BM_ParseQuotedValues(benchmark::State& state) {
    const QStringList lines = DocumentLines(10000);
    qint64 bytes = 0;
    for (const QString& line : lines) bytes += line.size() + 2; // and the CR LF that ends it
    qint64 values = 0;
    for (auto _ : state) {
        for (const QString& line : lines) {
            const QStringList parsed = startup::ParseQuotedValues(line);
            values += parsed.size();
            benchmark::DoNotOptimize(parsed.constData());
        }
    }
    state.SetBytesProcessed(bytes * static_cast<qint64>(state.iterations()));
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(lines.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(values);
}
BENCHMARK(BM_ParseQuotedValues)->Unit(benchmark::kMillisecond);

void BM_EscapeAndJoin(benchmark::State& state) {
    const QStringList values = {QStringLiteral("1"), QStringLiteral("Описание"),
                                QStringLiteral("Участок \"Лесное\"\r\nв 2 км на северо-запад")};
    const QString line = startup::JoinQuotedValues(values);
    for (auto _ : state) benchmark::DoNotOptimize(startup::JoinQuotedValues(values));
    state.SetBytesProcessed(static_cast<qint64>(line.size()) * static_cast<qint64>(state.iterations()));
}
BENCHMARK(BM_EscapeAndJoin);

} // namespace

BENCHMARK_MAIN();
