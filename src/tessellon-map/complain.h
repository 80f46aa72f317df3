#pragma once

#include <QString>

// The tool's one way to say something on standard error.

// Prints one line to standard error, its control characters but the tab
// written as \xHH.
void Complain(const QString &line);
