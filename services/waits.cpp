#include "services/waits.h"

#include "platform/event_pump.h"
#include "platform/numbers.h"
#include "platform/pause_scale.h"

#include <QTime>

namespace vantrel {

double SecondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void WaitSeconds(float seconds)
{
    WaitSeconds(static_cast<float>(ScaledPauseSeconds(seconds)), SecondsSinceMidnight);
}

void WaitSeconds(float seconds, const std::function<double()>& secondsSinceMidnight)
{
    const double startReading = secondsSinceMidnight();
    const double start = static_cast<double>(RoundToWhole(startReading));
    for (;;) {
        const double now = secondsSinceMidnight();
        // Midnight is judged against the clock's own reading: the start rounded up would
        // otherwise look like a clock that went back, and end the wait at once.
        if (now < startReading)
            return;
        if (static_cast<float>(now - start) > seconds)
            return;
        PumpEventsOnce();
    }
}

} // namespace vantrel
