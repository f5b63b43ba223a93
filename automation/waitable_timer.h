#pragma once
// A wait that keeps the calling thread's windows alive: it runs a nested event loop that a timer
// ends, so repaints, clicks and timer ticks of the caller are handled during the wait, and a
// handler that waits again simply nests. The thread sleeps between events; it never spins.

#include <cstdint>

namespace vantrel {

class clsWaitableTimer {
public:
    clsWaitableTimer() = default;
    ~clsWaitableTimer();
    clsWaitableTimer(const clsWaitableTimer&) = delete;
    clsWaitableTimer& operator=(const clsWaitableTimer&) = delete;

    // Returns when at least MilliSeconds have passed; 0 and negative waits return after one
    // pass of the event loop. An error inside the wait reaches the caller as an AutomationError
    // whose description starts with "[clsWaitableTimer.Wait]".
    void WAIT(std::int32_t MilliSeconds);

private:
    class NestedWait;
    NestedWait* waitUnderWay_ = nullptr; // the wait under way, nullptr when none
};

} // namespace vantrel
