/*
 * Computes the random values, tool arguments and status texts for making shuffled copies of one
 * video. The source is first turned into an intra copy, from which SeriesCutArguments takes pieces
 * at the drawn times, and SeriesJoinArguments puts the listed pieces together. The functions keep
 * no state, so the same draws give the same commands.
 */
#include "runs/direct/random_series_commands.h"

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/even_size.h"
#include "runs/fitted_picture.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kLongestClip = 1.5;

QStringList StreamCopyArguments()
{
    return {QStringLiteral("-y"), QStringLiteral("-c"), QStringLiteral("copy")};
}

// The cast drops any fraction before the side is made even.
double EvenSide(double side)
{
    return static_cast<double>(EvenSideCroppedFromSource(static_cast<std::int64_t>(side)));
}

QString TimeText(double seconds)
{
    return DoubleText(seconds);
}

} // namespace

QStringList SeriesPreparationArguments(const QString& source, const QString& intraCopy)
{
    // A group length of 1 makes each frame a key frame. Filters run from left to right, so the
    // crop to even sides works on the picture that SquarePixelsFilter hands on.
    return QStringList{QStringLiteral("-i"), source, QStringLiteral("-q:v"), QStringLiteral("0"),
                       QStringLiteral("-q:a"), QStringLiteral("0"), QStringLiteral("-g"), QStringLiteral("1"),
                       QStringLiteral("-y"), QStringLiteral("-vf"),
                       SquarePixelsFilter() + QLatin1Char(',') + kEvenSizeCrop + QLatin1Char(',') + FrameRateFilter()}
           + kSoundFromPictureStart + kPlayablePicture + QStringList{intraCopy};
}

double SeriesClipLength(const RunSettings& options, double r)
{
    const std::optional<double> fixed = options.series.fixedClipSeconds;
    // A draw of 0.25 gives 0.75 seconds. The cap matters mostly for fixed lengths: 3 seconds
    // become 1.5.
    const double length = fixed ? *fixed : RoundToDecimals(r + 0.5, 3);
    return std::min(length, kLongestClip);
}

double SeriesTimePoint(double duration, double r)
{
    // With a duration of 10 and a draw of 0.3333 the point is 3.333; a negative duration gives 0.
    return std::max(RoundToDecimals(duration * r, 3), 0.0);
}

bool SeriesPointFits(double duration, double length, double point)
{
    // The comparison is strict: for 10 seconds and a clip of 1.5, point 8.4 fits and 8.5 does not.
    // A source no longer than the clip fits no point, since points start at 0.
    return duration - length > point;
}

SeriesCrop SeriesCropFor(const TypedNumber& widthCell, const TypedNumber& heightCell, double r)
{
    // The intra copy has even sides (an odd one lost its last column or row), and so must the
    // crop and the size the clip is scaled back to: the encoder takes no odd side.
    const bool oddSide = HasOddSide(widthCell.value, heightCell.value);
    const double width = oddSide ? EvenSide(widthCell.value) : widthCell.value;
    const double height = oddSide ? EvenSide(heightCell.value) : heightCell.value;
    // For r below 1 this gives whole margins from 5 to 29 pixels. At 1920 by 1080 and r = 0.5, cx
    // is 17 and cy is 9, so the filter reads crop=1886:1062:17:9.
    const double cx = std::floor(r * 25 + 5);
    // A row without a usable size gets no vertical crop rather than a division by zero.
    const double cy = width > 0 && height > 0 ? std::floor(cx / (width / height)) : 0;
    // Each margin is taken off twice, so an even side stays even after the crop.
    const QString crop = QStringLiteral("crop=") + DoubleText(width - 2 * cx) + QLatin1Char(':')
                         + DoubleText(height - 2 * cy) + QLatin1Char(':') + DoubleText(cx)
                         + QLatin1Char(':') + DoubleText(cy);
    SeriesCrop result;
    result.cropArguments = QStringList{QStringLiteral("-vf"), crop, QStringLiteral("-b:v"),
                            widthCell.typed + QLatin1Char('k'), QStringLiteral("-y"),
                            QStringLiteral("-q:v"), QStringLiteral("0"), QStringLiteral("-q:a"),
                            QStringLiteral("0"), QStringLiteral("-c:a"), QStringLiteral("copy")}
                           + kPlayablePicture;
    // Sides that were made even no longer match the typed text, so the size is then written from
    // the numbers.
    const QString size = oddSide ? DoubleText(width) + QLatin1Char(':') + DoubleText(height)
                                 : widthCell.typed + QLatin1Char(':') + heightCell.typed;
    result.sizeArguments = {QStringLiteral("-s"), size, QStringLiteral("-aspect"), size};
    return result;
}

QStringList SeriesCutArguments(const QString& intraCopy, double start,
                               std::optional<double> length,
                               const std::optional<SeriesCrop>& crop, const QString& target)
{
    // Options before -i apply to the input, so the tool seeks to the start and reads only the
    // given length.
    QStringList arguments{QStringLiteral("-ss"), TimeText(start)};
    if (length)
        arguments << QStringLiteral("-t") << TimeText(*length);
    arguments << QStringLiteral("-i") << intraCopy;
    if (crop)
        arguments << crop->cropArguments << crop->sizeArguments;
    else
        arguments << StreamCopyArguments();
    return arguments << target;
}

QStringList SeriesJoinArguments(const QString& listPath, const QString& output)
{
    // Nothing is encoded again here, so the listed parts must agree in codec and picture size.
    return ConcatInputArguments(listPath) << StreamCopyArguments() << output;
}

QString SeriesOutputPath(const QString& outputFolder, const QString& baseName, int copy)
{
    // Copy 3 of "clip" becomes "clip_3.mp4"; the folder must end in its separator.
    return outputFolder + baseName + QLatin1Char('_') + WholeText(copy) + QStringLiteral(".mp4");
}

QString SeriesPreparationStatus()
{
    return QStringLiteral("状态：源视频预处理中...");
}

QString SeriesPreparationSizeStatus(qint64 intraCopyBytes)
{
    return SeriesPreparationStatus() + SizeText(intraCopyBytes, true);
}

QString SeriesCopyStatus(int copy, const QString& countText)
{
    // The total is shown exactly as the caller passes it.
    return QStringLiteral("状态：视频随机生成中...") + WholeText(copy) + QLatin1Char('/') + countText;
}

} // namespace vantrel
