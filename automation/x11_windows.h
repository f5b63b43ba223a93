#pragma once
// What the automation library reads from and asks of X11 windows, in the terms of
// freedesktop's window-manager hints (EWMH) where a window manager runs, and of plain X11
// where none does. Every function takes the library's connection (x11_display.h) and gives an
// empty value for a window that does not exist (any more).

#include "automation/x11_display.h"

#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>
#include <sys/types.h>

namespace vantrel::x11 {

// The class's signed handle of a window id, and back (0 for handles below 1).
std::int32_t HandleOf(Window window);
Window WindowOf(std::int32_t handle);

bool Exists(Display* display, Window window);

// Whether a window manager that follows EWMH runs on the display.
bool WindowManagerRuns(Display* display);

// The top-level windows, front first: the window manager's client list when one runs, else
// the mapped children of the root window (each replaced by the client window inside it).
QList<Window> TopLevelWindows(Display* display);

// Every descendant window, depth first, siblings in creation (stacking) order.
QList<Window> DescendantWindows(Display* display, Window window);

// _NET_WM_NAME (UTF-8), else WM_NAME; empty when the window has neither.
QString Title(Display* display, Window window);
// Sets WM_NAME and _NET_WM_NAME; false when the window does not exist.
bool SetTitle(Display* display, Window window, const QString& title);
// The class part of WM_CLASS; empty without one.
QString ClassName(Display* display, Window window);

// The outer rectangle in screen pixels: border and window-manager frame included.
bool OuterRect(Display* display, Window window, QRect* rect);
// Moves and sizes the window so that its outer rectangle becomes `rect` (sides at least 1 pixel
// inside). False when the window does not exist.
bool SetOuterRect(Display* display, Window window, const QRect& rect);

// The owner's process id from _NET_WM_PID (of the window or its nearest ancestor carrying it);
// 0 when unknown or when WM_CLIENT_MACHINE names another machine.
pid_t OwnerProcess(Display* display, Window window);

// Stacking and show states. Each is true when the request was made on an existing window.
bool KeepAbove(Display* display, Window window, bool above);
bool Raise(Display* display, Window window);
bool Lower(Display* display, Window window);
bool Iconify(Display* display, Window window);
bool Maximize(Display* display, Window window);
bool Restore(Display* display, Window window);
bool Map(Display* display, Window window);
bool Withdraw(Display* display, Window window);
bool Activate(Display* display, Window window);

// Asks the window to close: WM_DELETE_WINDOW when it takes part in that protocol, else the
// window is destroyed (what a window does with an unanswered close request).
bool RequestClose(Display* display, Window window);
// Whether the window still exists and is mapped.
bool IsMapped(Display* display, Window window);

// A synthetic left-button press and release at the window's centre, sent to the window itself.
bool ClickCentre(Display* display, Window window);
// Moves the real pointer to the screen point and gives `clicks` left clicks there (XTest).
bool ClickAtPoint(Display* display, int x, int y, int clicks);

} // namespace vantrel::x11
