// Points this test process's preferences at the folder where kelvara-cli, started with XDG_CONFIG_HOME set to
// it, keeps them. Qt reads XDG_CONFIG_HOME only once per process, so setting the variable again in a later
// test of the same process would leave the store in the first test's folder.
#pragma once

#include <string>

#include <QSettings>
#include <QString>

inline void useSettingsFolder(const std::string& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder));
}
