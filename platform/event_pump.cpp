#include "platform/event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <memory>
#include <poll.h>
#include <thread>

namespace vantrel {

void PumpEventsOnce(int maxSleepMs, const std::vector<int>& wakeDescriptors)
{
    if (!QCoreApplication::instance()) {
        if (wakeDescriptors.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(maxSleepMs));
            return;
        }
        std::vector<pollfd> descriptors;
        for (int descriptor : wakeDescriptors)
            descriptors.push_back({descriptor, POLLIN, 0});
        ::poll(descriptors.data(), descriptors.size(), maxSleepMs);
        return;
    }
    // The timer's tick is the event that ends the sleep when nothing else arrives; a readable
    // descriptor is an event too.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(maxSleepMs);
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
    for (int descriptor : wakeDescriptors)
        notifiers.push_back(std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace vantrel
