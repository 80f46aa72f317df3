#pragma once

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

// A benchmark of the editor's real code and the floor it is compared with:
// the least work that the same result needs, run in the same process.
struct BenchPair
{
    // PerEvent: under 100 µs. CloseToFloor: within 1.2 times the floor;
    // NearFloor: within 1.3 times; WithinThreeTimesFloor: within 3 times.
    enum class Goal { None, PerEvent, CloseToFloor, NearFloor, WithinThreeTimesFloor };

    QString title;
    QString floorTitle;
    void (*measure)(benchmark::State &);
    void (*floor)(benchmark::State &);
    Goal goal = Goal::None;
};

QList<BenchPair> pointerBenchmarks();
QList<BenchPair> drawingBenchmarks();
QList<BenchPair> bulkBenchmarks();
QList<BenchPair> mapFileBenchmarks();
QList<BenchPair> textBenchmarks();
QList<BenchPair> mapCliBenchmarks();
QList<BenchPair> gitBenchmarks();
QList<BenchPair> conflictsBenchmarks();
