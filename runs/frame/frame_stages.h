#pragma once
// The stages of one item of the frame edit run, in the order RunFrameEdit runs them, each in a
// file named after it (random_crop_stage.cpp ... item_end_stage.cpp). Each stage tests its own
// switches; the preparing stages leave the item's geometry and jobs in the item,
// the later ones hand their results on.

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

// Random crop; when the crop is all an item asks for, the crop-only job is the whole item.
StageOutcome RandomCropStage(FrameContext& context);
// Time trim: the input-seek fragment and the frame count.
StageOutcome TimeTrimStage(FrameContext& context);
// The later stages count their elapsed time from here.
StageOutcome RestartItemClockStage(FrameContext& context);
// Foreground size and the background picture "Back.bmp".
StageOutcome ForegroundStage(FrameContext& context);
// The crop filter of the frame extraction.
StageOutcome CropFilterStage(FrameContext& context);
// The picture watermark's size, working copy and position.
StageOutcome PictureWatermarkStage(FrameContext& context);
// Audio and frame jobs, canvas size, foreground offset.
StageOutcome ExtractionStage(FrameContext& context);
// The text watermark's font size and position.
StageOutcome TextWatermarkStage(FrameContext& context);
// Assembly target, intro AVI job, direct assembly command.
StageOutcome AssemblyPreparationStage(FrameContext& context);
// Compositing every frame while and after the extraction runs.
StageOutcome ComposeFramesStage(FrameContext& context);

// The stages that prepare an item and compose its frames, in their order. The later stages
// (RunItem in frame_edit.cpp) each take what the one before hands on.
inline constexpr std::array<FrameStage, 10> kFrameStages = {
    RandomCropStage,      TimeTrimStage,          RestartItemClockStage,
    ForegroundStage,      CropFilterStage,        PictureWatermarkStage,
    ExtractionStage,      TextWatermarkStage,     AssemblyPreparationStage,
    ComposeFramesStage,
};

// What the assembly hands to the waits: the job that writes the output last, which the retry
// starts again (no arguments: nothing was started, nothing is retried).
struct AssemblyJob {
    QStringList arguments;
    ToolJobHandle job;
};

// What the waits and the verdict hand to the speed pass and the item end.
struct ItemVerdict {
    double finalSizeMegabytes = 0; // measured after the final wait
    bool retried = false;          // the assembly was made a second time
    bool failed = false;           // the output was refused: no speed pass
    ResultVerdict result;          // the accepted output's, which the speed pass starts from
    QString failureCause;          // what the verdict or the speed pass found, for the status bar
    bool causeCertain = false;     // the cause needs no search of the file system (a failed speed pass)
};

// Frames and audio back into a video, the intro joined in front.
AssemblyJob AssemblyStage(FrameContext& context);
// Guarded waits on the output, the one retry and the verdict.
ItemVerdict WaitAndVerdictStage(FrameContext& context, const AssemblyJob& assembly);
// Fails the item (the verdict, a result that cannot take its name, a failed speed pass): the
// row says so, its result is removed, and the cause is kept for the item end.
void FailItem(ItemVerdict& verdict, FrameItem& item, RunHost& host, double megabytes, const QString& cause);
// The speed pass and the closing text of an accepted output.
void SpeedPassStage(FrameContext& context, ItemVerdict& verdict);
// Scratch cleanup, the failure note and progress.
void ItemEndStage(FrameContext& context, const ItemVerdict& verdict);

// After the last row or a stop: the scratch tree goes, the progress bar returns to 0 and the
// status panel says the run is done.
void EndFrameRun(FrameContext& context);

} // namespace vantrel
