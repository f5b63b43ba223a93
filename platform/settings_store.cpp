/*
 * Keeps text settings in one INI file per application, opened anew for each read or write.
 */
#include "platform/settings_store.h"

#include <QSettings>
#include <QStandardPaths>

namespace vantrel {

namespace {

QString Key(const QString& section, const QString& name)
{
    // QSettings takes the part before the slash as the INI group, so "View" and "Zoom" give Zoom
    // under [View].
    return section + u'/' + name;
}

} // namespace

QString SettingsFile(const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + application + QStringLiteral(".ini");
}

QString ReadSetting(const QString& application, const QString& section, const QString& name,
                    const QString& fallback)
{
    const QSettings settings(SettingsFile(application), QSettings::IniFormat);
    return settings.value(Key(section, name), fallback).toString();
}

bool WriteSetting(const QString& application, const QString& section, const QString& name,
                  const QString& value)
{
    QSettings settings(SettingsFile(application), QSettings::IniFormat);
    settings.setValue(Key(section, name), value);
    // setValue changes only memory; sync writes the file now, so that status can report a failed
    // write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace vantrel
