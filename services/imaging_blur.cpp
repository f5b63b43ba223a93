#include "services/imaging_blur.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vantrel {
namespace {

constexpr int kBoxPasses = 3;

// One box filter over `count` pixels that lie `stride` pixels apart, written to `line` and then
// back in place. The window sum slides along the line; positions beyond the ends read the end
// pixels, so any radius costs the same.
void BlurLine(QRgb* first, int count, int stride, std::int64_t radius, std::vector<QRgb>& line)
{
    const auto at = [&](std::int64_t index) {
        return first[std::clamp<std::int64_t>(index, 0, count - 1) * stride];
    };
    const std::int64_t width = 2 * radius + 1;
    std::array<std::int64_t, 4> sums{};
    const auto add = [&](QRgb pixel, std::int64_t times) {
        sums[0] += qAlpha(pixel) * times;
        sums[1] += qRed(pixel) * times;
        sums[2] += qGreen(pixel) * times;
        sums[3] += qBlue(pixel) * times;
    };
    // The window around position 0: the first pixel for the left half and itself, then the right
    // half, whose part beyond the end repeats the last pixel.
    add(at(0), radius + 1);
    const std::int64_t inside = std::min<std::int64_t>(radius, count - 1);
    for (std::int64_t i = 1; i <= inside; ++i)
        add(at(i), 1);
    add(at(count - 1), radius - inside);

    const auto average = [&](int channel) { return int((sums[channel] + width / 2) / width); };
    for (int x = 0; x < count; ++x) {
        line[x] = qRgba(average(1), average(2), average(3), average(0));
        add(at(x + radius + 1), 1);
        add(at(x - radius), -1);
    }
    for (int x = 0; x < count; ++x)
        first[qsizetype(x) * stride] = line[x];
}

} // namespace

QImage BoxBlurred(const QImage& image, int radius)
{
    if (radius < 1 || image.isNull())
        return image;
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = work.width();
    const int height = work.height();
    auto* pixels = reinterpret_cast<QRgb*>(work.bits());
    const int stride = int(work.bytesPerLine() / sizeof(QRgb));
    std::vector<QRgb> line(std::max(width, height));
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        for (int y = 0; y < height; ++y)
            BlurLine(pixels + qsizetype(y) * stride, width, 1, radius, line);
        for (int x = 0; x < width; ++x)
            BlurLine(pixels + x, height, stride, radius, line);
    }
    return image.hasAlphaChannel() ? work : work.convertToFormat(QImage::Format_RGB32);
}

} // namespace vantrel
