#pragma once
// The merge run: every MergeGroup of the merge list (all with ChBat, else the selected one)
// becomes one numbered MP4 file in the output folder, 0000.mp4 first. All files of a group are
// turned into part files side by side, then joined with the media tool's concat input.

#include "runs/edit_options.h"
#include "runs/run_host.h"

namespace vantrel {

// fast: ChFast, the parts are stream copies. A stop request is honoured between groups.
void RunMerge(RunHost& host, const EditOptions& options, bool fast);

} // namespace vantrel
