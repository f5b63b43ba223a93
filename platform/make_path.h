#pragma once

#include <QString>

namespace vantrel {

// Creates the folder of a path with all missing parents. The path names a folder when it ends
// in "/"; otherwise its last component is a file name and only the folders before it are made.
// True when the folder exists afterwards.
bool MakeSureDirectoryPathExists(const QString& path);

} // namespace vantrel
