#pragma once
// Removing a staging folder with everything below it. An archive decides its tree: paths longer
// than the system takes whole, and folders without write permission (a release's 0555 folder, a
// user's unpack as non-root). Both stop a removal by full paths, and a staging folder that stays
// behind would stand in the way of the next unpack.

#include <QString>

namespace vantrel {

// Removes the folder and everything below it, one name at a time from the folder that holds it
// (never a path longer than one name), giving each folder its owner's write permission before
// emptying it. Links are removed, never followed. True when the folder is gone (or was not
// there); otherwise `error` says what could not be removed.
bool RemoveTree(const QString& folder, QString* error = nullptr);

} // namespace vantrel
