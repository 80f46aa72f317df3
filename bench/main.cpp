// Runs every benchmark beside its floor, optionally measures start-up against
// the bare Qt program, and prints one table.
//
//   tessellon_bench [--startup-app=PATH --startup-bare=PATH [--startup-runs=N]] [benchmark flags]
//
// The benchmarks run on the offscreen platform; start-up is measured on the X
// display named by DISPLAY.

#include "benchpair.h"
#include "startup.h"
#include "table.h"

#include <QApplication>
#include <QMap>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps the median of the repetitions of each benchmark, in microseconds.
class Collector : public benchmark::BenchmarkReporter
{
public:
    QMap<QString, double> microseconds;
    QMap<QString, QString> errors;

    bool ReportContext(const Context &) override { return true; }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const QString name = QString::fromStdString(run.run_name.function_name);
            if (run.error_occurred) {
                errors[name] = QString::fromStdString(run.error_message);
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                microseconds[name] = run.GetAdjustedRealTime();
                std::fprintf(stderr, "%-75s %12.2f us\n", qPrintable(name), run.GetAdjustedRealTime());
            }
        }
    }
};

QString floorName(const BenchPair &pair)
{
    return pair.title + QStringLiteral(" [floor]");
}

QList<BenchPair> allPairs()
{
    return pointerBenchmarks() + drawingBenchmarks() + bulkBenchmarks() + mapFileBenchmarks() + textBenchmarks()
           + mapCliBenchmarks() + gitBenchmarks();
}

void registerPairs(const QList<BenchPair> &pairs)
{
    for (const BenchPair &pair : pairs) {
        benchmark::RegisterBenchmark(pair.title.toStdString().c_str(), pair.measure)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark(floorName(pair).toStdString().c_str(), pair.floor)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
}

QList<TableRow> benchmarkRows(const QList<BenchPair> &pairs, const Collector &collected)
{
    QList<TableRow> rows;
    for (const BenchPair &pair : pairs) {
        if (!collected.microseconds.contains(pair.title) && !collected.errors.contains(pair.title))
            continue; // left out by --benchmark_filter
        TableRow row{pair.title, collected.microseconds.value(pair.title), pair.floorTitle,
                     collected.microseconds.value(floorName(pair)), QStringLiteral("us")};
        if (pair.goal == BenchPair::Goal::PerEvent)
            row.goal = TableRow::Goal::Under100Microseconds;
        else if (pair.goal == BenchPair::Goal::CloseToFloor)
            row.goal = TableRow::Goal::Within1_2TimesFloor;
        else if (pair.goal == BenchPair::Goal::WithinThreeTimesFloor)
            row.goal = TableRow::Goal::Within3TimesFloor;
        row.error = collected.errors.value(pair.title, collected.errors.value(floorName(pair)));
        rows << row;
    }
    return rows;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Alternates the two programs so that both meet the same state of the machine.
QList<TableRow> startupRows(const QString &app, const QString &bare, int runs)
{
    measureStartup(app);
    measureStartup(bare);
    std::vector<double> appTimes, bareTimes, appMemory, bareMemory;
    for (int run = 0; run < runs; ++run) {
        const StartupSample a = measureStartup(app);
        const StartupSample b = measureStartup(bare);
        std::fprintf(stderr, "start-up run %d: editor %.1f ms %.1f MiB, bare Qt %.1f ms %.1f MiB\n", run + 1,
                     a.milliseconds, a.peakMiB, b.milliseconds, b.peakMiB);
        appTimes.push_back(a.milliseconds);
        bareTimes.push_back(b.milliseconds);
        appMemory.push_back(a.peakMiB);
        bareMemory.push_back(b.peakMiB);
    }
    const QString floor = QStringLiteral("bare Qt window, same size, three empty menus (median of %1)").arg(runs);
    return {
        {QStringLiteral("start-up until the window is mapped (median of %1)").arg(runs), median(appTimes), floor,
         median(bareTimes), QStringLiteral("ms"), TableRow::Goal::Within1_2TimesFloor},
        {QStringLiteral("peak resident memory (median of %1)").arg(runs), median(appMemory), floor,
         median(bareMemory), QStringLiteral("MiB"), TableRow::Goal::Within1_2TimesFloor},
    };
}

struct StartupOptions
{
    QString app;
    QString bare;
    int runs = 9;
};

// Takes the start-up options out of argv and leaves the rest for the benchmark library.
StartupOptions takeStartupOptions(int &argc, char **argv)
{
    StartupOptions options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(u"--startup-app="))
            options.app = arg.section(u'=', 1);
        else if (arg.startsWith(u"--startup-bare="))
            options.bare = arg.section(u'=', 1);
        else if (arg.startsWith(u"--startup-runs="))
            options.runs = std::max(1, arg.section(u'=', 1).toInt());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    const StartupOptions startup = takeStartupOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QList<BenchPair> pairs = allPairs();
    registerPairs(pairs);
    Collector collected;
    benchmark::RunSpecifiedBenchmarks(&collected);

    QList<TableRow> rows = benchmarkRows(pairs, collected);
    if (!startup.app.isEmpty() && !startup.bare.isEmpty())
        rows += startupRows(startup.app, startup.bare, startup.runs);
    printTable(rows);
    benchmark::Shutdown();
    return 0;
}
