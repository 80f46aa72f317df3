#include "settingsapart.h"

#include <QSettings>

SettingsKeptApart::SettingsKeptApart()
{
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_folder.path());
}
