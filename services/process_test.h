#pragma once

#include <QString>

namespace vantrel {

// Whether a process with the logical name runs ("DuzEdeda.exe"): whole name, letter case
// ignored, no path part, no wildcard. With moreThanOne, whether two or more such processes run.
// A process list that cannot be read gives false.
bool IsProcessRunning(const QString& name, bool moreThanOne = false);

} // namespace vantrel
