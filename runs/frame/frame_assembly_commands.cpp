/*
 * Builds the argument lists that turn finished frames and audio into a video; it runs nothing
 * itself. Fixed scratch names link the commands, so their order matters: the alternative route
 * makes Main.avi, joins M.avi and M.mp3 if there is an intro, then muxes. The direct route with an
 * intro encodes Head.mp4 and Main.mp4 and joins them into the output. Both routes' video joins
 * read the same list path, so it must name the parts of the route in use.
 */
#include "runs/frame/frame_assembly_commands.h"

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/fitted_picture.h"
#include "runs/frame_file_names.h"
#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_files.h"
#include "runs/mp4_streams.h"
#include "runs/scratch_folder.h"
#include "runs/working_frame_rate.h"

namespace vantrel {

namespace {

QString Scratch(const QString& root, const char* relative)
{
    return ScratchPath(root, QString::fromUtf8(relative));
}

QStringList StreamCopy(const char* quality, const QString& output)
{
    // The output stands last because the tool applies options to the file that follows them.
    // Copying encodes nothing, so the joined parts must already agree in codec and picture size.
    return {QStringLiteral("-y"), QString::fromUtf8(quality), QStringLiteral("0"), QStringLiteral("-c"),
            QStringLiteral("copy"), output};
}

QStringList BitRate(const AssemblyCells& cells)
{
    // The unit is appended unchecked, "1500" becoming "1500k", so the cell must hold a bare
    // number.
    return {QStringLiteral("-b:v"), cells.bitRate + QLatin1Char('k')};
}

// "-i AUDIO -f image2 -i FRAMES -y -q:v 0 -q:a 0 -r 25 -acodec copy -b:v RATEk"
QStringList FramesEncode(const QString& audio, const QString& frames, const AssemblyCells& cells)
{
    // Standing behind both inputs, -r sets the output rate only; image2 reads stills at its own
    // default of 25 per second.
    return QStringList{QStringLiteral("-i"), audio, QStringLiteral("-f"), QStringLiteral("image2"),
                       QStringLiteral("-i"), frames, QStringLiteral("-y"), QStringLiteral("-q:v"),
                       QStringLiteral("0"), QStringLiteral("-q:a"), QStringLiteral("0"), QStringLiteral("-r"),
                       WorkingFrameRateText(), QStringLiteral("-acodec"), QStringLiteral("copy")}
           + BitRate(cells);
}

} // namespace

QStringList VideoCodecArguments(const QString& videoCodecArgs)
{
    // Skipping empty parts keeps the outer blanks of " -vcodec libx264 " from becoming empty
    // arguments. Quotes have no meaning here, so no single value may contain a blank.
    return videoCodecArgs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList SilentAudioCommand(double seconds, const QString& target)
{
    return kSilentSoundInput
           + QStringList{QStringLiteral("-t"), DoubleText(seconds), QStringLiteral("-y"), QStringLiteral("-q:a"),
                         QStringLiteral("0"), QStringLiteral("-b:a"), QStringLiteral("192k"), target};
}

QStringList MainAviCommand(const QString& scratchRoot, std::int64_t frameFiles, const AssemblyCells& cells)
{
    return JpgToAviArguments(ItemFramesPath(scratchRoot), frameFiles, cells.width, cells.height,
                             Scratch(scratchRoot, "Main.avi"));
}

QStringList IntroVideoJoinParts(const QString& scratchRoot)
{
    // This is the playing order; IntroAudioJoinParts has to keep the same one.
    return {Scratch(scratchRoot, "Head.avi"), Scratch(scratchRoot, "Main.avi")};
}

QStringList IntroAudioJoinParts(const QString& scratchRoot)
{
    return {IntroSoundPath(scratchRoot), ItemSoundPath(scratchRoot)};
}

QStringList IntroVideoJoinCommand(const QString& scratchRoot)
{
    return ConcatInputArguments(VideoJoinListPath(scratchRoot)) + StreamCopy("-q:v", Scratch(scratchRoot, "M.avi"));
}

QStringList IntroAudioJoinCommand(const QString& scratchRoot)
{
    return ConcatInputArguments(AudioJoinListPath(scratchRoot)) + StreamCopy("-q:a", Scratch(scratchRoot, "M.mp3"));
}

QStringList MuxCommand(const QString& scratchRoot, bool withIntro, const AssemblyCells& cells,
                       const QString& videoCodecArgs, const QString& outputPath)
{
    const QString audio = withIntro ? Scratch(scratchRoot, "M.mp3") : ItemSoundPath(scratchRoot);
    // Picture and audio follow the same switch: mixing a joined file with a plain one would shift
    // the sound by the intro's length.
    const QString video = Scratch(scratchRoot, withIntro ? "M.avi" : "Main.avi");
    return QStringList{QStringLiteral("-i"), audio, QStringLiteral("-i"), video, QStringLiteral("-q:v"),
                       QStringLiteral("0"), QStringLiteral("-q:a"), QStringLiteral("0"), QStringLiteral("-y")}
           + BitRate(cells) + QStringList{QStringLiteral("-acodec"), QStringLiteral("copy")}
           + VideoCodecArguments(videoCodecArgs) + kPlayablePicture + QStringList{outputPath};
}

QStringList IntroEncodeCommand(const QString& scratchRoot, const AssemblyCells& cells, const QString& videoCodecArgs)
{
    // A stream copy cannot rescale, so the intro is fitted here. The cells must give the size of
    // the item's frames, because MainEncodeCommand adds no scaling.
    return FramesEncode(IntroSoundPath(scratchRoot), IntroFramesPath(scratchRoot) + FrameFilePattern(), cells)
           + QStringList{QStringLiteral("-vf"), FittedPictureFilter(cells.width, cells.height)}
           + VideoCodecArguments(videoCodecArgs) + kPlayablePicture + QStringList{Scratch(scratchRoot, "Head.mp4")};
}

QStringList MainEncodeCommand(const QString& scratchRoot, const AssemblyCells& cells, const QString& videoCodecArgs)
{
    return FramesEncode(ItemSoundPath(scratchRoot), ItemFramesPath(scratchRoot) + FrameFilePattern(), cells)
           + VideoCodecArguments(videoCodecArgs) + kPlayablePicture + QStringList{Scratch(scratchRoot, "Main.mp4")};
}

QStringList EncodedParts(const QString& scratchRoot)
{
    return {Scratch(scratchRoot, "Head.mp4"), Scratch(scratchRoot, "Main.mp4")};
}

QStringList EncodedPartsJoinCommand(const QString& scratchRoot, const QString& outputPath)
{
    return ConcatInputArguments(VideoJoinListPath(scratchRoot)) + StreamCopy("-q:v", outputPath);
}

} // namespace vantrel
