// Prints the error number and description that a wait without an application object raises.
#include "automation/automation_error.h"
#include "automation/waitable_timer.h"

#include <cstdio>

int main()
{
    try {
        vantrel::clsWaitableTimer timer;
        timer.WAIT(10);
    } catch (const vantrel::AutomationError& error) {
        std::printf("%d %s\n", error.number(), error.description().toUtf8().constData());
        return 1;
    }
    std::printf("no error\n");
    return 0;
}
