// The foreground stage: the size at which frames are extracted and drawn, and the background
// picture "Back.bmp" behind them.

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

} // namespace vantrel
