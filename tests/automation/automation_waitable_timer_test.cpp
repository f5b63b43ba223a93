#include "automation/automation_error.h"
#include "automation/waitable_timer.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <ctime>

namespace vantrel {
namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

TEST(WaitableTimer, WaitsItsTimeWhileTheCallersWindowsRepaintAndReact)
{
    CountingWidget widget;
    widget.resize(50, 50);
    widget.show();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        widget.update();
    });
    ticker.start(50);
    const int paintsBefore = widget.paints;

    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = ProcessCpuSeconds();
    clsWaitableTimer().WAIT(500);
    const qint64 elapsed = clock.elapsed();

    EXPECT_GE(elapsed, 500);
    EXPECT_LT(elapsed, 1500); // its own time, with room for a busy machine
    EXPECT_GE(ticks, 6);
    EXPECT_GT(widget.paints, paintsBefore + 3);
    // It sleeps between events: a spinning loop would use the whole half second.
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.15);
}

TEST(WaitableTimer, ZeroAndNegativeWaitsHandleWhatIsPendingAndReturnAtOnce)
{
    for (std::int32_t milliSeconds : {0, -1, -2000000000}) {
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        QElapsedTimer clock;
        clock.start();
        clsWaitableTimer().WAIT(milliSeconds);
        EXPECT_TRUE(handled) << milliSeconds;
        EXPECT_LT(clock.elapsed(), 1000) << milliSeconds; // at once, with room for a busy machine
    }
}

TEST(WaitableTimer, AWaitStartedByAHandlerNestsInsideTheOuterWait)
{
    clsWaitableTimer outer;
    qint64 innerTook = 0;
    QElapsedTimer clock;
    qint64 handlerReturned = 0;
    QTimer::singleShot(100, [&] {
        QElapsedTimer inner;
        inner.start();
        clsWaitableTimer().WAIT(2500);
        innerTook = inner.elapsed();
        handlerReturned = clock.elapsed();
    });
    clock.start();
    outer.WAIT(2000);
    // The outer time passed during the inner wait; the outer wait ends when the handler returns,
    // not 1.9 s (its time left) or 2 s (its whole time again) later.
    EXPECT_GE(innerTook, 2500);
    EXPECT_GE(clock.elapsed(), 2600);
    EXPECT_LT(clock.elapsed() - handlerReturned, 1000);
}

TEST(WaitableTimer, AnObjectEndedByAHandlerDuringItsWaitLetsTheWaitFinish)
{
    auto* timer = new clsWaitableTimer;
    QTimer::singleShot(50, [&] { delete timer; });
    QElapsedTimer clock;
    clock.start();
    timer->WAIT(200);
    EXPECT_GE(clock.elapsed(), 200);
}

TEST(WaitableTimer, AnErrorReachesTheCallerWithTheWaitsNameInFront)
{
    // Without an application object there is no event loop to wait in.
    QProcess program;
    program.start(QStringLiteral(VANTREL_WAIT_WITHOUT_APPLICATION_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(),
              QString::number(AutomationError::NoEventLoop)
                  + QStringLiteral(" [clsWaitableTimer.Wait]no application event loop to wait in"));
}

} // namespace
} // namespace vantrel
