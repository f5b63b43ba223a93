#pragma once
// The H.264 encoder (4:2:0 chroma) takes only even widths and heights: a source of 853x481
// would fail every job that re-encodes it. Such jobs crop the last odd column and row away,
// which no one sees, instead of scaling the whole picture or adding a black line.

#include "platform/numbers.h"

#include <QString>

namespace vantrel {

// The video filter that makes both sides even (a no-op on an even picture).
inline const QString kEvenSizeCrop = QStringLiteral("crop=trunc(iw/2)*2:trunc(ih/2)*2");

// Whether a width or height (grid texts, digits) is odd; an unknown side counts as even.
inline bool HasOddSide(const QString& width, const QString& height)
{
    const auto odd = [](const QString& side) { return static_cast<std::int64_t>(LeadingNumber(side)) % 2 != 0; };
    return odd(width) || odd(height);
}

} // namespace vantrel
