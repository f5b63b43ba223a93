// Finding a top-level window by its title, with the searches' pacing: tries 500 ms apart (a
// fixed pause, scaled by the tests' pause factor), each wait keeping the caller's windows live.
// The number of tries follows from the unscaled interval, so a scaled search tries as often.
#include "automation/window.h"

#include "automation/automation_error.h"
#include "automation/regexp_object.h"
#include "automation/x11_display.h"
#include "automation/x11_windows.h"
#include "platform/pause_scale.h"

#include <functional>
#include <limits>

namespace vantrel {

namespace {

constexpr std::int32_t TryIntervalMs = 500;

// The first top-level window (front first) whose title passes the test; 0 when none.
std::int32_t FirstTopLevel(const std::function<bool(x11::Display*, x11::Window)>& accepts)
{
    x11::Display* display = x11::Connection();
    if (!display)
        return 0;
    for (x11::Window window : x11::TopLevelWindows(display)) {
        if (accepts(display, window))
            return x11::HandleOf(window);
    }
    return 0;
}

// Whether the window belongs to the process named by checkPid (empty: any process).
bool OfProcess(x11::Display* display, x11::Window window, const QString& checkPid)
{
    return checkPid.isEmpty()
        || QString::number(x11::OwnerProcess(display, window)) == checkPid.trimmed();
}

// intWaitSeconds + 1 walks over the top-level windows (none when negative), each followed by a
// 500 ms wait; the first window accepted ends the search. With checkPid set, only windows of
// that process count: a title match in another process is no result.
std::int32_t SearchInWalks(clsWindow& target, std::int32_t intWaitSeconds,
                           const std::function<bool(x11::Display*, x11::Window)>& accepts)
{
    for (std::int64_t walk = 0; walk <= intWaitSeconds; ++walk) {
        target.MainHwnd = FirstTopLevel(accepts);
        if (target.MainHwnd > 0)
            return target.MainHwnd;
        target.WAIT(ScaledPauseMs(TryIntervalMs));
    }
    return 0;
}

} // namespace

std::int32_t clsWindow::GetWindowHwndByTitle(const QString& strTitle, std::int32_t intWaitSeconds)
{
    MainHwnd = 0;
    Trace(QStringLiteral(" 函数GetWindowHwndByTitle被调用\r\n参数为 strTitle：") + strTitle
          + QStringLiteral("\t intWaitSeconds：") + QString::number(intWaitSeconds));
    const std::int64_t limitMs = std::int64_t(intWaitSeconds) * 1000;
    if (limitMs > std::numeric_limits<std::int32_t>::max()
        || limitMs < std::numeric_limits<std::int32_t>::min())
        throw AutomationError(AutomationError::Overflow,
                              QStringLiteral("clsWindow.GetWindowHwndByTitle"),
                              QStringLiteral("wait beyond the 32-bit range of milliseconds"));
    for (std::int64_t elapsedMs = 0;;) {
        MainHwnd = FirstTopLevel(
            [&](x11::Display* display, x11::Window window) { return x11::Title(display, window) == strTitle; });
        if (MainHwnd > 0)
            break;
        elapsedMs += TryIntervalMs;
        if (elapsedMs >= limitMs)
            break;
        WAIT(ScaledPauseMs(TryIntervalMs));
    }
    return MainHwnd;
}

std::int32_t clsWindow::GetWindowHwndByTitleEx(const QString& strTitle, std::int32_t intWaitSeconds,
                                               const QString& checkPid, std::int32_t NotEqualhWnd)
{
    return SearchInWalks(*this, intWaitSeconds, [&](x11::Display* display, x11::Window window) {
        return x11::HandleOf(window) != NotEqualhWnd
            && x11::Title(display, window).contains(strTitle, Qt::CaseSensitive)
            && OfProcess(display, window, checkPid);
    });
}

std::int32_t clsWindow::GetWindowHwndByTitleRegExp(const QString& strTitle,
                                                   std::int32_t intWaitSeconds,
                                                   const QString& checkPid)
{
    const QRegularExpression pattern = RegExpObject(strTitle);
    return SearchInWalks(*this, intWaitSeconds, [&](x11::Display* display, x11::Window window) {
        return pattern.match(x11::Title(display, window)).hasMatch()
            && OfProcess(display, window, checkPid);
    });
}

} // namespace vantrel
