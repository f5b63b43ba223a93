#pragma once
// The stages of one item of the frame edit run, in the order RunFrameEdit runs them, each in a
// file named after it (item_start_stage.cpp ... item_end_stage.cpp). Each stage tests its own
// switches, takes what it needs of the earlier stages' results as parameters and returns its own
// (runs/frame/frame_item.h); PrepareFrameItem and RunItem (frame_edit.cpp) pass them on.

#include "runs/frame/frame_context.h"
#include "runs/frame/frame_item.h"
#include "runs/frame/frame_commands.h"
#include "runs/result_verdict.h"

#include <optional>

namespace vantrel {

// Run start: the row range, the compression fragment, the copies of the media tool and the
// picture watermark, the scratch reset and, in edit mode with an intro, the intro's frames and audio.
// False, with the reason in the status texts, when the data folder holds no media tool to run or
// a frame folder (the items', the intro's) cannot be emptied or made: then no row can be made and
// the run ends at once.
bool StartFrameRun(FrameContext& context);

// Item start: a fresh frame folder, the row selected, duration, paths and the picture's size.
// Nothing, with the reason in the row's status cell and the status bar, when the item cannot be
// made (no empty frame folder, no readable picture size).
std::optional<ItemSource> StartFrameItem(FrameContext& context, int row);

// Random crop: the crop drawn (none when the crop is off). When the crop is all an item asks
// for, the crop-only job is the whole item, its result settled: then nothing.
std::optional<CropGeometry> RandomCropStage(FrameContext& context, ItemSource& source);
// Time trim: the input-seek fragment and the frame count; nothing when the trim leaves no length.
std::optional<ItemTrim> TimeTrimStage(FrameContext& context, const ItemSource& source);
// Foreground size and place and the background picture "Back.bmp".
ForegroundLayout ForegroundStage(FrameContext& context, const ItemSource& source);
// The crop filter of the frame extraction.
QStringList CropFilterStage(const FrameContext& context, const ItemSource& source, const CropGeometry& crop,
                            QSize foreground);
// The picture watermark's size, working copy and position.
WatermarkPlacement PictureWatermarkStage(FrameContext& context, const ItemSource& source, QSize foreground);
// Audio and frame jobs started, the canvas sized; the source's sound that the result must carry.
SourceSound ExtractionStage(FrameContext& context, const ItemSource& source, const ItemTrim& trim,
                            const ExtractionFilters& filters);
// The text watermark's font size and position.
TextPlacement TextWatermarkStage(FrameContext& context, const ItemSource& source, QSize foreground);
// Assembly target, intro AVI job, direct assembly command.
AssemblyPlan AssemblyPreparationStage(FrameContext& context, const ItemSource& source);

// The item start and the preparing stages above in their order, each result handed to the
// stages after it. Nothing when the item ended early (it cannot be made, the crop-only job, a
// refused trim): it then skips its item end.
std::optional<FrameItem> PrepareFrameItem(FrameContext& context, int row);

// Compositing every frame while and after the extraction runs. False when the extraction
// delivered too few frames for the item's length (a stop is no such fault).
bool ComposeFramesStage(FrameContext& context, const FrameItem& item);

// What the assembly hands to the waits: the job that writes the output last, which the retry
// starts again (no arguments: nothing was started, nothing is retried).
struct AssemblyJob {
    QStringList arguments;
    ToolJobHandle job;
    // Nothing was assembled: the source delivered too few frames, or none of the sound it has.
    bool sourceIncomplete = false;
};

// What the waits and the verdict hand to the speed pass and the item end.
struct ItemVerdict {
    bool retried = false;          // the assembly was made a second time
    bool failed = false;           // the output was refused: no speed pass
    ResultVerdict result;          // the judged output's (its size too), which the speed pass starts from
    QString failureCause;          // what the verdict or the speed pass found, for the status bar
    bool causeCertain = false;     // the cause needs no search of the file system (a failed speed pass)
};

// Frames and audio back into a video, the intro joined in front.
AssemblyJob AssemblyStage(FrameContext& context, const FrameItem& item, bool framesArrived);
// Guarded waits on the output, the one retry and the verdict.
ItemVerdict WaitAndVerdictStage(FrameContext& context, FrameItem& item, const AssemblyJob& assembly);
// Fails the item (the verdict, a result that cannot take its name, a failed speed pass): the
// row says so, its result is removed, and the cause is kept for the item end.
void FailItem(ItemVerdict& verdict, ItemSource& source, RunHost& host, double megabytes, const QString& cause);
// The speed pass and the closing text of an accepted output.
void SpeedPassStage(FrameContext& context, ItemSource& source, ItemVerdict& verdict);
// Scratch cleanup, the failure note and progress.
void ItemEndStage(FrameContext& context, const ItemSource& source, const ItemVerdict& verdict);

// After the last row or a stop: the scratch tree goes, the progress bar returns to 0 and the
// status panel says the run is done.
void EndFrameRun(FrameContext& context);

} // namespace vantrel
