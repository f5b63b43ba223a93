// The foreground stage: the size at which frames are extracted and drawn, their place on the
// canvas, and the background picture "Back.bmp" behind them.

#include "platform/numbers.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "runs/plain_tool.h"
#include "services/imaging.h"
#include "services/imaging_scale.h"
#include <QFile>

namespace vantrel {

namespace {

constexpr int kBackgroundBlur = 30;
constexpr int kBackgroundQuality = 88;

// The background stretched to the video's size into "Back.bmp", blurred when asked for.
bool PrepareBackground(FrameContext& context, const ItemSource& source)
{
    const RunSettings& options = context.options;
    const QString back = BackgroundPicturePath(context);
    if (options.background.blur) {
        ImageHandle picture;
        bool made = LoadImageFromFile(options.background.picture, picture)
                    && ResampleImage(picture, source.videoWidth, source.videoHeight)
                    && FarBlur(picture, kBackgroundBlur);
        context.run.backgroundExtension = QStringLiteral(".bmp");
        made = made && SaveImageToBmpFile(picture, back);
        DisposeImage(picture);
        return made;
    }
    const QString scaled = context.host.AppDataDir() + QStringLiteral("Back") + context.run.backgroundExtension;
    const bool made = ZoomPic(options.background.picture, scaled, source.videoWidth, source.videoHeight)
                      && BmpToJpg(scaled, back, kBackgroundQuality);
    context.run.backgroundExtension = QStringLiteral(".bmp");
    return made;
}

} // namespace

ForegroundLayout ForegroundStage(FrameContext& context, const ItemSource& source)
{
    const RunSettings& options = context.options;
    const QSize video(source.videoWidth, source.videoHeight);
    ForegroundLayout layout;
    layout.size = ForegroundSize(source.videoWidth, source.videoHeight, options);
    layout.offset = ForegroundOffset(video, layout.size, options);
    // Frames of non-square pixels are extracted at the displayed size, the canvas's.
    if (source.nonSquarePixels)
        layout.scale = ScaleBackFragment(WholeText(layout.size.width()), WholeText(layout.size.height()));
    if (!options.background.on)
        return layout;
    // A background that cannot be made must not be replaced by another run's picture.
    if (!PrepareBackground(context, source))
        QFile::remove(BackgroundPicturePath(context));
    layout.scale = ForegroundScaleFragment(layout.size, options);
    return layout;
}

} // namespace vantrel
