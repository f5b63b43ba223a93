/*
 * Prepares a watermark and builds the media tool's arguments that draw it into a video. For a
 * picture, PrepareWatermarkPicture's result feeds NewWatermarkSize, whose answer tells
 * MakeWatermarkFile whether to scale or copy; WatermarkFragment then names that file in the filter
 * that PictureWatermarkCommand takes. MakeWatermarkFile must have run before the job starts, since
 * the filter reads its file. For a text, TextPosition's point reaches TextWatermarkCommand through
 * its input.
 */
#include "runs/watermark_passes.h"

#include "platform/numbers.h"
#include "runs/direct/plain_commands.h"
#include "runs/drawn_text.h"
#include "runs/even_size.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"
#include "services/imaging.h"
#include "services/imaging_scale.h"
#include "services/media_probes.h"

#include <QFile>
#include <QRegularExpression>

namespace vantrel {

namespace {

int WholePixels(double value)
{
    return static_cast<int>(RoundToWhole(value));
}

} // namespace

QString WatermarkCopyExtension(const QString& picturePath)
{
    // The last dot may lie in a folder's name: "a.b/logo" yields ".b/logo", which the slash keeps
    // from matching, so ".png" is used, as for a path without a dot.
    static const QRegularExpression kPlainExtension(QStringLiteral("^\\.[a-z0-9]{1,8}$"));
    const qsizetype dot = picturePath.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : picturePath.mid(dot).toLower();
    return kPlainExtension.match(extension).hasMatch() ? extension : QStringLiteral(".png");
}

WatermarkPicture PrepareWatermarkPicture(const QString& picturePath, const QString& appDataDir)
{
    WatermarkPicture picture;
    picture.path = picturePath;
    picture.extension = WatermarkCopyExtension(picturePath);
    picture.workCopy = appDataDir + QStringLiteral("SYTmp") + picture.extension;
    // QFile::copy refuses to overwrite, so a copy left from before would otherwise stay in place
    // of this picture.
    QFile::remove(picture.workCopy);
    QFile::copy(picturePath, picture.workCopy);
    // A failed probe leaves both sides 0, for which NewWatermarkSize gives no size, and the
    // picture is then copied unscaled.
    if (const auto facts = GetVideoInfo(picturePath)) {
        picture.width = static_cast<int>(LeadingNumber(facts->width));
        picture.height = static_cast<int>(LeadingNumber(facts->height));
    }
    return picture;
}

std::optional<PictureSize> NewWatermarkSize(int pictureWidth, int pictureHeight, int referenceWidth,
                                            int referenceHeight, int videoWidth)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return std::nullopt;
    // Multiplied as doubles, since large sides could overflow an int. Against a 1000x500
    // reference, a 200x100 picture (20000 < 50000) becomes 100x50; an 800x400 one (320000 >
    // 150000) on a 1920-wide video becomes 576x288.
    const double area = static_cast<double>(pictureWidth) * pictureHeight;
    const double referenceArea = static_cast<double>(referenceWidth) * referenceHeight;
    double width = 0;
    if (area < referenceArea * 0.1)
        width = referenceWidth * 0.1;
    else if (area > referenceArea * 0.3)
        width = videoWidth * 0.3;
    else
        return std::nullopt;
    const double ratio = static_cast<double>(pictureWidth) / pictureHeight;
    return PictureSize{width, width / ratio};
}

WatermarkFile MakeWatermarkFile(const WatermarkPicture& picture, const std::optional<PictureSize>& newSize, bool zoom,
                                const QString& appDataDir)
{
    const QString target = appDataDir + QStringLiteral("png") + picture.extension;
    QFile::remove(target);
    bool made = false;
    // NewWatermarkSize gives no size for a zero width, so a size from it never divides by zero
    // here.
    if (newSize && zoom && newSize->width / picture.width != 1) {
        const int width = WholePixels(newSize->width);
        const int height = WholePixels(newSize->height);
        if (width < 1 || height < 1)
            return WatermarkFile::BelowOnePixel;
        made = picture.extension == QStringLiteral(".png") ? ResizePicture(picture.workCopy, target, width, height)
                                                           : ZoomPic(picture.workCopy, target, width, height);
    } else {
        made = QFile::copy(picture.path, target);
    }
    return made ? WatermarkFile::Made : WatermarkFile::NotMade;
}

QStringList WatermarkFragment(const QString& filterFile, const QString& overlayPosition, bool oddSide)
{
    QString filter = QStringLiteral("movie=") + filterFile + QStringLiteral("[watermark];[in][watermark] overlay=")
                     + overlayPosition;
    // Chained behind the overlay, the crop trims the combined picture, so the overlay position
    // still counts on the uncropped video.
    if (oddSide)
        filter += QLatin1Char(',') + kEvenSizeCrop;
    return {QStringLiteral("-vf"), filter};
}

QStringList PictureWatermarkCommand(const QString& inputPath, bool soundCopies, const QStringList& watermark,
                                    const QString& bitRate, const QStringList& size,
                                    const QStringList& compression, const QString& outputPath)
{
    // The tool applies options to the file named after them, so the output path has to stay last,
    // here and in TextWatermarkCommand.
    return WithFrameRateFilter(QStringList{QStringLiteral("-i"), inputPath, QStringLiteral("-y"), QStringLiteral("-q:v"),
                                           QStringLiteral("0"), QStringLiteral("-q:a"), QStringLiteral("0")}
                               + SoundFragment(soundCopies) + watermark
                               + QStringList{QStringLiteral("-b:v"), bitRate + QLatin1Char('k')} + size + compression
                               + kPlayablePicture + QStringList{outputPath});
}

TextPoint TextPosition(int positionIndex, int videoWidth, int videoHeight, int labelWidth, int labelHeight)
{
    // The largest offsets that keep the label inside: a 320x80 label on 1920x1080 gives right
    // 1600, bottom 1000 and centre 800. A label larger than the video gives negative offsets.
    const double right = videoWidth - labelWidth;
    const double bottom = videoHeight - labelHeight;
    const double centre = right / 2;
    switch (positionIndex) {
    case 0:
        return {right, 0};
    case 1:
        return {right, bottom};
    case 3:
        return {0, bottom};
    case 4:
        return {centre, bottom};
    case 5:
        return {centre, 0};
    // Index 2, and any unlisted index, means top left.
    default:
        return {0, 0};
    }
}

QStringList TextWatermarkCommand(const TextWatermarkInput& input)
{
    const QString drawtext = DrawnTextFilter(input.fontFile, input.text, input.position.x, input.position.y,
                                             input.fontSize, input.colourName);
    return WithFrameRateFilter(QStringList{QStringLiteral("-y")} + CutInput(input.cut, input.inputPath)
                               + SoundFragment(input.soundCopies) + kTextPassVideoCodec
                               + QStringList{QStringLiteral("-vf"), drawtext, QStringLiteral("-q:v"), QStringLiteral("0"),
                                             QStringLiteral("-q:a"), QStringLiteral("0"), QStringLiteral("-b:v"),
                                             input.bitRate + QLatin1Char('k')}
                               + input.compression + kPlayablePicture + QStringList{input.outputPath});
}

} // namespace vantrel
