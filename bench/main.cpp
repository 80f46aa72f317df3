// Runs every benchmark beside its floor, optionally measures start-up against
// the bare Qt program, and prints one table.
//
//   tessellon_bench [--startup-app=PATH --startup-bare=PATH [--startup-runs=N]] [benchmark flags]
//
// The benchmarks run on the offscreen platform; start-up is measured on the X
// display named by DISPLAY.

#include "benchpair.h"
#include "conflictedrepository.h"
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
    // Both maps are keyed by the registered name, which is a pair's title or its floorName().
    // benchmarkRows() finds the results by building the same names again.
    QMap<QString, double> microseconds;
    QMap<QString, QString> errors;

    bool ReportContext(const Context &) override { return true; }

    // With several repetitions, the single runs are passed over and only the median aggregate is
    // stored. With one repetition there is no aggregate to wait for, so the run itself counts. A
    // failed run stores its message and no time.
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
                // The adjusted time is in the unit the benchmark was registered with, so this is
                // microseconds only because registerPairs() sets kMicrosecond.
                microseconds[name] = run.GetAdjustedRealTime();
                // The processor time of the benchmark's own thread, the
                // interface's, beside the wall time: where they part, the
                // thread waited, for the disk or for a processor.
                std::fprintf(stderr, "%-75s %12.2f us, its thread's processor %12.2f us\n", qPrintable(name),
                             run.GetAdjustedRealTime(), run.GetAdjustedCPUTime());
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
           + mapCliBenchmarks() + gitBenchmarks() + conflictsBenchmarks();
}

// Registers two benchmarks for each pair, the measured one and its floor. UseRealTime() makes wall
// time decide how many iterations are run, so time spent waiting for the disk or a child process
// counts too.
void registerPairs(const QList<BenchPair> &pairs)
{
    for (const BenchPair &pair : pairs) {
        benchmark::RegisterBenchmark(pair.title.toStdString().c_str(), pair.measure)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark(floorName(pair).toStdString().c_str(), pair.floor)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
}

// Joins the two results of each pair into one table row, in the order of the pairs. A time that
// was not collected, as after an error, comes out of value() as 0.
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
        else if (pair.goal == BenchPair::Goal::NearFloor)
            row.goal = TableRow::Goal::Within1_3TimesFloor;
        else if (pair.goal == BenchPair::Goal::WithinThreeTimesFloor)
            row.goal = TableRow::Goal::Within3TimesFloor;
        // The measured benchmark's error comes first, then the floor's; the text stays empty if
        // neither failed.
        row.error = collected.errors.value(pair.title, collected.errors.value(floorName(pair)));
        rows << row;
    }
    return rows;
}

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 4 and 9 give 3.
// There must be at least one value, which holds here because takeStartupOptions() keeps runs at 1
// or more.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct StartupSamples
{
    std::vector<double> milliseconds;
    std::vector<double> peakMiB;

    void add(const StartupSample &sample)
    {
        milliseconds.push_back(sample.milliseconds);
        peakMiB.push_back(sample.peakMiB);
    }
};

// Alternates the programs so that all meet the same state of the machine:
// the editor as it starts, the same without its history store, the bare Qt
// program, and the merge window on a real conflict as git mergetool starts
// it.
QList<TableRow> startupRows(const QString &app, const QString &bare, int runs)
{
    const QStringList noHistory{QStringLiteral("--no-history")};
    // Must outlive each call of mergeWindow, which starts the program in this repository's folder.
    const ConflictedRepository conflict;
    const auto mergeWindow = [&] { return measureStartup(app, conflict.mergeArguments(), conflict.folder()); };
    // One start of each kind whose result is dropped, so the cost of first loading the programs
    // and libraries from disk does not fall on a recorded run.
    measureStartup(app);
    measureStartup(app, noHistory);
    measureStartup(bare);
    mergeWindow();
    StartupSamples editor, withoutStore, bareQt, merging;
    for (int run = 0; run < runs; ++run) {
        const StartupSample a = measureStartup(app);
        const StartupSample n = measureStartup(app, noHistory);
        const StartupSample b = measureStartup(bare);
        const StartupSample m = mergeWindow();
        std::fprintf(stderr,
                     "start-up run %d: editor %.1f ms %.1f MiB, --no-history %.1f ms %.1f MiB, bare Qt %.1f ms %.1f MiB, "
                     "merge window %.1f ms %.1f MiB\n",
                     run + 1, a.milliseconds, a.peakMiB, n.milliseconds, n.peakMiB, b.milliseconds, b.peakMiB,
                     m.milliseconds, m.peakMiB);
        editor.add(a);
        withoutStore.add(n);
        bareQt.add(b);
        merging.add(m);
    }
    const QString ofRuns = QStringLiteral(" (median of %1)").arg(runs);
    const QString started = QStringLiteral("start-up until the window is mapped") + ofRuns;
    const QString peak = QStringLiteral("peak resident memory, the history store open") + ofRuns;
    const QString noStore = QStringLiteral("the same, --no-history") + ofRuns;
    const QString bareWindow = QStringLiteral("bare Qt window, same size, three empty menus") + ofRuns;
    const QString merge = QStringLiteral("the merge window on a conflict of three fields, until mapped") + ofRuns;
    const QString editorStarted = QStringLiteral("the editor's start-up above") + ofRuns;
    const QString ms = QStringLiteral("ms"), mib = QStringLiteral("MiB");
    // The editor's time is used three times: against itself without the store, against the bare
    // window, and as the floor of the merge window. The merge window's peak memory goes only to
    // the progress line on stderr.
    return {
        {started, median(editor.milliseconds), noStore, median(withoutStore.milliseconds), ms,
         TableRow::Goal::Within1_05TimesFloor},
        {peak, median(editor.peakMiB), noStore, median(withoutStore.peakMiB), mib, TableRow::Goal::Within1_05TimesFloor},
        {started, median(editor.milliseconds), bareWindow, median(bareQt.milliseconds), ms,
         TableRow::Goal::Within1_1TimesFloor},
        {peak, median(editor.peakMiB), bareWindow, median(bareQt.peakMiB), mib, TableRow::Goal::Within1_1TimesFloor},
        {merge, median(merging.milliseconds), editorStarted, median(editor.milliseconds), ms,
         TableRow::Goal::Within1_5TimesFloor},
    };
}

struct StartupOptions
{
    QString app;
    QString bare;
    // An odd default, so the median is a value that was really measured and not an average of two.
    int runs = 9;
};

// Takes the start-up options out of argv and leaves the rest for the benchmark library.
StartupOptions takeStartupOptions(int &argc, char **argv)
{
    StartupOptions options;
    // Arguments that stay are moved down over those taken out, and argv[0] is left alone. kept
    // never passes i, so nothing unread is overwritten. With --startup-runs=5 and then a benchmark
    // flag, the flag moves from argv[2] to argv[1] and argc becomes 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // section() from field 1 returns everything after the first equals sign, so a path that
        // contains another one stays whole. For the number of runs, text that is not a number
        // converts to 0 and is raised to 1.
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
    // Has to come before the benchmark library sees argv, because ReportUnrecognizedArguments()
    // below would take the start-up options for mistakes and end the program.
    const StartupOptions startup = takeStartupOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The platform is chosen as QApplication is constructed, so the variable must be set before
    // that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QList<BenchPair> pairs = allPairs();
    registerPairs(pairs);
    // Passed as the reporter, it takes the place of the library's own console output; the results
    // appear as its lines on stderr and in the table printed at the end.
    Collector collected;
    benchmark::RunSpecifiedBenchmarks(&collected);

    QList<TableRow> rows = benchmarkRows(pairs, collected);
    // Start-up is measured only if both programs are given, and after the benchmarks, so the two
    // do not compete for the processor.
    if (!startup.app.isEmpty() && !startup.bare.isEmpty())
        rows += startupRows(startup.app, startup.bare, startup.runs);
    printTable(rows);
    benchmark::Shutdown();
    return 0;
}
