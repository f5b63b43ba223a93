#pragma once
// The plain edit run: every grid row (all rows when asked for, else the current one) becomes one MP4
// file in the output folder, made by media-tool jobs alone. A row gets one main command (time
// cut, rotation or flip, compression, the precise frame rate), then the further passes in their
// fixed order, the verdict on the output's size, the optional speed pass, and the row end.

#include "runs/run_settings.h"
#include "runs/run_host.h"

namespace vantrel {

void RunPlainEdit(RunHost& host, const RunSettings& options);

} // namespace vantrel
