#pragma once

// The editor keeps no settings, yet Qt's file dialog stores its folder
// history with QSettings when it closes. From the making of this object on,
// such settings go nowhere: their folder is the null device, under which no
// file can be made. Nothing is written under the user's configuration
// folder, and no folder of the program's own is made that a killed editor
// would leave behind.
class SettingsKeptApart
{
public:
    SettingsKeptApart();
};
