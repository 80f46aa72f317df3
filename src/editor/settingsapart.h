#pragma once

#include <QTemporaryDir>

// The editor keeps no settings, yet Qt's file dialog stores its folder
// history with QSettings when it closes. While this object lives, such
// settings go to a temporary folder of the program's own, removed with it,
// and never under the user's configuration folder.
class SettingsKeptApart
{
public:
    SettingsKeptApart();

private:
    QTemporaryDir m_folder;
};
