#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One command over many inputs, as a game's build runs it on a folder of
// maps: each input gets its own output in one folder, named after it.

// Why folder cannot take the outputs: it is missing or no folder. Empty
// when it can.
QString UnfitFolderReason(const QString &folder);

// The output of each input in folder: the input's name with its last suffix
// replaced by suffix ("maps/island.cms" and "png" give "FOLDER/island.png").
QStringList OutputsInFolder(const QStringList &inputs, const QString &folder, const QString &suffix);

// Why the outputs cannot be written together: two inputs that would be
// written to the same file. Empty when each has its own.
QString SharedOutputReason(const QStringList &inputs, const QStringList &outputs);

// Runs command on each input and its output, all of them whatever fails;
// each failure reports itself. Returns 0 when all are done, 1 when any
// failed.
int RunOnEach(const QStringList &inputs, const QStringList &outputs,
              const std::function<int(const QString &input, const QString &output)> &command);
