#pragma once
// The merge run: every MergeGroup of the merge list (all when every row is asked for, else the selected one)
// becomes one numbered MP4 file in the output folder, 0000.mp4 first. All files of a group are
// turned into part files side by side, then joined with the media tool's concat input.

#include "runs/run_settings.h"
#include "runs/run_host.h"

namespace vantrel {

// With the settings' fast merge the parts are stream copies. A stop request is honoured between
// groups.
void RunMerge(RunHost& host, const RunSettings& options);

} // namespace vantrel
