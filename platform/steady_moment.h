#pragma once
// A moment on the steady clock, for the elapsed times the runs show: a change of the wall clock
// (by hand, by time synchronisation, at a change to or from summer time) must not bend them.

#include <chrono>
#include <cstdint>

namespace vantrel {

class SteadyMoment {
public:
    static SteadyMoment Now() { return SteadyMoment(std::chrono::steady_clock::now()); }
    // Whole seconds from this moment until now.
    std::int64_t SecondsUntilNow() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - at_).count();
    }

private:
    explicit SteadyMoment(std::chrono::steady_clock::time_point at) : at_(at) {}
    std::chrono::steady_clock::time_point at_;
};

} // namespace vantrel
