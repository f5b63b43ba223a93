#pragma once
// Where the plain edit run writes. Every path comes from the run's RunOutputNames, so no result
// or work file lands on a source file of the grid or on another row's result.

#include "runs/output_names.h"

#include <QString>

namespace vantrel {

// The row's output: LOutDir + name + ".mp4", or its next free "name(n).mp4" (claimed for the run).
QString PlainOutputPath(RunOutputNames& names, const QString& outputFolder, const QString& name);

// The speed pass's work file: the output's folder + "Tmp.mp4", moved aside when that is a
// source or a result of this run (the row's own output included).
QString SpeedWorkFile(const RunOutputNames& names, const QString& outputPath);

} // namespace vantrel
