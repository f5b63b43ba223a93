#pragma once

#include <vector>

namespace vantrel {

// One turn of the event loop for polling waits: handles the pending events, and when there are
// none sleeps in the event loop until one arrives or maxSleepMs pass. A wait built on it keeps
// the window live without spinning the processor. Without an application object it just sleeps.
// The sleep also ends the moment one of the wake descriptors becomes readable (a child's pidfd:
// the child has ended), so that a wait sees the end of what it waits for at once rather than
// when its pump interval runs out.
void PumpEventsOnce(int maxSleepMs = 50, const std::vector<int>& wakeDescriptors = {});

} // namespace vantrel
