#pragma once
// The restarter's waits: they end once more than the given time has passed since the wait began
// (not since a rounded start, as the editor's WaitSeconds counts), so "wait 2 s" never ends
// early. The clock is monotonic: a change of the time of day neither ends nor stretches a wait.
// Between two looks at the clock it sleeps in the event loop. The seconds are a fixed pause,
// scaled by the tests' pause factor (platform/pause_scale.h).

namespace vantrel {

void RestarterWait(double seconds);

} // namespace vantrel
