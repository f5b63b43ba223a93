/*
 * Grows a text's font size by measuring each candidate, so the returned width and height belong to
 * the returned size.
 */
#include "runs/text_fitting.h"

#include <algorithm>

namespace vantrel {

FittedText FitTextSize(const TextMeasure& measure, int videoWidth, int videoHeight, int startSize)
{
    FittedText fitted{startSize, 0, 0};
    // A 40-point start on a 20-pixel-high video gives 41: one measurement.
    const int largestSize = std::max(videoHeight, startSize) + 1;
    do {
        ++fitted.fontSize;
        const QSize size = measure(fitted.fontSize);
        fitted.width = size.width();
        fitted.height = size.height();
    } while (fitted.height < 0.2 * videoHeight && fitted.width <= 0.8 * videoWidth
             && fitted.fontSize < largestSize);
    return fitted;
}

} // namespace vantrel
