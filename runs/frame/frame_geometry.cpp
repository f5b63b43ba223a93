/*
 * Calculates the sizes and positions of the crop, the foreground, the picture watermark and the
 * text from plain numbers, without touching files or the host. The foreground size comes first,
 * since the offset and both watermark calculations take it as input. Watermark and text positions
 * count from the foreground's top left corner and leave its offset in the video out. Fractions are
 * kept through the arithmetic and rounded when a result becomes whole pixels.
 */
#include "runs/frame/frame_geometry.h"

#include "platform/numbers.h"
#include "runs/even_size.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kCropShare = 25.0 / 100;
constexpr std::int64_t kSmallestPixelCrop = 5;
constexpr int kSmallestKeptSide = 2;
constexpr double kPercentRange = 9;
constexpr double kBackgroundShare = 0.8;
constexpr double kPadShare = 0.04;
constexpr double kLargeWatermarkShare = 0.3;
constexpr double kSmallWatermarkShare = 0.1;
constexpr double kWatermarkMargin = 10;

int Whole(double value)
{
    return static_cast<int>(RoundToWhole(value));
}

} // namespace

// The result is taken off each side, so the picture loses twice the drawn amount. At 1920x1080
// with r = 0.5, pixel mode caps at 270 (a quarter of the shorter side), draws 135 + 5 = 140 across
// and 79 down, and leaves 1640x922.
CropGeometry DrawCrop(int width, int height, bool pixelMode, double r)
{
    CropGeometry crop;
    if (pixelMode) {
        crop.cap = RoundToWhole(width * kCropShare);
        if (height * kCropShare < static_cast<double>(crop.cap))
            crop.cap = RoundToWhole(height * kCropShare);
        // The 5 is added after the scaling, so with r below 1 a cap of 270 gives 5 to 274.
        crop.horizontal = static_cast<std::int64_t>(std::floor(r * static_cast<double>(crop.cap))) + kSmallestPixelCrop;
        crop.drawnText = WholeText(crop.horizontal);
    } else {
        // For r from 0 to 1 this gives 1 to 10 percent; r = 0.5 gives 5.5. The width is then
        // calculated from the text, so the crop matches the value shown: 106 of 1920 pixels.
        const auto percent = static_cast<float>(RoundToDecimals(r * kPercentRange, 2) + 1);
        crop.drawnText = SingleText(percent);
        crop.horizontal = RoundToWhole(LeadingNumber(crop.drawnText) * width / 100);
    }
    // The height must not be zero. The vertical crop follows from the horizontal one before either
    // is limited, which keeps the picture's shape.
    const double aspect = static_cast<double>(width) / height;
    crop.vertical = RoundToWhole(static_cast<double>(crop.horizontal) / aspect);
    // A draw of at least 5 pixels a side can take a tiny picture whole: keep 2 pixels of each side.
    crop.horizontal = std::clamp<std::int64_t>(crop.horizontal, 0, std::max(width - kSmallestKeptSide, 0) / 2);
    // A height of 7 allows (7 - 2) / 2 = 2 a side and keeps 3; below 2 pixels nothing is cropped.
    crop.vertical = std::clamp<std::int64_t>(crop.vertical, 0, std::max(height - kSmallestKeptSide, 0) / 2);
    crop.croppedWidth = width - 2 * crop.horizontal;
    crop.croppedHeight = height - 2 * crop.vertical;
    return crop;
}

QSize ForegroundSize(int videoWidth, int videoHeight, const RunSettings& options)
{
    if (!options.background.on)
        return {videoWidth, videoHeight};
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (options.background.margin) {
        const double aspect = static_cast<double>(videoWidth) / videoHeight;
        // The margin sets the width alone and the height follows the aspect: 80 pixels at
        // 1920x1080 give 1760x990, so 45 remain above and below.
        width = RoundToWhole(videoWidth - 2 * options.background.marginPixels);
        height = RoundToWhole(static_cast<double>(width) / aspect);
    } else {
        width = RoundToWhole(kBackgroundShare * videoWidth);
        height = RoundToWhole(kBackgroundShare * videoHeight);
    }
    return {static_cast<int>(EvenSideForScaling(width)), static_cast<int>(EvenSideForScaling(height))};
}

QPoint ForegroundOffset(QSize video, QSize foreground, const RunSettings& options)
{
    const double spareX = video.width() - foreground.width();
    const double spareY = video.height() - foreground.height();
    const double padX = kPadShare * video.width();
    const double padY = kPadShare * video.height();
    // Without a background the foreground fills the video, and a chosen placement would push it
    // off by the pad. Centring gives 0, 0.
    const int pads = options.background.on ? options.background.placement : 0;
    switch (pads) {
    // For 1536x864 in 1920x1080 the spare room is 384 by 216 and the pads are 76.8 and 43.2, so
    // this case gives 77, 108.
    case 1:
        return {Whole(padX), Whole(spareY / 2)};
    case 2:
        return {Whole(spareX - padX), Whole(spareY / 2)};
    case 3:
        return {Whole(spareX / 2), Whole(spareY - padY)};
    case 4:
        return {Whole(spareX / 2), Whole(padY)};
    default:
        return {Whole(spareX / 2), Whole(spareY / 2)};
    }
}

WatermarkSize FitWatermark(double probedWidth, double probedHeight, QSize foreground, bool zoom)
{
    WatermarkSize size{probedWidth, probedHeight, false};
    // A picture whose size could not be read keeps it: there is no aspect ratio to keep.
    if (!zoom || !(probedWidth > 0) || !(probedHeight > 0))
        return size;
    const double area = probedWidth * probedHeight;
    const double foregroundArea = static_cast<double>(foreground.width()) * foreground.height();
    // The area only picks the case; the new width is a share of the foreground's width. On
    // 1536x864, a 1000x500 picture exceeds 30 percent of the area and becomes 460.8x230.4. Between
    // 10 and 30 percent it keeps its size.
    if (area > kLargeWatermarkShare * foregroundArea)
        size.width = kLargeWatermarkShare * foreground.width();
    else if (kSmallWatermarkShare * foregroundArea > area)
        size.width = kSmallWatermarkShare * foreground.width();
    else
        return size;
    size.height = size.width / (probedWidth / probedHeight);
    size.scaled = true;
    return size;
}

QPoint WatermarkPosition(int place, QSize foreground, double width, double height)
{
    const double right = foreground.width() - width - kWatermarkMargin;
    const double bottom = foreground.height() - height - kWatermarkMargin;
    // Centring ignores the margin, which applies only towards an edge.
    const double centre = (foreground.width() - width) / 2;
    switch (place) {
    case 1:
        return {Whole(right), Whole(bottom)};
    case 2:
        return {Whole(kWatermarkMargin), Whole(kWatermarkMargin)};
    case 3:
        return {Whole(kWatermarkMargin), Whole(bottom)};
    case 4:
        return {Whole(centre), Whole(bottom)};
    case 5:
        return {Whole(centre), Whole(kWatermarkMargin)};
    default:
        return {Whole(right), Whole(kWatermarkMargin)};
    }
}

QPoint TextPosition(int place, QSize foreground, QSize text, int videoHeight, double labelHeight)
{
    const int right = foreground.width() - text.width();
    const int bottom = foreground.height() - text.height();
    // Dividing by 2.0 keeps the half pixel for Whole to round; integer division would drop it
    // first.
    const int centre = Whole((foreground.width() - text.width()) / 2.0);
    QPoint position;
    switch (place) {
    case 1:
        position = {right, bottom};
        break;
    case 2:
        position = {0, 0};
        break;
    case 3:
        position = {0, bottom};
        break;
    case 4:
        position = {centre, bottom};
        break;
    case 5:
        position = {centre, 0};
        break;
    default:
        position = {right, 0};
        break;
    }
    // Text larger than the foreground starts at its left or top edge, so its beginning stays
    // visible: 1600 on 1536 would give -64.
    position.setX(std::max(position.x(), 0));
    position.setY(std::max(position.y(), 0));
    // This limit uses the video's height and the label's, not the foreground's and the text's.
    // With both heights 1080, a text of 50 and a label of 60, y drops from 1030 to 1020.
    if (videoHeight - labelHeight < position.y())
        position.setY(Whole(videoHeight - labelHeight));
    return position;
}

} // namespace vantrel
