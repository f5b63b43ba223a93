// The foreground stage: the size at which frames are extracted and drawn, their place on the
// canvas, and the background picture "Back.bmp" behind them.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_files.h"
#include "runs/frame/frame_stages.h"
#include "services/imaging.h"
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
    const QString scaled = ScaledBackgroundPath(context);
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
    layout.scale = ForegroundScaleFragment(source, layout.size, options);
    // A background that cannot be made must not be replaced by another run's picture.
    if (options.background.on && !PrepareBackground(context, source))
        QFile::remove(BackgroundPicturePath(context));
    return layout;
}

} // namespace vantrel
