#include "automation/waitable_timer.h"

#include "automation/automation_error.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace vantrel {

// One wait under way: the loop that runs the caller's events and the timer that ends it. Waits
// of the same object that nest (a handler waiting again) form a chain, innermost first.
class clsWaitableTimer::NestedWait {
public:
    explicit NestedWait(clsWaitableTimer* owner) : owner(owner), outer(owner->waitUnderWay_)
    {
        owner->waitUnderWay_ = this;
    }
    ~NestedWait()
    {
        if (owner)
            owner->waitUnderWay_ = outer;
    }
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;

    clsWaitableTimer* owner; // nullptr once the object has ended during the wait
    NestedWait* outer;
    QEventLoop loop;
    QTimer timer;
};

clsWaitableTimer::~clsWaitableTimer()
{
    // A handler may end the object while one of its waits runs; those waits finish on their own.
    for (NestedWait* wait = waitUnderWay_; wait; wait = wait->outer)
        wait->owner = nullptr;
}

void clsWaitableTimer::WAIT(std::int32_t MilliSeconds)
{
    try {
        if (!QCoreApplication::instance()) {
            throw AutomationError(AutomationError::NoEventLoop, QStringLiteral("clsWaitableTimer"),
                                  QStringLiteral("no application event loop to wait in"));
        }
        NestedWait wait(this);
        wait.timer.setSingleShot(true);
        wait.timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wait.timer, &QTimer::timeout, &wait.loop, &QEventLoop::quit);
        const auto started = std::chrono::steady_clock::now();
        // 0 and negative waits: the timer fires on the loop's first pass.
        wait.timer.start(std::max<std::int32_t>(MilliSeconds, 0));
        if (wait.loop.exec() != 0) {
            // The loop cannot run (the application is shutting down): the wait still lasts.
            std::this_thread::sleep_until(started + std::chrono::milliseconds(MilliSeconds));
        }
    } catch (const AutomationError& error) {
        throw AutomationError(error.number(), error.source(),
                              QStringLiteral("[clsWaitableTimer.Wait]") + error.description());
    } catch (const std::exception& error) {
        throw AutomationError(AutomationError::Internal, QStringLiteral("clsWaitableTimer"),
                              QStringLiteral("[clsWaitableTimer.Wait]")
                                  + QString::fromLocal8Bit(error.what()));
    }
}

} // namespace vantrel
