#pragma once
// The one frame rate at which the runs write what they do not keep at the source's own rate: the
// frame run extracts, composes and assembles its frames (an intro's too) at it, the background
// pass's stills and a re-encoding merge's parts play at it, and a result's length tolerance
// counts frames of it.

#include "platform/numbers.h"

#include <QString>

namespace vantrel {

inline constexpr int kWorkingFrameRate = 25;

// The rate as the media tool's "-r" takes it: "25".
inline QString WorkingFrameRateText()
{
    return WholeText(kWorkingFrameRate);
}

// The rate in tenths of a frame per second, as JpgToAvi takes it: "250".
inline QString WorkingFrameRateTenthsText()
{
    return WholeText(kWorkingFrameRate * 10);
}

} // namespace vantrel
