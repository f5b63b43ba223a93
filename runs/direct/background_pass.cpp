/*
 * Prepares a still background as a video and lays the reduced foreground over it. The picture is
 * scaled and perhaps blurred, copied into numbered stills, encoded to a short clip, looped through
 * a concat list, trimmed and then overlaid. Each command reads the file that the step before it
 * wrote, so the order is fixed. The geometry is computed once from the video's size and shared by
 * the steps that scale or place the foreground.
 */
#include "runs/direct/background_pass.h"

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/direct/plain_commands.h"
#include "runs/even_size.h"
#include "runs/frame_file_names.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"
#include "runs/working_frame_rate.h"
#include "services/imaging.h"

#include <QFile>

namespace vantrel {

namespace {

constexpr int kBlurRadius = 30;
constexpr int kBlurredJpegQuality = 94;

// Scaling needs even sides, so the rounded 80 % is evened afterwards; the offsets are only
// rounded, as a position may be odd.
int EvenForegroundSide(int side)
{
    return static_cast<int>(EvenSideForScaling(RoundToWhole(side * 0.8)));
}

// Output options: they belong after the input and before the output path, as the tool applies
// options to the file that follows them.
const QStringList kStreamCopy = {QStringLiteral("-y"), QStringLiteral("-q:v"), QStringLiteral("0"),
                                  QStringLiteral("-c"), QStringLiteral("copy")};

} // namespace

// 1920 × 1080 gives a foreground of 1536 × 864 at 192, 108, which leaves the same margin of 192
// and 108 at the right and bottom.
BackgroundGeometry BackgroundGeometryFor(int width, int height)
{
    return {EvenForegroundSide(width), EvenForegroundSide(height), static_cast<int>(RoundToWhole(width * 0.1)),
            static_cast<int>(RoundToWhole(height * 0.1))};
}

QStringList SizeFragment(const BackgroundGeometry& geometry)
{
    return {QStringLiteral("-s"),
            WholeText(geometry.foregroundWidth) + QLatin1Char(':') + WholeText(geometry.foregroundHeight)};
}

// The half added before rounding keeps the loops from falling short: 12 s gives 2.9, so 3 loops or
// 15 s, and 10 s gives 2.5, so 2 loops, exactly enough. 5 s gives 1.5 and so 2 loops; TrimCommand
// cuts the surplus. A length of 0 gives no loop at all.
int LoopCount(double length)
{
    return static_cast<int>(RoundToWhole(length / 5 + 0.5));
}

// Number 7 gives "000007.jpg". The names have to match FrameFilePattern, through which
// StillVideoCommand reads them.
QString StillFileName(int number)
{
    return QStringLiteral("%1.jpg").arg(number, 6, 10, QLatin1Char('0'));
}

// OverlayCommand asks for this sound by stream copy, so the format chosen here is meant to reach
// the result unchanged.
QStringList BackgroundAudioCommand(const QStringList& cut, const QString& sourcePath, const QString& mp3Path)
{
    // The bit rate is in bit/s; "-q:a 0" makes the encoder choose its best variable rate anyway.
    return CutInput(cut, sourcePath)
           + QStringList{QStringLiteral("-y"), QStringLiteral("-q:a"),
                         QStringLiteral("0"), QStringLiteral("-vn")}
           + kSoundFromPictureStart
           + QStringList{QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("-b:a"), QStringLiteral("192k"), QStringLiteral("-ac"), QStringLiteral("2"),
                         QStringLiteral("-ar"), QStringLiteral("44100"), mp3Path};
}

// No rate stands before "-i", so the stills are read at image2's default of 25 per second: 125 /
// 25 = 5 s. The "-r" after the input sets the output rate only and repeats or drops frames without
// changing that length.
QStringList StillVideoCommand(const QString& stillsFolder, const QString& bitRate, const QString& videoPath)
{
    return {QStringLiteral("-f"),   QStringLiteral("image2"), QStringLiteral("-i"),
            stillsFolder + FrameFilePattern(), QStringLiteral("-y"), QStringLiteral("-q:v"),
            QStringLiteral("0"),    QStringLiteral("-b:v"),   bitRate + QLatin1Char('k'),
            QStringLiteral("-r"),   WorkingFrameRateText(),   QStringLiteral("-vcodec"),
            QStringLiteral("mpeg4"), videoPath};
}

QStringList LoopCommand(const QString& listPath, const QString& loopedPath)
{
    return ConcatInputArguments(listPath) + kStreamCopy + QStringList{loopedPath};
}

// "-ss" and "-t" stand before "-i" and so limit what is read from the looped file.
QStringList TrimCommand(const QString& lengthText, const QString& loopedPath, const QString& videoPath)
{
    return QStringList{QStringLiteral("-ss"), QStringLiteral("0"), QStringLiteral("-t"), lengthText,
                       QStringLiteral("-i"), loopedPath}
           + kStreamCopy + QStringList{videoPath};
}

QStringList OverlayCommand(const OverlayInput& input)
{
    QStringList args;
    if (!input.mp3Path.isEmpty())
        args << QStringLiteral("-i") << input.mp3Path;
    // Inputs are numbered in the order of their "-i": with sound the MP3 is 0, the background 1
    // and the foreground 2; without it they are 0 and 1. For 1920 × 1080 with sound the graph
    // starts "[2:v]scale=1536:864[fg];[1:v][fg]overlay=x=192:y=108". The background is the
    // overlay's first input and sets the picture size, so the crop for an odd side has to come
    // after the overlay.
    const int background = input.mp3Path.isEmpty() ? 0 : 1;
    // The foreground is brought to the foreground size whatever made it (a pass that reduced it
    // already, or the main command at full size), so the whole video sits inside the background.
    const QString graph = QStringLiteral("[%1:v]scale=%2:%3[fg];[%4:v][fg]overlay=x=%5:y=%6")
                              .arg(WholeText(background + 1), WholeText(input.geometry.foregroundWidth),
                                   WholeText(input.geometry.foregroundHeight), WholeText(background),
                                   WholeText(input.geometry.offsetX), WholeText(input.geometry.offsetY))
                          + (input.oddSide ? QLatin1Char(',') + kEvenSizeCrop : QString()) + QLatin1Char(',')
                          + FrameRateFilter();
    args << QStringLiteral("-i") << input.backgroundPath << QStringLiteral("-i") << input.foregroundPath
         << QStringLiteral("-filter_complex") << graph
         << QStringLiteral("-y") << QStringLiteral("-q:v") << QStringLiteral("0") << QStringLiteral("-q:a")
         << QStringLiteral("0") << QStringLiteral("-acodec") << QStringLiteral("copy") << QStringLiteral("-b:v")
         << input.bitRate + QLatin1Char('k');
    return args + input.compression + kPlayablePicture + QStringList{input.outputPath};
}

bool MakeBackgroundPicture(const QString& picturePath, const QString& target, int width, int height, bool blur)
{
    QFile::remove(target);
    if (!ZoomPic(picturePath, target, width, height))
        return false;
    if (blur) {
        // A blur that fails leaves the unblurred picture.
        ImageHandle image;
        if (LoadImageFromFile(target, image) && FarBlur(image, kBlurRadius))
            SaveImageToJpgFile(image, target, kBlurredJpegQuality);
        // Reached after a failed load too, so it must accept a handle that was never filled.
        DisposeImage(image);
    }
    return true;
}

bool CopyStills(const QString& picture, const QString& stillsFolder)
{
    bool all = true;
    for (int n = 1; n <= kBackgroundStills; ++n) {
        const QString still = stillsFolder + StillFileName(n);
        // QFile::copy refuses to overwrite, so a still of an earlier row would otherwise stay in
        // place and count as a failure.
        QFile::remove(still);
        // The copy stands before "&& all", so the remaining stills are still copied after one has
        // failed.
        all = QFile::copy(picture, still) && all;
    }
    return all;
}

} // namespace vantrel
