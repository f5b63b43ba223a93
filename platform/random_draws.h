#pragma once
// The program's one pseudo-random generator: uniform draws r in [0, 1). It is seeded once when
// first used and never reseeded by a run, so consecutive runs go on with fresh draws.

#include <functional>

namespace vantrel {

double RandomDraw();

// Lets tests script the draws; an empty function gives the generator back.
void SetRandomDrawSource(std::function<double()> source);

} // namespace vantrel
