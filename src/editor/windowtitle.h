#pragma once

#include <QString>

class QWidget;

// Sets a window title that shows every character of title. Qt reads "[*]" in a
// title as the place of its modified marker and drops it; a map name may hold it.
void SetPlainWindowTitle(QWidget *window, const QString &title);
