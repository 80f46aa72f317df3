#pragma once

#include <QCommandLineParser>
#include <QString>

#include <functional>

// What render, export and import share: one output per input, to a file
// with -o (- for standard output), or with -d into a folder, each output
// named after its input (batch.h).

// What a command does with one input and its output, and the suffix of the
// outputs it names in a folder; or, in usage, why its options make no sense.
struct FileJob
{
    std::function<int(const QString &input, const QString &output)> run;
    QString suffix;
    QString usage;
};

// The job of a command for its parser's options; output is empty for -d.
using JobOf = std::function<FileJob(const QCommandLineParser &parser, const QString &output)>;

// Adds -o and -d.
void AddOutputOptions(QCommandLineParser &parser);

// Checks the inputs and outputs the parser was given, and runs the job on
// each input. Returns the exit status.
int RunFileCommand(const QString &command, const QCommandLineParser &parser, const JobOf &jobOf);

// Whether fileName ends in .suffix, in any case.
bool HasSuffix(const QString &fileName, const QString &suffix);
