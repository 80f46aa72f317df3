#pragma once

#include <QString>
#include <QStringList>

// Start-up of a program on the X display named by DISPLAY: the wall time from
// starting the process until its first top-level window is mapped, and the
// peak resident memory of the process over its first seconds, long enough
// for the work it does once its window is up (the editor's history store).
struct StartupSample
{
    double milliseconds = 0;
    double peakMiB = 0;
};

// Starts program in folder (the current one when empty), waits for its
// window, lets it settle and ends it. Fails with a message on stderr and exit
// when the window never comes.
StartupSample measureStartup(const QString &program, const QStringList &arguments = {},
                             const QString &folder = {});
