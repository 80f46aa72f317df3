#pragma once

#include <QString>

// The tool's one way to say something on standard error.

// Prints one line to standard error, as PrintableLine (printableline.h).
void Complain(const QString &line);

// Complains of line; returns 1, the status of a command that failed.
int Failed(const QString &line);
