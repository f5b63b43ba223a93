#pragma once
// The automation library's own connection to the X server named by $DISPLAY. It is opened on
// first use and opened again when $DISPLAY changes or the server went away; without a server
// every caller gets nullptr and gives its empty value. X protocol errors on this connection
// (a window that vanished, a request the server refuses) never end the program: they are
// counted, so a caller can tell whether its requests went through.

struct _XDisplay;

namespace vantrel::x11 {

// Xlib's own types, named here so that Qt code need not see Xlib's macros.
using Display = ::_XDisplay;
using Window = unsigned long;
using Atom = unsigned long;

// The connection, or nullptr without a usable display.
Display* Connection();

// Interns an atom on the connection.
Atom AtomNamed(Display* display, const char* name);

// Counts the protocol errors of the requests made inside its lifetime: `failed()` waits for
// the server to answer everything sent so far and tells whether any of it was refused.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    bool failed();

private:
    Display* display_;
    unsigned long errorsBefore_;
};

} // namespace vantrel::x11
