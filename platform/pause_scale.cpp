/*
 * Stretches or shortens designed pauses by an environment factor looked up on every call.
 */
#include "platform/pause_scale.h"

#include <QString>
#include <QtGlobal>

#include <cmath>

namespace vantrel {

double PauseScale()
{
    bool ok = false;
    const double factor = qEnvironmentVariable(kPauseScaleVariable).toDouble(&ok);
    return ok && factor > 0 && factor <= 1 ? factor : 1;
}

double ScaledPauseSeconds(double seconds)
{
    return seconds * PauseScale();
}

int ScaledPauseMs(int milliseconds)
{
    // Rounds to the nearest millisecond: at factor 0.1, 4 ms becomes 0 and 26 ms becomes 3.
    return static_cast<int>(std::lround(milliseconds * PauseScale()));
}

} // namespace vantrel
