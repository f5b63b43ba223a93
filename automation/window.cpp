/*
 * Carries out the requests that move, show, stack, retitle, close and click, by turning MainHwnd
 * into an X11 window and handing it to the x11 functions. State and stacking requests go through
 * OnTarget, which gives 0 for a handle below 1, a missing display or a refused request. The
 * geometry getters read through TargetRect, and the setters go through Move, which fills the
 * values left out from those getters. Nothing from X11 is kept between calls, so a new value in
 * MainHwnd redirects the next request.
 */
#include "automation/window.h"

#include "automation/automation_error.h"
#include "automation/mod_window.h"
#include "automation/waitable_timer.h"
#include "automation/window_trace.h"
#include "automation/x11_display.h"
#include "automation/x11_windows.h"
#include "platform/event_pump.h"
#include "platform/numbers.h"

#include <QElapsedTimer>
#include <QRect>

#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// How long CloseWindow waits for the window to go. Windows' own close message has no bound; a
// program that ignores the request (or asks its user first) must not hold the caller forever.
constexpr int CloseWaitMs = 3000;

// Rounds a caller's number to 32 bits or throws Overflow under the member's name. NaN and infinity
// fail the first test, which also keeps the value small enough for the 64-bit rounding. The second
// test is still needed: 2147483647.5 passes the first but rounds to 2147483648, one too many,
// while -2147483648 passes both.
std::int32_t ToInt32(double value, const char* member)
{
    constexpr double limit = 2147483648.0;
    if (!std::isfinite(value) || std::fabs(value) > limit)
        throw AutomationError(AutomationError::Overflow, QString::fromLatin1(member),
                              QStringLiteral("value beyond the 32-bit range"));
    const std::int64_t whole = RoundToWhole(value);
    if (whole < std::numeric_limits<std::int32_t>::min()
        || whole > std::numeric_limits<std::int32_t>::max())
        throw AutomationError(AutomationError::Overflow, QString::fromLatin1(member),
                              QStringLiteral("value beyond the 32-bit range"));
    return std::int32_t(whole);
}

// The outer rectangle of the target, or nothing without a display or a window.
bool TargetRect(std::int32_t handle, QRect* rect)
{
    x11::Display* display = x11::Connection();
    return handle >= 1 && display && x11::OuterRect(display, x11::WindowOf(handle), rect);
}

// Runs one request on the target window; 0 without a window or display, else 1 when the request
// went through.
template <typename Request>
std::int32_t OnTarget(std::int32_t handle, Request request)
{
    // Tested before the connection is asked for, so a call without a target never touches the
    // display.
    if (handle < 1)
        return 0;
    x11::Display* display = x11::Connection();
    return display && request(display, x11::WindowOf(handle)) ? 1 : 0;
}

} // namespace

std::int32_t clsWindow::Move(std::optional<double> x, std::optional<double> y,
                             std::optional<double> nWidth, std::optional<double> nHeight)
{
    // value_or evaluates its argument first, so all four getters query the window even when the
    // caller gave every value. All conversions finish before the request below, so an overflow in
    // one value throws with the window unmoved.
    const QRect target(ToInt32(x.value_or(Left()), "clsWindow.Move"),
                       ToInt32(y.value_or(Top()), "clsWindow.Move"),
                       ToInt32(nWidth.value_or(Width()), "clsWindow.Move"),
                       ToInt32(nHeight.value_or(Height()), "clsWindow.Move"));
    x11::Display* display = x11::Connection();
    return display && x11::SetOuterRect(display, x11::WindowOf(MainHwnd), target) ? 1 : 0;
}

std::int32_t clsWindow::Left() const
{
    QRect rect;
    return TargetRect(MainHwnd, &rect) ? rect.left() : -1;
}

void clsWindow::Left(double lngLeft)
{
    // Move's result is dropped: a missing window goes unnoticed here, but a value beyond 32 bits
    // still throws.
    Move(lngLeft);
}

std::int32_t clsWindow::Top() const
{
    QRect rect;
    return TargetRect(MainHwnd, &rect) ? rect.top() : -1;
}

void clsWindow::Top(double lngTop)
{
    Move({}, lngTop);
}

std::int32_t clsWindow::Width() const
{
    QRect rect;
    return TargetRect(MainHwnd, &rect) ? rect.width() : -1;
}

void clsWindow::Width(double lngWidth)
{
    Move({}, {}, lngWidth);
}

std::int32_t clsWindow::Height() const
{
    QRect rect;
    return TargetRect(MainHwnd, &rect) ? rect.height() : -1;
}

void clsWindow::Height(double lngHeight)
{
    Move({}, {}, {}, lngHeight);
}

std::int32_t clsWindow::SetPosFront()
{
    return OnTarget(MainHwnd, [](x11::Display* d, x11::Window w) { return x11::KeepAbove(d, w, true); });
}

std::int32_t clsWindow::SetPosBottom()
{
    return OnTarget(MainHwnd, [](x11::Display* d, x11::Window w) {
        // Keep-above is cleared first; if that fails, the window is not lowered and the result is
        // 0.
        return x11::KeepAbove(d, w, false) && x11::Lower(d, w);
    });
}

std::int32_t clsWindow::SetPosNormal()
{
    return OnTarget(MainHwnd, [](x11::Display* d, x11::Window w) { return x11::KeepAbove(d, w, false); });
}

std::int32_t clsWindow::Minimized()
{
    return OnTarget(MainHwnd, x11::Iconify);
}

std::int32_t clsWindow::Maximized()
{
    return OnTarget(MainHwnd, x11::Maximize);
}

std::int32_t clsWindow::Hide()
{
    return OnTarget(MainHwnd, x11::Withdraw);
}

std::int32_t clsWindow::Show()
{
    return OnTarget(MainHwnd, x11::Map);
}

std::int32_t clsWindow::Normal()
{
    return OnTarget(MainHwnd, x11::Restore);
}

void clsWindow::Focus()
{
    OnTarget(MainHwnd, x11::Activate);
}

void clsWindow::Caption(const QString& strNewText)
{
    OnTarget(MainHwnd, [&](x11::Display* d, x11::Window w) { return x11::SetTitle(d, w, strNewText); });
}

QString clsWindow::Caption() const
{
    x11::Display* display = x11::Connection();
    return display ? x11::Title(display, x11::WindowOf(MainHwnd)) : QString();
}

std::int32_t clsWindow::CloseWindow()
{
    x11::Display* display = x11::Connection();
    // Kept in a local because handlers run while events are pumped: should one change MainHwnd,
    // the wait still watches the window that was asked to close.
    const x11::Window window = x11::WindowOf(MainHwnd);
    bool gone = false;
    if (display && x11::RequestClose(display, window)) {
        QElapsedTimer waited;
        waited.start();
        // Gone means no longer mapped. It is tested before the clock, so a window that goes during
        // the last pump still counts as closed.
        while (!(gone = !x11::IsMapped(display, window)) && waited.elapsed() < CloseWaitMs)
            PumpEventsOnce();
    }
    Trace(QStringLiteral(" 函数closeWindow执行完毕\r\n关闭窗口，句柄为：") + QString::number(MainHwnd));
    return gone ? 1 : 0;
}

void clsWindow::WAIT(std::int32_t MilliSeconds)
{
    clsWaitableTimer timer;
    // The timer is local to the call, so a handler that waits on the same clsWindow gets its own.
    timer.WAIT(MilliSeconds);
}

void clsWindow::ClickPoint(std::int32_t x1, std::int32_t y1, std::int16_t clickTimes)
{
    x11::Display* display = x11::Connection();
    // A negative count becomes 0 clicks.
    if (display)
        x11::ClickAtPoint(display, x1, y1, std::max<int>(clickTimes, 0));
}

bool clsWindow::writeToFile(const QString& strFileName, const QString& strContent,
                            bool isCover) const
{
    // The namespace must be named: a plain writeToFile would find this member and call itself
    // without end.
    return vantrel::writeToFile(strFileName, strContent, isCover);
}

void clsWindow::Trace(const QString& entry) const
{
    if (DebugMe)
        AppendTraceEntry(entry);
}

} // namespace vantrel
