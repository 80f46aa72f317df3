#pragma once

#include <QStringList>

// Parses the arguments of tessellon-map (the program name first) and runs
// the command they name. Returns the exit status: 0 done, 1 failed, 2 for
// arguments that make no sense.
int RunCommandLine(const QStringList &arguments);
