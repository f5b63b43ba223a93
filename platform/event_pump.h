#pragma once

namespace vantrel {

// One turn of the event loop for polling waits: handles the pending events, and when there are
// none sleeps in the event loop until one arrives or maxSleepMs pass. A wait built on it keeps
// the window live without spinning the processor. Without an application object it just sleeps.
void PumpEventsOnce(int maxSleepMs = 50);

} // namespace vantrel
