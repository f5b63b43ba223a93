/*
 * Waits by pumping events in short steps until a monotonic timer has passed the scaled time.
 */
#include "restarter/restarter_wait.h"

#include "platform/event_pump.h"
#include "platform/pause_scale.h"

#include <QElapsedTimer>

#include <algorithm>

namespace vantrel {

void RestarterWait(double seconds)
{
    const qint64 wantedNs = static_cast<qint64>(ScaledPauseSeconds(seconds) * 1e9);
    QElapsedTimer waited;
    waited.start();
    for (qint64 passed = waited.nsecsElapsed(); passed <= wantedNs; passed = waited.nsecsElapsed()) {
        // With 0.3 ms left the division gives 0 and the + 1 makes it 1; longer waits go in steps
        // of at most 50.
        const qint64 leftMs = (wantedNs - passed) / 1000000 + 1;
        PumpEventsOnce(static_cast<int>(std::min<qint64>(leftMs, 50)));
    }
}

} // namespace vantrel
