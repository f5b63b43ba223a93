#pragma once
// Fixed pauses: the waits for another program to settle and the pacing between repeated looks.
// They last their designed length times a factor that tests set through the environment, so that
// a test sits through the same steps in less time; the programs themselves never set it.

namespace vantrel {

// The environment variable with the factor: a number above 0 and at most 1. Unset, or any other
// value, leaves every pause at its designed length.
inline constexpr char kPauseScaleVariable[] = "VANTREL_PAUSE_SCALE";

// The factor in force, read afresh each time (tests set it and clear it again).
double PauseScale();

// A pause of the designed length, scaled.
double ScaledPauseSeconds(double seconds);
int ScaledPauseMs(int milliseconds);

} // namespace vantrel
