#pragma once
// Where the plain edit run writes. Every final name comes from the run's RunOutputNames, so no
// result lands on a source file of the grid or on another row's result.

#include "runs/output_names.h"

#include <QString>

namespace vantrel {

// The row's output: the output folder + name + ".mp4", or its next free "name(n).mp4" (claimed for the run).
QString PlainOutputPath(RunOutputNames& names, const QString& outputFolder, const QString& name);

} // namespace vantrel
