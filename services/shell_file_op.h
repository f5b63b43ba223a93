#pragma once

#include <QString>

namespace vantrel {

// The silent file operation of the runs. Operation "3" deletes source (a folder with all it
// holds, or a file) at once and for good: no question, no window, no trash. A symbolic link
// is removed itself, never what it points to. It refuses an empty path, "/", the home folder
// and any folder that holds the home folder. target is not used by a deletion. True when the
// source is gone; false on a refusal, a source that does not exist, a failure, or an operation
// other than deletion.
bool ShellFileOp(const QString& source, const QString& target, const QString& operation);

} // namespace vantrel
