/*
 * Writes control characters other than the tab as two-digit hex escapes, so 0x1b becomes \x1b.
 */
#include "printableline.h"

QString PrintableLine(const QString &line)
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
