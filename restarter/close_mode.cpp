#include "restarter/modes.h"

#include "automation/window.h"
#include "platform/event_pump.h"
#include "platform/pause_scale.h"
#include "platform/settings_store.h"
#include "restarter/restarter_wait.h"

#include <QElapsedTimer>

namespace vantrel {

namespace {

const QString kSection = QStringLiteral("Default");
const QString kStopSignal = QStringLiteral("CloseExe");
// A pass without a window takes this long when the searches wait as they do on a display; without
// one they return at once, and the pass is stretched so that the loop never spins.
constexpr int kShortestPassMs = 1500;

// The exact title first, then a title that contains it; 0 when neither is there.
std::int32_t FindWindow(clsWindow& window, const QString& title)
{
    const std::int32_t exact = window.GetWindowHwndByTitle(title, 1);
    return exact != 0 ? exact : window.GetWindowHwndByTitleEx(title, 1, QString(), -1);
}

// A window seen twice, three seconds apart, has its process ended and is asked to close.
void ClosePass(clsWindow& window, const QString& title)
{
    if (FindWindow(window, title) == 0)
        return;
    RestarterWait(3);
    if (FindWindow(window, title) == 0)
        return;
    window.CloseApp();
    window.CloseWindow();
}

} // namespace

void RunCloseMode(const QStringList& fields)
{
    // Without an application the stop signal has no place, and a name with a path separator
    // would put it outside the settings folder; an empty title would match every window.
    if (fields.size() < 3 || fields.at(1).isEmpty() || fields.at(1).contains(u'/')
        || fields.at(2).isEmpty())
        return;
    const QString application = fields.at(1);
    const QString title = fields.at(2);
    WriteSetting(application, kSection, kStopSignal, QString());
    clsWindow window;
    for (;;) {
        QElapsedTimer pass;
        pass.start();
        try {
            ClosePass(window, title);
        } catch (...) {
            // A window that vanished halfway is simply looked for again on the next pass.
        }
        const qint64 shortestPassMs = ScaledPauseMs(kShortestPassMs);
        if (pass.elapsed() < shortestPassMs)
            window.WAIT(static_cast<std::int32_t>(shortestPassMs - pass.elapsed()));
        const QString signal = ReadSetting(application, kSection, kStopSignal);
        PumpEventsOnce(0);
        if (!signal.isEmpty())
            return;
    }
}

} // namespace vantrel
