// The geometry stages of an item: foreground and background picture, the crop filter of the
// frame extraction, and the picture watermark's size, working copy and place.

#include "platform/numbers.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_compositor.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/plain_tool.h"
#include "services/imaging.h"
#include "services/imaging_scale.h"

#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

constexpr int kBackgroundBlur = 30;
constexpr int kBackgroundQuality = 88;

QSize Foreground(const FrameItem& item)
{
    return {item.foregroundWidth, item.foregroundHeight};
}

// The background stretched to the video's size into "Back.bmp", blurred when asked for.
bool PrepareBackground(FrameContext& context)
{
    const RunSettings& options = context.options;
    const FrameItem& item = context.item;
    const QString back = BackgroundPicturePath(context);
    if (options.background.blur) {
        ImageHandle picture;
        bool made = LoadImageFromFile(options.background.picture, picture)
                    && ResampleImage(picture, item.videoWidth, item.videoHeight)
                    && FarBlur(picture, kBackgroundBlur);
        context.run.backgroundExtension = QStringLiteral(".bmp");
        made = made && SaveImageToBmpFile(picture, back);
        DisposeImage(picture);
        return made;
    }
    const QString scaled = context.host.AppDataDir() + QStringLiteral("Back") + context.run.backgroundExtension;
    const bool made = ZoomPic(options.background.picture, scaled, item.videoWidth, item.videoHeight)
                      && BmpToJpg(scaled, back, kBackgroundQuality);
    context.run.backgroundExtension = QStringLiteral(".bmp");
    return made;
}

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

StageOutcome ForegroundStage(FrameContext& context)
{
    FrameItem& item = context.item;
    const QSize foreground = ForegroundSize(item.videoWidth, item.videoHeight, context.options);
    item.foregroundWidth = foreground.width();
    item.foregroundHeight = foreground.height();
    // Frames of non-square pixels are extracted at the displayed size, the canvas's.
    if (item.nonSquarePixels)
        item.foregroundScale = ScaleBackFragment(WholeText(foreground.width()), WholeText(foreground.height()));
    if (!context.options.background.on)
        return StageOutcome::Continue;
    // A background that cannot be made must not be replaced by another run's picture.
    if (!PrepareBackground(context))
        QFile::remove(BackgroundPicturePath(context));
    item.foregroundScale = ForegroundScaleFragment(foreground, context.options);
    return StageOutcome::Continue;
}

StageOutcome CropFilterStage(FrameContext& context)
{
    FrameItem& item = context.item;
    item.cropFilter = CropFilterFragment(item, Foreground(item), context.options);
    return StageOutcome::Continue;
}

StageOutcome PictureWatermarkStage(FrameContext& context)
{
    const RunSettings& options = context.options;
    // A picture that could not be read is left out: the media tool's overlay of a missing or
    // broken picture would make the whole frame extraction fail.
    if (!options.pictureWatermark.on || context.run.watermarkWidth.isEmpty())
        return StageOutcome::Continue;
    FrameItem& item = context.item;
    const WatermarkSize size = FitWatermark(LeadingNumber(context.run.watermarkWidth),
                                            LeadingNumber(context.run.watermarkHeight), Foreground(item),
                                            options.pictureWatermark.zoom);
    item.watermarkWidth = size.scaled ? DoubleText(size.width) : context.run.watermarkWidth;
    item.watermarkHeight = size.scaled ? DoubleText(size.height) : context.run.watermarkHeight;
    PrepareWatermarkCopy(context, size);
    item.watermarkPosition = WatermarkPosition(options.pictureWatermark.placement, Foreground(item), size.width, size.height);
    if (!CompositorDrawsWatermark(options))
        item.overlay = OverlayFragment(options, QFileInfo(WatermarkCopyPath(context)).fileName(), item);
    return StageOutcome::Continue;
}

} // namespace vantrel
