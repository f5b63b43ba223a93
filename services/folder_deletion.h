#pragma once

#include <QString>

namespace vantrel {

// Deletes a folder with all it holds (or a file) at once and for good: no question, no window, no
// trash. A symbolic link is removed itself, never what it points to. It refuses an empty path,
// "/", the home folder and any folder that holds the home folder. True when the path is gone;
// false on a refusal, a path that does not exist, or a failure.
bool DeleteFolderTree(const QString& path);

} // namespace vantrel
