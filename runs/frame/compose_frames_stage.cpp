// The compositing stage of an item: the compositor fed with the geometry, font and switches that
// the earlier stages left in the context.

#include "platform/numbers.h"
#include "runs/frame/frame_compositor.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/media_tool.h"
#include "runs/result_verdict.h"
#include "runs/scratch_folder.h"

namespace vantrel {

namespace {

CompositorItem CompositorItemOf(const FrameContext& context)
{
    const FrameItem& frameItem = context.item;
    const RunHost& host = context.host;
    CompositorItem item = CompositorSwitchesOf(context.options);
    item.imagesFolder = ScratchPath(host.ScratchDriveRoot(), QStringLiteral("Images/"));
    item.backgroundFile = BackgroundPicturePath(context);
    item.watermarkFile = WatermarkCopyPath(context);
    item.bmpWorkFile = host.AppDataDir() + QStringLiteral("Tmp.bmp");
    item.frameCount = frameItem.frameCount;
    item.foreground = QRect(frameItem.foregroundOffset, QSize(frameItem.foregroundWidth, frameItem.foregroundHeight));
    // The watermark and the text are placed inside the foreground, where the extraction's overlay
    // puts the watermark too: with a background the foreground lies at its offset on the canvas.
    item.watermark = QRect(frameItem.foregroundOffset + frameItem.watermarkPosition,
                           QSize(static_cast<int>(RoundToWhole(LeadingNumber(frameItem.watermarkWidth))),
                                 static_cast<int>(RoundToWhole(LeadingNumber(frameItem.watermarkHeight)))));
    item.textPosition = frameItem.foregroundOffset + frameItem.textPosition;
    item.font = host.CanvasFont();
    item.textColour = host.CanvasForeColor();
    item.backColour = host.CanvasBackColor();
    item.row = frameItem.row;
    item.item = {context.run.itemNumber, context.run.itemCount};
    item.itemStart = frameItem.startTime;
    return item;
}

} // namespace

StageOutcome ComposeFramesStage(FrameContext& context)
{
    FrameItem& item = context.item;
    item.frameNumber = 1;
    // The item's working copy was made at this item's size: an earlier item's picture is not it.
    DisposeImage(context.run.watermarkPicture);
    const ComposedFrames composed =
        ComposeItemFrames(context.host, CompositorItemOf(context), context.run.watermarkPicture,
                          [&jobs = context.run.jobs] { return jobs.IsRunning(kMediaTool); });
    item.frameNumber = composed.nextFrame;
    // A source that vanished, was replaced or filled the scratch disk mid-run delivers fewer
    // frames than its length needs: such an item is no result, whatever its assembly gives.
    const double secondsFound = static_cast<double>(composed.framesFound) / kFramesPerSecond;
    const double secondsNeeded = static_cast<double>(item.frameCount) / kFramesPerSecond;
    if (!context.host.StopRequested() && secondsFound < secondsNeeded - LengthTolerance(secondsNeeded))
        item.sourceIncomplete = true;
    return StageOutcome::Continue;
}

} // namespace vantrel
