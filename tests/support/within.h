#pragma once
// Waiting in a test for something that happens in another process (a file appears, a process
// ends), without a fixed sleep.

#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace vantrel::test {

// Whether the condition holds within the time, looked at every 20 ms.
inline bool Within(int milliseconds, const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace vantrel::test
