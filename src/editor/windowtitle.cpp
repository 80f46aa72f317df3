#include "windowtitle.h"

#include <QWidget>

void SetPlainWindowTitle(QWidget *window, const QString &title)
{
    // Qt shows a doubled placeholder as one literal "[*]".
    QString escaped = title;
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    window->setWindowTitle(escaped);
}
