#pragma once
// The stages of one item of the frame edit run, in the order RunFrameEdit runs them. Each stage
// tests its own switches and leaves its results in the context for the stages after it.

#include "runs/frame/frame_context.h"

#include <array>

namespace vantrel {

enum class StageOutcome {
    Continue,       // the next stage follows
    ItemEndedEarly, // the item is over without its item end (crop only, a refused trim or size)
};

using FrameStage = StageOutcome (*)(FrameContext&);

// Run start: the row range, the compression fragment, the copies of the media tool and the
// picture watermark, the scratch reset and, in edit mode with an intro, the intro's frames and audio.
// False, with the reason in the status texts, when the data folder holds no media tool to run:
// then no row can be made and the run ends at once.
bool StartFrameRun(FrameContext& context);

// Item start: a fresh frame folder, the row selected, duration, frame count, paths and the
// picture's size. False, with the reason in the row's status cell, when the item cannot be made.
bool StartFrameItem(FrameContext& context, int row);

// Random crop; when the crop is all an item asks for, the crop-only job is the whole item (frame_crop_trim.cpp).
StageOutcome RandomCropStage(FrameContext& context);
// Time trim: the input-seek fragment and the frame count (frame_crop_trim.cpp).
StageOutcome TimeTrimStage(FrameContext& context);
// The later stages count their elapsed time from here (frame_edit.cpp).
StageOutcome RestartItemClockStage(FrameContext& context);
// Foreground size and the background picture "Back.bmp" (frame_geometry.cpp).
StageOutcome ForegroundStage(FrameContext& context);
// The crop filter of the frame extraction (frame_geometry.cpp).
StageOutcome CropFilterStage(FrameContext& context);
// The picture watermark's size, working copy and position (frame_geometry.cpp).
StageOutcome PictureWatermarkStage(FrameContext& context);
// Audio and frame jobs, canvas size, foreground offset (frame_extraction.cpp).
StageOutcome ExtractionStage(FrameContext& context);
// The text watermark's font size and position (frame_extraction.cpp).
StageOutcome TextWatermarkStage(FrameContext& context);
// Assembly target, intro AVI job, direct assembly command (frame_extraction.cpp).
StageOutcome AssemblyPreparationStage(FrameContext& context);
// Compositing every frame while and after the extraction runs.
StageOutcome ComposeFramesStage(FrameContext& context);
// Frames and audio back into a video, the intro joined in front.
StageOutcome AssemblyStage(FrameContext& context);
// Guarded waits, the one retry and the verdict.
StageOutcome WaitAndVerdictStage(FrameContext& context);
// The speed pass and the closing text of an item without a retry.
StageOutcome SpeedPassStage(FrameContext& context);
// Scratch cleanup and progress.
StageOutcome ItemEndStage(FrameContext& context);

inline constexpr std::array<FrameStage, 14> kFrameStages = {
    RandomCropStage,      TimeTrimStage,          RestartItemClockStage,
    ForegroundStage,      CropFilterStage,        PictureWatermarkStage,
    ExtractionStage,      TextWatermarkStage,     AssemblyPreparationStage,
    ComposeFramesStage,   AssemblyStage,          WaitAndVerdictStage,
    SpeedPassStage,       ItemEndStage,
};

// After the last row or a stop: the scratch tree goes, the progress bar returns to 0 and the
// status panel says the run is done.
void EndFrameRun(FrameContext& context);

} // namespace vantrel
