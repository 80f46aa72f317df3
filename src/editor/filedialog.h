#pragma once

#include "platformdialogs.h"

#include <QString>

class QWidget;

// The open/save dialog shared by Open Map and Save Map; it offers the file
// name last chosen in either command again.
class FileDialog
{
public:
    QString Filter;
    QString FileName;

    // Each shows the dialog and returns false when the user cancels. The
    // save dialog calls question, when given, before it takes an existing
    // file (see PlatformDialogs::saveFileName).
    bool ShowOpen(QWidget *parent);
    bool ShowSave(QWidget *parent, const PlatformDialogs::ReplaceQuestion &question = {});
};
