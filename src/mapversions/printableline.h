#pragma once

#include <QString>

// line as a terminal shows it whole: a line of a map file may hold any
// control character, and a NUL would cut the line short, an escape sequence
// act on the terminal. Each but the tab is written as \xHH.
QString PrintableLine(const QString &line);
