#pragma once
// The H.264 encoder (4:2:0 chroma) takes only even widths and heights: a source of 853x481
// would fail every job that re-encodes it. Two rules make a side even, each where it belongs:
// - a side the jobs take from a source loses its last odd column or row (853 -> 852): cropped
//   away, which no one sees, instead of scaling the whole picture or adding a black line;
// - a side the run works out for a picture it scales anyway (a foreground on its background)
//   gains a pixel (427 -> 428): the picture keeps at least its share.

#include <QString>

#include <cstdint>

namespace vantrel {

// The video filter that crops both sides of a source even (a no-op on an even picture).
inline const QString kEvenSizeCrop = QStringLiteral("crop=trunc(iw/2)*2:trunc(ih/2)*2");

inline bool IsOddSide(std::int64_t side)
{
    return side % 2 != 0;
}

// A source's side as the jobs crop it: one less when odd (853 -> 852).
inline std::int64_t EvenSideCroppedFromSource(std::int64_t side)
{
    return side / 2 * 2;
}

// A worked-out side of a picture that is scaled to it: one more when positive and odd (427 -> 428).
inline std::int64_t EvenSideForScaling(std::int64_t side)
{
    return side > 0 && IsOddSide(side) ? side + 1 : side;
}

// Whether a width or height (its whole part) is odd; an unknown side (0) counts as even.
inline bool HasOddSide(double width, double height)
{
    return IsOddSide(static_cast<std::int64_t>(width)) || IsOddSide(static_cast<std::int64_t>(height));
}

} // namespace vantrel
