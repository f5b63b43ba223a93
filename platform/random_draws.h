#pragma once
// The program's one pseudo-random generator: uniform draws r in [0, 1). It is seeded once when
// first used; the frame run's crop reseeds it from the time of day for every item.

#include <functional>

namespace vantrel {

double RandomDraw();

// Starts the generator's sequence again from the seed (every bit of it counts, so two times of
// day a millisecond apart give different sequences).
void SeedRandomDraws(double seed);

// Lets tests script the draws; an empty function gives the generator back.
void SetRandomDrawSource(std::function<double()> source);

} // namespace vantrel
