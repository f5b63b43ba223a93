#include "platform/event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace vantrel {

void PumpEventsOnce(int maxSleepMs)
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(maxSleepMs));
        return;
    }
    // The timer's tick is the event that ends the sleep when nothing else arrives.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(maxSleepMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace vantrel
