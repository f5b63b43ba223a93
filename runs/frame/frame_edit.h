#pragma once
// The frame edit run: every processed grid row becomes one MP4 file in the output folder. Each
// item is cut and cropped by the media tool, taken apart into its audio and numbered JPEG
// frames, composed frame by frame on the hidden canvas (background, picture and text
// watermark), assembled again (with the intro clip in front when one is chosen), optionally
// changed in speed, and judged. The stages and their order: runs/frame/frame_stages.h.

#include "runs/run_settings.h"
#include "runs/run_host.h"

namespace vantrel {

// Hands the last crop value drawn back in options.crop.lastDrawn, so the window can show it
// after the run.
void RunFrameEdit(RunHost& host, RunSettings& options);

} // namespace vantrel
