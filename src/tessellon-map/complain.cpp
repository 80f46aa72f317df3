#include "complain.h"

#include <cstdio>

namespace {

// A line as a terminal shows it whole: a line of a map file may hold any
// control character, and a NUL would cut the line short, an escape sequence
// act on the terminal. Each but the tab is written as \xHH.
QString printable(const QString &line)
{
    QString shown;
    shown.reserve(line.size());
    for (QChar c : line) {
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

void Complain(const QString &line)
{
    std::fputs(qUtf8Printable(printable(line) + u'\n'), stderr);
}
