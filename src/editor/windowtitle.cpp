#include "windowtitle.h"

#include <QWidget>

void SetPlainWindowTitle(QWidget *window, const QString &title)
{
    // Qt shows a doubled placeholder as one literal "[*]".
    QString escaped = title;
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    window->setWindowTitle(escaped);
}

QString MapWindowTitle(const QString &name)
{
    constexpr qsizetype Longest = 1000;
    const QString prefix = QStringLiteral("Tessellon - ");
    if (name.size() <= Longest)
        return prefix + name;
    // Counted in code points, never cutting a surrogate pair.
    qsizetype end = 0;
    for (qsizetype points = 0; points < Longest && end < name.size(); ++points)
        end += name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate() ? 2 : 1;
    if (end == name.size())
        return prefix + name;
    return prefix + name.left(end) + QChar(0x2026);
}
