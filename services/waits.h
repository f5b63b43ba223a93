#pragma once

#include <functional>

namespace vantrel {

// Waits about the given seconds while the window stays live. The start is the time of day
// rounded to a whole second (halves to even), so the wait lasts between seconds - 0.5 and
// seconds + 0.5; it ends early when the clock passes midnight. The seconds are a fixed pause,
// scaled by the tests' pause factor (platform/pause_scale.h).
void WaitSeconds(float seconds);

// The same wait on another clock (seconds since midnight), for tests.
void WaitSeconds(float seconds, const std::function<double()>& secondsSinceMidnight);

// The time of day in seconds since midnight, with its fraction.
double SecondsSinceMidnight();

} // namespace vantrel
