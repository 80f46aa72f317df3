/*
 * Sends user settings in both the native and the INI format to the null device.
 */
#include "settingsapart.h"

#include <QSettings>

// setPath does not affect QSettings objects that already exist, so this must be made before them.
SettingsKeptApart::SettingsKeptApart()
{
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}
