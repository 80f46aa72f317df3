/*
 * Writes messages to standard error as UTF-8, one line a call.
 */
#include "complain.h"

#include "mapversions/printableline.h"

#include <cstdio>

void Complain(const QString &line)
{
    std::fputs(qUtf8Printable(PrintableLine(line) + u'\n'), stderr);
}

int Failed(const QString &line)
{
    Complain(line);
    return 1;
}
