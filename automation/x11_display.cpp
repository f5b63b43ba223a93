#include "automation/x11_display.h"

#include <QByteArray>

#include <cstdlib>

#include <X11/Xlib.h>

namespace vantrel::x11 {

namespace {

Display* openDisplay = nullptr;
QByteArray openDisplayName;
bool connectionLost = false;
unsigned long errorCount = 0;
XErrorHandler otherErrorHandler = nullptr;
XIOErrorHandler otherIoErrorHandler = nullptr;

int OnProtocolError(Display* display, XErrorEvent* event)
{
    if (display == openDisplay) {
        ++errorCount;
        return 0;
    }
    return otherErrorHandler ? otherErrorHandler(display, event) : 0;
}

int OnIoError(Display* display)
{
    if (display == openDisplay) {
        connectionLost = true;
        return 0;
    }
    return otherIoErrorHandler ? otherIoErrorHandler(display) : 0;
}

// Called instead of exit() when the server went away: the connection is marked dead and every
// later request on it fails at once.
void OnConnectionLost(Display*, void*)
{
    connectionLost = true;
}

// The handlers are process-wide; other code may have installed its own after us.
void InstallHandlers()
{
    const XErrorHandler previous = XSetErrorHandler(OnProtocolError);
    if (previous != OnProtocolError)
        otherErrorHandler = previous;
    const XIOErrorHandler previousIo = XSetIOErrorHandler(OnIoError);
    if (previousIo != OnIoError)
        otherIoErrorHandler = previousIo;
}

} // namespace

Display* Connection()
{
    const char* variable = std::getenv("DISPLAY");
    const QByteArray name = variable ? QByteArray(variable) : QByteArray();
    if (openDisplay && (connectionLost || name != openDisplayName)) {
        // A dead connection is left alone: closing it would only raise its I/O error again.
        if (!connectionLost)
            XCloseDisplay(openDisplay);
        openDisplay = nullptr;
    }
    if (!openDisplay && !name.isEmpty()) {
        openDisplay = XOpenDisplay(name.constData());
        if (openDisplay) {
            openDisplayName = name;
            connectionLost = false;
            XSetIOErrorExitHandler(openDisplay, OnConnectionLost, nullptr);
        }
    }
    if (openDisplay)
        InstallHandlers();
    return openDisplay;
}

Atom AtomNamed(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), errorsBefore_(errorCount) {}

bool ErrorTrap::failed()
{
    if (!display_ || connectionLost)
        return true;
    XSync(display_, False);
    return connectionLost || errorCount != errorsBefore_;
}

} // namespace vantrel::x11
