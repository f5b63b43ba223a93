#pragma once
// The strong blur behind blurred backgrounds.

#include <QImage>

namespace vantrel {

// The picture blurred with the given radius in pixels: three passes of a box filter in each
// direction, which come close to a Gaussian blur. Border pixels repeat beyond the edges, so the
// picture keeps its brightness up to its border, and the passes work on premultiplied pixels, so
// transparent parts lend no colour to their neighbours. A radius below 1 returns the picture as it
// is. The result has 32-bit pixels, with an alpha channel only when the picture has one.
QImage BoxBlurred(const QImage& image, int radius);

} // namespace vantrel
