#pragma once
// Where a helper program is installed, found the way the programs expect a registered
// application to be found: the "App Paths" store (system-wide first, then this user's), then
// the program folder, then PATH. The store is the INI file AppPaths.ini in the configuration
// folders ($XDG_CONFIG_DIRS, then $XDG_CONFIG_HOME), group "AppPaths", one key per logical name:
//
//     [AppPaths]
//     WinRAR.exe=/opt/archiver/WinRAR
//
// The build registers nothing outside its own folder: a program in the program folder counts as
// registered.

#include <QString>

namespace vantrel {

// The full path of the program with the logical name ("WinRAR.exe"); "" when none is found.
// A path in the store counts only when an executable file is there.
QString AppPath(const QString& logicalName);

} // namespace vantrel
