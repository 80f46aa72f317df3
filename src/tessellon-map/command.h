#pragma once

#include "pictures.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

// One command of the tool, an entry of its table: its line in the overview, its parser's options
// and description, and its job. The table of commands (commandline.cpp)
// drives parsing, help and dispatch; each command's row sits in the file of
// its job.
struct Command
{
    const char *name;
    const char *overview;
    void (*describe)(QCommandLineParser &parser);
    // Whether the command draws a picture with the options it is given, so
    // that the picture program must run it; null for a command that never
    // does.
    bool (*draws)(const QCommandLineParser &parser);
    // Runs the command; pictures is null only for a command that does not
    // draw. Returns the exit status.
    int (*run)(const QCommandLineParser &parser, const Pictures *pictures);
};

// The exit status of arguments that make no sense.
constexpr int UsageError = 2;

// Says what is wrong with the arguments on standard error; returns UsageError.
int WrongUsage(const QString &message);

// The options that several commands share.
const QCommandLineOption &OutputOption();
const QCommandLineOption &PictureOption();
// --take of merge and resolve, repeatable (takeoption.h).
const QCommandLineOption &TakeOption();
