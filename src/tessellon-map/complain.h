#pragma once

#include <QString>

// The tool's one way to say something on standard error.

// line as a terminal shows it whole: a line of a map file may hold any
// control character, and a NUL would cut the line short, an escape sequence
// act on the terminal. Each but the tab is written as \xHH.
QString PrintableLine(const QString &line);

// Prints one line to standard error, as PrintableLine.
void Complain(const QString &line);
