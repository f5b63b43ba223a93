#include "services/waits.h"

#include "platform/event_pump.h"
#include "platform/numbers.h"

#include <QTime>

namespace vantrel {

double SecondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void WaitSeconds(float seconds)
{
    WaitSeconds(seconds, SecondsSinceMidnight);
}

void WaitSeconds(float seconds, const std::function<double()>& secondsSinceMidnight)
{
    const double start = static_cast<double>(RoundToWhole(secondsSinceMidnight()));
    for (;;) {
        const double now = secondsSinceMidnight();
        if (now < start)
            return; // midnight passed
        if (static_cast<float>(now - start) > seconds)
            return;
        PumpEventsOnce();
    }
}

} // namespace vantrel
