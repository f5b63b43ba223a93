// The picture watermark stage: its draw size, its working copy at that size, its place, and the
// extraction's overlay where the compositor does not draw it.

#include "platform/numbers.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_compositor.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/plain_tool.h"
#include "services/imaging_scale.h"
#include <QFileInfo>

namespace vantrel {

namespace {

// The working copy at the draw size, always made from the user's picture: an earlier item may
// have scaled the copy to another size.
void PrepareWatermarkCopy(FrameContext& context, const WatermarkSize& size)
{
    const QString& picture = context.options.pictureWatermark.picture;
    const QString copy = WatermarkCopyPath(context);
    if (!size.scaled) {
        CopyReplacing(picture, copy);
        return;
    }
    const int width = static_cast<int>(RoundToWhole(size.width));
    const int height = static_cast<int>(RoundToWhole(size.height));
    if (context.run.watermarkExtension == QStringLiteral(".png"))
        ResizePicture(picture, copy, width, height);
    else
        ZoomPic(picture, copy, width, height);
}

} // namespace

WatermarkPlacement PictureWatermarkStage(FrameContext& context, const ItemSource& source, QSize foreground)
{
    const RunSettings& options = context.options;
    // A picture that could not be read is left out: the media tool's overlay of a missing or
    // broken picture would make the whole frame extraction fail.
    if (!options.pictureWatermark.on || context.run.watermarkWidth.isEmpty())
        return {};
    const WatermarkSize size = FitWatermark(LeadingNumber(context.run.watermarkWidth),
                                            LeadingNumber(context.run.watermarkHeight), foreground,
                                            options.pictureWatermark.zoom);
    WatermarkPlacement placement;
    placement.width = size.scaled ? DoubleText(size.width) : context.run.watermarkWidth;
    placement.height = size.scaled ? DoubleText(size.height) : context.run.watermarkHeight;
    PrepareWatermarkCopy(context, size);
    placement.position = WatermarkPosition(options.pictureWatermark.placement, foreground, size.width, size.height);
    if (!CompositorDrawsWatermark(options))
        placement.overlay = OverlayFragment(options, QFileInfo(WatermarkCopyPath(context)).fileName(), source);
    return placement;
}

} // namespace vantrel
