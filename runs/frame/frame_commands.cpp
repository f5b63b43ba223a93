/*
 * Builds the argument lists for taking an item and the intro apart into JPEG frames and MP3 audio,
 * and for the first assembly step afterwards. The fragment functions turn settings and source
 * geometry into filter and size options, or into nothing, and FrameExtractionCommand strings them
 * together. The run settings decide the frame names and the assembly target, so extraction and
 * assembly must be built from the same settings. The crop-only job stands apart: it goes from
 * source to output without scratch files.
 */
#include "runs/frame/frame_commands.h"

#include "platform/numbers.h"
#include "runs/direct/plain_commands.h"
#include "runs/fitted_picture.h"
#include "runs/frame/frame_files.h"
#include "runs/frame_file_names.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"
#include "runs/scratch_folder.h"
#include "runs/working_frame_rate.h"

namespace vantrel {

namespace {

QString DimensionsText(std::int64_t width, std::int64_t height)
{
    return WholeText(width) + QLatin1Char(':') + WholeText(height);
}

QStringList SizeFragment(std::int64_t width, std::int64_t height)
{
    return {QStringLiteral("-s"), DimensionsText(width, height)};
}

// The crop's numbers are pixels of the displayed picture: a picture of non-square pixels is
// brought to that size first.
QStringList CropFilter(const ItemSource& source, const CropGeometry& crop)
{
    // The scaling prefix brings its own comma, so the parts are simply strung together: 1024x576
    // shown, cropped to 1000x562 at 12,7, gives "scale=1024:576,setsar=1,crop=1000:562:12:7".
    return {QStringLiteral("-vf"), ShownPictureFilter(source) + QStringLiteral("crop=")
                                       + DimensionsText(crop.croppedWidth, crop.croppedHeight) + QLatin1Char(':')
                                       + DimensionsText(crop.horizontal, crop.vertical)};
}

} // namespace

QString ShownPictureFilter(const ItemSource& source)
{
    if (!source.nonSquarePixels)
        return QString();
    // The trailing comma is part of the contract: CropFilter appends its filter directly, and
    // OverlayFragment cuts exactly one character off.
    return QStringLiteral("scale=") + DimensionsText(source.videoWidth, source.videoHeight) + QStringLiteral(",setsar=1,");
}

int FrameNameDigits(const RunSettings& options)
{
    // Writer and reader of the frames must agree on this width: the tool looks for exact names, so
    // a six-digit pattern finds no nine-digit files.
    return options.alternativeAssembly ? kLongFrameNameDigits : kFrameNameDigits;
}

QString FramePattern(const RunSettings& options)
{
    return FrameFilePattern(FrameNameDigits(options));
}

QStringList IntroFramesCommand(const QString& introPath, const QString& scratchRoot, const RunSettings& options)
{
    return {QStringLiteral("-i"), introPath, QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("image2"),
            QStringLiteral("-q:v"), QStringLiteral("0"), QStringLiteral("-sn"), QStringLiteral("-an"),
            QStringLiteral("-r"), WorkingFrameRateText(), QStringLiteral("-vf"),
            SquarePixelsFilter() + QLatin1Char(',') + FrameRateFilter(WorkingFrameRateText()),
            IntroFramesPath(scratchRoot) + FramePattern(options)};
}

QStringList IntroAudioCommand(const QString& introPath, const QString& scratchRoot)
{
    // Bit rate, sample rate and channel count match AudioExtractionCommand, because the intro's
    // and the item's audio are later joined by stream copy.
    return QStringList{QStringLiteral("-i"), introPath, QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("mp3"),
            QStringLiteral("-q:a"), QStringLiteral("0"), QStringLiteral("-vn")} + kSoundFromPictureStart + QStringList{QStringLiteral("-f"),
            QStringLiteral("mp3"), QStringLiteral("-b:a"), QStringLiteral("192k"), QStringLiteral("-ar"),
            QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2"),
            IntroSoundPath(scratchRoot)};
}

QStringList CropJobFragment(const ItemSource& source, const CropGeometry& crop)
{
    // The width also serves as the bit rate: a video 1280 pixels wide is encoded at 1280k.
    return CropFilter(source, crop)
           + QStringList{QStringLiteral("-b:v"), WholeText(source.videoWidth) + QLatin1Char('k'), QStringLiteral("-y"),
                         QStringLiteral("-q:v"), QStringLiteral("0"), QStringLiteral("-q:a"), QStringLiteral("0")};
}

QStringList CropOnlyCommand(const ItemSource& source, const CropGeometry& crop, const QStringList& compression)
{
    // Scaled back from the cropped size, whose shape the crop's rounding changed a little, the
    // result would carry pixels of the difference's shape (561:560): it is shown at its size.
    return WithFrameRateFilter(QStringList{QStringLiteral("-i"), source.sourcePath} + CropJobFragment(source, crop)
                               + SizeFragment(source.videoWidth, source.videoHeight)
                               + QStringList{QStringLiteral("-aspect"), DimensionsText(source.videoWidth, source.videoHeight)}
                               + compression + kPlayablePicture + QStringList{source.outputPath});
}

QStringList ForegroundScaleFragment(const ItemSource& source, QSize foreground, const RunSettings& options)
{
    // Without a background, square-pixel frames keep their extracted size, so no scaling is asked
    // for.
    if (!options.background.on && !source.nonSquarePixels)
        return {};
    return SizeFragment(foreground.width(), foreground.height());
}

// The tool applies -s behind the -vf chain, so the picture is cropped first and the remainder is
// then enlarged to the foreground's size.
QStringList CropFilterFragment(const ItemSource& source, const CropGeometry& crop, QSize foreground,
                               const RunSettings& options)
{
    if (!options.crop.on)
        return {};
    // Without a background the foreground is the video: the crop is scaled back to its size.
    return CropFilter(source, crop) + SizeFragment(foreground.width(), foreground.height());
}

QStringList OverlayFragment(const RunSettings& options, const QString& workingCopyName, const ItemSource& source)
{
    const QString shown = ShownPictureFilter(source);
    // With square pixels the overlay lies directly on [in]. Otherwise the picture is scaled first
    // under a label of its own, as in "[in]scale=1024:576,setsar=1[shown];[shown]"; the comma is
    // cut off because a label, not another filter, follows.
    const QString picture = shown.isEmpty() ? QStringLiteral("[in]")
                                            : QStringLiteral("[in]") + shown.chopped(1) + QStringLiteral("[shown];[shown]");
    // The overlay filter takes the base picture first and the watermark second. The name goes into
    // the filter text unescaped, so it must stay a plain file name: a colon, as in a drive path,
    // would end it early.
    return {QStringLiteral("-vf"), QStringLiteral("movie=") + workingCopyName + QStringLiteral("[watermark];") + picture
                                       + QStringLiteral("[watermark] overlay=") + options.derived.overlayPosition};
}

QStringList AudioExtractionCommand(const ItemSource& source, const ItemTrim& trim, const QString& scratchRoot)
{
    // The same trim fragment opens FrameExtractionCommand; cutting the two differently would put
    // sound and picture out of step.
    return CutInput(trim.fragment, source.sourcePath)
           + QStringList{QStringLiteral("-q:a"), QStringLiteral("0"),
                         QStringLiteral("-vn")}
           + kSoundFromPictureStart
           + QStringList{QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("-y"),
                         QStringLiteral("-b:a"), QStringLiteral("192k"), QStringLiteral("-ar"),
                         QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2"),
                         ItemSoundPath(scratchRoot)};
}

QStringList FrameExtractionCommand(const ItemSource& source, const ItemTrim& trim, const ExtractionFilters& filters,
                                   const QString& scratchRoot, const RunSettings& options)
{
    // Overlay and crop each bring a -vf, and the tool uses only the last one given for an output,
    // so at most one of them may be filled. CompositorDrawsWatermark fits this by taking over the
    // watermark when the crop is on.
    return WithFrameRateFilter(CutInput(trim.fragment, source.sourcePath) + filters.overlay + filters.crop
                                   + filters.foregroundScale
                                   + QStringList{QStringLiteral("-q:v"), QStringLiteral("0"), QStringLiteral("-an"),
                                                 QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-y"),
                                                 QStringLiteral("-r"), WorkingFrameRateText(),
                                                 ItemFramesPath(scratchRoot) + FramePattern(options)},
                               WorkingFrameRateText());
}

QString AssemblyTarget(const RunSettings& options, const QString& scratchRoot, const QString& outputPath)
{
    // Tested before the intro: with both switches on, the target is Main.avi, and the intro is
    // joined to it later.
    if (options.alternativeAssembly)
        return ScratchPath(scratchRoot, QStringLiteral("Main.avi"));
    if (options.intro.on)
        return ScratchPath(scratchRoot, QStringLiteral("Main.mp4"));
    return outputPath;
}

QStringList JpgToAviArguments(const QString& frameFolder, std::int64_t frameCount, const QString& widthText,
                              const QString& heightText, const QString& outputAvi)
{
    // The tool reads its arguments by position, so this order is fixed. The rate is in tenths: 25
    // frames per second are passed as 250.
    return {frameFolder, WholeText(frameCount), WorkingFrameRateTenthsText(), widthText, heightText, outputAvi};
}

QStringList IntroAviArguments(const ItemSource& source, const QString& scratchRoot, std::int64_t introFrames)
{
    // The intro's AVI gets the item's size, not its own, because Head.avi and Main.avi are joined
    // without encoding.
    return JpgToAviArguments(IntroFramesPath(scratchRoot), introFrames,
                             WholeText(source.videoWidth), WholeText(source.videoHeight), ScratchPath(scratchRoot, QStringLiteral("Head.avi")));
}

QStringList DirectAssemblyCommand(const QString& target, const QString& scratchRoot, const QStringList& compression,
                                  double bitRate)
{
    // The compression stands in front, so where it repeats an option given below, the later value
    // wins. A row value of 1000 thus asks for 1500 kbit/s. The pattern is used without a digit
    // count, so this command fits only frames named at the default width, not those of the
    // alternative assembly.
    return QStringList{QStringLiteral("-i"), ItemSoundPath(scratchRoot),
                       QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-i"),
                       ItemFramesPath(scratchRoot) + FrameFilePattern()}
           + compression
           + QStringList{QStringLiteral("-q:v"), QStringLiteral("0"), QStringLiteral("-q:a"), QStringLiteral("0"),
                         QStringLiteral("-acodec"), QStringLiteral("copy"), QStringLiteral("-y"),
                         QStringLiteral("-r"), WorkingFrameRateText(), QStringLiteral("-b:v"),
                         DoubleText(bitRate * 1.5) + QLatin1Char('k')}
           + kPlayablePicture + QStringList{target};
}

} // namespace vantrel
