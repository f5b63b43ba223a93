#pragma once
// The per-user settings store: one INI file per application name in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), one group per section, text values.

#include <QString>

namespace vantrel {

// The file that holds an application's settings: CONFIG/APPLICATION.ini.
QString SettingsFile(const QString& application);

// The value, or `fallback` when it does not exist.
QString ReadSetting(const QString& application, const QString& section, const QString& name,
                    const QString& fallback = {});

// Writes the value at once (other processes read the file). False when it cannot be written.
bool WriteSetting(const QString& application, const QString& section, const QString& name,
                  const QString& value);

} // namespace vantrel
