#pragma once

#include <QString>

class QWidget;

// Sets a window title that shows every character of title. Qt reads "[*]" in a
// title as the place of its modified marker and drops it; a map name may hold it.
void SetPlainWindowTitle(QWidget *window, const QString &title);

// The main window's title for a map: "Tessellon - " and the name, of which
// at most the first 1,000 characters are shown, then "…". The X server
// refuses a request as long as a name of megabytes and ends the program.
QString MapWindowTitle(const QString &name);
