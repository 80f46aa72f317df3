#pragma once

#include "pictures.h"

#include <QStringList>

// Parses the arguments of tessellon-map (the program name first) and runs
// the command they name. Returns the exit status: 0 done, 1 failed, 2 for
// arguments that make no sense. Without pictures, a command that draws is
// handed over to the picture program (handover.h) instead of run.
int RunCommandLine(const QStringList &arguments, const Pictures *pictures);
