// Preloaded (LD_PRELOAD), this library moves the wall clock of the process forward by
// VANTREL_CLOCK_JUMP_SECONDS every VANTREL_CLOCK_JUMP_EVERY_MS milliseconds of the steady clock,
// counted from the process's first question for the time: whatever a program times, the wall
// clock jumps in between. The steady clock is left alone.

#include <cstdlib>
#include <ctime>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

long Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0;
}

int RealClock(clockid_t clock, timespec* time)
{
    return static_cast<int>(::syscall(SYS_clock_gettime, clock, time));
}

long SteadyMilliseconds()
{
    timespec now{};
    RealClock(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

long Offset()
{
    static const long jump = Setting("VANTREL_CLOCK_JUMP_SECONDS");
    static const long every = Setting("VANTREL_CLOCK_JUMP_EVERY_MS");
    static const long start = SteadyMilliseconds();
    return every > 0 ? jump * ((SteadyMilliseconds() - start) / every) : 0;
}

bool IsWallClock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

} // namespace

extern "C" {

int clock_gettime(clockid_t clock, timespec* time) noexcept
{
    const int result = RealClock(clock, time);
    if (result == 0 && IsWallClock(clock))
        time->tv_sec += Offset();
    return result;
}

int gettimeofday(timeval* time, void*) noexcept
{
    timespec now{};
    const int result = clock_gettime(CLOCK_REALTIME, &now);
    if (result == 0) {
        time->tv_sec = now.tv_sec;
        time->tv_usec = now.tv_nsec / 1000;
    }
    return result;
}

time_t time(time_t* out) noexcept
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out)
        *out = now.tv_sec;
    return now.tv_sec;
}

} // extern "C"
