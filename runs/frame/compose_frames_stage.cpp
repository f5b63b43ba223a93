// The compositing stage of an item: the compositor fed with the prepared item's geometry, the
// canvas font and the switches; it says whether the source delivered all the frames it needs.

#include "platform/numbers.h"
#include "runs/frame/frame_compositor.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/media_tool.h"
#include "runs/result_verdict.h"

namespace vantrel {

namespace {

CompositorItem CompositorItemOf(const FrameContext& context, const FrameItem& frameItem)
{
    const RunHost& host = context.host;
    const ForegroundLayout& foreground = frameItem.foreground;
    CompositorItem item = CompositorSwitchesOf(context.options);
    item.imagesFolder = ItemFramesPath(host.ScratchDriveRoot());
    item.backgroundFile = BackgroundPicturePath(context);
    item.watermarkFile = WatermarkCopyPath(context);
    item.bmpWorkFile = BmpWorkFilePath(context);
    item.frameCount = frameItem.trim.frameCount;
    item.foreground = QRect(foreground.offset, foreground.size);
    // The watermark and the text are placed inside the foreground, where the extraction's overlay
    // puts the watermark too: with a background the foreground lies at its offset on the canvas.
    item.watermark = QRect(foreground.offset + frameItem.watermark.position,
                           QSize(static_cast<int>(RoundToWhole(LeadingNumber(frameItem.watermark.width))),
                                 static_cast<int>(RoundToWhole(LeadingNumber(frameItem.watermark.height)))));
    item.textPosition = foreground.offset + frameItem.text.position;
    item.font = host.CanvasFont();
    item.textColour = host.CanvasForeColor();
    item.backColour = host.CanvasBackColor();
    item.row = frameItem.source.row;
    item.item = context.run.Position();
    item.itemStart = frameItem.source.startTime;
    return item;
}

} // namespace

bool ComposeFramesStage(FrameContext& context, const FrameItem& item)
{
    // Loaded at its first use in this item: the item's working copy was made at this item's size,
    // so an earlier item's picture is not it.
    ImageHandle watermark;
    const ComposedFrames composed = ComposeItemFrames(context.host, CompositorItemOf(context, item), watermark,
                                                      [&jobs = context.run.jobs] { return jobs.IsRunning(kMediaTool); });
    // A source that vanished, was replaced or filled the scratch disk mid-run delivers fewer
    // frames than its length needs: such an item is no result, whatever its assembly gives.
    const double secondsFound = static_cast<double>(composed.framesFound) / kWorkingFrameRate;
    const double secondsNeeded = static_cast<double>(item.trim.frameCount) / kWorkingFrameRate;
    return context.host.StopRequested() || secondsFound >= secondsNeeded - LengthTolerance(secondsNeeded);
}

} // namespace vantrel
