#include "services/waits.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A clock that moves on by a fixed step at every reading, and remembers its last reading.
struct SteppingClock {
    double now;
    double step;
    double last = 0;
    double operator()()
    {
        last = now;
        now += step;
        return last;
    }
};

TEST(ServicesWaitSeconds, StartIsRoundedToAWholeSecondHalvesToEven)
{
    struct Case {
        double calledAt;
        float seconds;
        double endsAfter; // the first reading that ends the wait is past this time
    };
    const Case cases[] = {
        {12.6, 2, 15.0},   // start 13
        {12.4, 2, 14.0},   // start 12
        {12.5, 2, 14.0},   // start 12 (half to even)
        {13.5, 2, 16.0},   // start 14 (half to even)
        {40.0, 0.5f, 40.5},
    };
    for (const Case& c : cases) {
        SteppingClock clock{c.calledAt, 0.1};
        WaitSeconds(c.seconds, std::ref(clock));
        EXPECT_GT(clock.last, c.endsAfter) << c.calledAt;
        EXPECT_LT(clock.last, c.endsAfter + 0.11) << c.calledAt;
    }
}

TEST(ServicesWaitSeconds, EndsWhenTheClockPassesMidnight)
{
    SteppingClock clock{86399.7, 0.1}; // the start rounds up to 86400
    auto wrapping = [&] {
        const double reading = clock();
        return reading >= 86400 ? reading - 86400 : reading;
    };
    double last = 0;
    WaitSeconds(2, [&] { return last = wrapping(); });
    EXPECT_LT(last, 0.01); // the first reading after midnight ended it
}

TEST(ServicesWaitSeconds, WindowStaysLiveDuringTheWait)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    WaitSeconds(1.0f);
    EXPECT_GT(ticks, 5);
}

} // namespace
} // namespace vantrel
